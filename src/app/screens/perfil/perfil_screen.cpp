/*
 * Builds the profile page, with one card for every user and four more for administrators, and
 * keeps it in step with the signed-in user. Data comes in through render(), which watches the
 * authentication state and copies it into the widgets, except for the input fields, which are
 * filled once. Changes go out through ejecutar(), which holds a busy flag while a task runs and
 * reports the outcome in a snack bar. Saves that alter the user end by refreshing it, which brings
 * the new values back to render(). The Mercado Pago connection is read on its own, at opening, on
 * refresh and when the application resumes.
 */
#include "screens/perfil/perfil_screen.h"

#include "controllers/auth_controller.h"
#include "core/fiscal_printer/fiscal_printer_registry.h"
#include "core/navigation/app_scaffold.h"
#include "core/navigation/navigator.h"
#include "core/network/api_error.h"
#include "core/network/validation_errors.h"
#include "core/platform/enlace_externo.h"
#include "core/platform/platform.h"
#include "core/state/state.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/boton_ocupado.h"
#include "core/widgets/botones.h"
#include "core/widgets/busy_spinner.h"
#include "core/widgets/campo_con_etiqueta.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/refresh_action.h"
#include "core/widgets/snack_bar.h"
#include "providers/mercado_pago_providers.h"
#include "providers/tenant_providers.h"
#include "screens/home/user_avatar.h"
#include "screens/login/session_guard.h"
#include "screens/perfil/arca_screen.h"
#include "screens/perfil/perfil_tarjeta.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int kAnchoColumna = 480;
// In bytes: 5,242,880. The check is "greater than", so a file of exactly this size is accepted.
constexpr qsizetype kLogoMaximo = 5 * 1024 * 1024;

// The label is returned without a parent; the card or layout it is added to takes it over.
// Wrapping lets the long explanations fit the narrow column.
PlainLabel *textoDePerfil(const QString &texto, int tamano = 14, const QString &color = QStringLiteral("#C9CFEE")) {
    auto *l = new PlainLabel(texto);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: %1; font-size: %2px;").arg(color).arg(tamano));
    return l;
}

// The column of the page: a centred column at most kAnchoColumna wide, 16 at the sides and 32
// above and below.
class ColumnaDePerfil : public QWidget {
public:
    // The content has a stretch of 100 against 1 on each side, so it takes nearly all the width
    // until it reaches its maximum; from there on the side stretches share the rest. In a page
    // 1000 wide, 968 remain inside the margins: 480 go to the content and about 244 to each side.
    explicit ColumnaDePerfil(QWidget *contenido) : contenido_(contenido) {
        auto *fila = new QHBoxLayout(this);
        fila->setContentsMargins(16, 32, 16, 32);
        fila->addStretch(1);
        fila->addWidget(contenido, 100);
        fila->addStretch(1);
        contenido->setMaximumWidth(kAnchoColumna);
    }

private:
    QWidget *contenido_;
};

// This and the tasks below take their arguments by value on purpose. A coroutine keeps copies of
// its parameters in its frame, so the controller and the text live until the request ends even if
// the page is closed meanwhile; references could dangle after the first suspension.
async::Task<void> guardarNombreEnServicio(std::shared_ptr<AuthController> auth, QString nombre) {
    co_await auth->actualizarPerfil(nombre);
}

// The user is refreshed after the rename because the business name shown by render() comes from
// the user. If the rename throws, the refresh is skipped and the exception travels to ejecutar().
async::Task<void> guardarComercioEnServicio(std::shared_ptr<TenantRepository> tenant,
                                            std::shared_ptr<AuthController> auth, QString nombre) {
    co_await tenant->actualizarNombre(nombre);
    co_await auth->refrescarUsuario();
}

