/*
 * Lets an administrator edit the check-in rules, link WhatsApp and turn this computer into the
 * kiosk. Widgets are built once in the constructor; after that render() derives their state from
 * two watched providers and the busy flags, so a handler changes a flag and calls render(). Each
 * action is a guard method that starts a detached coroutine, which sets its flag, awaits the
 * request and checks that the screen still exists before touching it again. Activation must store
 * the kiosk token first, then end the session, then replace the screens.
 */
#include "screens/ingresos/configuracion_ingreso_screen.h"

#include "controllers/auth_controller.h"
#include "controllers/escrituras_del_gimnasio.h"
#include "core/navigation/app_scaffold.h"
#include "core/navigation/navigator.h"
#include "core/platform/enlace_externo.h"
#include "core/platform/platform.h"
#include "core/state/state.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/boton_ocupado.h"
#include "core/widgets/botones.h"
#include "core/widgets/columna_centrada.h"
#include "core/widgets/form_dialog.h"
#include "core/widgets/interruptor.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/snack_bar.h"
#include "core/theme/palette.h"
#include "providers/ingresos_providers.h"
#include "providers/vencimientos_providers.h"
#include "screens/ingresos/equipos_activados.h"
#include "screens/ingresos/modo_ingreso_screen.h"
#include "services/secure_storage_service.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

PlainLabel *encabezadoDeConfiguracion(const QString &texto) {
    auto *t = new PlainLabel(texto);
    t->setStyleSheet(QStringLiteral("font-size: 17px; font-weight: bold;"));
    return t;
}

PlainLabel *explicacionDeConfiguracion(const QString &texto) {
    auto *l = new PlainLabel(texto);
    l->setWordWrap(true);
    l->setProperty("role", QStringLiteral("muted"));
    return l;
}

// A whole number of days of 0 or more, from the trimmed text; none otherwise.
std::optional<qint64> diasValidos(const QString &texto) {
    // Empty text, "1.5" and numbers too large for 64 bits fail to parse, and "-1" is refused by
    // the sign test; " 7 " gives 7.
    bool ok = false;
    const qint64 dias = texto.trimmed().toLongLong(&ok);
    if (!ok || dias < 0) return std::nullopt;
    return dias;
}

} // namespace

