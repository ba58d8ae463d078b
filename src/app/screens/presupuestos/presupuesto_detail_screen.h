#pragma once

// One quote, under the title bar "Presupuesto" (no section frame): its body (see
// PresupuestoDetalleContenido) and, once loaded, the bar's "Editar" (an editable quote, with
// "ingresar_ventas") and "Duplicar con precios de hoy" (with "ingresar_ventas"). Duplicate, void
// and conversion run one at a time and disable edit, conversion and void meanwhile. Printing,
// sharing and the link buttons are never disabled. Follows the quote and the signed-in user;
// returns to the sign-in page on sign-out.
// Children by object name: "editar", "duplicar", and those of the body.

#include "core/async/tasks.h"
#include "models/presupuesto_model.h"
#include "models/venta_model.h"
#include "screens/presupuestos/presupuesto_detalle_contenido.h"

#include <QString>
#include <QWidget>

#include <optional>

class IconButton;
class PaginaConEstados;
namespace state {
class Consumer;
}

class PresupuestoDetailScreen : public QWidget {
    Q_OBJECT
public:
    explicit PresupuestoDetailScreen(QString presupuestoId, QWidget *parent = nullptr);

    const QString &presupuestoId() const { return id_; }
    PaginaConEstados *pagina() const { return pagina_; }
    bool ocupado() const { return ocupado_; }

private:
    void render();
    const PresupuestoModel *cargado() const;
    void setOcupado(bool ocupado);

    void editar();
    async::Task<void> duplicar();
    void pedirMotivo();
    // A conversion of unknown outcome first, when one is kept; else the dialog for a new one.
    void convertir();
    void elegirFormaPago();
    async::Task<void> convertirAVenta(async::Task<VentaModel> pedido);
    async::Task<std::optional<EnlacePresupuesto>> pedirEnlace();
    // Runs the share action with its button busy; one link request at a time.
    void compartirEnlace(const QString &nombreBoton, bool soloCopiar);
    async::Task<void> enviarWhatsApp();
    async::Task<void> copiarEnlace();
    async::Task<void> imprimir();
    async::Task<void> compartirPdf();

    QString id_;
    state::Consumer *consumer_;
    PaginaConEstados *pagina_;
    PresupuestoDetalleContenido *contenido_ = nullptr;
    std::optional<PresupuestoModel> mostrado_;
    PresupuestoDetalleContenido::Permisos permisos_;
    IconButton *editar_;
    IconButton *duplicar_;
    bool ocupado_ = false;
    bool enlazando_ = false;
    QString enCurso_; // the name of the button whose request runs
};
