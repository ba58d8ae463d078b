/*
 * Runs the register page: it shows the state of the register and carries out opening, movements
 * and closing. render() watches the session and the register, picks the open or the closed view,
 * and gives that view callbacks into this class. A click leads to a dialog, the dialog's answer to
 * a task, and ejecutar() runs the task with enCurso_ set, which the next render turns into busy
 * buttons. Dialogs and tasks may answer after the page is gone, so their continuations hold a
 * guard and test it before touching the page.
 */
#include "screens/caja/caja_screen.h"

#include "controllers/auth_controller.h"
#include "controllers/caja_controller.h"
#include "controllers/caja_inciertas.h"
#include "controllers/escrituras_inciertas.h"
#include "core/navigation/app_scaffold.h"
#include "core/navigation/navigator.h"
#include "core/network/resultado_incierto.h"
#include "core/network/validation_errors.h"
#include "core/widgets/escritura_incierta_dialog.h"
#include "core/widgets/icon_button.h"
#include "core/widgets/pagina_con_estados.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/refresh_action.h"
#include "core/widgets/snack_bar.h"
#include "models/permission_keys.h"
#include "screens/caja/abrir_caja_dialog.h"
#include "screens/caja/caja_historial_screen.h"
#include "screens/caja/caja_vistas.h"
#include "screens/caja/cerrar_caja_dialog.h"
#include "screens/caja/movimiento_de_otra_caja_dialog.h"
#include "screens/caja/movimiento_dialog.h"
#include "screens/caja/resultado_cierre_dialog.h"
#include "screens/dispositivos/dispositivos_list_screen.h"
#include "screens/login/session_guard.h"

#include <QVBoxLayout>

namespace {

constexpr int kColumnWidth = 640;

} // namespace

CajaScreen::CajaScreen(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("cajaScreen"));
    // The callback needs pagina_ and dispositivos_, so the first render waits for renderNow() at
    // the end of the constructor.
    consumer_ = new state::Consumer(this, [this] { render(); });

    dispositivos_ = new IconButton(QStringLiteral("devices"), Qt::white, QStringLiteral("Dispositivos"));
    dispositivos_->setObjectName(QStringLiteral("dispositivos"));
    connect(dispositivos_, &QAbstractButton::clicked, this, [this] {
        if (Navigator *nav = Navigator::of(this)) nav->push(new DispositivosListScreen);
    });
    auto *historial = new IconButton(QStringLiteral("history"), Qt::white, QStringLiteral("Historial"));
    historial->setObjectName(QStringLiteral("historial"));
    connect(historial, &QAbstractButton::clicked, this, [this] {
        if (Navigator *nav = Navigator::of(this)) nav->push(new CajaHistorialScreen);
    });
    auto *refresh = new RefreshAction(this, [this] { return refrescar(); });

    pagina_ = new PaginaConEstados(
        {.error = [](std::exception_ptr) { return QStringLiteral("No pudimos cargar el estado de la caja."); },
         .anchoMaximo = kColumnWidth,
         .margenes = QMargins(24, 24, 24, 24)});

    scaffold_ = new AppScaffold(QStringLiteral("Caja"), pagina_,
                                {.section = AppSection::caja, .actions = {dispositivos_, historial, refresh}});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold_);

    consumer_->renderNow();
    session_guard::returnToLoginOnSignOut(this, consumer_);
}