// The printer request carries the business name too, so the caller has to supply one even when
// just the printer changes.
async::Task<void> guardarImpresoraEnServicio(std::shared_ptr<TenantRepository> tenant,
                                             std::shared_ptr<AuthController> auth, std::optional<qint64> baudRate,
                                             std::optional<QString> marca, QString nombre,
                                             std::optional<QString> puerto) {
    co_await tenant->actualizarImpresoraFiscal(baudRate, marca, nombre, puerto);
    co_await auth->refrescarUsuario();
}

async::Task<void> subirLogoAlServicio(std::shared_ptr<TenantRepository> tenant, std::shared_ptr<AuthController> auth,
                                      QByteArray bytes, QString nombre) {
    co_await tenant->actualizarLogo(bytes, nombre);
    co_await auth->refrescarUsuario();
}

// Ends once the browser has been opened, not once the account is linked. The linking goes on
// outside the application, and its result is picked up by the read made on resume.
async::Task<void> iniciarConexionMercadoPago(std::shared_ptr<MercadoPagoRepository> mp) {
    const QString url = co_await mp->obtenerUrlDeConexion();
    const bool abierta = co_await enlace_externo::abrir(url);
    // A browser that doesn't open is reported as false, not as an exception; throwing here lets
    // ejecutar() treat it like any other failure and keeps the success message from showing.
    if (!abierta) throw platform::PlatformError(QStringLiteral("no se pudo abrir el navegador."));
}

async::Task<void> desconectarDelServicio(std::shared_ptr<MercadoPagoRepository> mp) { co_await mp->desconectar(); }

} // namespace

// The order matters: the widgets, those of the administrator cards included, must exist before the
// first render, because render() uses them without null checks. The consumer must exist before
// esAdministrador(), which reads through it. The button callbacks also use the consumer, but they
// run later.
PerfilScreen::PerfilScreen(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("perfilScreen"));

    auto *fondo = new QWidget;
    AppTheme::dark().apply(fondo);
    QPalette p = fondo->palette();
    // The palette is read back after the theme has been applied, so just the window colour is
    // replaced and the rest of the dark theme stays.
    p.setColor(QPalette::Window, QColor(0x141A33));
    fondo->setPalette(p);
    auto *fondoLayout = new QVBoxLayout(fondo);
    fondoLayout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The second selector reaches the widget inside the viewport, which would otherwise paint its
    // own background over the page colour.
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: #141A33; } QScrollArea > QWidget > QWidget { background: #141A33; }"));
    auto *contenido = new QWidget;
    columna_ = new QVBoxLayout(contenido);
    columna_->setContentsMargins(0, 0, 0, 0);
    columna_->setSpacing(20);
    scroll->setWidget(new ColumnaDePerfil(contenido));
    fondoLayout->addWidget(scroll);

    // "Mi perfil", for everyone.
    auto *miPerfil = new PerfilTarjeta(QStringLiteral("Mi perfil"));
    miPerfil->setObjectName(QStringLiteral("tarjetaPerfil"));
    // A place of fixed size for the avatar. render() deletes and recreates the avatar inside it,
    // and the card's layout doesn't move while that happens.
    avatarLugar_ = new QWidget;
    avatarLugar_->setFixedSize(72, 72);
    miPerfil->agregar(avatarLugar_, Qt::AlignHCenter);
    nombreUsuario_ = new AppTextField({.label = QStringLiteral("Nombre")});
    nombreUsuario_->setObjectName(QStringLiteral("nombreUsuario"));
    miPerfil->agregar(nombreUsuario_);
    email_ = textoDePerfil(QString(), 13);
    email_->setObjectName(QStringLiteral("email"));
    miPerfil->agregar(email_);
    guardarNombre_ = new PrimaryButton(QStringLiteral("Guardar"), [this] { guardarNombreUsuario(); });
    guardarNombre_->setObjectName(QStringLiteral("guardarNombre"));
    miPerfil->agregar(guardarNombre_);
    columna_->addWidget(miPerfil);
    // The stretch keeps the cards at the top and has to be the last item when the next call runs,
    // since the administrator cards are inserted just before it.
    columna_->addStretch(1);
    construirTarjetasDeComercio();

    auto *refresh = new RefreshAction(this, [this] { return refrescar(); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold(QStringLiteral("Perfil"), fondo, {.section = AppSection::perfil, .actions = {refresh}}));

    consumer_ = new state::Consumer(this, [this] { render(); });
    // Renders at once, so the page opens with the user's data when it is already available.
    consumer_->renderNow();
    session_guard::returnToLoginOnSignOut(this, consumer_);

    // Administrators alone see the card, so no request is made for other users.
    if (esAdministrador()) consultarEstadoMercadoPago();
    if (auto lifecycle = platform::services().lifecycle) {
        // Coming back to the application is when an account linked in the browser can first show
        // up here, so the state is read again. On a platform without a lifecycle service the page
        // still has the read at opening and the refresh action.
        ciclo_ = lifecycle->changes().listen([this](const platform::AppLifecycleState &s) {
            if (s == platform::AppLifecycleState::resumed && esAdministrador()) consultarEstadoMercadoPago();
        });
    }
}

