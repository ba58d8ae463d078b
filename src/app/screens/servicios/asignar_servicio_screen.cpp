/*
 * Lets the desk choose a plan and a payment method, takes the money and records the membership.
 * The provider's list feeds render(), which fills the form; cobrar() then goes through the cash
 * dialog, the card terminal or straight on, and the paths that complete meet in enviar(), whose
 * coroutine reports back to terminar(). The page's fields are mirrored in a charge record kept per
 * member, written before each risky step and read back by the constructor. That record must be
 * saved before a request leaves and forgotten only once the assignment succeeds.
 */
#include "screens/servicios/asignar_servicio_screen.h"

#include "controllers/cobro_membresia.h"
#include "controllers/escrituras_de_socios.h"
#include "core/network/resultado_incierto.h"
#include "core/async/tasks.h"
#include "core/formato/dinero.h"
#include "core/navigation/app_scaffold.h"
#include "core/navigation/cierre_de_formulario.h"
#include "core/navigation/navigator.h"
#include "core/network/api_error.h"
#include "core/state/state.h"
#include "core/widgets/form_dialog.h"
#include "core/widgets/pagina_con_estados.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/snack_bar.h"
#include "providers/mercado_pago_providers.h"
#include "providers/servicios_providers.h"
#include "providers/socios_providers.h"
#include "screens/login/session_guard.h"
#include "screens/servicios/cobro_con_point.h"
#include "screens/ventas/cobro_en_dialogo.h"
#include "screens/ventas/efectivo_pago_dialog.h"
#include "screens/ventas/forma_pago_selector.h"
#include "models/total_con_descuento.h"
#include "services/mercado_pago_repository.h"
#include "services/secure_storage_service.h"

#include <QComboBox>
#include <QPointer>
#include <QUuid>
#include <QVBoxLayout>

namespace asignar_servicio_screen {

// Rethrows the stored exception to learn its type, then goes from the most to the least particular
// case: outcome unknown, no response, the server's own message, and a general text for the rest.
// The first two depend on ordenRetenida, because after a charge the user must hear that a retry
// does not charge again.
QString mensajeDe(std::exception_ptr error, bool ordenRetenida) {
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &e) {
        // It may have reached the service: tried again here it goes under the same id.
        if (resultado_incierto::es(error))
            return ordenRetenida ? QStringLiteral("Ya se cobró, pero el servidor no confirmó la asignación: no sabemos si "
                                                  "se registró. Tocá de nuevo: no se vuelve a cobrar ni se registra dos veces.")
                                 : resultado_incierto::mensaje();
        if (!e.hasResponse())
            return ordenRetenida ? QStringLiteral("Ya se cobró, pero no se pudo guardar. Revisá la conexión y tocá de "
                                                  "nuevo: no se vuelve a cobrar.")
                                 : QStringLiteral("Asignar un servicio necesita conexión. Revisá tu internet y probá de "
                                                  "nuevo.");
        const Json &body = e.response()->body;
        // The body may be something other than an object, or carry a message that is not text;
        // either way the general text below is used.
        if (body.is_object()) {
            const auto message = body.find("message");
            if (message != body.end() && message->is_string()) return QString::fromStdString(message->get<std::string>());
        }
    } catch (...) {
    }
    return QStringLiteral("No pudimos asignar el servicio. Probá de nuevo.");
}

namespace {

// The arguments are taken by value because the coroutine outlives the call that started it; a
// reference could dangle after the first suspension.
async::Task<void> leerSocioYAbrir(QPointer<QWidget> desde, QString socioId) {
    std::optional<SocioModel> socio;
    std::exception_ptr falla;
    try {
        auto lectura = state::container().read(socios_providers::socioDetailProvider(socioId).future());
        socio = co_await std::move(lectura);
    } catch (...) {
        falla = std::current_exception();
    }
    // The page may have been destroyed during the read, and QPointer is then null: there is
    // nowhere left to show a message or push a page.
    if (!desde) co_return;
    if (!socio) {
        snack_bar::show(desde, QStringLiteral("No se pudo abrir el socio: ") + async::describe(falla));
        co_return;
    }
    if (Navigator *navigator = Navigator::of(desde)) navigator->push(new AsignarServicioScreen(std::move(*socio)));
}

} // namespace