void CajaScreen::render() {
    const auto auth = consumer_->watch(auth_controller::authControllerProvider);
    // Two levels to test: the pointer is null while the session has no value, and the optional
    // behind it is empty when there is no user. In both cases the permissions stay false.
    const auto *user = auth.valueOrNull();
    Permisos permisos;
    if (user && *user) {
        permisos.abrir = (*user)->hasPermission(permission_keys::abrirCaja);
        permisos.actualizar = (*user)->hasPermission(permission_keys::actualizarCaja);
        permisos.admin = (*user)->hasRole();
    }
    dispositivos_->setVisible(permisos.admin);

    // Watched after the session but before the early return below, so a change of either one leads
    // to a new render even while there is nothing to show.
    const auto estado = consumer_->watch(caja_controller::cajaControllerProvider);
    // A null pointer means there is no data, and the page shows its own loading or failure face.
    // That differs from a pointer to an empty optional, which is data: no register is open.
    const std::optional<CajaModel> *periodo = pagina_->mostrar(estado);
    if (!periodo) return;
    // The view is made again only when the kind of data or what the user may do changes.
    if (*periodo && (*periodo)->estaAbierta()) {
        // The cast gives null when the page holds the other view or none. The permission is
        // compared too because a view creates its buttons only in its constructor, so a kept view
        // could not gain or lose them.
        auto *vista = dynamic_cast<CajaVistaAbierta *>(pagina_->contenido());
        if (!vista || vista->puedeActualizar() != permisos.actualizar)
            vista = new CajaVistaAbierta(
                **periodo, permisos.actualizar, [this](const CajaModel &caja) { registrarMovimiento(caja); },
                [this](const CajaModel &caja) { cerrarCaja(caja); });
        // Done for a new view as well as a kept one: the constructor knows nothing of the running
        // action, so without this call a view made during a request would show its buttons
        // enabled.
        vista->mostrar(**periodo, enCurso_);
        pagina_->mostrarContenido(vista);
    } else {
        // Reached with no period and also with one that is no longer open.
        auto *vista = dynamic_cast<CajaVistaCerrada *>(pagina_->contenido());
        if (!vista || vista->puedeAbrir() != permisos.abrir)
            vista = new CajaVistaCerrada(permisos.abrir, [this] { abrirCaja(); });
        vista->mostrar(enCurso_);
        pagina_->mostrarContenido(vista);
    }
}

using mapa_de_escrituras::Escritura;

// Starts an opening in two steps. antesDeEscribir() comes first, with two ways on: the first
// callback sends a kept opening again, the second starts a new one with its dialog.
void CajaScreen::abrirCaja() {
    if (isBusy()) return;
    auto alive = async::guard(this);
    escritura_incierta_dialog::antesDeEscribir(
        this, *consumer_, Escritura::cajaAbierta, QString(),
        [alive](EscrituraIncierta pendiente) {
            // Busy is tested again because another action may have started since the click.
            if (alive && !alive->isBusy())
                alive->ejecutar(QStringLiteral("abrirCaja"), alive->reenviar(std::move(pendiente)));
        },
        [alive] {
            if (!alive) return;
            // One opening, one id: made as its dialog opens.
            IntencionDeEscritura intencion = escrituras_inciertas::nueva(*alive->consumer_, Escritura::cajaAbierta, QString(),
                                                                         QStringLiteral("Apertura de caja"), std::nullopt);
            AbrirCajaDialog::abrir(alive, [alive, intencion](std::optional<AperturaCaja> apertura) mutable {
                // An empty answer means that no opening was given, and nothing is sent.
                if (!alive || !apertura || alive->isBusy()) return;
                // The amount is known only now. The intention keeps the identity it got when the
                // dialog opened, and is then moved into the task.
                intencion.monto = apertura->montoInicial;
                alive->ejecutar(QStringLiteral("abrirCaja"), alive->abrirConMonto(std::move(intencion), apertura->montoInicial));
            });
        });
}

