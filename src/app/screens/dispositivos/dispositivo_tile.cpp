/*
 * Shows one terminal as a row and runs its single action, which is either switching its state or
 * closing its open register. The constructor fixes the badge, texts and action from the model it
 * receives. Closing runs through cerrarCaja, a confirmation, the counted amount and then
 * cerrarConMonto, with the button off from the first step to the last. Requests may outlive the
 * row, so callbacks hold guarded pointers, and messages go to the page instead of the row.
 */
#include "screens/dispositivos/dispositivo_tile.h"

#include "controllers/escrituras_de_administracion.h"
#include "core/async/tasks.h"
#include "core/formato/dinero.h"
#include "core/network/validation_errors.h"
#include "core/state/state.h"
#include "core/widgets/botones.h"
#include "core/widgets/form_dialog.h"
#include "core/widgets/list_tile.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/boton_ocupado.h"
#include "providers/dispositivos_providers.h"
#include "screens/caja/cerrar_caja_dialog.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>

namespace {

// A round badge with a white icon: a register on green, or a power-off sign on grey.
class InsigniaDeDispositivo : public QWidget {
public:
    explicit InsigniaDeDispositivo(bool activo) : activo_(activo) {
        setFixedSize(40, 40);
        setObjectName(activo ? QStringLiteral("insigniaActivo") : QStringLiteral("insigniaDesactivado"));
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // No outline around the disc; the pen is set again below because drawText paints with it.
        p.setPen(Qt::NoPen);
        // QColor built from a plain RGB number ignores the alpha bits, so both colours are opaque.
        p.setBrush(activo_ ? QColor(0x4F9D6E) : QColor(0x6C7A94));
        p.drawEllipse(rect());
        p.setPen(Qt::white);
        p.setFont(material_icons::font(22));
        p.drawText(rect(), Qt::AlignCenter, material_icons::glyph(activo_ ? "point_of_sale" : "power_settings_new"));
    }

private:
    bool activo_;
};

// In Qt formats MM is the month and mm the minutes: 3 February 2025 gives "03/02/2025".
QString fechaDeDispositivo(const QDateTime &momento) { return momento.toString(QStringLiteral("dd/MM/yyyy")); }

// The register part appears only while one is open, so the text has two or three parts.
QString subtituloDeDispositivo(const DispositivoModel &d) {
    QStringList partes{d.activo() ? QStringLiteral("Activo") : QStringLiteral("Desactivado")};
    if (d.tieneCajaAbierta) partes << QStringLiteral("Caja abierta");
    partes << QStringLiteral("Última vez: ") + fechaDeDispositivo(d.ultimaVezAt);
    return partes.join(QStringLiteral(" · "));
}

// Wording that fits inside a sentence, unlike the "Sin nombre" that the row uses as a title.
QString nombreParaCierre(const DispositivoModel &d) {
    return d.nombre ? *d.nombre : QStringLiteral("este dispositivo");
}

// Closes the register, then tells `pagina` (while it exists) the outcome.
async::Task<void> pedirCierreRemoto(std::shared_ptr<DispositivosRepository> repository, QString id,
                                    qint64 contado, QString nombre, QPointer<QWidget> pagina) {
    // The parameters are taken by value, so the coroutine does not depend on the tile that started
    // it.
    auto cierre = escrituras_de_administracion::cerrarCajaDeTerminal(std::move(repository), std::move(id), contado);
    const CajaModel cerrada = co_await std::move(cierre);
    // Tested after the wait, because the page may have been closed meanwhile; the register is
    // closed either way. A failed request throws at the co_await, so this message is skipped and
    // the error goes to the caller's whenDone callback.
    if (pagina)
        snack_bar::show(pagina, QStringLiteral("Caja de ") + nombre + QStringLiteral(" cerrada: ") +
                                    dispositivo_tile::resultadoDeDiferencia(cerrada.diferencia) + QStringLiteral("."));
}

// Called at the end of both requests; a null error means success and shows nothing.
void avisarFallaDeDispositivo(QWidget *pagina, std::exception_ptr error) {
    if (error && pagina)
        snack_bar::show(pagina, QStringLiteral("No se pudo actualizar: ") + ValidationErrors::messageOf(error));
}

std::shared_ptr<DispositivosRepository> repositorioDeDispositivos() {
    return state::container().read(dispositivos_providers::dispositivosRepositoryProvider);
}

} // namespace

namespace dispositivo_tile {

// Without an opening time the first sentence ends after the name: "Vas a cerrar la caja abierta en
// Mostrador."
QString textoDeConfirmacion(const QString &nombre, const std::optional<QDateTime> &abiertaAt) {
    QString texto = QStringLiteral("Vas a cerrar la caja abierta en ") + nombre;
    if (abiertaAt)
        texto += QStringLiteral(" desde el ") + fechaDeDispositivo(*abiertaAt) + QStringLiteral(" a las ") +
                 abiertaAt->toString(QStringLiteral("HH:mm"));
    texto += QStringLiteral(".\n\nUsalo cuando ese equipo ya no está disponible. Si todavía se usa, conviene "
                            "cerrarla desde ahí.");
    return texto;
}

// The sign picks the word and the amount is shown positive: a negative difference is money
// missing, so it is negated after "faltan". No value at all reads the same as zero.
QString resultadoDeDiferencia(std::optional<qint64> diferencia) {
    const qint64 d = diferencia.value_or(0);
    if (d == 0) return QStringLiteral("sin diferencia");
    if (d < 0) return QStringLiteral("faltan ") + dinero::texto(-d);
    return QStringLiteral("sobran ") + dinero::texto(d);
}

} // namespace dispositivo_tile

