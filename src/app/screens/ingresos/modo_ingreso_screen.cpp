/*
 * Runs the kiosk page as three states kept in its fields: typing into dni_, waiting while
 * verificando_ is set, and answering while resultado_ or error_ holds a value. verificar() starts
 * comprobar(), which hands its outcome to mostrar(); a timer, a touch or a key then leads to
 * volverAlTeclado(), and render() draws whatever the fields say. The coroutines can outlast the
 * page, so they hold it by QPointer and test it after waiting. A 401 for the brand or for a
 * check-in, like an accepted exit dialog, ends in salirDelModo().
 */
#include "screens/ingresos/modo_ingreso_screen.h"

#include "core/async/timers.h"
#include "core/navigation/navigator.h"
#include "core/network/api_error.h"
#include "core/platform/platform.h"
#include "core/state/state.h"
#include "core/theme/app_theme.h"
#include "core/theme/palette.h"
#include "core/widgets/icon_button.h"
#include "core/widgets/snack_bar.h"
#include "core/offline/escritura_offline.h"
#include "providers/ingresos_providers.h"
#include "screens/ingresos/modo_ingreso_vistas.h"
#include "screens/ingresos/salir_dialog.h"
#include "screens/splash/splash_screen.h"
#include "services/secure_storage_service.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>

using namespace std::chrono_literals;

namespace {

// The wake lock, asked for and let go without waiting; its failures do not matter.
void pantallaDespierta(bool despierta) {
    auto lock = platform::services().wakeLock;
    if (!lock) return;
    async::detach(despierta ? lock->enable() : lock->disable(), [](std::exception_ptr) {});
}

// Rethrowing is the way to get at the type inside an exception_ptr. The pointer must hold an
// exception; anything other than an ApiError has no status.
std::optional<int> estadoDe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &e) {
        return e.status();
    } catch (...) {
    }
    return std::nullopt;
}

// Tries of one check-in while no answer arrives.
constexpr int kIntentosDeVerificacion = 3;

// Counts every failure that is not an ApiError as an answer that could not be used. Like
// estadoDe(), it needs a pointer that holds an exception.
bool esRespuestaInvalida(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &) {
        return false;
    } catch (...) {
    }
    return true;
}

// Deletes the kiosk token; then, while the page is shown, starts again from the splash.
async::Task<void> dejarElModo(QPointer<ModoIngresoScreen> page) {
    // The deletion goes first: if it throws, the coroutine ends here, with the window still held
    // and the kiosk still shown.
    co_await SecureStorageService().deleteTabletToken();
    if (!page) co_return;
    Navigator *n = Navigator::of(page);
    if (!n || !n->contains(page)) co_return;
    // Done while the page still exists, because the destructor removes the event filter but does
    // not take the window out of full screen.
    page->soltarVentana();
    n->replaceAll(new SplashScreen);
}

} // namespace

ModoIngresoScreen::ModoIngresoScreen(QString token, QWidget *parent) : QWidget(parent), token_(std::move(token)) {
    AppTheme::dark().apply(this);
    setAutoFillBackground(true);
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, palette::darkBackground);
    setPalette(fondo);
    setFocusPolicy(Qt::StrongFocus);
    // The callback is empty because this consumer only reads the repository and watches nothing.
    consumer_ = new state::Consumer(this, [] {});
    repository_ = consumer_->read(ingresos_providers::ingresosRepositoryProvider);

    marca_ = new MarcaView;
    teclado_ = new TecladoView({.teclear = [this](QChar d) { teclear(d); },
                                .borrar = [this] { borrar(); },
                                .ingresar = [this] { verificar(); }});
    auto *contenidoTeclado = new QWidget;
    contenidoTeclado->setAutoFillBackground(false);
    auto *centro = new QVBoxLayout(contenidoTeclado);
    centro->setContentsMargins(16, 16, 16, 16);
    // At most 380 wide (TecladoView's limit), centred.
    auto *fila = new QHBoxLayout;
    fila->addStretch(1);
    // The factor of 100 against 1 on each side gives the keypad nearly all the width, about 294 of
    // 300 px, until it reaches its maximum; the side stretches then share the rest.
    fila->addWidget(teclado_, 100);
    fila->addStretch(1);
    centro->addStretch(1);
    centro->addLayout(fila);
    centro->addStretch(1);
    teclado_->setMinimumWidth(260);
    areaTeclado_ = new QScrollArea;
    areaTeclado_->setObjectName(QStringLiteral("areaTeclado"));
    areaTeclado_->setWidgetResizable(true);
    areaTeclado_->setFrameShape(QFrame::NoFrame);
    // Focus has to stay on the page, whose keyPressEvent() reads the physical keyboard. The exit
    // button refuses it for the same reason.
    areaTeclado_->setFocusPolicy(Qt::NoFocus);
    areaTeclado_->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    areaTeclado_->setWidget(contenidoTeclado);

    principal_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
    principal_->setContentsMargins(0, 0, 0, 0);
    principal_->setSpacing(0);
    principal_->addWidget(marca_, 1, Qt::AlignCenter);
    principal_->addWidget(areaTeclado_, 1);

    salir_ = new IconButton(QStringLiteral("lock_outline"), palette::withOpacity(palette::lavender, 0.35),
                            QStringLiteral("Salir del modo ingreso"), 24, this);
    salir_->setObjectName(QStringLiteral("salir"));
    salir_->setFocusPolicy(Qt::NoFocus);
    connect(salir_, &QAbstractButton::clicked, this, [this] { pedirSalida(); });

    // The answer view is in no layout; acomodar() sizes it to cover the whole page.
    vistaResultado_ = new ResultadoView([this] { volverAlTeclado(); }, this);
    vistaResultado_->hide();

    pantallaDespierta(true);
    render();
    cargarMarca();
}

