#pragma once

// One purchase as the service holds it, under the title bar "Detalle de compra" (no section
// frame): supplier and "Anulada" chip, date and time, who recorded it, invoice number, payment
// method, the void reason, the lines and the total. For a user with "ingresar_devoluciones"
// and a purchase not voided, the bar offers "Anular compra": it asks for a reason, then voids
// the purchase (disabled while the void runs). Follows the purchase and the signed-in user.
//
// Children by object name: "anular" (the bar's action), "contenidoCompra" and inside it
// "encabezado", "chip", "fecha", "usuario", "factura", "formaPago", "motivoAnulacion",
// "linea" (each line), "total".

#include "core/async/tasks.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

struct CompraModel;
class IconButton;
class PaginaConEstados;
namespace state {
class Consumer;
}

class CompraDetailScreen : public QWidget {
    Q_OBJECT
public:
    explicit CompraDetailScreen(QString compraId, QWidget *parent = nullptr);
    ~CompraDetailScreen() override;

    const QString &compraId() const { return compraId_; }
    PaginaConEstados *pagina() const { return pagina_; }
    bool anulando() const { return anulando_; }

    // The body of a loaded purchase.
    static QWidget *contenido(const CompraModel &compra);

private:
    void render();
    void pedirMotivo();

    QString compraId_;
    state::Consumer *consumer_;
    PaginaConEstados *pagina_;
    IconButton *anular_;
    std::unique_ptr<CompraModel> mostrada_;
    bool anulando_ = false;
};