// `caja` may refer to the copy held by the view, which a render can replace, so whatever runs
// later captures its own copy.
void CajaScreen::registrarMovimiento(const CajaModel &caja) {
    if (isBusy()) return;
    const std::optional<EscrituraIncierta> pendiente =
        caja_inciertas::movimientoPendiente(*consumer_->read(escrituras_inciertas::guardaProvider));
    if (!pendiente) return nuevoMovimiento(caja);
    auto alive = async::guard(this);
    // Says where the kept movement belongs compared with the register shown. Only suCaja allows
    // sending it again.
    const caja_inciertas::Lugar lugar = caja_inciertas::lugarDe(*pendiente, caja);
    if (lugar == caja_inciertas::Lugar::suCaja) {
        // Resending uses the kept entry `p`, while a different movement goes through the dialog
        // for `caja`. Any other answer does nothing here.
        escritura_incierta_dialog::preguntar(this, *pendiente, [alive, p = *pendiente, caja](escritura_incierta_dialog::Eleccion e) {
            if (!alive || alive->isBusy()) return;
            if (e == escritura_incierta_dialog::Eleccion::reenviar)
                alive->ejecutar(QStringLiteral("registrarMovimiento"), alive->reenviar(p));
            else if (e == escritura_incierta_dialog::Eleccion::otra)
                alive->nuevoMovimiento(caja);
        });
        return;
    }
    // Kept from another register: only ever discarded, never sent into this one.
    ejecutar(QStringLiteral("registrarMovimiento"), ofrecerDescartar(*pendiente, lugar, caja));
}

// Parameters are taken by value because the coroutine may be suspended: a reference to the
// caller's register could be dead when it resumes. It runs under ejecutar(), so the buttons are
// off while the other register is read.
async::Task<void> CajaScreen::ofrecerDescartar(EscrituraIncierta pendiente, caja_inciertas::Lugar lugar, CajaModel caja) {
    auto alive = async::guard(this);
    std::optional<CajaModel> suya;
    // Only a movement of another register needs that register read; otherwise `suya` stays empty
    // and the dialog is told so.
    if (lugar == caja_inciertas::Lugar::otraCaja) {
        auto lectura = caja_inciertas::cajaVista(*consumer_, pendiente.registroId);
        suya = co_await std::move(lectura);
    }
    // The page may have closed during the read, and the dialog below needs it.
    if (!alive) co_return;
    movimiento_de_otra_caja_dialog::ofrecerDescartar(this, pendiente, lugar, suya, [alive, id = pendiente.id, caja] {
        if (!alive) return;
        // Must come before registrarMovimiento(), which would otherwise find the same entry and
        // ask about it again. With two kept movements of other registers, discarding the first
        // brings up the second, and discarding that one opens the dialog for a new movement.
        alive->consumer_->read(escrituras_inciertas::guardaProvider)->olvidar(id);
        // What the user came for: the next kept one, or a new movement.
        alive->registrarMovimiento(caja);
    });
}

// The intention takes caja.id before the dialog opens, so a change of register while the user
// types does not alter which one it names.
void CajaScreen::nuevoMovimiento(const CajaModel &caja) {
    auto alive = async::guard(this);
    // One movement, one id, made as its dialog opens; it belongs to the register shown.
    IntencionDeEscritura intencion =
        escrituras_inciertas::nueva(*consumer_, Escritura::movimientoDeCaja, caja.id, QString(), std::nullopt);
    MovimientoDialog::abrir(this, [alive, intencion](std::optional<MovimientoCaja> m) mutable {
        if (!alive || !m || alive->isBusy()) return;
        // Any type other than "retiro" is described as income. A "retiro" with the note "cambio"
        // becomes "Retiro de caja: cambio".
        intencion.descripcion = (m->tipo == QLatin1String("retiro") ? QStringLiteral("Retiro de caja: ")
                                                                    : QStringLiteral("Ingreso de caja: ")) +
                                m->nota;
        intencion.monto = m->monto;
        alive->ejecutar(QStringLiteral("registrarMovimiento"),
                        alive->moverConMonto(std::move(intencion), m->monto, m->nota, m->tipo));
    });
}