// There are two levels of absence: valueOrNull() gives a null pointer while there is no value, and
// the value itself can be empty when there is no user. Both count as not being an administrator.
bool PerfilScreen::esAdministrador() const {
    const auto auth = consumer_->read(auth_controller::authControllerProvider);
    const auto *user = auth.valueOrNull();
    return user && *user && (*user)->hasRole();
}

void PerfilScreen::render() {
    const auto auth = consumer_->watch(auth_controller::authControllerProvider);
    const auto *user = auth.valueOrNull();
    // Without a user nothing is touched: the widgets keep what they last showed, and the fields
    // stay unfilled until a user arrives.
    if (!user || !*user) return;
    const UserModel &u = **user;

    // Name and image address joined by a line break identify the avatar. Renders also happen each
    // time a busy flag changes, and the key avoids rebuilding the avatar when neither part has
    // changed.
    const QString clave = u.name + QLatin1Char('\n') + u.avatarUrl.value_or(QString());
    if (!avatar_ || clave != avatarClave_) {
        // On the first pass the pointer is null, and deleting null does nothing.
        delete avatar_;
        avatar_ = new UserAvatar(u.name, u.avatarUrl, 36, avatarLugar_);
        avatar_->setGeometry(avatarLugar_->rect());
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        avatar_->show();
        avatarClave_ = clave;
    }
    email_->setText(u.email);
    // Kept apart from the input field, which may have been edited or emptied;
    // guardarImpresoraFiscal() falls back on it.
    nombreComercioGuardado_ = u.nombreComercio;

    const bool admin = u.hasRole();
    // Visibility follows the role on every render, so a change of role shows or hides the cards
    // without rebuilding the page.
    for (QWidget *t : {static_cast<QWidget *>(tarjetaComercio_), static_cast<QWidget *>(tarjetaMercadoPago_),
                       static_cast<QWidget *>(tarjetaArca_), static_cast<QWidget *>(tarjetaImpresora_)})
        t->setVisible(admin);
    logo_->mostrar(u.nombreComercio.value_or(QString()), u.logoUrl);
    rellenar(u);

    // The busy flags are turned into button states here and not where they change; code that
    // alters one must therefore schedule a render.
    guardarNombre_->setBusy(guardandoNombre_);
    guardarComercio_->setBusy(guardandoComercio_);
    logo_->setSubiendo(subiendoLogo_);
    guardarImpresora_->setBusy(guardandoImpresora_);
    mostrarMercadoPago();
}

