/*
 * Creates a member or edits an existing one, depending on whether the constructor receives one.
 * The constructor builds the fields and fills them; guardar() gathers them into a body and hands
 * the upload to guardado_, which calls mostrarErrores() to put the errors next to their fields.
 * One key per text field links it all: it is the object name, the key in campos_, the name of the
 * model's value, the name in the body and the key of the error.
 */
#include "screens/socios/socio_form_screen.h"

#include "controllers/escrituras_de_socios.h"
#include "controllers/auth_controller.h"
#include "core/async/tasks.h"
#include "core/async/timers.h"
#include "core/formato/porcentaje.h"
#include "core/navigation/pantalla_simple.h"
#include "core/state/state.h"
#include "core/theme/palette.h"
#include "core/widgets/columna_centrada.h"
#include "core/widgets/guardado_de_formulario.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/campos_de_formulario.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/snack_bar.h"
#include "models/permission_keys.h"
#include "models/socio_cuerpo.h"
#include "providers/socios_providers.h"
#include "screens/login/session_guard.h"
#include "screens/socios/campo_de_texto.h"
#include "screens/socios/campo_fecha.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace {

QCheckBox *casilla(const QString &texto, const QString &nombre, bool marcada) {
    auto *c = new QCheckBox(texto);
    c->setObjectName(nombre);
    c->setChecked(marcada);
    c->setStyleSheet(QStringLiteral("QCheckBox { font-size: 15px; spacing: 12px; }"
                                    " QCheckBox::indicator { width: 18px; height: 18px; }"));
    return c;
}

PlainLabel *notaDeCampo(const QString &texto) {
    auto *nota = new PlainLabel(texto);
    nota->setWordWrap(true);
    nota->setProperty("role", QStringLiteral("muted"));
    nota->setStyleSheet(QStringLiteral("font-size: 12px; padding-left: 12px;"));
    return nota;
}

// Takes id and body by value, as the coroutine keeps using them after its caller has returned. A
// failure is not caught here and reaches whoever awaits the task.
async::Task<void> enviarSocio(std::optional<QString> id, OrderedJson cuerpo) {
    auto repository = state::container().read(socios_providers::sociosRepositoryProvider);
    auto guardado = escrituras_de_socios::guardarSocio(std::move(repository), std::move(id), std::move(cuerpo));
    co_await std::move(guardado);
}

} // namespace

