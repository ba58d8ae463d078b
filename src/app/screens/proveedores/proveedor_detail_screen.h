#pragma once

// One supplier, under the title bar "Detalle del proveedor" (with the edit button for a user
// with "modificar_proveedores"): its data, its current account (balance and movements, with
// "Registrar pago" for the same users) and its purchase history (a row opens the purchase).
// Each of the three parts shows its own loading and failure. The payment asks the amount,
// method and note, sends them (the button is off while it runs) and reads the account again.
// Follows the three records and the signed-in user.
//
// Children by object name: "editar", "encabezado", "chipInactivo", "dato" (each data line),
// "registrarPago", "saldo", "cuentaCorriente", "compras", "movimiento" (each row), "compra".

#include "core/async/tasks.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class IconButton;
class PaginaConEstados;
class QPushButton;
class QVBoxLayout;
namespace state {
class Consumer;
}

class ProveedorDetailScreen : public QWidget {
    Q_OBJECT
public:
    explicit ProveedorDetailScreen(QString proveedorId, QWidget *parent = nullptr);

    const QString &proveedorId() const { return proveedorId_; }
    PaginaConEstados *pagina() const { return pagina_; }
    bool pagando() const { return pagando_; }

private:
    void render();
    void renderDatos();
    void renderCuenta();
    void renderCompras();
    void editar();
    void registrarPago();
    // The payment's dialog, for a new payment.
    void pedirPago();
    async::Task<void> enviarPago(async::Task<void> pago);

    QString proveedorId_;
    state::Consumer *consumer_;
    PaginaConEstados *pagina_;
    QWidget *contenido_;
    QVBoxLayout *datos_;
    QVBoxLayout *cuenta_;
    QVBoxLayout *compras_;
    IconButton *editar_;
    QPushButton *registrarPago_;
    // What each part shows now, to build it again only when it changes.
    QString mostradoDatos_;
    QString mostradoCuenta_;
    QString mostradoCompras_;
    bool pagando_ = false;
};