DispositivoTile::DispositivoTile(DispositivoModel dispositivo, QWidget *pagina, QWidget *parent)
    : QWidget(parent), dispositivo_(std::move(dispositivo)), pagina_(pagina) {
    // An open register takes precedence over the active state, so a terminal with one offers
    // neither "Desactivar" nor "Reactivar". The click handler captures this same value, which
    // keeps the label and the action in agreement.
    const bool cerrar = dispositivo_.tieneCajaAbierta;
    accion_ = botones::nuevo(cerrar                   ? QStringLiteral("Cerrar caja")
                             : dispositivo_.activo() ? QStringLiteral("Desactivar")
                                                     : QStringLiteral("Reactivar"),
                             QStringLiteral("accion"));
    connect(accion_, &QPushButton::clicked, this, [this, cerrar] { cerrar ? cerrarCaja() : cambiarEstado(); });

    tile_ = new ListTile(new InsigniaDeDispositivo(dispositivo_.activo()),
                         dispositivo_.nombre ? *dispositivo_.nombre : QStringLiteral("Sin nombre"),
                         subtituloDeDispositivo(dispositivo_), accion_);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tile_);
}

// Sends the state the tile was built with, and leaves the row's own texts untouched when the
// request ends.
void DispositivoTile::cambiarEstado() {
    if (!accion_->isEnabled()) return;
    boton_ocupado::poner(accion_, true);
    const QPointer<DispositivoTile> self(this);
    // A separate copy, because the member pagina_ goes away with the tile while the page may still
    // be there to show an error.
    const QPointer<QWidget> pagina = pagina_;
    async::whenDone(escrituras_de_administracion::cambiarEstadoDeTerminal(repositorioDeDispositivos(), dispositivo_.id, dispositivo_.activo()),
                    [self, pagina](std::exception_ptr error) {
                        if (self) boton_ocupado::poner(self->accion_, false);
                        avisarFallaDeDispositivo(pagina, error);
                    });
}

// Two dialogs in a row, each answered through a callback. Every way out that leaves the tile alive
// must either enable the button again or go on to cerrarConMonto; otherwise the row would stay
// stuck.
void DispositivoTile::cerrarCaja() {
    if (!pagina_ || !accion_->isEnabled()) return;
    accion_->setEnabled(false); // one close flow at a time
    const QPointer<DispositivoTile> self(this);
    // The dialog is opened on the page and not on the tile, which may be replaced while the
    // question is on screen.
    FormDialog::preguntar(pagina_,
                          {.titulo = QStringLiteral("Cerrar caja de otro equipo"),
                           .confirmar = QStringLiteral("Continuar"),
                           .nombreConfirmar = QStringLiteral("continuar")},
                          dispositivo_tile::textoDeConfirmacion(nombreParaCierre(dispositivo_), dispositivo_.abiertaAt),
                          [self](bool si) {
                              // With the tile gone there is no button to restore, and the flow
                              // stops without closing anything.
                              if (!self) return;
                              if (!si || !self->pagina_) {
                                  self->accion_->setEnabled(true);
                                  return;
                              }
                              CerrarCajaDialog::abrir(self->pagina_, self->dispositivo_.resumen,
                                                      [self](std::optional<qint64> contado) {
                                                          if (!self) return;
                                                          // No amount means the second dialog was left without
                                                          // an answer. The page is tested again because it may
                                                          // have gone while that dialog was open.
                                                          if (!contado || !self->pagina_) {
                                                              self->accion_->setEnabled(true);
                                                              return;
                                                          }
                                                          self->cerrarConMonto(*contado);
                                                      });
                          });
}

// Last step of the flow, reached only with a confirmed question and an amount. The busy state set
// here is lifted when the request ends, whether it worked or failed.
void DispositivoTile::cerrarConMonto(qint64 contado) {
    // Off since the flow began; busy while the close is sent.
    accion_->setEnabled(true);
    boton_ocupado::poner(accion_, true);
    const QPointer<DispositivoTile> self(this);
    const QPointer<QWidget> pagina = pagina_;
    // Success is announced inside pedirCierreRemoto, so this callback only has to free the button
    // and report a failure.
    async::whenDone(pedirCierreRemoto(repositorioDeDispositivos(), dispositivo_.id, contado,
                                      nombreParaCierre(dispositivo_), pagina_),
                    [self, pagina](std::exception_ptr error) {
                        if (self) boton_ocupado::poner(self->accion_, false);
                        avisarFallaDeDispositivo(pagina, error);
                    });
}