SocioFormScreen::SocioFormScreen(std::optional<SocioModel> socio, QWidget *parent)
    : QWidget(parent), socio_(std::move(socio)) {
    // The empty callback means that this screen never redraws from providers, so a reload cannot
    // overwrite what is being typed. The consumer serves to read the session and for the sign-out
    // guard.
    consumer_ = new state::Consumer(this, {});
    const auto auth = consumer_->read(auth_controller::authControllerProvider);
    const auto *user = auth.valueOrNull();
    // Decided once, when the form opens. It governs both whether the medical fields exist and, in
    // guardar(), how the body is written, so the two always agree.
    verFichaMedica_ = user && *user && (*user)->hasPermission(permission_keys::verFichaMedica);

    auto *columnaCentrada = new ColumnaCentrada(720, 16);
    QVBoxLayout *columna = columnaCentrada->column();
    columna->setSpacing(12);
    const QDate hoy = async::now().date();

    titulo(columna, QStringLiteral("Datos personales"));
    campo(columna, QStringLiteral("nombre"), QStringLiteral("Nombre y apellido *"));
    campo(columna, QStringLiteral("dni"), QStringLiteral("DNI *"), 1, int(AppTextField::Keyboard::Number));
    // Dates from 1 January 1920 up to today, which rules out a birth in the future.
    nacimiento_ = new CampoFecha(QStringLiteral("Fecha de nacimiento"), socio_ ? socio_->fechaNacimiento : std::nullopt,
                                 QDate(1920, 1, 1), hoy);
    nacimiento_->setObjectName(QStringLiteral("fecha_nacimiento"));
    columna->addWidget(nacimiento_);
    campo(columna, QStringLiteral("sexo"), QStringLiteral("Sexo"));
    campo(columna, QStringLiteral("telefono"), QStringLiteral("Teléfono"), 1, int(AppTextField::Keyboard::Phone));
    campo(columna, QStringLiteral("email"), QStringLiteral("Email"), 1, int(AppTextField::Keyboard::Email));
    campo(columna, QStringLiteral("direccion"), QStringLiteral("Dirección"));
    campo(columna, QStringLiteral("observaciones"), QStringLiteral("Observaciones"), 2);
    // Kept out of campos_ because it travels as a checked number and not as text. Its error is
    // also looked up under another key, "porcentaje_descuento".
    descuento_ = new CampoDeTexto(QStringLiteral("Descuento (%)"), 1, AppTextField::Keyboard::Number);
    descuento_->setObjectName(QStringLiteral("descuento"));
    // A discount of 0 leaves the field blank instead of showing "0".
    if (socio_ && socio_->porcentajeDescuento >= 1) descuento_->setText(QString::number(socio_->porcentajeDescuento));
    columna->addWidget(descuento_);
    columna->addWidget(notaDeCampo(QStringLiteral("Se aplica al cobrarle servicios y compras.")));

    titulo(columna, QStringLiteral("Contacto de emergencia"));
    campo(columna, QStringLiteral("contacto_emergencia_nombre"), QStringLiteral("Nombre"));
    campo(columna, QStringLiteral("contacto_emergencia_telefono"), QStringLiteral("Teléfono"), 1,
          int(AppTextField::Keyboard::Phone));
    campo(columna, QStringLiteral("contacto_emergencia_vinculo"), QStringLiteral("Vínculo"));

    // Without the permission none of these widgets is created. The later methods must therefore
    // test consentimiento_, consentimientoNota_ and aptoVence_ before using them.
    if (verFichaMedica_) {
        titulo(columna, QStringLiteral("Ficha médica"), QStringLiteral("Se guarda cifrada y solo la ve el personal autorizado."));
        // Ticked when the member has a consent date; the box itself sends only yes or no.
        consentimiento_ = casilla(QStringLiteral("El socio autorizó guardar sus datos de salud"),
                                  QStringLiteral("consentimiento_salud"), socio_ && socio_->consentimientoSaludAt);
        columna->addWidget(consentimiento_);
        consentimientoNota_ = notaDeCampo(QStringLiteral("Hace falta para cargar datos médicos."));
        consentimientoNota_->setObjectName(QStringLiteral("notaConsentimiento"));
        columna->addWidget(consentimientoNota_);
        // The range runs from 1 January five years back to 1 January five years ahead: in 2025,
        // from 2020-01-01 to 2030-01-01.
        aptoVence_ = new CampoFecha(QStringLiteral("Vencimiento del apto médico"),
                                    socio_ ? socio_->aptoMedicoVence : std::nullopt, QDate(hoy.year() - 5, 1, 1),
                                    QDate(hoy.year() + 5, 1, 1));
        aptoVence_->setObjectName(QStringLiteral("apto_medico_vence"));
        columna->addWidget(aptoVence_);
        campo(columna, QStringLiteral("grupo_sanguineo"), QStringLiteral("Grupo sanguíneo"));
        campo(columna, QStringLiteral("obra_social"), QStringLiteral("Obra social"));
        campo(columna, QStringLiteral("numero_afiliado"), QStringLiteral("N.º de afiliado"));
        campo(columna, QStringLiteral("alergias"), QStringLiteral("Alergias"), 2);
        campo(columna, QStringLiteral("condiciones_medicas"), QStringLiteral("Condiciones médicas"), 2);
        campo(columna, QStringLiteral("medicacion"), QStringLiteral("Medicación"), 2);
        campo(columna, QStringLiteral("lesiones"), QStringLiteral("Lesiones"), 2);
        campo(columna, QStringLiteral("restricciones"), QStringLiteral("Restricciones para entrenar"), 2);
        campo(columna, QStringLiteral("observaciones_medicas"), QStringLiteral("Observaciones médicas"), 2);
    }

    // A new member starts as active; an existing one keeps its state.
    activo_ = casilla(QStringLiteral("Socio activo"), QStringLiteral("activo"), !socio_ || socio_->activo);
    columna->addSpacing(8);
    columna->addWidget(activo_);
    guardar_ = campos_de_formulario::botonGuardar(columna, [this] { guardar(); });
    // Scrolled to the end, "Guardar" stays clear of a floating message.
    columna->addSpacing(72);
    // Made after the button, which it receives. The button's own action reaches guardado_ only on
    // a click, by which time it exists.
    guardado_ = std::make_unique<GuardadoDeFormulario>(this, guardar_, QStringLiteral("Socio guardado"),
                                                     [this] { mostrarErrores(); });

    pantalla_simple::montar(this, socio_ ? QStringLiteral("Editar socio") : QStringLiteral("Nuevo socio"),
                            columnaCentrada, SimplePage::Body::scrolling);
    session_guard::returnToLoginOnSignOut(this, consumer_);
}

