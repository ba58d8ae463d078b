/*
 * Runs the page where a sale is put together, charged and recorded. The constructor restores any
 * held sale and builds a body, render() copies provider state into its controls, and resize or
 * show events swap the body by window width. cobrar() is the start of the money path: it opens a
 * cash or card dialog when one is needed, and a new sale then goes through confirmar(), which
 * hands it to the sale controller. The outcome returns through the listener on the sale provider,
 * which calls alCambiarVenta() or alFallarVenta(). Cart and sale in progress live in providers,
 * while customer, method and invoice choice live here, so changing these needs an explicit render.
 */
#include "screens/ventas/pos_screen.h"

#include "controllers/auth_controller.h"
#include "controllers/cart_controller.h"
#include "controllers/cobro_recuperado.h"
#include "controllers/venta_controller.h"
#include "controllers/venta_en_curso.h"
#include "core/fiscal_printer/fiscal_printer_registry.h"
#include "core/formato/formato.h"
#include "core/navigation/app_scaffold.h"
#include "core/navigation/navigator.h"
#include "core/state/state.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/form_dialog.h"
#include "core/widgets/icon_button.h"
#include "models/permission_keys.h"
#include "models/total_con_descuento.h"
#include "core/widgets/interruptor.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/snack_bar.h"
#include "core/network/resultado_incierto.h"
#include "providers/arca_providers.h"
#include "providers/mercado_pago_providers.h"
#include "screens/login/session_guard.h"
#include "screens/ventas/articulo_search_field.h"
#include "screens/ventas/aviso_de_venta_retenida.h"
#include "screens/ventas/cart_list.h"
#include "screens/ventas/cliente_selector_field.h"
#include "screens/ventas/cobro_en_dialogo.h"
#include "screens/ventas/efectivo_pago_dialog.h"
#include "screens/ventas/factura_arca.h"
#include "screens/ventas/forma_pago_selector.h"
#include "screens/ventas/pairing_dialog.h"
#include "screens/ventas/point_charge_dialog.h"
#include "screens/ventas/pos_cuerpo.h"
#include "screens/ventas/venta_resultado_dialog.h"

#include <QLineEdit>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using namespace std::chrono_literals;

namespace {

constexpr int kAnchoCelular = 900; // this wide or narrower: the phone body

using VentaState = state::AsyncValue<std::optional<VentaModel>>;

// No customer counts as a discount of 0, so render() and cobrar() use the same calculation with or
// without one.
qint64 porcentajeDe(const std::optional<ClienteModel> &cliente) { return cliente ? cliente->porcentajeDescuento : 0; }

// Without a value the answer is no: the invoice row stays hidden and confirmar() asks for no
// invoice, even though factura_ starts as true.
bool facturacionActiva(const state::AsyncValue<ArcaEstado> &arca) { return arca.hasValue() && arca.valueOrNull()->activo; }


} // namespace