// The fields take the user's values once; later reloads leave what was typed.
void PerfilScreen::rellenar(const UserModel &u) {
    // Saving any one card reloads the user and renders again. Without this flag, saving the user's
    // name would overwrite a printer port being typed in another card.
    if (rellenado_) return;
    rellenado_ = true;
    nombreUsuario_->setText(u.name);
    nombreComercio_->setText(u.nombreComercio.value_or(QString()));
    puerto_->setText(u.impresoraFiscalPuerto.value_or(QString()));
    // 9600 is offered when no speed is stored, and it is sent like a typed value at the next save
    // of the printer.
    baudRate_->setText(QString::number(u.impresoraFiscalBaudRate.value_or(9600)));
    if (u.impresoraFiscalMarca) {
        int i = equipo_->findData(*u.impresoraFiscalMarca);
        // A stored model that the registry doesn't list is appended as an extra entry. Otherwise
        // the selection would stay on "Sin configurar", and the next save would erase the stored
        // model.
        if (i < 0) {
            equipo_->addItem(fiscal_printer_registry::etiquetaDeModelo(*u.impresoraFiscalMarca), *u.impresoraFiscalMarca);
            i = equipo_->count() - 1;
        }
        equipo_->setCurrentIndex(i);
    }
}

// Builds the four cards once, whatever the role, and leaves them hidden; render() decides whether
// they show. Must run after the first card and the final stretch are in the column.
void PerfilScreen::construirTarjetasDeComercio() {
    const int antesDelFinal = columna_->count() - 1; // before the stretch

    tarjetaComercio_ = new PerfilTarjeta(QStringLiteral("Mi comercio"));
    tarjetaComercio_->setObjectName(QStringLiteral("tarjetaComercio"));
    logo_ = new LogoEditable([this] { cambiarLogo(); });
    tarjetaComercio_->agregar(logo_, Qt::AlignHCenter);
    nombreComercio_ = new AppTextField({.label = QStringLiteral("Nombre del comercio")});
    nombreComercio_->setObjectName(QStringLiteral("nombreComercio"));
    tarjetaComercio_->agregar(nombreComercio_);
    guardarComercio_ = new PrimaryButton(QStringLiteral("Guardar"), [this] { guardarNombreComercio(); });
    guardarComercio_->setObjectName(QStringLiteral("guardarComercio"));
    tarjetaComercio_->agregar(guardarComercio_);

    tarjetaMercadoPago_ = new PerfilTarjeta(QStringLiteral("Cobros con tarjeta (Mercado Pago)"));
    tarjetaMercadoPago_->setObjectName(QStringLiteral("tarjetaMercadoPago"));
    // The order in which the pages are added is their index: 0 while reading, 1 connected, 2 not
    // connected. mostrarMercadoPago() selects by these numbers, so a page added in between means
    // changing both places.
    estadoMercadoPago_ = new QStackedWidget;
    auto *leyendo = new QWidget;
    leyendo->setObjectName(QStringLiteral("mercadoPagoLeyendo"));
    auto *leyendoLayout = new QHBoxLayout(leyendo);
    leyendoLayout->addWidget(new BusySpinner(Qt::white, 28, 3), 0, Qt::AlignCenter);
    estadoMercadoPago_->addWidget(leyendo);
    auto *conectado = new QWidget;
    conectado->setObjectName(QStringLiteral("mercadoPagoConectado"));
    auto *conectadoColumna = new QVBoxLayout(conectado);
    conectadoColumna->setContentsMargins(0, 0, 0, 0);
    conectadoColumna->setSpacing(12);
    auto *filaConectado = new QHBoxLayout;
    auto *tilde = new PlainLabel(material_icons::glyph(QStringLiteral("check_circle")));
    tilde->setFont(material_icons::font(22));
    tilde->setStyleSheet(QStringLiteral("color: #1E9E6F;"));
    filaConectado->addWidget(tilde, 0, Qt::AlignTop);
    filaConectado->addWidget(textoDePerfil(QStringLiteral("Tu cuenta de Mercado Pago está conectada — ya podés cobrar "
                                                          "con un Point desde Nueva Venta."),
                                           14, QStringLiteral("white")),
                             1);
    conectadoColumna->addLayout(filaConectado);
    desconectar_ = botones::nuevo(QStringLiteral("Desconectar"), QStringLiteral("desconectar"), botones::Variante::delineado);
    connect(desconectar_, &QPushButton::clicked, this, [this] { desconectarMercadoPago(); });
    conectadoColumna->addWidget(desconectar_, 0, Qt::AlignLeft);
    estadoMercadoPago_->addWidget(conectado);
    auto *sinConectar = new QWidget;
    sinConectar->setObjectName(QStringLiteral("mercadoPagoSinConectar"));
    auto *sinConectarColumna = new QVBoxLayout(sinConectar);
    sinConectarColumna->setContentsMargins(0, 0, 0, 0);
    sinConectarColumna->setSpacing(12);
    sinConectarColumna->addWidget(textoDePerfil(
        QStringLiteral("Conectá tu cuenta de Mercado Pago para poder cobrar las ventas con un terminal Point.")));
    conectar_ = new PrimaryButton(QStringLiteral("Conectar Mercado Pago"), [this] { conectarMercadoPago(); });
    conectar_->setObjectName(QStringLiteral("conectar"));
    sinConectarColumna->addWidget(conectar_);
    estadoMercadoPago_->addWidget(sinConectar);
    tarjetaMercadoPago_->agregar(estadoMercadoPago_);

    tarjetaArca_ = new PerfilTarjeta(QStringLiteral("Factura electrónica (ARCA)"));
    tarjetaArca_->setObjectName(QStringLiteral("tarjetaArca"));
    tarjetaArca_->agregar(textoDePerfil(QStringLiteral("Hacé facturas A, B o C con CAE desde la venta, con tu propio "
                                                       "certificado de ARCA. Se imprimen en hoja o ticket, con el QR "
                                                       "obligatorio.")));
    auto *configurar = botones::nuevo(QStringLiteral("Configurar factura electrónica"), QStringLiteral("configurarArca"),
                                      botones::Variante::delineado, QStringLiteral("receipt_long"), Qt::white);
    connect(configurar, &QPushButton::clicked, this, [this] {
        // The navigator is looked up at the click, when the page has its place in the widget tree;
        // if there is none, the click does nothing. Each click opens a new screen, which reads its
        // own configuration.
        if (Navigator *n = Navigator::of(this)) n->push(new ArcaScreen);
    });
    tarjetaArca_->agregar(configurar, Qt::AlignLeft);

    tarjetaImpresora_ = new PerfilTarjeta(QStringLiteral("Impresora fiscal"));
    tarjetaImpresora_->setObjectName(QStringLiteral("tarjetaImpresora"));
    tarjetaImpresora_->agregar(textoDePerfil(
        QStringLiteral("Elegí tu equipo de la lista de homologados por ARCA. Todavía no imprime tickets fiscales de "
                       "verdad — esto solo guarda qué equipo tenés para cuando se agregue soporte."),
        12));
    equipo_ = new QComboBox;
    equipo_->setObjectName(QStringLiteral("equipo"));
    equipo_->setAccessibleName(QStringLiteral("Equipo"));
    // The width hint comes from ten characters and not from the longest model name, so a long
    // label can't force the column wider than the page. In the open list, names that don't fit end
    // in an ellipsis.
    equipo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    equipo_->setMinimumContentsLength(10);
    equipo_->setView(new QListView);
    equipo_->view()->setTextElideMode(Qt::ElideRight);
    equipo_->setStyleSheet(QStringLiteral("QComboBox { color: white; background: #16273D; border: 1px solid #C9CFEE;"
                                          " border-radius: 10px; padding: 8px 12px; min-height: 24px; }"
                                          "QComboBox QAbstractItemView { background: #16273D; color: white;"
                                          " selection-background-color: #3D4FA8; }"));
    // The invalid QVariant marks "no model": guardarImpresoraFiscal() tests isValid() on it and
    // sends no brand. The entry is first, so it is also the selection when nothing is stored.
    equipo_->addItem(QStringLiteral("Sin configurar"), QVariant());
    for (const auto &m : fiscal_printer_registry::modelosImpresoraFiscal()) equipo_->addItem(m.etiqueta, m.clave);
    tarjetaImpresora_->agregar(campo_con_etiqueta::envolver(QStringLiteral("Equipo"), equipo_));
    puerto_ = new AppTextField({.label = QStringLiteral("Puerto (ej: COM3 o /dev/ttyUSB0)")});
    puerto_->setObjectName(QStringLiteral("puerto"));
    tarjetaImpresora_->agregar(puerto_);
    baudRate_ = new AppTextField({.label = QStringLiteral("Baud rate"), .keyboard = AppTextField::Keyboard::Number});
    baudRate_->setObjectName(QStringLiteral("baudRate"));
    tarjetaImpresora_->agregar(baudRate_);
    guardarImpresora_ = new PrimaryButton(QStringLiteral("Guardar"), [this] { guardarImpresoraFiscal(); });
    guardarImpresora_->setObjectName(QStringLiteral("guardarImpresora"));
    tarjetaImpresora_->agregar(guardarImpresora_);

    // With the "Mi perfil" card and the stretch in the column the count is 2, so the insertion
    // starts at index 1. The cards take 1 to 4 and push the stretch to 5, still last.
    int i = antesDelFinal;
    for (QWidget *t : {static_cast<QWidget *>(tarjetaComercio_), static_cast<QWidget *>(tarjetaMercadoPago_),
                       static_cast<QWidget *>(tarjetaArca_), static_cast<QWidget *>(tarjetaImpresora_)}) {
        t->hide(); // shown to administrators only
        columna_->insertWidget(i++, t);
    }
}