void abrirDelSocio(QWidget *desde, const QString &socioId) { async::detach(leerSocioYAbrir(desde, socioId)); }

} // namespace asignar_servicio_screen

namespace {

async::Task<void> preguntarConexion(QPointer<AsignarServicioScreen> pantalla, std::function<void(bool)> fin) {
    bool conectado = false;
    try {
        auto repository = state::container().read(mercado_pago_providers::mercadoPagoRepositoryProvider);
        conectado = co_await repository->estaConectado();
    } catch (...) {
        // Not known: charged as a card without a terminal account.
    }
    // A failed query reaches the caller as false, like a plain no, and nothing is called once the
    // page is gone.
    if (pantalla) fin(conectado);
}

// What the request needs, copied from the page before sending, so the coroutine never reads the
// page's fields and can finish without it.
struct PedidoDeAsignacion {
    QString formaPago;
    QString asignacionId;
    std::optional<QString> ordenId;
    QString servicioId;
    QString socioId;
};

// Sends the assignment and settles its outcome: success drops the kept record, failure is handed
// to `fin` along with whether the service may still have recorded it. The page is touched only
// through `fin`, so the request runs to its end even if the user leaves.
async::Task<void> asignarYCobrar(QPointer<AsignarServicioScreen> pantalla, PedidoDeAsignacion pedido,
                                 std::function<void(std::exception_ptr, bool)> fin) {
    std::exception_ptr falla;
    bool sinRespuesta = false;
    try {
        const QString deviceId = co_await SecureStorageService().getOrCreateDeviceId();
        auto repository = state::container().read(servicios_providers::serviciosRepositoryProvider);
        auto registro = escrituras_de_socios::cobrarMembresia(std::move(repository), deviceId, pedido.formaPago,
                                                              pedido.asignacionId, pedido.ordenId, pedido.servicioId,
                                                              pedido.socioId);
        co_await std::move(registro);
    } catch (const ApiError &e) {
        // Kept with its id while the service may hold it: only a refusal of the membership
        // itself says it was not recorded.
        sinRespuesta = !e.rechazaLaEscritura();
        falla = std::current_exception();
    } catch (...) {
        // An exception of another type leaves sinRespuesta false, so this attempt adds no lock of
        // its own to the form.
        falla = std::current_exception();
    }
    // The container is checked first because the coroutine may resume after it has been torn down.
    if (!falla && state::hasContainer()) {
        // Recorded: the kept charge is done with, whether or not the page is still there.
        state::container().read(cobro_membresia::cobrosMembresiaProvider.notifier())->olvidar(pedido.socioId);
    }
    if (pantalla) fin(falla, sinRespuesta);
}

const QStringList &formasDePago() {
    using namespace forma_pago_selector;
    static const QStringList todas{efectivo, tarjeta, transferencia, mercadoPago, cuentaCorriente};
    return todas;
}

} // namespace