// The order matters: the consumer comes first because the rest reads through it, and the held sale
// is restored before construirCuerpo(), which copies customer, method and invoice choice into the
// new controls.
PosScreen::PosScreen(QWidget *parent) : QWidget(parent), formaPago_(forma_pago_selector::efectivo) {
    setObjectName(QStringLiteral("posScreen"));
    consumer_ = new state::Consumer(this, [this] { render(); });
    // The callback redraws because the held-sale notice in render() depends on whether a charge
    // dialog is open.
    cobroEnDialogo_ = new CobroEnDialogo(this, [this] { consumer_->renderNow(); });

    // A sale sent and not settled, or whose card charge is held, keeps its customer and its
    // method across visits and runs.
    const VentaEnCurso enCurso = consumer_->read(venta_en_curso::ventaEnCursoProvider);
    // A sent sale takes precedence over a held charge, since it carries its own method and invoice
    // choice. A held charge alone implies the card method and leaves factura_ at its default.
    if (enCurso.envio) {
        cliente_ = enCurso.cliente;
        formaPago_ = enCurso.envio->formaPago;
        factura_ = enCurso.envio->facturar;
    } else if (enCurso.cobroRetenido()) {
        cliente_ = enCurso.cliente;
        formaPago_ = forma_pago_selector::tarjeta;
    }

    marco_ = new QWidget;
    auto *marcoLayout = new QVBoxLayout(marco_);
    marcoLayout->setContentsMargins(0, 0, 0, 0);
    auto *emparejar = new IconButton(QStringLiteral("smartphone"), Qt::white, QStringLiteral("Emparejar celular"));
    emparejar->setObjectName(QStringLiteral("emparejarCelular"));
    // Hidden until render() finds a user with both permissions.
    emparejar->hide();
    emparejar_ = emparejar;
    connect(emparejar, &QAbstractButton::clicked, this, [this] { PairingDialog::abrir(this); });
    scaffold_ = new AppScaffold(QStringLiteral("Nueva Venta"), marco_,
                                {.section = AppSection::nuevaVenta,
                                 .actions = {emparejar_},
                                 .hideTopBarWithKeyboard = true});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold_);

    consumer_->listen<VentaState>(venta_controller::ventaControllerProvider,
                                  [this](const VentaState *previo, const VentaState &estado) {
                                      // Only the end of an attempt: loading, then its sale or failure.
                                      if (estado.isLoading() || (previo && !previo->isLoading())) return;
                                      // A settled state with no sale inside does nothing: the
                                      // second branch needs both a value and a sale in it.
                                      if (estado.isError()) {
                                          alFallarVenta(estado.error());
                                      } else if (const auto *venta = estado.valueOrNull(); venta && *venta) {
                                          alCambiarVenta(**venta);
                                      }
                                  });
    // The desktop body is only a starting point; showEvent() or resizeEvent() replaces it once the
    // window's width calls for the phone one. Both handlers use cuerpo_ without a null check, so
    // it must exist from here on.
    construirCuerpo(false);
    session_guard::returnToLoginOnSignOut(this, consumer_);
    // Detached, so the page is usable while the terminal state is read; alLeerMercadoPago()
    // receives the answer.
    async::detach(consultarMercadoPago(this));
    // A held charge whose file was damaged is said once, when the page first shows.
    navigation::afterFirstFrame(this, [this] {
        if (const auto aviso = consumer_->read(cobro_recuperado::avisoProvider.notifier())->tomar())
            snack_bar::show(this, *aviso, 8s);
    });
}

// Defined here because the unique_ptr needs the complete pos_cuerpo::Cuerpo to delete it, and the
// header only declares that type.
PosScreen::~PosScreen() = default;

// Static, with the page passed as a QPointer, because the page may be destroyed while the request
// is suspended. An exception leaves the answer at false but still reaches alLeerMercadoPago(),
// otherwise a card sale waiting for it would stay busy.
async::Task<void> PosScreen::consultarMercadoPago(QPointer<PosScreen> self) {
    bool conectado = false;
    try {
        auto repository = state::container().read(mercado_pago_providers::mercadoPagoRepositoryProvider);
        conectado = co_await repository->estaConectado();
    } catch (...) {
        // Not connected: card sales are recorded without the Point dialog.
    }
    if (self) self->alLeerMercadoPago(conectado);
}

// Resumes a card sale that cobrar() put on hold. Both flags must be updated before calling it
// again: with cobrarAlLeerMercadoPago_ still set it would return at once, and with
// mercadoPagoLeido_ still false it would go back to waiting.
void PosScreen::alLeerMercadoPago(bool conectado) {
    mercadoPago_ = conectado;
    mercadoPagoLeido_ = true;
    if (!cobrarAlLeerMercadoPago_) return;
    cobrarAlLeerMercadoPago_ = false;
    consumer_->renderNow();
    cobrar();
}

// The handlers ask this themselves, besides render() disabling the controls, so a change arriving
// before the next render is still refused.
bool PosScreen::bloqueada() const {
    return consumer_->read(venta_en_curso::ventaEnCursoProvider.notifier())->carritoBloqueado();
}