// Builds the whole page before the first render, because render() dereferences the fields, the
// switch and the buttons without checking them.
ConfiguracionIngresoScreen::ConfiguracionIngresoScreen(QWidget *parent) : QWidget(parent) {
    consumer_ = new state::Consumer(this, [this] { render(); });

    auto *columna = new ColumnaCentrada(560, 16);
    auto *v = columna->column();
    v->setSpacing(12);
    v->addWidget(encabezadoDeConfiguracion(QStringLiteral("Reglas de ingreso")));
    tolerancia_ = new AppTextField({.label = QStringLiteral("Días de tolerancia"), .keyboard = AppTextField::Keyboard::Number});
    tolerancia_->setObjectName(QStringLiteral("tolerancia"));
    v->addWidget(tolerancia_);
    v->addWidget(explicacionDeConfiguracion(QStringLiteral("Días después de vencer en que todavía puede entrar. 0 = ninguno.")));
    aviso_ = new AppTextField({.label = QStringLiteral("Avisar antes de vencer"), .keyboard = AppTextField::Keyboard::Number});
    aviso_->setObjectName(QStringLiteral("aviso"));
    v->addWidget(aviso_);
    v->addWidget(explicacionDeConfiguracion(QStringLiteral("Con cuántos días de anticipación se avisa al socio.")));

    auto *filaWhatsapp = new QHBoxLayout;
    auto *textosWhatsapp = new QVBoxLayout;
    textosWhatsapp->setSpacing(2);
    textosWhatsapp->addWidget(new PlainLabel(QStringLiteral("Avisar por WhatsApp automáticamente")));
    // Starts empty: render() writes the text that fits the connection state.
    subtituloWhatsapp_ = explicacionDeConfiguracion(QString());
    subtituloWhatsapp_->setObjectName(QStringLiteral("subtituloWhatsapp"));
    textosWhatsapp->addWidget(subtituloWhatsapp_);
    filaWhatsapp->addLayout(textosWhatsapp, 1);
    avisosWhatsapp_ = new Interruptor;
    avisosWhatsapp_->setObjectName(QStringLiteral("avisosWhatsapp"));
    // clicked is emitted for a user's press and not for setChecked(), so render() can move the
    // switch without overwriting the choice kept in valorInterruptor_.
    connect(avisosWhatsapp_, &QAbstractButton::clicked, this, [this](bool on) {
        valorInterruptor_ = on;
        render();
    });
    filaWhatsapp->addWidget(avisosWhatsapp_, 0, Qt::AlignVCenter);
    v->addLayout(filaWhatsapp);

    // Created without a label; render() chooses between connecting and reconnecting.
    conectar_ = botones::nuevo(QString(), QStringLiteral("conectarWhatsapp"), botones::Variante::texto,
                               QStringLiteral("link"), palette::primary);
    connect(conectar_, &QPushButton::clicked, this, [this] { conectarWhatsapp(); });
    v->addWidget(conectar_, 0, Qt::AlignLeft);

    guardar_ = botones::nuevo(QStringLiteral("Guardar"), QStringLiteral("guardar"), botones::Variante::relleno);
    connect(guardar_, &QPushButton::clicked, this, [this] { guardar(); });
    v->addWidget(guardar_);

    v->addSpacing(12);
    v->addWidget(encabezadoDeConfiguracion(QStringLiteral("Modo ingreso")));
    v->addWidget(explicacionDeConfiguracion(QStringLiteral("Convierte este equipo en la pantalla donde los socios teclean su DNI.")));
    activar_ = botones::nuevo(QStringLiteral("Activar en este equipo"), QStringLiteral("activar"),
                              botones::Variante::delineado, QStringLiteral("tablet"), palette::primary);
    connect(activar_, &QPushButton::clicked, this, [this] { activar(); });
    v->addWidget(activar_, 0, Qt::AlignLeft);

    v->addSpacing(12);
    v->addWidget(encabezadoDeConfiguracion(QStringLiteral("Equipos activados")));
    equipos_ = new EquiposActivados;
    equipos_->setObjectName(QStringLiteral("equipos"));
    v->addWidget(equipos_);
    v->addStretch(1);

    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(columna);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold(QStringLiteral("Ingresos y tablets"), scroll));

    // Back from the WhatsApp connection page in the browser: read the connection again.
    if (auto lifecycle = platform::services().lifecycle) {
        const QPointer<ConfiguracionIngresoScreen> self(this);
        ciclo_ = lifecycle->changes().listen([self](const platform::AppLifecycleState &s) {
            // Returning to the app matters just after a connection page was requested. The flag is
            // cleared before the provider is invalidated, so later returns don't read the
            // connection again.
            if (!self || s != platform::AppLifecycleState::resumed || !self->esperandoRetorno_) return;
            self->esperandoRetorno_ = false;
            self->consumer_->invalidate(vencimientos_providers::whatsappConectadoProvider);
        });
    }
    // Runs last, when the widgets that render() uses exist.
    consumer_->renderNow();
}

ConfiguracionIngresoScreen::~ConfiguracionIngresoScreen() = default;

