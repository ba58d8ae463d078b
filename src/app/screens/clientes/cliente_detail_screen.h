#pragma once

// One customer: its data, what it bought today, this month and this year, its current account
// (the balance coloured against the credit limit, the movements and "Registrar pago" for users
// with "actualizar_caja") and its sales. The edit action (with "modificar_clientes") opens the
// form with the customer as last known. Everything comes from the customer providers for the
// id; the customer's failure replaces the whole body, each other block fails on its own.
// Children by object name: "editar", "registrarPago".

#include "core/async/tasks.h"

#include <QString>
#include <QWidget>

#include <exception>

class CuentaCorrienteVista;
class DatosDelCliente;
class IconButton;
class PaginaConEstados;
class QPushButton;
class ResumenDeCompras;
struct PagoCtaCte;
namespace state {
class Consumer;
}

class ClienteDetailScreen : public QWidget {
    Q_OBJECT
public:
    explicit ClienteDetailScreen(QString id, QWidget *parent = nullptr);

    const QString &clienteId() const { return id_; }
    PaginaConEstados *pagina() const { return pagina_; }
    DatosDelCliente *datos() const { return datos_; }
    PaginaConEstados *seccionEstadisticas() const { return estadisticas_; }
    PaginaConEstados *seccionCuenta() const { return cuenta_; }
    // One VentaHistorialItem per sale, or "Todavía no tiene ventas.".
    PaginaConEstados *seccionVentas() const { return ventas_; }
    CuentaCorrienteVista *cuenta() const { return cuentaVista_; }

    // The payment flow: a payment of unknown outcome first, when one is kept; else the dialog
    // with the balance known now (0 before the account loaded).
    void registrarPago();

private:
    void render();
    void editar();
    void abrirVenta(const QString &ventaId);
    // The payment's dialog, for a new payment.
    void pedirPago();
    void enviarPago(async::Task<void> pago);
    void pagoTerminado(std::exception_ptr error);

    QString id_;
    state::Consumer *consumer_;
    PaginaConEstados *pagina_;
    QWidget *contenido_;
    DatosDelCliente *datos_;
    PaginaConEstados *estadisticas_;
    ResumenDeCompras *resumen_;
    PaginaConEstados *cuenta_;
    CuentaCorrienteVista *cuentaVista_;
    PaginaConEstados *ventas_;
    IconButton *editar_;
    QPushButton *registrarPago_;
    bool pagando_ = false;
};
