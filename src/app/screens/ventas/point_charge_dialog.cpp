/*
 * Charges an amount on a Point terminal and reports how it ended. The first show resumes a pending
 * intent or lists the terminals; iniciarCobro then creates the charge, and a timer asks for its
 * state until it is approved, fails or runs out of time. intento_ carries the client id of a
 * charge that may still be live, while intentId_ is the id the service answered. The coroutines
 * are static and check their guarded pointer after each wait, because the dialog may be gone.
 * terminar ends the dialog; until it sets cerrado_, close and reject requests are ignored.
 */
#include "screens/ventas/point_charge_dialog.h"

#include "core/async/timers.h"
#include "core/network/api_error.h"
#include "core/offline/escritura_offline.h"
#include "core/state/state.h"
#include "core/theme/palette.h"
#include "core/widgets/boton_ocupado.h"
#include "core/widgets/busy_spinner.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/plain_label.h"
#include "providers/mercado_pago_providers.h"
#include "services/mercado_pago_repository.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace std::chrono_literals;

namespace {

constexpr int kAnchoContenido = 320;
constexpr auto kIntervaloConsulta = 2000ms;
// At 2000 ms a tick this is 90 seconds. The 45th tick cancels instead of asking, so at most 44
// ticks can read the state.
constexpr int kTicksHastaCancelar = 45;
// How long the approval page stays visible before the dialog closes by itself.
constexpr auto kEsperaAprobado = 600ms;

const QString kSinTerminales = QStringLiteral("No encontramos ninguna terminal Point en tu cuenta de Mercado Pago.");
const QString kTerminalesIlegibles = QStringLiteral("No pudimos consultar tus terminales Point.");
const QString kActivado = QStringLiteral("Listo. Reiniciá el Point y volvé a tocar Cobrar.");
const QString kActivacionFallida =
    QStringLiteral("No pudimos activar el modo integrado. Lo puede hacer el administrador del negocio.");
const QString kCobroNoIniciado = QStringLiteral("No pudimos iniciar el cobro en el Point.");
const QString kResultadoDesconocido = QStringLiteral(
    "No sabemos si el cobro llegó al Point: el servicio no respondió. Tocá \"Consultar de nuevo\" para saber "
    "cómo terminó; no se va a cobrar dos veces.");
const QString kPagoFallido = QStringLiteral("El pago no se pudo completar en el Point.");
const QString kCobroAbierto = QStringLiteral(
    "El cobro puede seguir abierto: cancelalo en el Point antes de cerrar. Si la tarjeta ya se cobró, no vuelvas a "
    "cobrar y tocá \"Registrar sin Point\".");
const QString kNoSeRegistro = QStringLiteral(
    "No pudimos cancelar el cobro en el Point ni saber cómo terminó, así que no se registró nada. Cancelalo en el "
    "Point y volvé a tocar \"Registrar sin Point\".");

QLabel *iconoDeEstado(const QString &icono, const QColor &color) {
    auto *label = new QLabel;
    label->setPixmap(material_icons::icon(icono, color).pixmap(56, 56));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

PlainLabel *textoCentrado(const QString &texto, const QString &nombre = {}) {
    auto *label = new PlainLabel(texto);
    if (!nombre.isEmpty()) label->setObjectName(nombre);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QWidget *pagina(const QString &nombre, std::initializer_list<QWidget *> hijos) {
    auto *page = new QWidget;
    page->setObjectName(nombre);
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(0, 8, 0, 8);
    v->setSpacing(16);
    // Texts take the whole width (they centre their lines), so they wrap at the page's width.
    for (QWidget *w : hijos) v->addWidget(w, 0, qobject_cast<PlainLabel *>(w) ? Qt::Alignment() : Qt::AlignHCenter);
    return page;
}

} // namespace

// An empty repository means the application's own one, read from the container. The amount is in
// centavos.
PointChargeDialog::PointChargeDialog(qint64 montoCentavos, std::shared_ptr<MercadoPagoRepository> repository,
                                     QWidget *parent)
    : FormDialog({.titulo = QStringLiteral("Cobrar con Point"), .confirmar = QString(), .cancelar = QString(),
                  .anchoMinimo = 0},
                 parent),
      monto_(montoCentavos), repository_(std::move(repository)) {
    // Closed only through its own buttons: no close button in the frame.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    if (!repository_) repository_ = state::container().read(mercado_pago_providers::mercadoPagoRepositoryProvider);

    paginas_ = new QStackedWidget;
    paginas_->setFixedWidth(kAnchoContenido);

    // irA uses the stage's numeric value as the page index, so the pages must be added in the
    // order of Etapa; a page added out of place would show under the wrong stage.
    paginas_->addWidget(pagina(QStringLiteral("cargando"), {new BusySpinner(palette::primary, 36, 3)}));

    auto *terminales = new QWidget;
    terminales->setObjectName(QStringLiteral("terminales"));
    auto *tv = new QVBoxLayout(terminales);
    tv->setContentsMargins(0, 0, 0, 0);
    tv->setSpacing(4);
    tv->addWidget(new PlainLabel(QStringLiteral("Elegí la terminal:")));
    filasTerminales_ = new QVBoxLayout;
    filasTerminales_->setSpacing(0);
    tv->addLayout(filasTerminales_);
    tv->addStretch(1);
    paginas_->addWidget(terminales);

    paginas_->addWidget(pagina(QStringLiteral("activandoModo"),
                               {textoCentrado(QStringLiteral("Tu Point todavía no puede recibir cobros desde la app. "
                                                             "Hay que activarle el modo integrado y después "
                                                             "reiniciarlo."))}));
    paginas_->addWidget(pagina(QStringLiteral("esperandoPago"),
                               {new BusySpinner(palette::primary, 36, 3),
                                textoCentrado(QStringLiteral("Esperando que el cliente pase la tarjeta en el Point..."))}));
    auto *aprobadoTexto = textoCentrado(QStringLiteral("¡Pago aprobado!"));
    aprobadoTexto->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
    paginas_->addWidget(pagina(QStringLiteral("aprobado"),
                               {iconoDeEstado(QStringLiteral("check_circle"), palette::statusGreen), aprobadoTexto}));
    mensajeError_ = textoCentrado(QString(), QStringLiteral("mensaje"));
    mensajeError_->setFixedWidth(kAnchoContenido);
    paginas_->addWidget(pagina(QStringLiteral("error"), {iconoDeEstado(QStringLiteral("error"), palette::statusRed),
                                                          mensajeError_}));

    activar_ = boton(QStringLiteral("Activar modo integrado"), QStringLiteral("activar"));
    cancelar_ = boton(QStringLiteral("Cancelar"), QStringLiteral("cancelar"));
    registrarSinPoint_ = boton(QStringLiteral("Registrar sin Point"), QStringLiteral("registrarSinPoint"));
    consultarDeNuevo_ = boton(QStringLiteral("Consultar de nuevo"), QStringLiteral("consultarDeNuevo"));
    cerrar_ = boton(QStringLiteral("Cerrar"), QStringLiteral("cerrar"));
    connect(activar_, &QPushButton::clicked, this, [this] {
        // The flag is set before the request starts, so a second click cannot launch a parallel
        // activation.
        if (activando_) return;
        activando_ = true;
        refrescarBotones();
        async::detach(activarModoIntegrado(this, repository_, otras_));
    });
    connect(cancelar_, &QPushButton::clicked, this, [this] { cancelar(); });
    connect(cerrar_, &QPushButton::clicked, this, [this] { cancelar(); });
    connect(registrarSinPoint_, &QPushButton::clicked, this, [this] { registrarSinPoint(); });
    // Repeats the request on the intent's own terminal, so iniciarCobro keeps the client id and
    // the service is asked about the same charge instead of a new one.
    connect(consultarDeNuevo_, &QPushButton::clicked, this, [this] {
        if (etapa_ == Etapa::error && intento_) iniciarCobro(intento_->terminalId);
    });

    agregar(paginas_);
    for (QPushButton *b : {activar_, cancelar_, consultarDeNuevo_, registrarSinPoint_, cerrar_}) agregarBoton(b);
    // Comes last because irA also refreshes the buttons, which must exist by then.
    irA(Etapa::cargandoDispositivos);
}

PointChargeDialog::~PointChargeDialog() = default;

void PointChargeDialog::abrir(QWidget *parent, qint64 montoCentavos,
                              std::function<void(std::optional<QString>)> alTerminar) {
    auto *dialog = new PointChargeDialog(montoCentavos, {}, parent);
    // The accepted flag is ignored because resultado() already tells the cases apart: the
    // service's intent id after an approval, kManual when recorded by hand, none otherwise.
    FormDialog::abrir(dialog, [dialog, alTerminar = std::move(alTerminar)](bool) {
        if (alTerminar) alTerminar(dialog->resultado());
    });
}

void PointChargeDialog::abrirSiguiendo(QWidget *parent, qint64 montoCentavos, Seguimiento seguimiento,
                              std::function<void(std::optional<QString>)> alTerminar) {
    auto *dialog = new PointChargeDialog(montoCentavos, {}, parent);
    // Must come before opening: showEvent looks at intento_ to choose between resuming a charge
    // and listing terminals.
    dialog->seguir(std::move(seguimiento));
    FormDialog::abrir(dialog, [dialog, alTerminar = std::move(alTerminar)](bool) {
        if (alTerminar) alTerminar(dialog->resultado());
    });
}

// Sets the intent directly and not through cambiarIntento, so the caller is not notified of the
// intent it has just supplied.
void PointChargeDialog::seguir(Seguimiento seguimiento) {
    intento_ = std::move(seguimiento.pendiente);
    alCambiarIntento_ = std::move(seguimiento.alCambiar);
}

// Single path for changes made while the dialog runs. The listener hears only real changes, a new
// intent or none, which keeps the caller's copy in step with intento_.
void PointChargeDialog::cambiarIntento(std::optional<IntentoPoint> intento) {
    if (intento_ == intento) return;
    intento_ = std::move(intento);
    if (alCambiarIntento_) alCambiarIntento_(intento_);
}

void PointChargeDialog::resultadoDesconocido(const QString &mensaje) {
    // The intent stays: the next look-up goes under its id.
    mostrarError(mensaje);
}

QString PointChargeDialog::mensaje() const { return mensajeError_->text(); }

void PointChargeDialog::showEvent(QShowEvent *event) {
    FormDialog::showEvent(event);
    // A dialog can receive more than one show event, for instance when its window is restored;
    // without this flag each one would start the flow again.
    if (iniciado_) return;
    iniciado_ = true;
    // An intent whose outcome is not known is looked up before anything else can be charged.
    if (intento_) iniciarCobro(intento_->terminalId);
    else async::detach(cargarDispositivos(this, repository_));
}

// A close request from the window system is refused until terminar has run, so a charge in
// progress cannot lose its dialog.
void PointChargeDialog::closeEvent(QCloseEvent *event) {
    if (!cerrado_) event->ignore();
    else FormDialog::closeEvent(event);
}

void PointChargeDialog::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        // Accepted here so that QDialog does not turn Escape into a rejection.
        event->accept();
        return;
    }
    FormDialog::keyPressEvent(event);
}