// Brings the widgets in line with the providers and flags. It can run at any moment, including
// while the user is typing, so it must not rewrite the text fields after their first fill.
void ConfiguracionIngresoScreen::render() {
    const auto config = consumer_->watch(ingresos_providers::gimnasioConfigProvider);
    // The saved settings are copied in once, when they first arrive. Without lleno_, a later
    // change of the provider or a press of the switch would replace days typed but not yet saved.
    if (!lleno_) {
        if (const auto *c = config.valueOrNull()) {
            tolerancia_->setText(QString::number(c->toleranciaDias));
            aviso_->setText(QString::number(c->avisoDias));
            valorInterruptor_ = c->avisosWhatsapp;
            lleno_ = true;
        }
    }
    const auto whatsapp = consumer_->watch(vencimientos_providers::whatsappConectadoProvider);
    // Loading and failure both count as not connected, even if an earlier value is still held, so
    // the switch is usable just on a confirmed true.
    const bool conectado = !whatsapp.isLoading() && !whatsapp.hasError() && whatsapp.valueOrNull() && *whatsapp.valueOrNull();
    // The switch shows off while disconnected, but valorInterruptor_ keeps the choice. If the
    // saved value is true and the connection is lost, the switch reads off and saving the days
    // still sends true.
    avisosWhatsapp_->setChecked(conectado && valorInterruptor_);
    avisosWhatsapp_->setEnabled(conectado);
    subtituloWhatsapp_->setText(
        conectado ? QStringLiteral("Se le escribe una vez a cada socio, a media mañana, cuando entra en el plazo de "
                                   "arriba. Cada mensaje lo cobra Meta en tu cuenta, y el socio tiene que haber "
                                   "aceptado recibirlos.")
                  : QStringLiteral("Primero conectá el WhatsApp del gimnasio."));
    // The label is set with the busy state removed, and is left alone while the link is being
    // requested; the call below then applies the current state.
    if (!conectando_) {
        boton_ocupado::poner(conectar_, false);
        conectar_->setText(conectado ? QStringLiteral("Reconectar WhatsApp") : QStringLiteral("Conectar WhatsApp"));
    }
    boton_ocupado::poner(conectar_, conectando_);
    guardar_->setText(guardando_ ? QStringLiteral("Guardando...") : QStringLiteral("Guardar"));
    guardar_->setEnabled(!guardando_);
    boton_ocupado::poner(activar_, activando_);
}

// Results arrive after a wait, so the message is dropped if the user has moved to another screen
// meanwhile.
void ConfiguracionIngresoScreen::avisar(const QString &texto) {
    if (navigation::isCurrent(this)) snack_bar::show(this, texto);
}

// Both fields must hold valid days before anything is sent; "3" with an empty notice field shows
// the message and saves neither. A call during a running save is ignored.
void ConfiguracionIngresoScreen::guardar() {
    if (guardando_) return;
    const auto tolerancia = diasValidos(tolerancia_->text());
    const auto aviso = diasValidos(aviso_->text());
    if (!tolerancia || !aviso) {
        avisar(QStringLiteral("Escribí una cantidad de días válida."));
        return;
    }
    async::detach(guardarConfiguracion(*tolerancia, *aviso));
}

async::Task<void> ConfiguracionIngresoScreen::guardarConfiguracion(qint64 tolerancia, qint64 aviso) {
    // The screen may be destroyed while the request is pending; this pointer is how the coroutine
    // finds out.
    const QPointer<ConfiguracionIngresoScreen> self(this);
    guardando_ = true;
    render();
    // The failure is kept rather than handled in the catch, so one check that the screen is alive
    // covers both outcomes.
    std::exception_ptr fallo;
    try {
        // The repository and the switch value are read before the wait, while the members are
        // certain to exist. A switch pressed during the save doesn't alter what is being sent.
        auto pedido = escrituras_del_gimnasio::guardarConfiguracionDeIngresos(
            consumer_->read(ingresos_providers::ingresosRepositoryProvider), tolerancia, aviso, valorInterruptor_);
        co_await std::move(pedido);
    } catch (...) {
        fallo = std::current_exception();
    }
    // Past this point members are used again, which would be access to freed memory if the screen
    // had gone.
    if (!self) co_return;
    if (fallo) {
        avisar(configuracion_ingreso_screen::mensajeDe(fallo, QStringLiteral("No se pudo guardar.")));
    } else {
        avisar(QStringLiteral("Guardado."));
    }
    // Reached after success and failure alike, so the button becomes usable again in both cases.
    guardando_ = false;
    render();
}

void ConfiguracionIngresoScreen::conectarWhatsapp() {
    if (conectando_) return;
    async::detach(abrirConexionWhatsapp());
}