// Builds the new body completely before dropping the old one. The choices go in through Inicio, so
// crossing the width limit in the middle of a sale loses neither lines, customer, method nor
// invoice choice.
void PosScreen::construirCuerpo(bool celular) {
    const pos_cuerpo::Inicio inicio{.items = consumer_->read(cart_controller::cartProvider),
                                    .cliente = cliente_,
                                    .formaPago = formaPago_,
                                    .factura = factura_};
    const pos_cuerpo::Acciones acciones{
        .agregar =
            [this](const ArticuloModel &a) {
                // Unlike the other line edits this one is not stopped by bloqueada(): the notifier
                // decides what becomes of the article, and only a rechazado answer shows the
                // message.
                if (consumer_->read(venta_en_curso::ventaEnCursoProvider.notifier())->agregarOApartar(a) ==
                    VentaEnCursoNotifier::Agregado::rechazado)
                    snack_bar::show(this, cart_controller::totalDemasiadoGrande);
            },
        .cantidad =
            [this](const QString &id, qint64 cantidad) {
                // While blocked, the short circuit skips both the update and the message; the
                // message appears only when the cart itself refuses the quantity.
                if (!bloqueada() &&
                    !consumer_->read(cart_controller::cartProvider.notifier())->actualizarCantidad(id, cantidad))
                    snack_bar::show(this, cart_controller::totalDemasiadoGrande);
            },
        .quitar =
            [this](const QString &id) {
                if (!bloqueada()) consumer_->read(cart_controller::cartProvider.notifier())->quitar(id);
            },
        .cliente = [this](std::optional<ClienteModel> c) { setCliente(std::move(c)); },
        .factura = [this](bool on) { factura_ = on; },
        .formaPago =
            [this](const QString &codigo) {
                if (!bloqueada()) formaPago_ = codigo;
                // Set again even when the change was refused, so the selector goes back to the
                // method actually in force.
                cuerpo_->formaPago->setSeleccionado(formaPago_);
            },
        .cobrar = [this] { cobrar(); },
        .vaciar = [this] { vaciarConCobroAprobado(); },
        .reenviar = [this] { terminarVentaEnviada(false); },
        .encolar = [this] { terminarVentaEnviada(true); },
    };
    auto nuevo = std::make_unique<pos_cuerpo::Cuerpo>(celular ? pos_cuerpo::celular(inicio, acciones)
                                                              : pos_cuerpo::escritorio(inicio, acciones));
    if (!celular) {
        // Window-wide while the body shows: a click that leaves the focus nowhere (a payment
        // chip, a closed dialog) does not turn the keys off.
        auto *f2 = new QShortcut(QKeySequence(Qt::Key_F2), nuevo->raiz);
        f2->setContext(Qt::WindowShortcut);
        connect(f2, &QShortcut::activated, this, [this] {
            // A disabled search means the sale is held or being sent, so F2 then does nothing.
            if (cuerpo_ && cuerpo_->busqueda->isEnabled()) cuerpo_->busqueda->campo()->lineEdit()->setFocus(Qt::ShortcutFocusReason);
        });
        auto *f12 = new QShortcut(QKeySequence(Qt::Key_F12), nuevo->raiz);
        f12->setContext(Qt::WindowShortcut);
        connect(f12, &QShortcut::activated, this, &PosScreen::cobrar);
    }
    // The old root is hidden at once but deleted later, because events for its widgets may still
    // be in progress during the swap. Cuerpo holds plain pointers; Qt's parent chain owns the
    // widgets.
    if (cuerpo_) {
        marco_->layout()->removeWidget(cuerpo_->raiz);
        cuerpo_->raiz->hide();
        cuerpo_->raiz->deleteLater();
    }
    marco_->layout()->addWidget(nuevo->raiz);
    cuerpo_ = std::move(nuevo);
    celular_ = celular;
    // Set before the render so that existing lines do not count as new: with 3 lines in the cart,
    // render() compares 3 > 3 and does not scroll.
    lineasVistas_ = inicio.items.size();
    consumer_->renderNow();
    // Needed when the swap happens on screen; otherwise showEvent() gives the focus.
    if (!celular_ && isVisible()) cuerpo_->raiz->setFocus(Qt::OtherFocusReason);
}

// The width measured is the window's, not the page's: 900 gives the phone body and 901 the desktop
// one. The search limit follows the height, with a floor of 80: a height of 600 allows 450, while
// 100 would give 75 and is raised to 80.
void PosScreen::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    const bool celular = window()->width() <= kAnchoCelular;
    if (celular != celular_) construirCuerpo(celular);
    // The phone's search and its results never take more than three quarters of the height.
    if (celular_) cuerpo_->busqueda->setMaximumHeight(std::max(80, int(marco_->height() * 0.75)));
}

