/*
 * Builds the form that creates or edits one service and sends what was typed. The constructor lays
 * out the fields and, when servicio_ holds a service, fills them from it; guardar() reads them
 * back into a ServicioCuerpo and gives guardado_ a callback that starts enviarServicio(). Whether
 * servicio_ is set decides the mode: its id goes with the request when editing, and no id goes
 * when creating. Errors travel the other way, from guardado_ to the fields through
 * mostrarErrores().
 */
#include "screens/servicios/servicio_form_screen.h"

#include "controllers/escrituras_del_gimnasio.h"
#include "core/async/tasks.h"
#include "core/navigation/pantalla_simple.h"
#include "core/network/validation_errors.h"
#include "core/state/state.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/campo_monto.h"
#include "core/widgets/columna_centrada.h"
#include "core/widgets/guardado_de_formulario.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/campos_de_formulario.h"
#include "core/widgets/primary_button.h"
#include "providers/servicios_providers.h"
#include "screens/login/session_guard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace servicio_form_screen {

// The whole trimmed text must be a base 10 number that fits in 64 bits: "", "3.5" and "3 meses"
// all give none. The sign is not examined, so "-3" gives -3.
std::optional<qint64> entero(const QString &texto) {
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

} // namespace servicio_form_screen

namespace {

// A switch with its subtitle under it.
QCheckBox *interruptor(QVBoxLayout *columna, const QString &texto, const QString &subtitulo, const QString &nombre,
                       bool encendido) {
    auto *c = new QCheckBox(texto);
    c->setObjectName(nombre);
    c->setChecked(encendido);
    c->setStyleSheet(QStringLiteral("QCheckBox { font-size: 15px; spacing: 12px; }"
                                    " QCheckBox::indicator { width: 18px; height: 18px; }"));
    columna->addWidget(c);
    auto *s = new PlainLabel(subtitulo);
    s->setWordWrap(true);
    s->setProperty("role", QStringLiteral("muted"));
    // The 30px of padding is the 18px indicator plus the 12px spacing above, so the subtitle lines
    // up with the switch's text.
    s->setStyleSheet(QStringLiteral("font-size: 12px; padding-left: 30px;"));
    columna->addWidget(s);
    return c;
}

QComboBox *desplegable(const QString &nombre, const QList<std::pair<QString, QString>> &opciones, const QString &elegida) {
    auto *c = new QComboBox;
    c->setObjectName(nombre);
    // The label is what the user reads; the value is stored as item data, which guardar() gets
    // back with currentData().
    for (const auto &[etiqueta, valor] : opciones) c->addItem(etiqueta, valor);
    // findData() returns -1 when no option has that value; max() turns it into 0, so the first
    // option is selected instead of leaving the box blank.
    c->setCurrentIndex(std::max(0, c->findData(elegida)));
    c->setMinimumHeight(44);
    return c;
}

// Both parameters are taken by value because a coroutine keeps its own copies of them in its
// frame; references could dangle once it is suspended.
async::Task<void> enviarServicio(std::optional<QString> id, OrderedJson cuerpo) {
    auto guardado = escrituras_del_gimnasio::guardarServicio(
        state::container().read(servicios_providers::serviciosRepositoryProvider), std::move(id), std::move(cuerpo));
    co_await std::move(guardado);
}

} // namespace