AsignarServicioScreen::AsignarServicioScreen(SocioModel socio, QWidget *parent)
    : QWidget(parent), socio_(std::move(socio)), formaPago_(forma_pago_selector::efectivo) {
    consumer_ = new state::Consumer(this, [this] { render(); });
    // The form is refreshed by this helper's callback too, since the held charge's banner depends
    // on whether a dialog is following the charge.
    cobroEnDialogo_ = new CobroEnDialogo(this, [this] { refrescarFormulario(); });
    // A charge kept from an earlier visit (or run) comes back as it was.
    if (const auto cobro =
            consumer_->read(cobro_membresia::cobrosMembresiaProvider.notifier())->de(socio_.id)) {
        // Taking back the same assignment id is what makes a later send a retry of the old one and
        // not a second membership.
        asignacionId_ = cobro->asignacionId;
        ordenId_ = cobro->ordenId;
        // One still being sent when the page was left: sent again under its id, never anew.
        sinRespuesta_ = cobro->sinRespuesta || cobro->enviando;
        intentoPoint_ = cobro->intentoPoint;
        formaPago_ = cobro->formaPago;
        // Only the plan's id is kept, so the plan itself has to wait until render() has a list to
        // find it in.
        servicioRetenido_ = cobro->servicioId;
    }
    pagina_ = new PaginaConEstados(
        {.vacio = QStringLiteral("Todavía no hay servicios. El administrador los carga en la sección Servicios."),
         .error = [](std::exception_ptr) { return QStringLiteral("No pudimos cargar los servicios."); },
         .anchoMaximo = 560,
         .margenes = QMargins(16, 16, 16, 16)});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold(QStringLiteral("Asignar servicio a ") + socio_.nombre, pagina_));

    const QPointer<AsignarServicioScreen> self(this);
    async::detach(preguntarConexion(self, [self](bool conectado) {
        // No refresh is needed: conectado_ is not shown in the form, only read when the user taps
        // to charge. Until the answer comes it is false, so a card payment goes without the
        // terminal.
        if (self) self->conectado_ = conectado;
    }));
    // Must come after pagina_ is created, because render() uses it.
    consumer_->renderNow();
    session_guard::returnToLoginOnSignOut(this, consumer_);
}

qint64 AsignarServicioScreen::total() const {
    if (!elegido_) return 0;
    return total_con_descuento::aplicar(elegido_->precio, socio_.porcentajeDescuento);
}

// Any of the three means money or a membership may already exist under the current choices: an
// order id, an attempt without an answer, or a terminal intent still open. Changing the plan or
// method then would make the retry differ from what was charged.
bool AsignarServicioScreen::bloqueado() const {
    return ordenId_.has_value() || sinRespuesta_ || intentoPoint_.has_value();
}

// Runs again on each change of the active plans. While there is no list to use, the page itself
// shows the state and the form is left as it was.
void AsignarServicioScreen::render() {
    const auto estado = consumer_->watch(servicios_providers::serviciosActivosProvider);
    const std::vector<ServicioModel> *servicios = pagina_->mostrar(estado);
    if (!servicios) return;
    if (servicios->empty()) {
        pagina_->mostrarMensaje(QStringLiteral("Todavía no hay servicios. El administrador los carga en la sección Servicios."));
        return;
    }
    // Copied so that the positions in the combo box can be used as indexes into this list.
    servicios_ = *servicios;
    if (servicioRetenido_) {
        for (const ServicioModel &s : servicios_)
            if (s.id == *servicioRetenido_) elegido_ = s;
        // Cleared after the first list that has plans, so later updates do not override what the
        // user has chosen since.
        servicioRetenido_.reset();
    }
    // Built once and reused, so an update of the list does not lose the form's widgets.
    if (!formulario_) construirFormulario();
    pagina_->mostrarContenido(formulario_);
    refrescarFormulario();
}