void PointChargeDialog::reject() {
    if (cerrado_) FormDialog::reject();
}

// Switches page, height and buttons together. The stack is sized to the current page, since by
// default a stacked widget takes the size of its largest one. adjustSize comes last because the
// visible buttons also affect the dialog's size.
void PointChargeDialog::irA(Etapa etapa) {
    etapa_ = etapa;
    paginas_->setCurrentIndex(static_cast<int>(etapa));
    // The stage's own height: a long message wraps onto as many lines as it needs.
    QWidget *pagina = paginas_->currentWidget();
    paginas_->setFixedHeight(pagina->hasHeightForWidth() ? pagina->heightForWidth(kAnchoContenido)
                                                         : pagina->sizeHint().height());
    refrescarBotones();
    adjustSize();
}

// An empty message shows a general text, while mensaje_ keeps what was passed.
void PointChargeDialog::mostrarError(const QString &mensaje) {
    mensaje_ = mensaje;
    mensajeError_->setText(mensaje.isEmpty() ? QStringLiteral("Ocurrió un error.") : mensaje);
    irA(Etapa::error);
}

// Rows are added and not removed, so this relies on running once per dialog; iniciado_ ensures
// that, as the terminals are loaded only on the first show.
void PointChargeDialog::mostrarTerminales(const std::vector<PointDeviceModel> &terminales) {
    for (const PointDeviceModel &terminal : terminales) {
        auto *fila = new QPushButton(material_icons::icon(QStringLiteral("point_of_sale"), palette::muted), terminal.id);
        fila->setObjectName(QStringLiteral("terminal"));
        fila->setFlat(true);
        fila->setCursor(Qt::PointingHandCursor);
        fila->setIconSize(QSize(24, 24));
        fila->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 10px 8px; font-size: 16px; }"));
        const QString id = terminal.id;
        connect(fila, &QPushButton::clicked, this, [this, id] {
            // Only the first click counts: it moves the dialog to the waiting stage, and later
            // clicks find another stage and do nothing.
            if (etapa_ == Etapa::eligiendoDispositivo) iniciarCobro(id);
        });
        filasTerminales_->addWidget(fila);
    }
    irA(Etapa::eligiendoDispositivo);
}