void PosScreen::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    const bool celular = window()->width() <= kAnchoCelular;
    if (celular != celular_) construirCuerpo(celular);
    // The desktop body takes the focus, so F2 and F12 work without a click.
    if (!celular_) cuerpo_->raiz->setFocus(Qt::OtherFocusReason);
}

// Reads with watch, so a change in any of these providers runs it again. Before the first body
// exists it returns without watching anything, which is why construirCuerpo() ends its setup with
// renderNow().
void PosScreen::render() {
    if (!cuerpo_) return;
    const auto items = consumer_->watch(cart_controller::cartProvider);
    const qint64 total = consumer_->watch(cart_controller::cartTotalProvider);
    const VentaState venta = consumer_->watch(venta_controller::ventaControllerProvider);
    const auto arca = consumer_->watch(arca_providers::arcaEstadoProvider);
    const VentaEnCurso enCurso = consumer_->watch(venta_en_curso::ventaEnCursoProvider);

    // Pairing a phone as a scanner: for who may sell and edit articles.
    const auto auth = consumer_->watch(auth_controller::authControllerProvider);
    const std::optional<UserModel> *usuario = auth.valueOrNull();
    emparejar_->setVisible(usuario && *usuario && (*usuario)->hasPermission(permission_keys::ingresarVentas) &&
                           (*usuario)->hasPermission(permission_keys::modificarArticulos));

    const pos_cuerpo::Cuerpo &c = *cuerpo_;
    c.carrito->setItems(items);
    // The discount is applied to the whole-number amount and only the displayed text is divided: a
    // result of 125050 is formatted as 1250.50 pesos.
    c.total->setText(formato::pesos(total_con_descuento::aplicar(total, porcentajeDe(cliente_)) / 100.0));
    c.cliente->setCliente(cliente_);

    c.filaFactura->setVisible(facturacionActiva(arca));
    if (const ArcaEstado *estado = arca.valueOrNull())
        c.subtituloFactura->setText(estado->esPrueba() ? QStringLiteral("En modo prueba: no tiene validez fiscal")
                                                       : QStringLiteral("Se pide el CAE a ARCA al cobrar"));

    const bool cargando = venta.isLoading();
    // Waiting for the terminal state looks the same as sending: busy and disabled. An empty cart
    // disables the button without making it busy.
    c.cobrar->setBusy(cargando || cobrarAlLeerMercadoPago_);
    c.cobrar->setEnabled(!items.empty() && !cargando && !cobrarAlLeerMercadoPago_);

    // An approved card charge or a sale sent and not settled holds this sale: its lines,
    // customer and method stay as charged or sent; nothing that is charged changes while the
    // sale is being sent either.
    if (enCurso.envio)
        formaPago_ = enCurso.envio->formaPago;
    else if (enCurso.cobroRetenido())
        formaPago_ = forma_pago_selector::tarjeta;
    const bool fija = enCurso.guardada() || cargando;
    // Comes after formaPago_ was overwritten from the held sale, so the selector shows the method
    // that was charged or sent.
    c.formaPago->setSeleccionado(formaPago_);
    const auto aviso = aviso_de_venta_retenida::de(enCurso, cargando, cobroEnDialogo_->abierto());
    c.avisoCobroPoint->setVisible(aviso.visible);
    c.textoAvisoCobroPoint->setText(aviso.texto);
    c.vaciar->setVisible(aviso.vaciar);
    c.reenviar->setVisible(aviso.reenviar);
    // Shares the flag of reenviar: both ways of finishing a sent sale are offered together.
    c.encolar->setVisible(aviso.reenviar);
    c.busqueda->setEnabled(!fija);
    c.carrito->setEnabled(!fija);
    c.cliente->setEnabled(!fija);
    c.formaPago->setEnabled(!fija);

    // Only a growing number of lines scrolls; a new quantity on an existing line does not. The
    // count is also stored when it falls, so going from 3 lines to 2 and back to 3 scrolls again.
    if (celular_ && items.size() > lineasVistas_) seguirAlFinalDelCarrito();
    lineasVistas_ = items.size();
}

