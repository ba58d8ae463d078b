#pragma once

// "Nueva Venta": the cashier rings up a sale from the article search into the cart, picks the
// customer, the invoice and the payment method, and charges it: "Cobrar" (F12 on the desktop)
// opens the cash tender or the Point charge dialog when the method asks for one and then
// records the sale (VentaController). The recorded sale is shown in the result dialog, with
// its printing. Wider than 900 the desktop body (F2 searches), otherwise the phone one.
//
// The sale id and the Point charge of the sale being charged live beside the cart
// (venta_en_curso), so leaving the page and coming back retries the same sale without a
// second card charge; while an approved Point charge is held the lines, the customer and the
// method stay as charged, and while a sale is being sent nothing that is charged can change.
// Children by object name: see pos_cuerpo and the dialogs it opens.

#include "core/async/tasks.h"
#include "models/cart_item.h"
#include "models/cliente_model.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class AppScaffold;
class CobroEnDialogo;
struct VentaModel;
namespace pos_cuerpo {
struct Cuerpo;
}
namespace state {
class Consumer;
}

class PosScreen : public QWidget {
    Q_OBJECT
public:
    explicit PosScreen(QWidget *parent = nullptr);
    ~PosScreen() override;

    AppScaffold *scaffold() const { return scaffold_; }
    bool esCelular() const { return celular_; }
    const std::optional<ClienteModel> &cliente() const { return cliente_; }
    const QString &formaPago() const { return formaPago_; }
    bool mercadoPagoConectado() const { return mercadoPago_; }
    // "Cobrar" with a card waits for the business's terminal state.
    bool esperandoMercadoPago() const { return cobrarAlLeerMercadoPago_; }

    // The charge flow of "Cobrar" and F12.
    void cobrar();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void construirCuerpo(bool celular);
    void render();
    void alCambiarVenta(const VentaModel &venta);
    void setCliente(std::optional<ClienteModel> cliente);
    void confirmar(std::vector<CartItem> items);
    // After a charge dialog closes: the window and the desktop body take the keys again, so F2
    // and F12 work without a click.
    void recuperarTeclado();
    void alLeerMercadoPago(bool conectado);
    bool bloqueada() const;
    void vaciarConCobroAprobado();
    void imprimirTicket();
    void imprimirFactura(const VentaModel &venta, bool ticket);
    void seguirAlFinalDelCarrito();
    static async::Task<void> consultarMercadoPago(QPointer<PosScreen> self);

    state::Consumer *consumer_;
    AppScaffold *scaffold_;
    QWidget *emparejar_;
    QWidget *marco_;
    std::unique_ptr<pos_cuerpo::Cuerpo> cuerpo_;
    bool celular_ = false;
    bool construido_ = false;

    QString formaPago_;
    std::optional<ClienteModel> cliente_;
    bool mercadoPago_ = false;
    bool mercadoPagoLeido_ = false;
    bool cobrarAlLeerMercadoPago_ = false;
    CobroEnDialogo *cobroEnDialogo_;
    // What the card was charged for the sale being sent, to compare with what is recorded.
    std::optional<qint64> montoCobrado_;
    bool factura_ = true;
    size_t lineasVistas_ = 0;
};