// The window can outlive the page, so the filter is taken off it here. ventana_ is null if the
// page was never shown or has already given the window back.
ModoIngresoScreen::~ModoIngresoScreen() {
    retorno_.reset();
    if (ventana_) ventana_->removeEventFilter(this);
    pantallaDespierta(false);
}

void ModoIngresoScreen::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (!ventana_) {
        // Full screen, and no closing from the window while the kiosk lives.
        ventana_ = window();
        ventana_->installEventFilter(this);
        // Recorded before the change, so that soltarVentana() leaves a window that was already
        // full screen as it found it.
        ventanaEraCompleta_ = ventana_->isFullScreen();
        if (!ventanaEraCompleta_) ventana_->showFullScreen();
    }
    setFocus();
}

bool ModoIngresoScreen::eventFilter(QObject *watched, QEvent *event) {
    // Returning true keeps the event from the window's own handler, which could accept the close.
    // Once saliendo_ is set, closing is allowed.
    if (watched == ventana_ && event->type() == QEvent::Close && !saliendo_) {
        event->ignore();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ModoIngresoScreen::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    acomodar();
}

void ModoIngresoScreen::acomodar() {
    // 1024x600 puts the brand beside the keypad; 600x500 is too narrow and 768x1024 is upright, so
    // both stack them.
    ladoALado_ = width() > height() && width() >= 700;
    principal_->setDirection(ladoALado_ ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Stacked, the brand takes just its own height and leaves the rest to the keypad; side by side
    // they share the width equally.
    principal_->setStretchFactor(marca_, ladoALado_ ? 1 : 0);
    principal_->setAlignment(marca_, ladoALado_ ? Qt::AlignCenter : Qt::AlignHCenter | Qt::AlignTop);
    principal_->setContentsMargins(0, ladoALado_ ? 0 : 16, 0, 0);
    marca_->setGrande(ladoALado_);
    salir_->adjustSize();
    salir_->move(width() - salir_->width() - 4, 4);
    salir_->raise();
    vistaResultado_->setGeometry(rect());
    // Raised after the exit button, so a shown answer covers that too.
    vistaResultado_->raise();
}

void ModoIngresoScreen::render() {
    teclado_->mostrar(dni_, verificando_);
    const bool visible = resultadoVisible();
    if (visible) vistaResultado_->mostrar(resultado_, error_.value_or(QString()));
    vistaResultado_->setVisible(visible);
    if (visible) vistaResultado_->raise();
}

void ModoIngresoScreen::teclear(QChar digito) {
    // At most 11 digits are taken, and none while a check-in is being verified, so the number on
    // screen stays the one that was sent.
    if (verificando_ || dni_.size() >= 11) return;
    dni_ += digito;
    render();
}

void ModoIngresoScreen::borrar() {
    if (verificando_ || dni_.isEmpty()) return;
    dni_.chop(1);
    render();
}

void ModoIngresoScreen::verificar() {
    // Seven digits is also where TecladoView enables its key; the test is repeated because Enter
    // on the keyboard comes here directly. Six digits and Enter do nothing.
    if (verificando_ || dni_.size() < 7) return;
    // Set before the task starts, so that a second press finds it and returns.
    verificando_ = true;
    render();
    async::detach(comprobar(dni_));
}

// Asks the service and sorts the outcome. Repository, token and DNI are held by the coroutine
// itself, so a request under way does not need the page; the page's members are touched only after
// self is tested.
async::Task<void> ModoIngresoScreen::comprobar(QString dni) {
    const QPointer<ModoIngresoScreen> self(this);
    auto repository = repository_;
    const QString token = token_;
    // One id per check-in: an answer lost on the way is asked for again under the same id, and
    // the service answers the record it made, so a member let in is never sent away.
    const QString id = escritura_offline::nuevoId();
    std::optional<VerificacionModel> respuesta;
    std::exception_ptr fallo;
    for (int intento = 0; intento < kIntentosDeVerificacion; ++intento) {
        // Cleared on each turn, so fallo always tells of the last try.
        fallo = nullptr;
        bool otraVez = false;
        try {
            auto pedido = repository->verificar(token, id, dni);
            respuesta = co_await std::move(pedido);
        } catch (const ApiError &e) {
            fallo = std::current_exception();
            // Only a failure that sinRespuesta() accepts is tried again; other exceptions end the
            // loop at once. With two lost answers and then a good one, the third turn sets
            // respuesta and leaves the loop.
            otraVez = escritura_offline::sinRespuesta(e);
        } catch (...) {
            fallo = std::current_exception();
        }
        if (!self || !otraVez) break;
    }
    if (!self) co_return;
    if (respuesta) {
        mostrar(std::move(respuesta), std::nullopt);
        co_return;
    }
    // Reached only without an answer, so fallo holds an exception, as both helpers require. An
    // empty status equals neither number below and falls through to the later cases.
    const std::optional<int> estado = estadoDe(fallo);
    if (estado == 401) {
        // Cleared by hand because this path skips mostrar(); if leaving fails, the keypad accepts
        // input again.
        verificando_ = false;
        salirDelModo();
    } else if (estado == 429) {
        mostrar(std::nullopt, QStringLiteral("Demasiados intentos. Esperá un minuto."));
    } else if (esRespuestaInvalida(fallo)) {
        mostrar(std::nullopt, QStringLiteral("Respuesta inválida del servidor."));
    } else {
        mostrar(std::nullopt, QStringLiteral("Sin conexión."));
    }
}

// Callers pass either a result or an error, and resultadoVisible() is true for both. The DNI is
// wiped here, so the next member starts with an empty keypad.
void ModoIngresoScreen::mostrar(std::optional<VerificacionModel> resultado, std::optional<QString> error) {
    resultado_ = std::move(resultado);
    error_ = std::move(error);
    verificando_ = false;
    dni_.clear();
    const QPointer<ModoIngresoScreen> self(this);
    retorno_ = async::singleShot(6s, [self] {
        if (self) self->volverAlTeclado();
    });
    render();
}

void ModoIngresoScreen::volverAlTeclado() {
    // The timer goes with the answer it belongs to. If one answer is dismissed after 2 s and
    // another comes at 5 s, the first timer must not end the second at 6 s.
    retorno_.reset();
    resultado_.reset();
    error_.reset();
    render();
    setFocus();
}

void ModoIngresoScreen::keyPressEvent(QKeyEvent *event) {
    // A held key counts once: it neither fills in digits nor dismisses an answer that appears
    // while it is down.
    if (event->isAutoRepeat()) {
        event->ignore();
        return;
    }
    // The key that dismisses an answer is used up by that: pressing 5 gives an empty keypad, not a
    // 5.
    if (resultadoVisible()) {
        volverAlTeclado();
        return;
    }
    const int key = event->key();
    if (key == Qt::Key_Backspace) {
        borrar();
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        verificar();
    } else if (event->text().size() == 1 && event->text().at(0) >= QLatin1Char('0') &&
               event->text().at(0) <= QLatin1Char('9')) {
        teclear(event->text().at(0));
    } else {
        event->ignore();
        return;
    }
    event->accept();
}

void ModoIngresoScreen::cargarMarca() {
    const QPointer<ModoIngresoScreen> self(this);
    auto pedido = repository_->marca(token_);
    // The lambda captures nothing and takes its data as parameters, because a coroutine keeps its
    // parameters but not the captures of a closure that is gone after this statement.
    async::detach([](async::Task<MarcaGimnasioModel> pedido, QPointer<ModoIngresoScreen> self) -> async::Task<void> {
        std::optional<MarcaGimnasioModel> marca;
        std::optional<int> estado;
        try {
            marca = co_await std::move(pedido);
        } catch (...) {
            // Failures other than a 401 have no effect: the brand view stays as it is and
            // check-ins go on.
            estado = estadoDe(std::current_exception());
        }
        if (!self) co_return;
        if (marca) self->marca_->setMarca(*marca);
        if (estado == 401) self->salirDelModo();
    }(std::move(pedido), self));
}

void ModoIngresoScreen::soltarVentana() {
    // A second call finds no window and does nothing.
    if (!ventana_) return;
    ventana_->removeEventFilter(this);
    if (!ventanaEraCompleta_) ventana_->showNormal();
    ventana_ = nullptr;
}

void ModoIngresoScreen::pedirSalida() {
    auto *dialog = new SalirDialog(token_, repository_, this);
    const QPointer<ModoIngresoScreen> self(this);
    FormDialog::abrir(dialog, [self](bool aceptado) {
        if (!self) return;
        if (aceptado) {
            self->salirDelModo();
            return;
        }
        // The dialog took the keyboard; without this, digits would not reach the page after a
        // cancelled exit.
        self->setFocus();
    });
}

void ModoIngresoScreen::salirDelModo() {
    // The brand request and a check-in can both be refused with a 401; the second one finds the
    // exit already under way.
    if (saliendo_) return;
    saliendo_ = true;
    const QPointer<ModoIngresoScreen> self(this);
    async::detach(dejarElModo(self), [self](std::exception_ptr e) {
        if (!self) return;
        // After a failed exit the flag is taken back, so the window refuses to close again and a
        // new attempt is possible.
        self->saliendo_ = false;
        snack_bar::show(self, async::describe(e));
    });
}