// Defined here because guardado_ is a unique_ptr, and deleting its object needs the complete type,
// which this source includes.
SocioFormScreen::~SocioFormScreen() = default;

bool SocioFormScreen::guardando() const { return guardado_->guardando(); }

void SocioFormScreen::titulo(QVBoxLayout *columna, const QString &texto, const QString &subtitulo) {
    columna->addSpacing(8);
    auto *t = new PlainLabel(texto);
    t->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
    columna->addWidget(t);
    if (!subtitulo.isEmpty()) {
        auto *s = new PlainLabel(subtitulo);
        s->setWordWrap(true);
        s->setProperty("role", QStringLiteral("muted"));
        columna->addWidget(s);
    }
}

// Must be called with a key not used before, since a second insert under the same key would take
// the first field out of saving and error display. `teclado` is an AppTextField::Keyboard passed
// as int.
CampoDeTexto *SocioFormScreen::campo(QVBoxLayout *columna, const QString &clave, const QString &etiqueta, int lineas,
                                     int teclado) {
    auto *c = new CampoDeTexto(etiqueta, lineas, static_cast<AppTextField::Keyboard>(teclado));
    c->setObjectName(clave);
    if (socio_) {
        // Looks the key up in the member first and in the medical record second, so one method
        // serves both groups: "telefono" is found in the first, "alergias" in the second. When
        // neither has a value the field is left empty.
        const std::optional<QString> valor =
            socio_->valor(clave) ? socio_->valor(clave)
                                 : (socio_->medicos ? socio_->medicos->valor(clave) : std::optional<QString>());
        c->setText(valor.value_or(QString()));
    }
    campos_.insert(clave, c);
    columna->addWidget(c);
    return c;
}

void SocioFormScreen::mostrarErrores() {
    const auto error = [this](const QString &clave) { return guardado_->error(clave); };
    // Goes through all the text fields, including those without an error, so that a message from
    // an earlier attempt disappears once it no longer applies.
    for (auto it = campos_.cbegin(); it != campos_.cend(); ++it) it.value()->setError(error(it.key()));
    descuento_->setError(error(QStringLiteral("porcentaje_descuento")));
    if (consentimientoNota_) {
        const QString e = error(QStringLiteral("consentimiento_salud"));
        // One label serves as hint and as error, so both text and style are set each time;
        // otherwise the red would remain after the error is gone.
        consentimientoNota_->setText(e.isEmpty() ? QStringLiteral("Hace falta para cargar datos médicos.") : e);
        consentimientoNota_->setStyleSheet(QStringLiteral("font-size: 12px; padding-left: 12px;") +
                                           (e.isEmpty() ? QString() : QStringLiteral(" color: %1;").arg(palette::statusRed.name())));
    }
}

void SocioFormScreen::guardar() {
    // A second press during an upload is ignored, which keeps a new member from being sent twice.
    if (guardado_->guardando()) return;
    // Checked before anything is sent: a text that is no acceptable discount stops the save with a
    // message and leaves the form as it was.
    const std::optional<qint64> descuento = porcentaje::leerDescuento(descuento_->text());
    if (!descuento) {
        snack_bar::show(this, porcentaje::descuentoInvalido);
        return;
    }
    SocioCuerpo cuerpo;
    // Texts go in as typed, empty ones included, so emptying a field reaches the body as an empty
    // text and not as a missing key.
    for (auto it = campos_.cbegin(); it != campos_.cend(); ++it) cuerpo.textos.insert(it.key(), it.value()->text());
    cuerpo.fechaNacimiento = nacimiento_->valor();
    if (aptoVence_) cuerpo.aptoMedicoVence = aptoVence_->valor();
    cuerpo.activo = activo_->isChecked();
    cuerpo.descuento = *descuento;
    // False as well when the box does not exist. The flag given to toJson() below tells that case
    // apart from a box left unticked.
    cuerpo.consentimientoSalud = consentimiento_ && consentimiento_->isChecked();
    // No id means a new member; an id makes it a change to that one.
    const std::optional<QString> id = socio_ ? std::optional<QString>(socio_->id) : std::nullopt;
    // The JSON is made now and held by the lambda, which does not refer to the screen: later
    // typing does not alter what is sent, and the upload does not depend on the fields still
    // existing.
    guardado_->enviar([id, json = cuerpo.toJson(verFichaMedica_)] { return enviarSocio(id, json); });
}
