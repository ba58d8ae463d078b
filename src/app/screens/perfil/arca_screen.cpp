/*
 * Guides a business through setting up electronic invoicing in three cards: tax data, certificate,
 * then test and activation. render() is the single place where stored state becomes visible: it
 * watches the configuration provider, keeps a copy in configuracion_ and sets each card and button
 * from that copy and the busy flags. Every server action follows one path, in which a click
 * handler refuses to start while ocupado_ is set, a detached coroutine builds the request, and
 * hacer() awaits it, re-renders and reports. The form is the exception to re-rendering: it is
 * filled once, and after that its contents belong to the user.
 */
#include "screens/perfil/arca_screen.h"

#include "controllers/escrituras_de_administracion.h"
#include "core/navigation/app_scaffold.h"
#include "core/network/validation_errors.h"
#include "core/state/state.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/boton_ocupado.h"
#include "core/widgets/botones.h"
#include "core/widgets/campo_con_etiqueta.h"
#include "core/widgets/contenido_en_espera.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/form_dialog.h"
#include "core/widgets/interruptor.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/pagina_con_estados.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/selector_segmentado.h"
#include "core/widgets/snack_bar.h"
#include "providers/arca_providers.h"
#include "screens/login/session_guard.h"
#include "screens/perfil/arca_dialogos.h"
#include "screens/perfil/arca_partes.h"
#include "screens/perfil/arca_texto.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

constexpr int kAnchoArca = 760;
constexpr int kAnchoCampo = 220;
const QString kGris = QStringLiteral("color: #5B6386;");

// Returns its argument so that the width can be set inside an addWidget() call.
QWidget *angosto(QWidget *w) {
    w->setFixedWidth(kAnchoCampo);
    return w;
}

// The label is what the user sees, while the value travels as item data; datos() and elegirValor()
// work only with the value, so labels can be reworded freely.
QComboBox *eleccion(const QString &nombre, const std::vector<std::pair<QVariant, QString>> &opciones) {
    auto *c = new QComboBox;
    c->setObjectName(nombre);
    for (const auto &[valor, etiqueta] : opciones) c->addItem(etiqueta, valor);
    return c;
}

// A value that is not among the options leaves the current choice alone: an unlisted concept of 9
// gives index -1, and the box stays where it was.
void elegirValor(QComboBox *c, const QVariant &valor) {
    const int i = c->findData(valor);
    if (i >= 0) c->setCurrentIndex(i);
}

// Only the exact text "homologacion" gets the test wording; any other value is described as
// production.
QString ayudaDeAmbiente(const QString &ambiente) {
    return ambiente == QLatin1String("homologacion")
               ? QStringLiteral("Modo prueba (homologación de ARCA): las facturas no tienen validez fiscal. Ideal para "
                                "probar antes.")
               : QStringLiteral("Producción: cada factura es real y queda registrada en ARCA.");
}

} // namespace

ArcaScreen::ArcaScreen(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("arcaScreen"));
    pagina_ = new PaginaConEstados(
        {.error = [](std::exception_ptr) { return QStringLiteral("No pudimos cargar la configuración."); },
         .anchoMaximo = kAnchoArca,
         .margenes = QMargins(16, 16, 16, 16)});

    contenido_ = contenido_en_espera::reservar(this, new QWidget);
    auto *columna = new QVBoxLayout(contenido_);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    auto *intro = new PlainLabel(QStringLiteral("Cada comercio factura con su propio CUIT y su propio certificado de ARCA. "
                                                "Te guiamos en los pasos; el trámite en ARCA lo hacés vos con tu clave fiscal."));
    intro->setWordWrap(true);
    intro->setStyleSheet(kGris);
    columna->addWidget(intro);
    columna->addSpacing(16);
    // These three calls also create the member widgets that render(), cargar() and datos() use, so
    // they must run before the first render. The array order is the order of the flags from
    // arca_texto::pasos().
    pasos_[0] = new PasoArca(1, QStringLiteral("Datos fiscales"), formulario());
    pasos_[1] = new PasoArca(2, QStringLiteral("Certificado de ARCA"), seccionCertificado());
    pasos_[2] = new PasoArca(3, QStringLiteral("Probar y activar"), seccionPrueba());
    for (PasoArca *p : pasos_) columna->addWidget(p);
    columna->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold(QStringLiteral("Factura electrónica (ARCA)"), pagina_));

    // The consumer comes after the widgets because its callback touches nearly all of them. Button
    // handlers made earlier use consumer_ only when clicked, by which time it exists.
    consumer_ = new state::Consumer(this, [this] { render(); });
    consumer_->renderNow();
    session_guard::returnToLoginOnSignOut(this, consumer_);
}

