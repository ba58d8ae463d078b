/*
 * Shows a member's memberships and lets administrators freeze, unfreeze or cancel one. render()
 * watches the signed-in user and the membership list and builds the rows; a row button opens a
 * question dialog, and a yes leads to escribir(), which runs one change at a time in a detached
 * task. ocupada_ and accionEnCurso_ are the state that ties this together: escribir() sets them,
 * render() turns them into disabled and busy buttons, and the end of the task clears ocupada_. The
 * rows do not change themselves; a new state reaches them through the watched provider.
 */
#include "screens/socios/servicios_del_socio.h"

#include "controllers/escrituras_de_socios.h"
#include "controllers/auth_controller.h"
#include "core/async/tasks.h"
#include "core/navigation/navigator.h"
#include "core/state/state.h"
#include "core/theme/palette.h"
#include "core/widgets/boton_ocupado.h"
#include "core/widgets/busy_spinner.h"
#include "core/widgets/filas_por_clave.h"
#include "core/widgets/form_dialog.h"
#include "core/widgets/list_tile.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/snack_bar.h"
#include "models/permission_keys.h"
#include "providers/servicios_providers.h"
#include "providers/socios_providers.h"
#include "screens/servicios/asignar_servicio_screen.h"
#include "screens/socios/fecha_de_socio.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace servicios_del_socio {

// The order of the tests is the rule, as several may hold at once: cancelled wins over frozen,
// frozen over not yet started, and only then does the expiry count. A frozen membership therefore
// reads "Congelado desde el ..." whatever its expiry date says. Among the vigente ones, 0
// remaining days gives "Vence hoy" and 12 gives "Vence el ... (12 días)".
QString estado(const MembresiaModel &m) {
    using socio_detail_screen::fechaDeSocio;
    if (m.cancelada()) return QStringLiteral("Cancelado");
    if (m.congelada()) return QStringLiteral("Congelado desde el ") + fechaDeSocio(m.congeladaDesde);
    if (m.pendienteDeInicio()) return QStringLiteral("Empieza el ") + fechaDeSocio(m.inicio);
    if (!m.vigente) return QStringLiteral("Venció el ") + fechaDeSocio(m.vence);
    if (m.diasRestantes == 0) return QStringLiteral("Vence hoy");
    return QStringLiteral("Vence el ") + fechaDeSocio(m.vence) + QStringLiteral(" (") + QString::number(m.diasRestantes) +
           QStringLiteral(" días)");
}

} // namespace servicios_del_socio