// Derives the buttons' visibility, most of their enabled states and two labels from the stage and
// the flags, so it must be called after changing any of these outside irA. The approval stage
// shows no button, since it closes by itself.
void PointChargeDialog::refrescarBotones() {
    activar_->setVisible(etapa_ == Etapa::activandoModo);
    activar_->setEnabled(!activando_);
    activar_->setText(activando_ ? QStringLiteral("Activando...") : QStringLiteral("Activar modo integrado"));
    cancelar_->setVisible(etapa_ == Etapa::esperandoPago);
    // Until the creation is answered there is no id to cancel by, so the button waits for
    // intentId_.
    cancelar_->setEnabled(intentId_.has_value() && !cancelando_);
    cancelar_->setText(cancelando_ ? QStringLiteral("Cancelando...") : QStringLiteral("Cancelar"));
    registrarSinPoint_->setVisible(etapa_ == Etapa::error);
    consultarDeNuevo_->setVisible(etapa_ == Etapa::error && intento_.has_value());
    consultarDeNuevo_->setEnabled(!retirando_);
    cerrar_->setVisible(etapa_ != Etapa::esperandoPago && etapa_ != Etapa::aprobado);
    cerrar_->setEnabled(!retirando_);
}

// The first call wins and later ones do nothing. cerrado_ is set before done so that the close
// handlers let the dialog go, and resultado_ before that so the closing callback can read it.
// Ending with none leaves the intent as it is, so one of unknown outcome can be followed up later.
void PointChargeDialog::terminar(std::optional<QString> resultado) {
    if (cerrado_) return;
    cerrado_ = true;
    poll_.reset();
    cierre_.reset();
    resultado_ = std::move(resultado);
    // Approved or recorded by hand: the caller holds the payment now, not the intent.
    if (resultado_) cambiarIntento(std::nullopt);
    done(resultado_ ? QDialog::Accepted : QDialog::Rejected);
}

