#pragma once

// One sale as the service holds it, under the title bar "Detalle de venta" (no section frame).
// For a user with "ingresar_devoluciones" and a sale not voided, the bar offers "Nota de
// crédito" (opens the credit-note form) and "Anular venta" (asks for a reason, then voids the
// sale; disabled while the void runs). Follows the sale, its credit notes and the signed-in
// user; returns to the sign-in page on sign-out.
//
// Children by object name: "notaCredito", "anular" (the bar's actions), and those of
// VentaDetalleContenido.

#include "core/async/tasks.h"

#include <QString>
#include <QWidget>

class IconButton;
class PaginaConEstados;
class VentaDetalleContenido;
namespace state {
class Consumer;
}

class VentaDetailScreen : public QWidget {
    Q_OBJECT
public:
    explicit VentaDetailScreen(QString ventaId, QWidget *parent = nullptr);

    const QString &ventaId() const { return ventaId_; }
    PaginaConEstados *pagina() const { return pagina_; }
    VentaDetalleContenido *contenido() const { return contenido_; }
    bool anulando() const { return anulando_; }

private:
    void render();
    void pedirMotivo();
    void abrirNotaCredito();

    QString ventaId_;
    state::Consumer *consumer_;
    PaginaConEstados *pagina_;
    VentaDetalleContenido *contenido_;
    IconButton *notaCredito_;
    IconButton *anular_;
    bool anulando_ = false;
};