void AsignarServicioScreen::construirFormulario() {
    formulario_ = new QWidget;
    auto *v = new QVBoxLayout(formulario_);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(12);
    auto *etiqueta = new PlainLabel(QStringLiteral("Servicio"));
    etiqueta->setProperty("role", QStringLiteral("muted"));
    etiqueta->setStyleSheet(QStringLiteral("font-size: 12px; padding-left: 12px;"));
    v->addWidget(etiqueta);
    servicio_ = new QComboBox;
    servicio_->setObjectName(QStringLiteral("servicio"));
    servicio_->setAccessibleName(QStringLiteral("Servicio"));
    servicio_->setMinimumHeight(44);
    etiqueta->setBuddy(servicio_);
    // activated is emitted for the user's choices only, so the clear() and setCurrentIndex() calls
    // in refrescarFormulario do not come back here as choices.
    connect(servicio_, &QComboBox::activated, this, [this](int indice) { elegirServicio(indice); });
    v->addWidget(servicio_);
    avisoRetenido_ = new PlainLabel;
    avisoRetenido_->setObjectName(QStringLiteral("avisoCobroRetenido"));
    avisoRetenido_->setWordWrap(true);
    avisoRetenido_->setStyleSheet(QStringLiteral("font-weight: 600;"));
    v->addWidget(avisoRetenido_);
    terminos_ = new PlainLabel;
    terminos_->setObjectName(QStringLiteral("terminos"));
    terminos_->setProperty("role", QStringLiteral("muted"));
    v->addWidget(terminos_);
    selector_ = new FormaPagoSelector(
        formaPago_,
        [this](const QString &codigo) {
            // Guards the field itself, besides the disabling of the selector done on each refresh.
            if (bloqueado()) return;
            formaPago_ = codigo;
            refrescarFormulario();
        },
        formasDePago(), true);
    selector_->setObjectName(QStringLiteral("formaPago"));
    v->addWidget(selector_);
    v->addSpacing(8);
    auto *totalTitulo = new PlainLabel(QStringLiteral("Total"));
    totalTitulo->setProperty("role", QStringLiteral("muted"));
    v->addWidget(totalTitulo);
    total_ = new PlainLabel;
    total_->setObjectName(QStringLiteral("total"));
    total_->setStyleSheet(QStringLiteral("font-size: 32px; font-weight: bold;"));
    v->addWidget(total_);
    v->addSpacing(8);
    cobrar_ = new PrimaryButton(QStringLiteral("Cobrar y asignar"), [this] { cobrar(); });
    cobrar_->setObjectName(QStringLiteral("cobrar"));
    v->addWidget(cobrar_);
    v->addStretch(1);
}

// Brings all the widgets in line with the fields. Handlers change a field and then call this,
// instead of setting widgets one by one, so it has to be harmless to call repeatedly.
void AsignarServicioScreen::refrescarFormulario() {
    // Callbacks can arrive before the first list of plans has loaded, when there is no form yet.
    if (!formulario_) return;
    // The entries follow the list (a renamed or repriced plan too); the chosen plan stays chosen
    // by id and takes its new terms, unless a charge for it is running or held.
    QStringList entradas;
    // Each entry joins id and visible text with a control character between them, so one
    // comparison of string lists detects a change in the ids, names, prices or order.
    for (const ServicioModel &s : servicios_) entradas << s.id + QChar(0x1F) + s.nombre + QStringLiteral(" · ") + dinero::texto(s.precio);
    QStringList mostradas;
    for (int i = 0; i < servicio_->count(); ++i) mostradas << servicio_->itemData(i).toString() + QChar(0x1F) + servicio_->itemText(i);
    // The combo box is refilled only when something differs; refilling drops the current item,
    // which setCurrentIndex() below puts back.
    if (entradas != mostradas) {
        servicio_->clear();
        for (const ServicioModel &s : servicios_)
            servicio_->addItem(s.nombre + QStringLiteral(" · ") + dinero::texto(s.precio), s.id);
    }
    if (elegido_ && !bloqueado())
        for (const ServicioModel &s : servicios_)
            if (s.id == elegido_->id) elegido_ = s;
    servicio_->setCurrentIndex(elegido_ ? servicio_->findData(elegido_->id) : -1);
    terminos_->setText(elegido_ ? elegido_->duracionTexto() + QStringLiteral(" · ") + elegido_->limiteTexto() : QString());
    terminos_->setVisible(elegido_.has_value());
    selector_->setSeleccionado(formaPago_);
    servicio_->setEnabled(!bloqueado());
    selector_->setEnabled(!bloqueado());
    // "manual" stands for a card payment recorded without the terminal, so it locks the form like
    // an order id but does not show the banner about an approved charge.
    const bool aprobado = ordenId_ && *ordenId_ != QLatin1String("manual");
    avisoRetenido_->setText(aprobado ? QStringLiteral("Ya se cobró con tarjeta para este servicio: tocá Cobrar y asignar "
                                                      "para guardarlo. No se vuelve a cobrar.")
                                     : QStringLiteral("No sabemos cómo terminó el cobro con Point de este servicio: tocá "
                                                      "Cobrar y asignar para consultarlo. Hasta saberlo no se pueden "
                                                      "cambiar el servicio ni la forma de pago."));
    // The second banner needs an open intent and no order id: once an order is known, the intent's
    // outcome no longer matters to the user.
    avisoRetenido_->setVisible(cobroEnDialogo_->avisoVisible(aprobado || (intentoPoint_ && !ordenId_)));
    total_->setText(dinero::texto(total()));
    cobrar_->setLabel(ocupado_ ? QStringLiteral("Guardando...") : QStringLiteral("Cobrar y asignar"));
    cobrar_->setEnabled(elegido_.has_value() && !ocupado_);
}