// Asks the service for the connection link, opens it in the browser and leaves esperandoRetorno_
// set, so that the lifecycle listener reads the connection again when the user comes back.
async::Task<void> ConfiguracionIngresoScreen::abrirConexionWhatsapp() {
    const QPointer<ConfiguracionIngresoScreen> self(this);
    conectando_ = true;
    render();
    std::exception_ptr fallo;
    try {
        auto repository = consumer_->read(vencimientos_providers::vencimientosRepositoryProvider);
        auto pedido = repository->linkConexionWhatsapp();
        const QString url = co_await std::move(pedido);
        // Set before the browser opens, since the app could be left and resumed while the opening
        // is still awaited. The check is needed because the screen may have gone during the
        // request for the link.
        if (self) esperandoRetorno_ = true;
        auto apertura = enlace_externo::abrir(url);
        co_await std::move(apertura); // whether the browser opened is not checked
    } catch (...) {
        fallo = std::current_exception();
    }
    if (!self) co_return;
    if (fallo) {
        // With no page to come back from, the next return to the app must not trigger a new read.
        esperandoRetorno_ = false;
        avisar(configuracion_ingreso_screen::mensajeDe(fallo, QStringLiteral("No se pudo abrir la conexión con WhatsApp.")));
    }
    conectando_ = false;
    render();
}

// Only asks for confirmation; the work starts in activarEsteEquipo() once the dialog is accepted.
void ConfiguracionIngresoScreen::activar() {
    if (activando_) return;
    auto *dialog = new FormDialog({.titulo = QStringLiteral("¿Activar el modo ingreso en este equipo?"),
                                   .confirmar = QStringLiteral("Activar"),
                                   .nombreConfirmar = QStringLiteral("confirmarActivar")},
                                  this);
    dialog->setObjectName(QStringLiteral("activarDialog"));
    auto *texto = new PlainLabel(QStringLiteral("Se cierra tu sesión y queda solo la pantalla para teclear el DNI. Para "
                                                "salir hacen falta el email y la contraseña de un administrador."));
    texto->setWordWrap(true);
    dialog->agregar(texto);
    const QPointer<ConfiguracionIngresoScreen> self(this);
    FormDialog::abrir(dialog, [self](bool aceptado) {
        // The answer comes later than the guard at the top, so both the screen and the flag are
        // tested again. Two open dialogs therefore can't start two activations.
        if (aceptado && self && !self->activando_) async::detach(self->activarEsteEquipo());
    });
}

// Order matters here: the device token is obtained and stored while the user's session is still
// open, so a failure in either step leaves the user signed in on this screen with a message.
async::Task<void> ConfiguracionIngresoScreen::activarEsteEquipo() {
    const QPointer<ConfiguracionIngresoScreen> self(this);
    activando_ = true;
    render();
    // Declared outside the try because the kiosk screen needs it at the end.
    QString token;
    std::exception_ptr fallo;
    try {
        auto repository = consumer_->read(ingresos_providers::ingresosRepositoryProvider);
        auto pedido = repository->activarTablet();
        token = co_await std::move(pedido);
        auto guardado = SecureStorageService().saveTabletToken(token);
        co_await std::move(guardado);
    } catch (...) {
        fallo = std::current_exception();
    }
    if (!self) co_return; // the token stays stored: the next launch opens the kiosk
    if (fallo) {
        // The flag is cleared on failure. On success it stays set, which keeps the button busy
        // during the logout, until the kiosk replaces this screen.
        activando_ = false;
        render();
        avisar(configuracion_ingreso_screen::mensajeDe(fallo, QStringLiteral("No se pudo activar el modo ingreso.")));
        co_return;
    }
    // Taken before the logout, which may remove this screen. After that wait the coroutine uses
    // its own locals and no member.
    const QPointer<Navigator> navigator(Navigator::of(this));
    // If the user has already gone to another screen, neither the logout nor the switch to the
    // kiosk is carried out now.
    if (!navigator || !navigation::isCurrent(this)) co_return;
    // The user's session ends here, before the kiosk shows: nothing of the kiosk runs with it.
    auto auth = consumer_->read(auth_controller::authControllerProvider.notifier());
    try {
        auto cierre = auth->logout();
        co_await std::move(cierre);
    } catch (...) {
        // The local session has ended all the same; a token left in the keychain is never
        // restored on a kiosk.
    }
    // Replaces the whole stack rather than pushing, so there is no administrator screen to go back
    // to from the kiosk.
    if (navigator) navigator->replaceAll(new ModoIngresoScreen(token));
}