void PerfilScreen::mostrarMercadoPago() {
    estadoMercadoPago_->setCurrentIndex(mercadoPago_ == MercadoPago::sinLeer     ? 0
                                        : mercadoPago_ == MercadoPago::conectado ? 1
                                                                                 : 2);
    // Connecting and disconnecting share one flag, because their buttons are on different pages of
    // the stack and just one of the two can be pressed at a time.
    boton_ocupado::poner(desconectar_, mercadoPagoOcupado_);
    conectar_->setBusy(mercadoPagoOcupado_);
}

// Rethrows the stored exception to find out its type. For an ApiError it prefers the message the
// service gave for the field campo, such as "name", and otherwise takes the general validation
// message. Other exceptions are swallowed by the second catch and described by the last line,
// which also handles a null pointer.
QString PerfilScreen::mensajeError(std::exception_ptr error, const QString &campo) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const ApiError &) {
        const ValidationErrors errores = ValidationErrors::fromRequestError(error);
        return errores.forField(campo).value_or(errores.message());
    } catch (...) {
    }
    return async::describe(error);
}

// The common path of every change made from this page. The pointer to member tells which busy flag
// to hold, so several cards can be saving at once without blocking each other. It doesn't look at
// the flag beforehand: each caller must return early when its flag is already set, or a second
// click would start a second request.
void PerfilScreen::ejecutar(bool PerfilScreen::*ocupado, async::Task<void> accion, QString exito, QString prefijo,
                            QString campo, std::function<void()> alTerminarBien) {
    this->*ocupado = true;
    consumer_->scheduleRender();
    const QPointer<PerfilScreen> self(this);
    async::whenDone(std::move(accion), [self, ocupado, exito, prefijo, campo, alTerminarBien](std::exception_ptr error) {
        // The page may have been closed while the request ran. In that case no member is touched
        // and no message is shown, whatever the outcome.
        if (!self) return;
        // Cleared before the outcome is examined, so the button is usable again after a failure as
        // well as after a success.
        self->*ocupado = false;
        self->consumer_->scheduleRender();
        if (error) {
            snack_bar::show(self, prefijo + mensajeError(error, campo));
            return;
        }
        // Runs on success alone and before the message. An empty exito means that the change on
        // the page is confirmation enough.
        if (alTerminarBien) alTerminarBien();
        if (!exito.isEmpty()) snack_bar::show(self, exito);
    });
}