void AsignarServicioScreen::elegirServicio(int indice) {
    // The combo box has already moved to the rejected entry, so the refresh is what returns it to
    // the chosen plan.
    if (bloqueado() || indice < 0 || indice >= static_cast<int>(servicios_.size())) {
        refrescarFormulario();
        return;
    }
    elegido_ = servicios_[static_cast<size_t>(indice)];
    refrescarFormulario();
}

// Picks the path by payment method. Cash is sent only after its dialog confirms payment; a card
// goes to the terminal when one can be used or an intent is pending; everything else, including a
// card whose order id is already held, is sent directly.
void AsignarServicioScreen::cobrar() {
    if (!elegido_ || ocupado_) return;
    const QPointer<AsignarServicioScreen> self(this);
    if (formaPago_ == forma_pago_selector::efectivo) {
        // The dialog works with the total as it was on opening. Its callback checks the page,
        // which may be gone by the time it answers.
        FormDialog::abrir(new EfectivoPagoDialog(total(), this), [self](bool pagado) {
            if (self && pagado) self->enviar();
        });
        return;
    }
    // An intent of unknown outcome is looked up on the terminal before anything else.
    if (formaPago_ == forma_pago_selector::tarjeta && !ordenId_ &&
        (intentoPoint_ || (conectado_ && cobro_con_point::disponible()))) {
        cobrarConPoint();
        return;
    }
    enviar();
}

void AsignarServicioScreen::cobrarConPoint() {
    const QPointer<AsignarServicioScreen> self(this);
    // Saved before the dialog opens, so the record already holds the plan and method if the charge
    // outlives the page.
    guardarCobro();
    // Kept for the member even if this page is gone when the dialog ends.
    auto cobros = consumer_->read(cobro_membresia::cobrosMembresiaProvider.notifier());
    const QString socioId = socio_.id;
    const QString socioNombre = socio_.nombre;
    // Reads the member's record, changes one field and stores it again. It captures no page, so it
    // still works after the page is destroyed, and it starts a fresh record if none is left.
    const auto cambiar = [cobros, socioId, socioNombre](auto modificar) {
        CobroMembresia cobro = cobros->de(socioId).value_or(CobroMembresia{.socioNombre = socioNombre});
        modificar(cobro);
        cobros->guardar(socioId, std::move(cobro));
    };
    cobro_con_point::Seguimiento seguimiento{
        .pendiente = intentoPoint_, .alCambiar = [self, cambiar](std::optional<IntentoPoint> intento) {
            // The page's copy and the record change together; the refresh then locks or frees the
            // form according to the new intent.
            if (self) self->intentoPoint_ = intento;
            cambiar([&](CobroMembresia &c) { c.intentoPoint = intento; });
            if (self) self->refrescarFormulario();
        }};
    // A pending intent is followed with its own amount, not today's total: if it was created for
    // 10000 cents and the plan now costs 12000, the dialog is still opened with 10000.
    cobro_con_point::abrir(this, intentoPoint_ ? intentoPoint_->monto : total(), std::move(seguimiento),
                           cobroEnDialogo_->seguir([self, cambiar](std::optional<QString> orden) {
                               // Closed or cancelled: nothing is sent. An intent left open has
                               // been reported through alCambiar already.
                               if (!orden) return;
                               // The order id is stored before the check on the page, so an
                               // approved charge is found on the next visit even if the page
                               // closed meanwhile.
                               cambiar([&](CobroMembresia &c) { c.ordenId = orden; });
                               if (!self) return;
                               self->ordenId_ = *orden;
                               self->refrescarFormulario();
                               self->enviar();
                           }));
}

