#pragma once

// One delivery note, under the title bar "Detalle de remito": number and state chip, date,
// customer, issuer, void reason, lines and total; while the note is "vigente", "Convertir en
// venta" (for "ingresar_ventas": asks the payment method, then makes the sale and opens its
// detail in place of this page) and "Anular" (for "ingresar_devoluciones": asks for a reason).
// Both are disabled while either request runs. Follows the note and the signed-in user.
//
// Children by object name: "contenidoRemito" and inside it "encabezado", "chip", "fecha",
// "cliente", "vendedor", "motivoAnulacion", "linea", "total", "convertir", "anular".

#include "core/async/tasks.h"
#include "models/venta_model.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

struct RemitoModel;
class PaginaConEstados;
class QPushButton;
namespace state {
class Consumer;
}

class RemitoDetailScreen : public QWidget {
    Q_OBJECT
public:
    explicit RemitoDetailScreen(QString remitoId, QWidget *parent = nullptr);
    ~RemitoDetailScreen() override;

    const QString &remitoId() const { return remitoId_; }
    PaginaConEstados *pagina() const { return pagina_; }
    bool ocupado() const { return ocupado_; }

private:
    void render();
    QWidget *contenido(const RemitoModel &remito, bool puedeVender, bool puedeAnular);
    void pedirFormaPago();
    void pedirMotivo();
    // The conversion's dialog, for a new conversion.
    void elegirFormaPago();
    async::Task<void> convertir(async::Task<VentaModel> conversion);
    async::Task<void> anular(QString motivo);
    void terminar(const QString &prefijo, std::exception_ptr error);

    QString remitoId_;
    state::Consumer *consumer_;
    PaginaConEstados *pagina_;
    std::unique_ptr<RemitoModel> mostrado_;
    bool puedeVender_ = false;
    bool puedeAnular_ = false;
    QPointer<QPushButton> convertir_;
    QPointer<QPushButton> anular_;
    bool ocupado_ = false;
    QPointer<QPushButton> enCurso_; // the button whose request runs
};