void PerfilScreen::guardarNombreUsuario() {
    const QString nombre = nombreUsuario_->text().trimmed();
    // A blank name or a save already under way is ignored without a message.
    if (nombre.isEmpty() || guardandoNombre_) return;
    auto auth = consumer_->read(auth_controller::authControllerProvider.notifier());
    // The last argument is the service's name for the field, which lets mensajeError() pick the
    // validation message that belongs to it.
    ejecutar(&PerfilScreen::guardandoNombre_, guardarNombreEnServicio(auth, nombre), QStringLiteral("Perfil actualizado"),
             QStringLiteral("No se pudo actualizar: "), QStringLiteral("name"));
}

void PerfilScreen::guardarNombreComercio() {
    const QString nombre = nombreComercio_->text().trimmed();
    if (nombre.isEmpty() || guardandoComercio_) return;
    ejecutar(&PerfilScreen::guardandoComercio_,
             guardarComercioEnServicio(consumer_->read(tenant_providers::tenantRepositoryProvider),
                                       consumer_->read(auth_controller::authControllerProvider.notifier()), nombre),
             QStringLiteral("Comercio actualizado"), QStringLiteral("No se pudo actualizar: "),
             QStringLiteral("nombre_comercio"));
}

// Saves the whole printer configuration at once: a part left blank is sent as absent, which is how
// a user removes it.
void PerfilScreen::guardarImpresoraFiscal() {
    if (guardandoImpresora_) return;
    // A blank business name would wipe the stored one: send the stored one instead.
    QString nombre = nombreComercio_->text().trimmed();
    if (nombre.isEmpty()) nombre = nombreComercioGuardado_.value_or(QString());
    const QVariant clave = equipo_->currentData();
    const std::optional<QString> marca = clave.isValid() ? std::optional<QString>(clave.toString()) : std::nullopt;
    const QString puertoTexto = puerto_->text().trimmed();
    const std::optional<QString> puerto = puertoTexto.isEmpty() ? std::nullopt : std::optional<QString>(puertoTexto);
    bool esNumero = false;
    // A speed that isn't a whole number, such as "96oo" or a blank, is sent as absent, not as 0.
    const qint64 baud = baudRate_->text().trimmed().toLongLong(&esNumero);
    ejecutar(&PerfilScreen::guardandoImpresora_,
             guardarImpresoraEnServicio(consumer_->read(tenant_providers::tenantRepositoryProvider),
                                        consumer_->read(auth_controller::authControllerProvider.notifier()),
                                        esNumero ? std::optional<qint64>(baud) : std::nullopt, marca, nombre, puerto),
             QStringLiteral("Configuración guardada"), QStringLiteral("No se pudo guardar: "),
             QStringLiteral("impresora_fiscal_marca"));
}