QWidget *ArcaScreen::formulario() {
    auto *form = new QWidget;
    auto *col = new QVBoxLayout(form);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);

    ambiente_ = new SelectorSegmentado({{QStringLiteral("homologacion"), QStringLiteral("Prueba")},
                                        {QStringLiteral("produccion"), QStringLiteral("Facturar de verdad")}});
    ambiente_->setObjectName(QStringLiteral("ambiente"));
    col->addWidget(ambiente_);
    ayudaAmbiente_ = new PlainLabel(ayudaDeAmbiente(QStringLiteral("homologacion")));
    ayudaAmbiente_->setObjectName(QStringLiteral("ayudaAmbiente"));
    ayudaAmbiente_->setWordWrap(true);
    ayudaAmbiente_->setStyleSheet(kGris + QStringLiteral(" font-size: 13px;"));
    col->addWidget(ayudaAmbiente_);
    // The segments' own buttons are observed, and the help text is then taken from valor(). The
    // search runs once, so it covers the buttons that exist at this point.
    for (QPushButton *segmento : ambiente_->findChildren<QPushButton *>())
        connect(segmento, &QPushButton::toggled, this, [this] { ayudaAmbiente_->setText(ayudaDeAmbiente(ambiente_->valor())); });

    auto *fila1 = new QWidget;
    auto *flujo1 = new FlowLayout(fila1, 12);
    flujo1->setContentsMargins(0, 0, 0, 0);
    cuit_ = new AppTextField({.label = QStringLiteral("CUIT"), .keyboard = AppTextField::Keyboard::Number,
                              .hint = QStringLiteral("20-12345678-9")});
    cuit_->setObjectName(QStringLiteral("cuit"));
    // The validator limits the characters that can be typed and nothing else: "20-12345678-9",
    // "20123456789" and an empty field all pass, and neither the length nor the check digit is
    // examined here.
    cuit_->lineEdit()->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9-]*")), cuit_));
    flujo1->addWidget(angosto(cuit_));
    condicionIva_ = eleccion(QStringLiteral("condicionIva"),
                             {{QStringLiteral("monotributista"), QStringLiteral("Monotributo")},
                              {QStringLiteral("responsable_inscripto"), QStringLiteral("Responsable inscripto")},
                              {QStringLiteral("exento"), QStringLiteral("Exento")}});
    flujo1->addWidget(angosto(campo_con_etiqueta::envolver(QStringLiteral("Condición frente al IVA"), condicionIva_)));
    puntoVenta_ = new AppTextField({.label = QStringLiteral("Punto de venta"), .keyboard = AppTextField::Keyboard::Number,
                                    .hint = QStringLiteral("El de web services")});
    puntoVenta_->setObjectName(QStringLiteral("puntoVenta"));
    // Digits only, but the value stays text until the request body is built, and it may be empty.
    puntoVenta_->lineEdit()->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), puntoVenta_));
    flujo1->addWidget(angosto(puntoVenta_));
    concepto_ = eleccion(QStringLiteral("concepto"), {{qint64(1), QStringLiteral("Productos")},
                                                       {qint64(2), QStringLiteral("Servicios")},
                                                       {qint64(3), QStringLiteral("Productos y servicios")}});
    flujo1->addWidget(angosto(campo_con_etiqueta::envolver(QStringLiteral("Qué vendés"), concepto_)));
    col->addWidget(fila1);

    razonSocial_ = new AppTextField({.label = QStringLiteral("Razón social (como figura en ARCA)")});
    razonSocial_->setObjectName(QStringLiteral("razonSocial"));
    col->addWidget(razonSocial_);
    domicilio_ = new AppTextField({.label = QStringLiteral("Domicilio comercial")});
    domicilio_->setObjectName(QStringLiteral("domicilio"));
    col->addWidget(domicilio_);

    auto *fila2 = new QWidget;
    auto *flujo2 = new FlowLayout(fila2, 12);
    flujo2->setContentsMargins(0, 0, 0, 0);
    ingresosBrutos_ = new AppTextField({.label = QStringLiteral("Ingresos Brutos (opcional)")});
    ingresosBrutos_->setObjectName(QStringLiteral("ingresosBrutos"));
    flujo2->addWidget(angosto(ingresosBrutos_));
    inicioActividades_ = new AppTextField({.label = QStringLiteral("Inicio de actividades"), .hint = QStringLiteral("dd/mm/aaaa")});
    inicioActividades_->setObjectName(QStringLiteral("inicioActividades"));
    flujo2->addWidget(angosto(inicioActividades_));
    col->addWidget(fila2);

    guardarDatos_ = botones::nuevo(QStringLiteral("Guardar datos"), QStringLiteral("guardarDatos"), botones::Variante::relleno);
    // Called without an argument, guardar() treats this as a save of the data and not as a change
    // of the activation switch.
    connect(guardarDatos_, &QPushButton::clicked, this, [this] { guardar(); });
    col->addWidget(guardarDatos_, 0, Qt::AlignLeft);
    return form;
}