// Records the payment by hand only when no charge can be live. With a pending intent it is
// withdrawn first; otherwise the customer could pay by card and be recorded by hand for the same
// sale.
void PointChargeDialog::registrarSinPoint() {
    // Nothing can be open on a terminal: recorded by hand at once.
    if (!intento_) {
        terminar(kManual);
        return;
    }
    if (retirando_) return;
    retirando_ = true;
    boton_ocupado::poner(registrarSinPoint_, true);
    refrescarBotones();
    async::detach(retirarIntento(this, repository_, *intento_, intentId_));
}

// While waiting for the card this asks the service to cancel and keeps the dialog open until the
// outcome is read. In the other stages it closes with none, except after an approval, where the
// payment exists and the closing timer is already running.
void PointChargeDialog::cancelar() {
    if (etapa_ == Etapa::esperandoPago) {
        if (intentId_ && !cancelando_) async::detach(cancelarYVerificar(this, repository_, *terminalId_, *intentId_));
        return;
    }
    if (etapa_ != Etapa::aprobado) terminar(std::nullopt);
}

// Starts or repeats a charge. The same terminal keeps the pending intent with its id and amount,
// while another terminal replaces it with a new id and monto_. Clearing intentId_ leaves Cancelar
// disabled until the creation answers.
void PointChargeDialog::iniciarCobro(const QString &terminalId) {
    terminalId_ = terminalId;
    intentId_.reset();
    ticks_ = 0;
    // The client id is made before the first attempt and kept until the outcome is known.
    if (!intento_ || intento_->terminalId != terminalId)
        cambiarIntento(IntentoPoint{escritura_offline::nuevoId(), terminalId, monto_});
    irA(Etapa::esperandoPago);
    async::detach(crearCobro(this, repository_, *intento_));
}