// The busy flag isn't raised here but when the upload starts, so the button doesn't look busy
// while the user is choosing a file. The task is detached, which is why it reports its own
// failures.
void PerfilScreen::cambiarLogo() {
    if (subiendoLogo_) return;
    async::detach(elegirYSubirLogo(QPointer<PerfilScreen>(this)));
}

// Static, with a guarded pointer in place of this: the file dialog can stay open for long, and the
// page may be destroyed before it answers.
async::Task<void> PerfilScreen::elegirYSubirLogo(QPointer<PerfilScreen> self) {
    std::optional<platform::PickedFile> archivo;
    std::exception_ptr falla;
    try {
        // Obtaining the dialog service is inside the try as well, so a platform without one leads
        // to the same message as a dialog that fails.
        auto eleccion = platform::require(platform::services().fileDialogs, "fileDialogs")
                            .openFile(QStringLiteral("Elegí el logo"), {QStringLiteral("png"), QStringLiteral("jpg"),
                                                                      QStringLiteral("jpeg"), QStringLiteral("webp")});
        archivo = co_await std::move(eleccion);
    } catch (...) {
        falla = std::current_exception();
    }
    // The failure was stored instead of being reported in the catch, so that this check comes
    // before any use of the page on both paths.
    if (!self) co_return;
    if (falla) {
        snack_bar::show(self, QStringLiteral("No se pudo actualizar el logo: ") + async::describe(falla));
        co_return;
    }
    // No file means the user cancelled, which needs no message; an empty file is treated alike.
    // The flag is tested again because another upload may have started while this dialog was open.
    if (!archivo || archivo->bytes.isEmpty() || self->subiendoLogo_) co_return;
    // Checked here so that an oversized image gets a clear answer without being sent.
    if (archivo->bytes.size() > kLogoMaximo) {
        snack_bar::show(self, QStringLiteral("No se pudo actualizar el logo: el archivo supera los 5 MB."));
        co_return;
    }
    self->ejecutar(&PerfilScreen::subiendoLogo_,
                   subirLogoAlServicio(self->consumer_->read(tenant_providers::tenantRepositoryProvider),
                                       self->consumer_->read(auth_controller::authControllerProvider.notifier()),
                                       archivo->bytes, archivo->name),
                   QStringLiteral("Logo actualizado"), QStringLiteral("No se pudo actualizar el logo: "),
                   QStringLiteral("logo"));
}