// Sends the assignment under its lasting id. The order matters: the id is made, the record is
// saved with enviando set, and only then does the request start, so a run that dies halfway is
// later treated as unanswered.
void AsignarServicioScreen::enviar() {
    if (!elegido_ || ocupado_) return;
    ocupado_ = true;
    // Made on the first attempt only; every retry finds it set and reuses it.
    if (!asignacionId_) asignacionId_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // On disk before the request leaves.
    enviando_ = true;
    guardarCobro();
    refrescarFormulario();
    // "manual" is not a real order id, so it travels as none; any other value is passed on as it
    // is.
    PedidoDeAsignacion pedido{formaPago_, *asignacionId_,
                              ordenId_ && *ordenId_ != QLatin1String("manual") ? ordenId_ : std::nullopt, elegido_->id,
                              socio_.id};
    const QPointer<AsignarServicioScreen> self(this);
    async::detach(asignarYCobrar(self, std::move(pedido), [self](std::exception_ptr falla, bool sinRespuesta) {
        if (self) self->terminar(falla, sinRespuesta);
    }));
}

// Replaces the member's whole record with the page's current fields, so it must be called after
// the fields are updated, not before.
void AsignarServicioScreen::guardarCobro() {
    consumer_->read(cobro_membresia::cobrosMembresiaProvider.notifier())
        ->guardar(socio_.id, CobroMembresia{.socioNombre = socio_.nombre,
                                            .asignacionId = asignacionId_,
                                            .servicioId = elegido_ ? std::optional<QString>(elegido_->id) : std::nullopt,
                                            .formaPago = formaPago_,
                                            .ordenId = ordenId_,
                                            .sinRespuesta = sinRespuesta_,
                                            .enviando = enviando_,
                                            .intentoPoint = intentoPoint_});
}

void AsignarServicioScreen::terminar(std::exception_ptr error, bool sinRespuesta) {
    // The success path never clears ocupado_, and it does not save the record, which the coroutine
    // has already dropped; saving here would bring a finished charge back.
    if (!error) {
        // Assigned: the page stays busy, so nothing more is sent from it, and leaves.
        snack_bar::show(this, elegido_->nombre + QStringLiteral(" asignado a ") + socio_.nombre + QStringLiteral("."));
        cierre_de_formulario::cerrar(this, QString());
        return;
    }
    ocupado_ = false;
    enviando_ = false;
    // Only ever set, never cleared: a later attempt that is refused does not settle whether an
    // earlier one was recorded.
    if (sinRespuesta) sinRespuesta_ = true;
    // Saved after both flags are updated, because a record left with enviando set would be read as
    // an unanswered attempt on the next visit.
    guardarCobro();
    snack_bar::show(this, asignar_servicio_screen::mensajeDe(error, ordenId_.has_value()));
    refrescarFormulario();
}