// Unlike the other two actions, closing looks for no kept write and makes no intention.
void CajaScreen::cerrarCaja(const CajaModel &caja) {
    if (isBusy()) return;
    auto alive = async::guard(this);
    CerrarCajaDialog::abrir(this, caja.resumen, [alive](std::optional<qint64> contado) {
        // Tests that an amount is present, not its value, so a counted 0 still closes the
        // register.
        if (alive && contado) alive->ejecutar(QStringLiteral("cerrarCaja"), alive->cerrarConMonto(*contado));
    });
}

// Does not test isBusy() itself; that is up to the callers. `boton` must equal the object name of
// a button in the views, since that is how they find the one to mark as busy.
void CajaScreen::ejecutar(const QString &boton, async::Task<void> accion) {
    setEnCurso(boton);
    auto alive = async::guard(this);
    // Runs on success and on failure alike, so a failed request also frees the buttons.
    async::whenDone(std::move(accion), [alive](std::exception_ptr error) {
        if (!alive) return;
        if (error) alive->mostrarError(error);
        alive->setEnCurso(QString());
    });
}

// Nothing is caught here: a failure passes through the task to ejecutar(), which shows it. No
// guard is needed, as the page is not used after the wait.
async::Task<void> CajaScreen::abrirConMonto(IntencionDeEscritura intencion, qint64 montoInicial) {
    auto controller = consumer_->read(caja_controller::cajaControllerProvider.notifier());
    co_await controller->abrir(std::move(intencion), montoInicial);
}

async::Task<void> CajaScreen::moverConMonto(IntencionDeEscritura intencion, qint64 monto, QString nota, QString tipo) {
    auto controller = consumer_->read(caja_controller::cajaControllerProvider.notifier());
    co_await controller->registrarMovimiento(std::move(intencion), monto, nota, tipo);
}

async::Task<void> CajaScreen::reenviar(EscrituraIncierta pendiente) {
    auto alive = async::guard(this);
    // Read before `pendiente` is moved away below.
    const bool apertura = pendiente.tipo == mapa_de_escrituras::nombre(Escritura::cajaAbierta);
    // The map of writes reads this computer's register again once it is answered.
    auto reenvio = escrituras_inciertas::reenviar(*consumer_, std::move(pendiente));
    const Json respuesta = co_await std::move(reenvio);
    // Only an opening has something left to tell; a resent movement ends here.
    if (!alive || !apertura) co_return;
    // The service had recorded that opening, and its register was closed since.
    try {
        // A reply that cannot be read costs only this message, since the resend has already been
        // answered, so the exception is not passed on as a failure of the action.
        if (!CajaModel::fromJson(respuesta).estaAbierta())
            snack_bar::show(this, QStringLiteral("Esa apertura ya estaba registrada y su caja ya se cerró."));
    } catch (const std::exception &) {
        // The register is read again anyway: it shows what the service holds.
    }
}

// Only the counted amount goes to the controller. The closed period it returns feeds the result
// dialog, which is skipped if the page has gone.
async::Task<void> CajaScreen::cerrarConMonto(qint64 montoFinalDeclarado) {
    auto alive = async::guard(this);
    auto controller = consumer_->read(caja_controller::cajaControllerProvider.notifier());
    const CajaModel cerrada = co_await controller->cerrar(montoFinalDeclarado);
    if (!alive) co_return;
    ResultadoCierreDialog::mostrar(this, cerrada);
}

// Does not go through ejecutar(), so reading again leaves the view's buttons enabled.
async::Task<void> CajaScreen::refrescar() {
    auto controller = consumer_->read(caja_controller::cajaControllerProvider.notifier());
    co_await controller->refresh();
}

void CajaScreen::mostrarError(std::exception_ptr error) {
    snack_bar::show(this, resultado_incierto::textoDeFalla(error, ValidationErrors::messageOf(error)));
}

// enCurso_ is a plain field that the consumer does not watch, so the render has to be asked for.
// Setting the same name again asks for none.
void CajaScreen::setEnCurso(const QString &boton) {
    if (enCurso_ == boton) return;
    enCurso_ = boton;
    consumer_->scheduleRender();
}