// Counts every tick, also those that send nothing, so slow answers do not stretch the waiting
// time.
void PointChargeDialog::alTick() {
    ++ticks_;
    if (ticks_ >= kTicksHastaCancelar) {
        poll_.reset();
        if (!cancelando_) async::detach(cancelarYVerificar(this, repository_, *terminalId_, *intentId_));
        return;
    }
    // One state read at a time: when an answer takes longer than 2 seconds, the ticks in between
    // are skipped.
    if (consultando_) return;
    consultando_ = true;
    async::detach(consultar(this, repository_, *intentId_));
}

// Stops the polling first, so no tick can cancel or read a charge that is already approved, then
// closes with the intent id after the short pause.
void PointChargeDialog::cerrarAprobado(const QString &intentId) {
    poll_.reset();
    irA(Etapa::aprobado);
    cierre_ = async::singleShot(kEsperaAprobado, [this, intentId] { terminar(intentId); });
}

// Chooses the next stage from the terminals found. One integrated terminal is charged at once and
// several are offered as a list. With none, the others are looked up: if there are some, their
// activation is offered, otherwise an error is shown. A failed read at either step ends in the
// error stage.
async::Task<void> PointChargeDialog::cargarDispositivos(QPointer<PointChargeDialog> self,
                                                        std::shared_ptr<MercadoPagoRepository> repository) {
    std::vector<PointDeviceModel> integradas;
    std::vector<PointDeviceModel> otras;
    bool fallo = false;
    try {
        integradas = co_await repository->listarDispositivos();
    } catch (...) {
        fallo = true;
    }
    if (!self) co_return;
    if (!fallo && integradas.empty()) {
        try {
            otras = co_await repository->listarDispositivosNoIntegrados();
        } catch (...) {
            fallo = true;
        }
        if (!self) co_return;
    }
    if (fallo) {
        self->mostrarError(kTerminalesIlegibles);
    } else if (integradas.size() == 1) {
        self->iniciarCobro(integradas.front().id);
    } else if (integradas.size() > 1) {
        self->mostrarTerminales(integradas);
    } else if (!otras.empty()) {
        self->otras_ = std::move(otras);
        self->irA(Etapa::activandoModo);
    } else {
        self->mostrarError(kSinTerminales);
    }
}

// Activates the terminals one after another and stops at the first failure; those done before it
// are not undone. `otras` is a copy, so the loop does not depend on the dialog's member across the
// waits.
async::Task<void> PointChargeDialog::activarModoIntegrado(QPointer<PointChargeDialog> self,
                                                          std::shared_ptr<MercadoPagoRepository> repository,
                                                          std::vector<PointDeviceModel> otras) {
    bool fallo = false;
    for (const PointDeviceModel &terminal : otras) {
        try {
            co_await repository->api().activarModoIntegrado(terminal.id);
        } catch (...) {
            fallo = true;
        }
        if (!self) co_return;
        if (fallo) break;
    }
    self->activando_ = false;
    // Success uses the error page too, because charging has to start again after the terminal
    // restarts. With no intent pending, "Consultar de nuevo" stays hidden there.
    self->mostrarError(fallo ? kActivacionFallida : kActivado);
}

// Ends in one of three ways: an id starts the polling, a refusal clears the intent so that the
// next attempt gets a new client id, and anything unclear keeps the intent for a later look-up. An
// exception that is not an ApiError counts as unclear.
async::Task<void> PointChargeDialog::crearCobro(QPointer<PointChargeDialog> self,
                                                std::shared_ptr<MercadoPagoRepository> repository,
                                                IntentoPoint intento) {
    std::optional<QString> intentId;
    bool rechazado = false;
    try {
        intentId = co_await repository->crearCobro(intento.id, intento.terminalId, intento.monto);
    } catch (const ApiError &e) {
        // Only a refusal says the intent was not made; without an answer, or with a gateway's
        // 5xx, 408 or 429, it may be live.
        rechazado = e.hasResponse() && !e.quizaRecibido();
    } catch (...) {
    }
    if (!self) co_return;
    if (!intentId) {
        if (rechazado) {
            self->cambiarIntento(std::nullopt);
            self->mostrarError(kCobroNoIniciado);
        } else {
            self->resultadoDesconocido(kResultadoDesconocido);
        }
        co_return;
    }
    self->intentId_ = intentId;
    self->ticks_ = 0;
    // The callback can use a plain pointer because the timer is held by the dialog's own poll_.
    // The refresh below enables Cancelar now that there is an id.
    self->poll_ = async::periodic(kIntervaloConsulta, [raw = self.data()] { raw->alTick(); });
    self->refrescarBotones();
}