// The zero timer lets the pending layout run first, so the bar's range and the new row's position
// are up to date. The body may be swapped before it fires, hence the guarded pointers.
void PosScreen::seguirAlFinalDelCarrito() {
    QPointer<QScrollArea> scroll = cuerpo_->scroll;
    QPointer<CartList> carrito = cuerpo_->carrito;
    QTimer::singleShot(0, this, [scroll, carrito] {
        if (!scroll || !carrito) return;
        QScrollBar *barra = scroll->verticalScrollBar();
        // Toward the end, but never past the line just added: on a short window the choices
        // below the cart would push it out of sight.
        int fin = barra->maximum();
        // The target is the smaller of the bar's maximum and the top of the last row: with a
        // maximum of 500, a row at 320 stops at 320 and one at 700 stops at 500.
        if (!carrito->items().empty())
            if (QWidget *ultima = carrito->fila(carrito->items().back().articulo.id))
                fin = std::min(fin, ultima->mapTo(scroll->widget(), QPoint(0, 0)).y());
        auto *animacion = new QPropertyAnimation(barra, "value", barra);
        animacion->setDuration(200);
        animacion->setEasingCurve(QEasingCurve::OutCubic);
        animacion->setEndValue(fin);
        animacion->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

// Ignored while the sale is held. Otherwise a render is requested by hand, because cliente_ is not
// provider state and the total depends on its discount.
void PosScreen::setCliente(std::optional<ClienteModel> cliente) {
    if (bloqueada()) return;
    cliente_ = std::move(cliente);
    consumer_->scheduleRender();
}

// F12 and alLeerMercadoPago() call this directly, not through the button, so it repeats the checks
// that disable the button. A sent sale is looked at before the cart, since it is finished from its
// stored copy.
void PosScreen::cobrar() {
    if (consumer_->read(venta_controller::ventaControllerProvider).isLoading() || cobrarAlLeerMercadoPago_) return;
    // A sale sent and not settled is finished as it was sent, never charged or rung up again.
    if (consumer_->read(venta_en_curso::ventaEnCursoProvider).envio) return terminarVentaEnviada(false);
    // This copy travels through the dialog callbacks to confirmar(), so the lines recorded are
    // those present when charging began.
    std::vector<CartItem> items = consumer_->read(cart_controller::cartProvider);
    if (items.empty()) return;
    if (formaPago_ == forma_pago_selector::tarjeta && !mercadoPagoLeido_) {
        // A card waits for the terminal state: a connected terminal is never skipped.
        cobrarAlLeerMercadoPago_ = true;
        consumer_->renderNow();
        return;
    }
    if (formaPago_ == forma_pago_selector::cuentaCorriente && !cliente_) {
        snack_bar::show(this, QStringLiteral("Elegí un cliente para vender a cuenta corriente"), 4s);
        return;
    }
    // The same calculation as in render(), so the amount asked for matches the total on screen.
    const qint64 monto =
        total_con_descuento::aplicar(consumer_->read(cart_controller::cartTotalProvider), porcentajeDe(cliente_));
    QPointer<PosScreen> alive(this);
    if (formaPago_ == forma_pago_selector::efectivo) {
        FormDialog::abrir(new EfectivoPagoDialog(monto, this), [alive, items](bool confirmado) {
            if (alive) alive->recuperarTeclado();
            // Cancelling only gives the keys back; the cart and the choices stay for another try.
            if (alive && confirmado) alive->confirmar(items);
        });
        return;
    }
    const VentaEnCurso enCurso = consumer_->read(venta_en_curso::ventaEnCursoProvider);
    // An intent still pending opens the dialog even if the terminal was read as not connected.
    // With an mpOrderId already held the dialog is skipped, so retrying after a failed recording
    // does not charge the card again.
    if (formaPago_ == forma_pago_selector::tarjeta && (mercadoPago_ || enCurso.intentoPoint) && !enCurso.mpOrderId) {
        // The charge is kept beside the cart even if this page is gone when the dialog ends; an
        // intent of unknown outcome is looked up again before any other charge.
        auto notifier = consumer_->read(venta_en_curso::ventaEnCursoProvider.notifier());
        const std::optional<ClienteModel> cliente = cliente_;
        // A pending intent keeps its own amount: if it was for 50000 and the cart now gives 60000,
        // the dialog still works with 50000.
        const qint64 cobrado = enCurso.intentoPoint ? enCurso.intentoPoint->monto : monto;
        PointChargeDialog::abrirSiguiendo(
            this, cobrado,
            {.pendiente = enCurso.intentoPoint,
             .alCambiar = [notifier, cliente](std::optional<IntentoPoint> intento) {
                 notifier->guardarIntentoPoint(std::move(intento), cliente);
             }},
            cobroEnDialogo_->seguir([alive, items, notifier, cliente, cobrado](std::optional<QString> resultado) {
                if (alive) alive->recuperarTeclado();
                if (!resultado) return;
                // Stored before confirmar(), which reads the order id and the charged amount back
                // from the provider. It uses the captured notifier and customer, not the page,
                // which may be gone.
                notifier->guardarCobroPoint(*resultado, cliente, cobrado);
                if (alive) alive->confirmar(items);
            }));
        return;
    }
    // Reached by methods without a dialog, by a card when no terminal is connected, and by a card
    // whose charge is already held.
    confirmar(std::move(items));
}

void PosScreen::recuperarTeclado() {
    if (celular_ || !cuerpo_ || !isVisible()) return;
    window()->activateWindow();
    cuerpo_->raiz->setFocus(Qt::OtherFocusReason);
}

// Customer and id are settled in the sale in progress before its state is read. The charged amount
// is copied here because the controller forgets the charge on success, and the result dialog still
// needs it afterwards.
void PosScreen::confirmar(std::vector<CartItem> items) {
    auto enCurso = consumer_->read(venta_en_curso::ventaEnCursoProvider.notifier());
    const QString id = enCurso->ventaId();
    enCurso->guardarCliente(cliente_);
    const VentaEnCurso venta = consumer_->read(venta_en_curso::ventaEnCursoProvider);
    montoCobrado_ = venta.montoCobrado;
    // The invoice is requested only if the switch is on and invoicing is active, since the switch
    // keeps its value while its row is hidden.
    NuevaVenta nueva{.clienteId = cliente_ ? std::optional<QString>(cliente_->id) : std::nullopt,
                     .facturar = factura_ && facturacionActiva(consumer_->read(arca_providers::arcaEstadoProvider)),
                     .formaPago = formaPago_,
                     .id = id,
                     .items = std::move(items),
                     .mpOrderId = venta.mpOrderIdParaEnviar()};
    auto controller = consumer_->read(venta_controller::ventaControllerProvider.notifier());
    async::detach(controller->confirmar(std::move(nueva)));
}

// Sends the stored envio untouched instead of rebuilding it from the cart and the controls, so the
// retry carries the same sale. The charged amount is read again because this page may have been
// opened after the first attempt.
void PosScreen::terminarVentaEnviada(bool encolar) {
    if (consumer_->read(venta_controller::ventaControllerProvider).isLoading()) return;
    const VentaEnCurso venta = consumer_->read(venta_en_curso::ventaEnCursoProvider);
    if (!venta.envio) return;
    montoCobrado_ = venta.montoCobrado;
    auto controller = consumer_->read(venta_controller::ventaControllerProvider.notifier());
    async::detach(encolar ? controller->encolar(*venta.envio) : controller->confirmar(*venta.envio));
}

// The recorded case is tested first because that sale is finished: customer and charged amount are
// dropped, as no result dialog will use them. In the other two cases the customer stays, either
// for finishing the sent sale or for trying again.
void PosScreen::alFallarVenta(std::exception_ptr error) {
    if (resultado_incierto::registradaSinLeer(error)) {
        // Recorded: the controller emptied what it sold; the customer goes too.
        cliente_.reset();
        montoCobrado_.reset();
        consumer_->renderNow();
        snack_bar::show(this, resultado_incierto::mensajeDeRegistrada(), 8s);
    } else if (consumer_->read(venta_en_curso::ventaEnCursoProvider).envio) {
        snack_bar::show(this, resultado_incierto::mensaje(), 8s);
    } else {
        snack_bar::show(this, QStringLiteral("No pudimos registrar la venta. Probá de nuevo."), 4s);
    }
}

void PosScreen::alCambiarVenta(const VentaModel &venta) {
    // The controller emptied the cart and forgot the charge; the customer goes too.
    cliente_.reset();
    consumer_->renderNow();
    const auto auth = consumer_->read(auth_controller::authControllerProvider);
    const std::optional<UserModel> *usuario = auth.valueOrNull();
    // Needs a signed-in user with a non-empty printer brand.
    const bool impresora = usuario && *usuario && (*usuario)->impresoraFiscalMarca &&
                           !(*usuario)->impresoraFiscalMarca->isEmpty();
    QPointer<PosScreen> alive(this);
    // The dialog's callbacks can run after this method returns, so they hold a guarded page
    // pointer, and the invoice one its own copy of the sale. The charged amount is moved out of
    // montoCobrado_, leaving it empty so it cannot be compared with a later sale.
    VentaResultadoDialog::mostrar(
        this, venta,
        {.facturaPedida = factura_ && facturacionActiva(consumer_->read(arca_providers::arcaEstadoProvider)),
         .impresoraFiscal = impresora,
         .montoCobrado = std::exchange(montoCobrado_, std::nullopt),
         .imprimirFactura =
             [alive, venta](bool ticket) {
                 if (alive) alive->imprimirFactura(venta, ticket);
             },
         .imprimirTicket =
             [alive] {
                 if (alive) alive->imprimirTicket();
             },
         .nuevaVenta =
             [alive] {
                 if (alive) alive->consumer_->read(venta_controller::ventaControllerProvider.notifier())->limpiar();
             }});
}

// Success is silent; a failure is shown only if the page still exists when printing ends.
void PosScreen::imprimirFactura(const VentaModel &venta, bool ticket) {
    QPointer<PosScreen> alive(this);
    async::whenDone(factura_arca::imprimirFactura(*consumer_, venta, ticket), [alive](std::exception_ptr falla) {
        if (falla && alive) snack_bar::show(alive, QStringLiteral("No se pudo imprimir: ") + async::describe(falla));
    });
}

// Ends without a message when there is no user, or when the printer's brand or port is missing or
// empty.
void PosScreen::imprimirTicket() {
    const auto auth = consumer_->read(auth_controller::authControllerProvider);
    const std::optional<UserModel> *usuario = auth.valueOrNull();
    if (!usuario || !*usuario) return;
    const auto &marca = (*usuario)->impresoraFiscalMarca;
    const auto &puerto = (*usuario)->impresoraFiscalPuerto;
    if (!marca || marca->isEmpty() || !puerto || puerto->isEmpty()) return;
    std::shared_ptr<FiscalPrinterDriver> driver = fiscal_printer_registry::driverParaMarca(*marca);
    QPointer<PosScreen> alive(this);
    // The driver is passed as a parameter, not captured: the coroutine keeps its own copy of the
    // parameter, while captures would vanish with the temporary lambda as soon as it first
    // suspends.
    async::whenDone(
        [](std::shared_ptr<FiscalPrinterDriver> d) -> async::Task<void> { co_await d->imprimirTicket({}); }(driver),
        [alive](std::exception_ptr falla) {
            if (falla && alive) snack_bar::show(alive, async::describe(falla), 4s);
        });
}

// Asks first because the charge remains without a sale. On acceptance it empties the cart, calls
// soltarApartados() and drops the customer; cancelling changes nothing.
void PosScreen::vaciarConCobroAprobado() {
    auto *dialog = new FormDialog({.titulo = QStringLiteral("¿Vaciar el carrito?"),
                                   .confirmar = QStringLiteral("Vaciar"),
                                   .nombreConfirmar = QStringLiteral("vaciar")},
                                  this);
    auto *texto = new PlainLabel(QStringLiteral("El cobro con Point de esta venta ya se aprobó. Si vaciás el carrito, "
                                                "el cobro queda sin venta: lo vas a encontrar en los cobros del Point."));
    texto->setWordWrap(true);
    dialog->agregar(texto);
    QPointer<PosScreen> alive(this);
    FormDialog::abrir(dialog, [alive](bool vaciar) {
        if (!alive || !vaciar) return;
        alive->consumer_->read(cart_controller::cartProvider.notifier())->vaciar();
        alive->consumer_->read(venta_en_curso::ventaEnCursoProvider.notifier())->soltarApartados();
        alive->cliente_.reset();
        alive->consumer_->scheduleRender();
    });
}