QWidget *ArcaScreen::seccionCertificado() {
    auto *seccion = new QWidget;
    auto *col = new QVBoxLayout(seccion);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    certificadoCargado_ = new PlainLabel;
    certificadoCargado_->setObjectName(QStringLiteral("certificadoCargado"));
    certificadoCargado_->setStyleSheet(QStringLiteral("color: #1E9E6F; font-weight: 600;"));
    col->addWidget(certificadoCargado_);
    col->addSpacing(8);
    instrucciones_ = new InstruccionesArca;
    col->addWidget(instrucciones_);
    col->addSpacing(12);
    // This local shares its name with the botones namespace. The botones::nuevo calls below still
    // compile because the lookup of a name before :: ignores variables.
    auto *botones = new QHBoxLayout;
    botones->setSpacing(8);
    generarPedido_ = botones::nuevo(QStringLiteral("Generar pedido de certificado"), QStringLiteral("generarPedido"),
                                 botones::Variante::delineado, QStringLiteral("vpn_key"));
    connect(generarPedido_, &QPushButton::clicked, this, [this] { generarPedido(); });
    botones->addWidget(generarPedido_);
    cargarCertificado_ = botones::nuevo(QStringLiteral("Cargar certificado"), QStringLiteral("cargarCertificado"),
                                     botones::Variante::relleno, QStringLiteral("upload"));
    connect(cargarCertificado_, &QPushButton::clicked, this, [this] { subirCertificado(); });
    botones->addWidget(cargarCertificado_);
    botones->addStretch(1);
    col->addLayout(botones);
    return seccion;
}