// Reads the state once for a tick. Approval closes the dialog, failure clears the intent and shows
// the error, and a charge still waiting changes nothing.
async::Task<void> PointChargeDialog::consultar(QPointer<PointChargeDialog> self,
                                               std::shared_ptr<MercadoPagoRepository> repository, QString intentId) {
    std::optional<PointPaymentEstado> estado;
    try {
        estado = co_await repository->consultarEstado(intentId);
    } catch (...) {
        // A failed read: the next tick reads again.
    }
    if (!self) co_return;
    // Released after a failed read as well; otherwise the following ticks would all be skipped.
    self->consultando_ = false;
    // An answer that arrives once a cancellation has begun is dropped, because cancelarYVerificar
    // makes its own read and decides from that.
    if (self->cancelando_ || self->cerrado_ || !estado) co_return;
    switch (*estado) {
    case PointPaymentEstado::aprobado: self->cerrarAprobado(intentId); break;
    case PointPaymentEstado::fallido:
        self->poll_.reset();
        self->cambiarIntento(std::nullopt);
        self->mostrarError(kPagoFallido);
        break;
    case PointPaymentEstado::esperando: break;
    }
}

// Runs for the Cancelar button and for the time limit. It stops the polling, asks for the
// cancellation and then reads the state, since the card may have been approved just before.
async::Task<void> PointChargeDialog::cancelarYVerificar(QPointer<PointChargeDialog> self,
                                                        std::shared_ptr<MercadoPagoRepository> repository,
                                                        QString terminalId, QString intentId) {
    self->cancelando_ = true;
    self->poll_.reset();
    self->refrescarBotones();
    try {
        co_await repository->cancelarCobro(terminalId, intentId);
    } catch (...) {
        // Whatever the cancellation answered, the state decides.
    }
    if (!self) co_return;
    std::optional<PointPaymentEstado> estado;
    try {
        estado = co_await repository->consultarEstado(intentId);
    } catch (...) {
    }
    if (!self) co_return;
    // An empty optional equals neither state, so a failed read falls through to the last branch,
    // like a charge still waiting: the message warns that it may be open and the intent is kept.
    if (estado == PointPaymentEstado::fallido) {
        self->cambiarIntento(std::nullopt);
        self->terminar(std::nullopt);
        co_return;
    }
    self->cancelando_ = false;
    if (estado == PointPaymentEstado::aprobado)
        self->cerrarAprobado(intentId);
    else
        self->resultadoDesconocido(kCobroAbierto);
}

// Withdraws a pending charge before the payment is recorded by hand. A charge read as failed
// allows the manual record, an approved one closes as a card payment, and any other outcome
// records nothing and keeps the intent for another try.
async::Task<void> PointChargeDialog::retirarIntento(QPointer<PointChargeDialog> self,
                                                    std::shared_ptr<MercadoPagoRepository> repository,
                                                    IntentoPoint intento, std::optional<QString> intentId) {
    // Its creation got no answer: asked again under its client id, the service answers the
    // intent it made (or makes it now, and the cancellation below withdraws it).
    if (!intentId) {
        try {
            intentId = co_await repository->crearCobro(intento.id, intento.terminalId, intento.monto);
        } catch (...) {
        }
        if (!self) co_return;
        // Stored so that another try goes straight to the cancellation without asking for the
        // creation again.
        if (intentId) self->intentId_ = intentId;
    }
    std::optional<PointPaymentEstado> estado;
    if (intentId) {
        try {
            co_await repository->cancelarCobro(intento.terminalId, *intentId);
        } catch (...) {
            // Whatever the cancellation answered, the state decides.
        }
        if (!self) co_return;
        try {
            estado = co_await repository->consultarEstado(*intentId);
        } catch (...) {
        }
        if (!self) co_return;
    }
    // Cleared before the outcome is shown, because the error stage enables "Consultar de nuevo"
    // and "Cerrar" from this flag.
    self->retirando_ = false;
    boton_ocupado::poner(self->registrarSinPoint_, false);
    if (estado == PointPaymentEstado::aprobado) {
        self->cerrarAprobado(*intentId);
    } else if (estado == PointPaymentEstado::fallido) {
        self->terminar(kManual);
    } else {
        self->resultadoDesconocido(kNoSeRegistro);
    }
}