namespace {

const QColor kCongelada(0x23, 0xAF, 0xCB);
const QColor kSinVigencia(0x6C, 0x7A, 0x94);

// Passed around as plain int so that -1 can mean "no change running" in a row. kCancelar is 0, so
// 0 cannot be used for that.
enum Accion { kCancelar, kCongelar, kDescongelar };

QPushButton *botonDeFila(const QString &texto, const QString &nombre, const QString &icono, const QColor &color) {
    auto *b = new QPushButton(material_icons::icon(icono, color), texto);
    b->setObjectName(nombre);
    b->setProperty("variant", QStringLiteral("text"));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// Takes its arguments by value because the coroutine outlives the call that starts it; a reference
// could dangle after the first suspension. The outcome is reported through `fin` as true or false.
async::Task<void> cambiarMembresia(QPointer<QWidget> bloque, QString socioId, QString membresiaId, int accion,
                                   std::function<void(bool)> fin) {
    bool bien = true;
    try {
        auto repository = state::container().read(servicios_providers::serviciosRepositoryProvider);
        using escrituras_de_socios::CambioDeMembresia;
        // Any code other than the first two ends up as descongelar, so a new Accion needs its own
        // branch here.
        const CambioDeMembresia cual = accion == kCancelar   ? CambioDeMembresia::cancelar
                                       : accion == kCongelar ? CambioDeMembresia::congelar
                                                             : CambioDeMembresia::descongelar;
        auto cambio = escrituras_de_socios::cambiarMembresia(std::move(repository), socioId, membresiaId, cual);
        co_await std::move(cambio);
    } catch (...) {
        // The task is detached, so nobody awaits it to receive an exception: each failure,
        // whatever its type, becomes `false` for `fin`.
        bien = false;
    }
    // The block may have been destroyed during the wait, for example by leaving the page. The
    // change itself has been sent all the same; only the report is dropped.
    if (bloque) fin(bien);
}

} // namespace

// One membership: its icon, the plan's name, its state and, for administrators, its actions.
class MembresiaRow : public QWidget {
public:
    // `ocupada`: a change of some membership runs; `enCurso`: the change of this one that runs, or -1.
    MembresiaRow(const MembresiaModel &m, bool acciones, bool ocupada, int enCurso, std::function<void()> onCongelar,
                 std::function<void()> onCancelar) {
        // The default icon and colour serve whatever is neither frozen nor vigente: expired,
        // cancelled or not yet started. Frozen is tested first so that it shows its own icon even
        // if the membership also counts as vigente.
        QString icono = QStringLiteral("cancel");
        QColor color = kSinVigencia;
        if (m.congelada()) {
            icono = QStringLiteral("ac_unit");
            color = kCongelada;
        } else if (m.vigente) {
            icono = QStringLiteral("check_circle");
            color = palette::statusGreen;
        }
        auto *i = new PlainLabel;
        i->setObjectName(QStringLiteral("icono"));
        i->setAccessibleName(icono);
        i->setPixmap(material_icons::icon(icono, color).pixmap(24, 24));
        QWidget *botones = nullptr;
        // A cancelled membership gets no buttons, and neither does any row when the user is no
        // administrator; the tile then receives a null trailing widget.
        if (acciones && !m.cancelada()) {
            botones = new QWidget;
            auto *fila = new QHBoxLayout(botones);
            fila->setContentsMargins(0, 0, 0, 0);
            fila->setSpacing(4);
            // Freezing makes sense only for a membership in force, and unfreezing only for a
            // frozen one. An expired or future membership keeps just "Cancelar servicio".
            if (m.vigente || m.congelada()) {
                QPushButton *b = m.congelada() ? botonDeFila(QStringLiteral("Descongelar"), QStringLiteral("descongelar"),
                                                             QStringLiteral("play_arrow"), palette::primary)
                                               : botonDeFila(QStringLiteral("Congelar"), QStringLiteral("congelar"),
                                                             QStringLiteral("ac_unit"), palette::primary);
                // `ocupada` disables the buttons of all rows, while `enCurso` marks only the row
                // being changed. While membership A is being frozen, A's button looks busy and B's
                // are merely disabled.
                b->setEnabled(!ocupada);
                // The label follows the membership and not the action, so either of the two codes
                // marks this button as busy.
                if (enCurso == kCongelar || enCurso == kDescongelar) boton_ocupado::poner(b, true);
                connect(b, &QPushButton::clicked, this, [onCongelar] { onCongelar(); });
                fila->addWidget(b);
            }
            QPushButton *c = botonDeFila(QStringLiteral("Cancelar servicio"), QStringLiteral("cancelarServicio"),
                                         QStringLiteral("close"), palette::statusRed);
            c->setEnabled(!ocupada);
            if (enCurso == kCancelar) boton_ocupado::poner(c, true);
            connect(c, &QPushButton::clicked, this, [onCancelar] { onCancelar(); });
            fila->addWidget(c);
        }
        auto *v = new QHBoxLayout(this);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(new ListTile(i, m.servicioNombre, servicios_del_socio::estado(m), botones));
    }
};

ServiciosDelSocio::ServiciosDelSocio(const SocioModel &socio, QWidget *parent) : QWidget(parent), socio_(socio) {
    setObjectName(QStringLiteral("servicios"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 8, 0, 8);
    v->setSpacing(6);
    auto *cabecera = new QHBoxLayout;
    auto *titulo = new PlainLabel(QStringLiteral("Servicios"));
    titulo->setStyleSheet(QStringLiteral("font-size: 17px; font-weight: bold;"));
    cabecera->addWidget(titulo, 1);
    asignar_ = new QPushButton(material_icons::icon(QStringLiteral("add"), palette::primary), QStringLiteral("Asignar y cobrar"));
    asignar_->setObjectName(QStringLiteral("asignar"));
    asignar_->setProperty("variant", QStringLiteral("text"));
    asignar_->setCursor(Qt::PointingHandCursor);
    // The navigator is looked up at the click, as the block has no place in the page's widget tree
    // while it is being constructed.
    connect(asignar_, &QPushButton::clicked, this, [this] {
        if (Navigator *n = Navigator::of(this)) n->push(new AsignarServicioScreen(socio_));
    });
    cabecera->addWidget(asignar_);
    v->addLayout(cabecera);
    auto *divisor = new QFrame;
    divisor->setFrameShape(QFrame::HLine);
    divisor->setStyleSheet(QStringLiteral("color: %1;").arg(palette::hairline.name()));
    v->addWidget(divisor);
    cargando_ = new BusySpinner(palette::primary, 24, 2);
    v->addWidget(cargando_, 0, Qt::AlignHCenter);
    mensaje_ = new PlainLabel;
    mensaje_->setObjectName(QStringLiteral("mensaje"));
    mensaje_->setProperty("role", QStringLiteral("muted"));
    v->addWidget(mensaje_);
    filas_ = new FilasPorClave;
    v->addWidget(filas_);

    // Comes last because render() uses the button, the spinner, the message and the rows made
    // above. renderNow() then fills them before the constructor returns.
    consumer_ = new state::Consumer(this, [this] { render(); });
    consumer_->renderNow();
}

// Runs again when a watched provider changes or a render is scheduled, so it sets every visibility
// anew instead of relying on the previous pass.
void ServiciosDelSocio::render() {
    const auto auth = consumer_->watch(auth_controller::authControllerProvider);
    const auto *user = auth.valueOrNull();
    // Two levels to check: `user` is null while the session has no value, and the value itself may
    // hold no user.
    const bool vende = user && *user && (*user)->hasPermission(permission_keys::ingresarVentas);
    admin_ = user && *user && (*user)->hasRole();
    asignar_->setVisible(vende);

    const auto estado = consumer_->watch(servicios_providers::membresiasDeSocioProvider(socio_.id));
    const auto *membresias = estado.valueOrNull();
    // Only a first load shows the spinner. A reload that still has the earlier list keeps the rows
    // on screen.
    const bool cargando = estado.isLoading() && !membresias && !estado.hasError();
    cargando_->setVisible(cargando);
    QString mensaje;
    // The error goes before the empty list. Since rows are shown only when there is no message, an
    // error also hides a list loaded earlier.
    if (!cargando && estado.hasError())
        mensaje = QStringLiteral("No pudimos cargar los servicios.");
    else if (membresias && membresias->empty())
        mensaje = QStringLiteral("Todavía no tiene servicios.");
    mensaje_->setText(mensaje);
    mensaje_->setVisible(!mensaje.isEmpty());
    // A named empty list, so that both arms of the conditional below are const lvalues and `lista`
    // refers to one of them without copying the memberships.
    const std::vector<MembresiaModel> vacia;
    const std::vector<MembresiaModel> &lista = (membresias && mensaje.isEmpty()) ? *membresias : vacia;
    // A row is made again when its membership, the user's rights or the running change change.
    const QString clave = (admin_ ? QStringLiteral("a:") : QStringLiteral("v:")) + ocupada_ + QStringLiteral(":");
    // The key joins rights, running change and id: for an administrator, membership "m2" is
    // "a::m2" when idle and "a:m1:m2" while "m1" is being changed. Start and end of a change thus
    // alter the key of every row, which is what refreshes the disabled state in all of them.
    filas_->mostrar(
        lista, [clave](const MembresiaModel &m) { return clave + m.id; },
        [this](const MembresiaModel &m) {
            // The lambdas hold their own copy of `m`, since the list it comes from belongs to this
            // render. accionEnCurso_ keeps its last value after a change, so it is read only for
            // the row whose id is in ocupada_.
            return new MembresiaRow(
                m, admin_, !ocupada_.isEmpty(), m.id == ocupada_ ? accionEnCurso_ : -1, [this, m] { preguntarCongelar(m); }, [this, m] { preguntarCancelar(m); });
        });
    filas_->setVisible(!lista.empty());
}

void ServiciosDelSocio::preguntarCancelar(const MembresiaModel &m) {
    auto *d = new FormDialog({.titulo = QStringLiteral("¿Cancelar ") + m.servicioNombre + QStringLiteral("?"),
                              .confirmar = QStringLiteral("Cancelar servicio"),
                              .nombreConfirmar = QStringLiteral("si"),
                              .cancelar = QStringLiteral("Volver")},
                             this);
    auto *texto = new PlainLabel(QStringLiteral("El socio deja de tener este servicio. La plata no se devuelve sola: si "
                                                "corresponde, hacelo aparte."));
    texto->setWordWrap(true);
    d->agregar(texto);
    // The dialog is answered later, when the row and its copy of `m` may have been replaced and
    // the block itself may be gone. So only the id is kept, with a guarded pointer.
    const QPointer<ServiciosDelSocio> self(this);
    const QString id = m.id;
    FormDialog::abrir(d, [self, id](bool si) {
        if (si && self) self->escribir(id, kCancelar);
    });
}

void ServiciosDelSocio::preguntarCongelar(const MembresiaModel &m) {
    // Fixed when the dialog opens: the answer performs the action the question named, even if the
    // membership has changed in the meantime.
    const bool congelada = m.congelada();
    const QString verbo = congelada ? QStringLiteral("Descongelar") : QStringLiteral("Congelar");
    auto *d = new FormDialog({.titulo = QStringLiteral("¿") + verbo + QStringLiteral(" ") + m.servicioNombre + QStringLiteral("?"),
                              .confirmar = verbo,
                              .nombreConfirmar = QStringLiteral("si"),
                              .cancelar = QStringLiteral("Volver")},
                             this);
    auto *texto = new PlainLabel(
        congelada ? QStringLiteral("Vuelve a poder entrar, y el vencimiento se corre los días que estuvo congelado.")
                  : QStringLiteral("No va a poder entrar hasta que lo descongeles. Los días que pase congelado se le "
                                   "devuelven al vencimiento."));
    texto->setWordWrap(true);
    d->agregar(texto);
    const QPointer<ServiciosDelSocio> self(this);
    const QString id = m.id;
    FormDialog::abrir(d, [self, id, congelada](bool si) {
        if (si && self) self->escribir(id, congelada ? kDescongelar : kCongelar);
    });
}

void ServiciosDelSocio::escribir(QString membresiaId, int accion) {
    // One change at a time for the whole block. Disabled buttons do not cover a dialog that was
    // already open, so a late yes is dropped here.
    if (!ocupada_.isEmpty()) return;
    // Set before the task starts. If the task ended at once, its callback would clear ocupada_
    // first, and setting it afterwards would leave the block locked.
    ocupada_ = membresiaId;
    accionEnCurso_ = accion;
    consumer_->scheduleRender();
    const QPointer<ServiciosDelSocio> self(this);
    async::detach(cambiarMembresia(QPointer<QWidget>(self.data()), socio_.id, membresiaId, accion, [self, accion](bool bien) {
        if (!self) return;
        // Cleared on failure as well as on success, otherwise the buttons would stay disabled. A
        // success gives no message of its own.
        self->ocupada_.clear();
        self->consumer_->scheduleRender();
        if (!bien)
            snack_bar::show(self, accion == kCancelar ? QStringLiteral("No se pudo cancelar.")
                                                      : QStringLiteral("No se pudo actualizar el servicio."));
    }));
}