QWidget *ArcaScreen::seccionPrueba() {
    auto *seccion = new QWidget;
    auto *col = new QVBoxLayout(seccion);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    probar_ = botones::nuevo(QStringLiteral("Probar conexión con ARCA"), QStringLiteral("probar"),
                          botones::Variante::delineado, QStringLiteral("settings_input_antenna"));
    connect(probar_, &QPushButton::clicked, this, [this] { probar(); });
    col->addWidget(probar_, 0, Qt::AlignLeft);
    resultadoPrueba_ = new PlainLabel;
    resultadoPrueba_->setObjectName(QStringLiteral("resultadoPrueba"));
    resultadoPrueba_->setWordWrap(true);
    // Stays hidden until a connection test has produced a result; render() shows it from then on.
    resultadoPrueba_->hide();
    col->addWidget(resultadoPrueba_);
    auto *fila = new QHBoxLayout;
    auto *textos = new QVBoxLayout;
    textos->setSpacing(2);
    auto *titulo = new PlainLabel(QStringLiteral("Factura electrónica activada"));
    titulo->setStyleSheet(QStringLiteral("font-size: 16px;"));
    textos->addWidget(titulo);
    subtituloActivar_ = new PlainLabel;
    subtituloActivar_->setObjectName(QStringLiteral("subtituloActivar"));
    subtituloActivar_->setWordWrap(true);
    subtituloActivar_->setProperty("role", QStringLiteral("muted"));
    textos->addWidget(subtituloActivar_);
    fila->addLayout(textos, 1);
    activar_ = new Interruptor;
    activar_->setObjectName(QStringLiteral("activar"));
    activar_->setAccessibleName(QStringLiteral("Factura electrónica activada"));
    // The signal is clicked and not toggled because setChecked() emits only the latter, so neither
    // the reset below nor the update in render() starts a save. For example, with a stored value
    // of off, a click arrives as true, the switch goes back to off and guardar(true) is called; it
    // turns on only when a render finds the stored value changed.
    connect(activar_, &QAbstractButton::clicked, this, [this](bool activo) {
        // The switch shows the stored value; a change is a save of the whole form with it.
        activar_->setChecked(configuracion_ && configuracion_->activo);
        guardar(activo);
    });
    fila->addWidget(activar_, 0, Qt::AlignVCenter);
    col->addLayout(fila);
    return seccion;
}

// Runs when the provider's state changes and also through renderNow() after a change to the busy
// flags or the test result. It must therefore be repeatable and leave the user's typing alone.
void ArcaScreen::render() {
    const auto estado = consumer_->watch(arca_providers::arcaConfiguracionProvider);
    const auto *valor = pagina_->mostrar(estado);
    // A null pointer means there is nothing to show yet, and the page presents its own state. A
    // valid pointer to an empty optional is different: the read succeeded and no configuration is
    // stored.
    if (!valor) return;
    cargar(*valor);
    // The copy lets click handlers consult the stored configuration between renders, as the switch
    // and generarPedido() do.
    configuracion_ = *valor;
    pagina_->mostrarContenido(contenido_);

    const auto marcas = arca_texto::pasos(configuracion_);
    for (int i = 0; i < 3; ++i) pasos_[i]->actualizar(marcas[i].hecho, marcas[i].habilitado);

    const bool tieneClave = configuracion_ && configuracion_->tieneClave;
    // Only the button that started the action looks busy, though the rest are disabled with it.
    // When the switch started it, enCurso_ is null and none of the four looks busy.
    for (QPushButton *b : {guardarDatos_, generarPedido_, cargarCertificado_, probar_})
        boton_ocupado::poner(b, ocupado_ && b == enCurso_);
    guardarDatos_->setEnabled(!ocupado_);
    // These texts describe a stored configuration, so without one they are left as they are.
    if (configuracion_) {
        certificadoCargado_->setVisible(configuracion_->tieneCertificado);
        certificadoCargado_->setText(arca_texto::textoDeCertificado(*configuracion_));
        instrucciones_->setProduccion(configuracion_->ambiente == QLatin1String("produccion"));
        subtituloActivar_->setText(arca_texto::subtituloDeActivacion(*configuracion_));
        activar_->setChecked(configuracion_->activo);
    }
    // The label is not touched while the button is in its busy look. When the action ends, the
    // loop above clears that look first, so this same render can already set the new text.
    if (!boton_ocupado::esta(generarPedido_))
        generarPedido_->setText(tieneClave ? QStringLiteral("Generar otro pedido") : QStringLiteral("Generar pedido de certificado"));
    generarPedido_->setEnabled(!ocupado_);
    // Uploading also requires a stored key, so it stays disabled on a fresh set-up even when
    // nothing is running.
    cargarCertificado_->setEnabled(tieneClave && !ocupado_);
    probar_->setEnabled(!ocupado_);
    activar_->setEnabled(!ocupado_);
    resultadoPrueba_->setVisible(prueba_.has_value());
    // The pair holds the text and whether the test passed, which picks green or red.
    if (prueba_) {
        resultadoPrueba_->setText(prueba_->first);
        resultadoPrueba_->setStyleSheet(prueba_->second ? QStringLiteral("color: #1E9E6F;") : QStringLiteral("color: #E0505F;"));
    }
}