ServicioFormScreen::ServicioFormScreen(std::optional<ServicioModel> servicio, QWidget *parent)
    : QWidget(parent), servicio_(std::move(servicio)) {
    auto *centrada = new ColumnaCentrada(560, 16);
    QVBoxLayout *columna = centrada->column();
    columna->setSpacing(12);

    nombre_ = new AppTextField({.label = QStringLiteral("Servicio *"),
                                .inputAction = AppTextField::InputAction::Next,
                                .hint = QStringLiteral("Pilates, Musculación...")});
    nombre_->setObjectName(QStringLiteral("nombre"));
    columna->addWidget(nombre_);
    precio_ = new CampoMonto(QStringLiteral("Precio *"));
    precio_->setObjectName(QStringLiteral("precio"));
    columna->addWidget(precio_);

    auto *duracionFila = new QHBoxLayout;
    duracion_ = new AppTextField({.label = QStringLiteral("Dura *"), .keyboard = AppTextField::Keyboard::Number});
    duracion_->setObjectName(QStringLiteral("duracion"));
    unidad_ = desplegable(QStringLiteral("unidad"), {{QStringLiteral("Meses"), QStringLiteral("meses")},
                                                    {QStringLiteral("Días"), QStringLiteral("dias")}},
                          servicio_ ? servicio_->duracionUnidad : QStringLiteral("meses"));
    duracionFila->addWidget(duracion_, 1);
    duracionFila->addWidget(unidad_, 1, Qt::AlignTop);
    columna->addLayout(duracionFila);

    // The switch starts on only when the service being edited has a limit; a new service starts
    // without one.
    limitar_ = interruptor(columna, QStringLiteral("Limitar la cantidad de ingresos"),
                           QStringLiteral("Por ejemplo, 8 clases o 2 veces por semana."), QStringLiteral("limitar"),
                           servicio_ && servicio_->limiteIngresos);
    // The limit and its period sit in a widget of their own, not just a layout, so that the switch
    // can hide them together.
    filaLimite_ = new QWidget;
    auto *limiteFila = new QHBoxLayout(filaLimite_);
    limiteFila->setContentsMargins(0, 0, 0, 0);
    limite_ = new AppTextField({.label = QStringLiteral("Ingresos"), .keyboard = AppTextField::Keyboard::Number});
    limite_->setObjectName(QStringLiteral("limite"));
    periodo_ = desplegable(QStringLiteral("periodo"), {{QStringLiteral("En total"), QStringLiteral("total")},
                                                      {QStringLiteral("Por semana"), QStringLiteral("semana")}},
                           servicio_ ? servicio_->limitePeriodo.value_or(QStringLiteral("total")) : QStringLiteral("total"));
    limiteFila->addWidget(limite_, 1);
    limiteFila->addWidget(periodo_, 1, Qt::AlignTop);
    columna->addWidget(filaLimite_);
    // interruptor() set the switch before the connection below exists, so its toggled signal never
    // reached this row; the first visibility has to be set by hand.
    filaLimite_->setVisible(limitar_->isChecked());
    connect(limitar_, &QCheckBox::toggled, filaLimite_, &QWidget::setVisible);

    activo_ = interruptor(columna, QStringLiteral("Activo"), QStringLiteral("Si lo desactivás, no se puede asignar a nadie más."),
                          QStringLiteral("activo"), !servicio_ || servicio_->activo);
    guardar_ = campos_de_formulario::botonGuardar(columna, [this] { guardar(); });
    // Needs guardar_, so it comes after the button. The button's own callback uses guardado_ only
    // when pressed, by which time it is set.
    guardado_ = std::make_unique<GuardadoDeFormulario>(this, guardar_, QStringLiteral("Servicio guardado"),
                                                     [this] { mostrarErrores(); });

    if (servicio_) {
        nombre_->setText(servicio_->nombre);
        // The price is an integer number of hundredths and is written with a point and two
        // decimals: 150005 gives 1500 and 5, shown as "1500.05". Without the zero fill it would
        // read "1500.5", another amount.
        precio_->setText(QString::number(servicio_->precio / 100) + QLatin1Char('.') +
                         QStringLiteral("%1").arg(servicio_->precio % 100, 2, 10, QLatin1Char('0')));
        duracion_->setText(QString::number(servicio_->duracionCantidad));
        if (servicio_->limiteIngresos) limite_->setText(QString::number(*servicio_->limiteIngresos));
    } else {
        duracion_->setText(QStringLiteral("1"));
    }

    pantalla_simple::montar(this, servicio_ ? QStringLiteral("Editar servicio") : QStringLiteral("Nuevo servicio"),
                            centrada, SimplePage::Body::scrolling);
    // The screen itself watches no state, so this Consumer has an empty callback and serves only
    // the session guard.
    session_guard::returnToLoginOnSignOut(this, new state::Consumer(this, {}));
}

// Defined here because the header only forward declares GuardadoDeFormulario, and unique_ptr needs
// the complete type to delete it.
ServicioFormScreen::~ServicioFormScreen() = default;

bool ServicioFormScreen::guardando() const { return guardado_->guardando(); }

// Copies the error for each key to its field. The keys are not the widgets' object names:
// "duracion_cantidad" belongs to the field named "duracion", and "limite_ingresos" to "limite".
void ServicioFormScreen::mostrarErrores() {
    const auto error = [this](const char *clave) { return guardado_->error(QString::fromLatin1(clave)); };
    nombre_->setErrorText(error("nombre"));
    precio_->setErrorText(error("precio"));
    duracion_->setErrorText(error("duracion_cantidad"));
    limite_->setErrorText(error("limite_ingresos"));
}

void ServicioFormScreen::guardar() {
    // A second press while a save is running is ignored, so one form does not send twice at once.
    if (guardado_->guardando()) return;
    // Only the price is refused here, since the body needs an actual number for it. The duration
    // and the limit go on as entero() returns them, empty when the text is not a number.
    const std::optional<qint64> precio = CampoMonto::leer(precio_->text());
    if (!precio) {
        // The refusal uses the key "precio", the same one mostrarErrores() looks up, with no
        // general message.
        guardado_->rechazar(ValidationErrors(
            QString(), std::map<QString, QString>{{QStringLiteral("precio"), QStringLiteral("Escribí un precio válido.")}}));
        return;
    }
    ServicioCuerpo cuerpo;
    cuerpo.nombre = nombre_->text();
    cuerpo.precio = *precio;
    cuerpo.duracionCantidad = servicio_form_screen::entero(duracion_->text());
    cuerpo.duracionUnidad = unidad_->currentData().toString();
    // With the switch off both limit values stay unset, even if the hidden row still holds text
    // typed earlier.
    if (limitar_->isChecked()) {
        cuerpo.limiteIngresos = servicio_form_screen::entero(limite_->text());
        cuerpo.limitePeriodo = periodo_->currentData().toString();
    }
    cuerpo.activo = activo_->isChecked();
    const std::optional<QString> id = servicio_ ? std::optional<QString>(servicio_->id) : std::nullopt;
    // The callback captures copies of the id and the JSON, so what is sent is the form as it was
    // at this moment, whatever is typed afterwards.
    guardado_->enviar([id, json = cuerpo.toJson()] { return enviarServicio(id, json); });
}