// The success message asks the user to go on in the browser, because at that point the account
// isn't linked yet. The card keeps its "not connected" page until a later read says otherwise.
void PerfilScreen::conectarMercadoPago() {
    if (mercadoPagoOcupado_) return;
    ejecutar(&PerfilScreen::mercadoPagoOcupado_,
             iniciarConexionMercadoPago(consumer_->read(mercado_pago_providers::mercadoPagoRepositoryProvider)),
             QStringLiteral("Conectá tu cuenta en el navegador y volvé acá."),
             QStringLiteral("No pudimos iniciar la conexión: "), QStringLiteral("mp"));
}

void PerfilScreen::desconectarMercadoPago() {
    if (mercadoPagoOcupado_) return;
    const QPointer<PerfilScreen> self(this);
    // The success text is empty: the card switching to its "not connected" page is the
    // confirmation. The state is set directly, without asking the service again.
    ejecutar(&PerfilScreen::mercadoPagoOcupado_,
             desconectarDelServicio(consumer_->read(mercado_pago_providers::mercadoPagoRepositoryProvider)), QString(),
             QStringLiteral("No se pudo desconectar: "), QStringLiteral("mp"), [self] {
                 if (!self) return;
                 self->mercadoPago_ = MercadoPago::desconectado;
                 // The render asked for by ejecutar() was scheduled before the state changed; this
                 // one makes sure the new state is drawn.
                 self->consumer_->scheduleRender();
             });
}

// Starts the read without waiting for it; the task deals with its own errors, so nothing is left
// for a caller to handle.
void PerfilScreen::consultarEstadoMercadoPago() { async::detach(leerMercadoPago(QPointer<PerfilScreen>(this))); }

// Reads the connection state for the opening, the resume and the refresh alike. The repository
// pointer is a local of the coroutine, so it stays valid across the wait even if the page goes
// away.
async::Task<void> PerfilScreen::leerMercadoPago(QPointer<PerfilScreen> self) {
    bool conectado = false;
    try {
        auto mp = self->consumer_->read(mercado_pago_providers::mercadoPagoRepositoryProvider);
        auto pedido = mp->estaConectado();
        conectado = co_await std::move(pedido);
    } catch (...) {
        conectado = false; // any failure shows the card as not connected
    }
    if (!self) co_return;
    // Nothing here goes back to sinLeer, so the spinner gives way for good after the first answer.
    // During later reads the card keeps its previous state until the new one arrives.
    self->mercadoPago_ = conectado ? MercadoPago::conectado : MercadoPago::desconectado;
    self->consumer_->scheduleRender();
}

// Reads just the Mercado Pago state again; the user and the typed fields are left alone. It waits
// for the read, so the refresh action can tell when it has ended, and a failed read ends as "not
// connected" instead of as an error.
async::Task<void> PerfilScreen::refrescar() {
    auto lectura = leerMercadoPago(QPointer<PerfilScreen>(this));
    co_await std::move(lectura);
}