// The first value read fills the form, even when it is none; later ones never overwrite it.
void ArcaScreen::cargar(const std::optional<ArcaConfiguracionModel> &c) {
    if (rellenado_) return;
    // Set before the empty check, so the first save of a new business does not refill the form
    // with the values that come back.
    rellenado_ = true;
    if (!c) return;
    cuit_->setText(c->cuit);
    razonSocial_->setText(c->razonSocial);
    puntoVenta_->setText(QString::number(c->puntoVenta));
    domicilio_->setText(c->domicilio.value_or(QString()));
    ingresosBrutos_->setText(c->ingresosBrutos.value_or(QString()));
    inicioActividades_->setText(c->inicioActividades ? arca_texto::deIso(*c->inicioActividades) : QString());
    elegirValor(condicionIva_, c->condicionIva);
    elegirValor(concepto_, c->concepto);
    ambiente_->elegir(c->ambiente);
}

// Collects the fields exactly as they stand, without trimming or checking them. The two combo
// boxes give their stored values and not their visible labels.
arca_texto::DatosFiscales ArcaScreen::datos() const {
    return {.cuit = cuit_->text(),
            .razonSocial = razonSocial_->text(),
            .condicionIva = condicionIva_->currentData().toString(),
            .puntoVenta = puntoVenta_->text(),
            .concepto = concepto_->currentData().toLongLong(),
            .ambiente = ambiente_->valor(),
            .domicilio = domicilio_->text(),
            .ingresosBrutos = ingresosBrutos_->text(),
            .inicioActividades = inicioActividades_->text()};
}

// Runs one server action under the page's busy state and tells the user how it ended. The page
// must be alive on entry but may be destroyed during the wait, which is why it is held by a
// guarded pointer and not through `this`. The result is empty when the action threw; that error
// has already been shown, so callers just stop. An empty `exito` means that the caller gives its
// own sign of success.
template <typename T>
async::Task<std::optional<T>> ArcaScreen::hacer(QPointer<ArcaScreen> self, async::Task<T> accion, QString exito) {
    self->ocupado_ = true;
    // Rendering now, before the wait, is what disables the buttons and shows the busy one while
    // the request is running.
    self->consumer_->renderNow();
    std::optional<T> resultado;
    std::exception_ptr falla;
    try {
        resultado = co_await std::move(accion);
    } catch (...) {
        // The exception is stored so that success and failure share the clean-up below.
        falla = std::current_exception();
    }
    if (self) {
        // The flag is cleared before the render that reads it; in the opposite order the buttons
        // would stay disabled. enCurso_ can keep its value, since it counts only together with
        // ocupado_.
        self->ocupado_ = false;
        self->consumer_->renderNow();
        if (falla) {
            snack_bar::show(self, ValidationErrors::messageOf(falla));
        } else if (!exito.isEmpty()) {
            snack_bar::show(self, exito);
        }
    }
    co_return resultado;
}

// An absent `activo` saves the data alone, while true or false comes from the switch and goes out
// with the form. The three cases differ in the success message and in which button looks busy,
// none of them for the switch.
void ArcaScreen::guardar(std::optional<bool> activo) {
    if (ocupado_) return;
    const QString exito = !activo  ? QStringLiteral("Datos guardados")
                          : *activo ? QStringLiteral("Factura electrónica activada")
                                    : QStringLiteral("Factura electrónica desactivada");
    enCurso_ = activo ? nullptr : guardarDatos_;
    // The form is read here, at the click, so what the user types while the save is running does
    // not enter the request.
    async::detach(guardarConfiguracion(QPointer<ArcaScreen>(this), arca_texto::cuerpoDeConfiguracion(datos(), activo), exito));
}

async::Task<void> ArcaScreen::guardarConfiguracion(QPointer<ArcaScreen> self, OrderedJson cuerpo, QString exito) {
    auto pedido = escrituras_de_administracion::guardarArca(self->consumer_->read(arca_providers::arcaRepositoryProvider),
                                                           std::move(cuerpo));
    // The result is dropped because hacer() has already reported either outcome.
    co_await hacer(self, std::move(pedido), exito);
}

// Asks for confirmation only when a certificate is already loaded, since a new request makes that
// one useless. Without a configuration or a certificate there is nothing to lose, and the request
// starts directly.
void ArcaScreen::generarPedido() {
    if (ocupado_) return;
    const QPointer<ArcaScreen> self(this);
    if (!configuracion_ || !configuracion_->tieneCertificado) {
        async::detach(pedirCertificado(self));
        return;
    }
    FormDialog::preguntar(this,
                          {.titulo = QStringLiteral("¿Generar un pedido nuevo?"),
                           .confirmar = QStringLiteral("Generar"),
                           .nombreConfirmar = QStringLiteral("generar"),
                           .cancelar = QStringLiteral("Volver")},
                          QStringLiteral("El certificado que ya cargaste deja de servir y la factura electrónica se "
                                         "desactiva hasta que subas el nuevo."),
                          [self](bool si) {
                              // The question may stay open for a long time, so the checks are
                              // repeated on the answer: the page can be gone, or another action
                              // can have started.
                              if (si && self && !self->ocupado_) async::detach(pedirCertificado(self));
                          });
}

async::Task<void> ArcaScreen::pedirCertificado(QPointer<ArcaScreen> self) {
    // Must precede hacer(), whose first render looks up which button is the busy one.
    self->enCurso_ = self->generarPedido_;
    auto pedido = escrituras_de_administracion::pedirCertificadoArca(self->consumer_->read(arca_providers::arcaRepositoryProvider));
    // No success text is given, because the dialog opened below is the visible outcome.
    auto respuesta = co_await hacer(self, std::move(pedido), QString());
    // Either the request failed, and the message is already on screen, or the page was closed and
    // there is no window to open the dialog over.
    if (!respuesta || !self) co_return;
    PedidoDialog::abrir(self, respuesta->csr, respuesta->archivo);
}

void ArcaScreen::subirCertificado() {
    if (ocupado_) return;
    const QPointer<ArcaScreen> self(this);
    CertificadoDialog::abrir(this, [self](std::optional<QString> texto) {
        // A blank text is treated like a cancelled dialog. Trimming serves only this test, and the
        // text is sent as it was entered. The busy flag is checked again because it can have
        // changed while the dialog was open.
        if (!self || !texto || texto->trimmed().isEmpty() || self->ocupado_) return;
        async::detach(cargarCertificado(self, *texto));
    });
}

// Takes the text by value, since the answer it came from is gone by the time the server replies.
async::Task<void> ArcaScreen::cargarCertificado(QPointer<ArcaScreen> self, QString texto) {
    self->enCurso_ = self->cargarCertificado_;
    auto pedido = escrituras_de_administracion::subirCertificadoArca(
        self->consumer_->read(arca_providers::arcaRepositoryProvider), std::move(texto));
    co_await hacer(self, std::move(pedido), QStringLiteral("Certificado cargado"));
}

void ArcaScreen::probar() {
    if (ocupado_) return;
    async::detach(probarConexion(QPointer<ArcaScreen>(this)));
}

async::Task<void> ArcaScreen::probarConexion(QPointer<ArcaScreen> self) {
    self->enCurso_ = self->probar_;
    // The repository is held in a local for the whole wait, so it is still there while its task
    // runs.
    auto repository = self->consumer_->read(arca_providers::arcaRepositoryProvider);
    auto pedido = repository->probar();
    auto prueba = co_await hacer(self, std::move(pedido), QString());
    if (!prueba || !self) co_return;
    // A test that completes can still have failed on the other side: `ok` is then false and the
    // text appears in red. An exception never gets this far; it shows as a passing message and
    // leaves the previous result in place.
    self->prueba_ = std::make_pair(arca_texto::textoDePrueba(*prueba), prueba->ok);
    // A second render is needed because the last one in hacer() ran before prueba_ had its new
    // value.
    self->consumer_->renderNow();
}
