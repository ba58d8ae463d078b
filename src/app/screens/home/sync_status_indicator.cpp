/*
 * The indicator condenses four provider values (the sync state, the number waiting, the stuck
 * operations and the refused ones) into a dot, two numbers and a tooltip. The constructor only
 * builds the idle look; the first show creates the consumer, whose callback is render(), and
 * render() rewrites all of the visible parts from one set of values. It also leaves behind the
 * flag that abrirRechazadas() checks, so a click has no effect before the first render. The colour
 * and tooltip functions are static and depend on their arguments alone, which lets the constructor
 * use them before any provider is read.
 */
#include "screens/home/sync_status_indicator.h"

#include "controllers/sync_controller.h"
#include "core/theme/fonts.h"
#include "core/theme/palette.h"
#include "core/state/state.h"
#include "core/widgets/insignia_redonda.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/plain_label.h"
#include "providers/sync_providers.h"
#include "screens/home/operaciones_rechazadas_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTextDocument>

#include <algorithm>

namespace {

constexpr int kDot = 10;
constexpr int kRechazadasListadas = 10;

// Only exactly 1 takes the singular, so 0 would read "0 operaciones". The words go through
// fromUtf8 because they carry accents, as in "operación".
QString cantidadConNombre(qint64 n, const char *singular, const char *plural) {
    return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(n == 1 ? singular : plural);
}

// Refused operations: an error mark and their number, in the error colour.
QWidget *marcaDeRechazadas(QWidget *parent, QLabel *&count) {
    // Two widgets go back to the caller: the box as the result and the number's label through
    // `count`. The label is a child of the box, so it lives as long as the box and hiding the box
    // hides it too.
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("rechazadas"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(4, 0, 0, 0);
    row->setSpacing(2);
    auto *icono = new PlainLabel(box);
    icono->setPixmap(material_icons::icon(QStringLiteral("error"), palette::statusRed).pixmap(12, 12));
    row->addWidget(icono, 0, Qt::AlignVCenter);
    count = new PlainLabel(box);
    QFont font(fonts::kFamily);
    font.setPixelSize(11);
    font.setBold(true);
    count->setFont(font);
    count->setStyleSheet(QStringLiteral("color: %1;").arg(palette::statusRed.name()));
    row->addWidget(count, 0, Qt::AlignVCenter);
    // An explicit hide() survives the showing of the parent, so the mark stays out of sight until
    // render() finds a refused operation.
    box->hide();
    return box;
}

} // namespace

SyncStatusIndicator::SyncStatusIndicator(QWidget *parent) : QWidget(parent), count_(new PlainLabel(this)) {
    setObjectName(QStringLiteral("syncStatusIndicator"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4); // only while the number shows
    // This colour stands until the first render, as nothing is read from the providers here.
    dot_ = new InsigniaRedonda(kDot, colorDe(SyncEstado::desconocido), this);
    row->addWidget(dot_, 0, Qt::AlignVCenter);
    QFont font(fonts::kFamily);
    font.setPixelSize(11);
    font.setBold(true);
    count_->setFont(font);
    count_->setStyleSheet(QStringLiteral("color: white;"));
    count_->hide();
    row->addWidget(count_, 0, Qt::AlignVCenter);
    rechazadas_ = marcaDeRechazadas(this, rechazadasCount_);
    row->addWidget(rechazadas_, 0, Qt::AlignVCenter);
    // A fixed policy ties the widget to its size hint, which grows and shrinks as the numbers
    // appear and disappear; render() therefore has to announce each change.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setToolTip(tooltipDe(SyncState{}, 0));
}

QColor SyncStatusIndicator::colorDe(SyncEstado estado) {
    switch (estado) {
    case SyncEstado::desconocido: return palette::lavender;
    case SyncEstado::sincronizando: return palette::statusAmber;
    case SyncEstado::sincronizado: return palette::statusGreen;
    case SyncEstado::sinConexion:
    case SyncEstado::error: return palette::statusRed;
    }
    // Reached only by a value outside the listed enumerators. The switch has no default label, so
    // a compiler can warn when a new state is not handled.
    return palette::lavender;
}

QString SyncStatusIndicator::tooltipDe(const SyncState &state, qint64 pendientes,
                                      const std::vector<OperacionRechazada> &rechazadas,
                                      const std::vector<OperacionRechazada> &trabadas) {
    QString texto;
    switch (state.estado) {
    case SyncEstado::desconocido: texto = QStringLiteral("Iniciando..."); break;
    case SyncEstado::sincronizando: texto = QStringLiteral("Sincronizando..."); break;
    case SyncEstado::sincronizado: texto = QStringLiteral("Sincronizado"); break;
    case SyncEstado::sinConexion: texto = QStringLiteral("Sin conexión"); break;
    // The error text is optional; without one the line ends after the colon.
    case SyncEstado::error: texto = QStringLiteral("Error al sincronizar: ") + state.error.value_or(QString()); break;
    }
    if (pendientes > 0) texto += QLatin1Char('\n') + cantidadConNombre(pendientes, "operación", "operaciones") + " sin sincronizar";
    if (!trabadas.empty()) {
        // The size is made signed so that it compares with the signed limit and loop index. With
        // 13 stuck operations the heading says 13, ten lines follow and the last line reads "y 3
        // más"; with exactly 10 there is no such line.
        const qint64 n = qint64(trabadas.size());
        texto += QLatin1Char('\n') + cantidadConNombre(n, "operación trabada", "operaciones trabadas") +
                 QStringLiteral(" (se reintenta sola; las siguientes esperan):");
        for (qint64 i = 0; i < std::min<qint64>(n, kRechazadasListadas); ++i) {
            const OperacionRechazada &op = trabadas[size_t(i)];
            texto += QStringLiteral("\n• ") + operacion_rechazada::linea(op) +
                     QStringLiteral(" (%1 intentos)").arg(op.intentos);
        }
        if (n > kRechazadasListadas) texto += QStringLiteral("\ny %1 más").arg(n - kRechazadasListadas);
    }
    if (!rechazadas.empty()) {
        // Same cut as for the stuck list, but without the attempts, and placed last so that the
        // refused ones close the tooltip.
        const qint64 n = qint64(rechazadas.size());
        texto += QLatin1Char('\n') + cantidadConNombre(n, "operación rechazada", "operaciones rechazadas") +
                 QStringLiteral(" por el servicio:");
        for (qint64 i = 0; i < std::min<qint64>(n, kRechazadasListadas); ++i)
            texto += QStringLiteral("\n• ") + operacion_rechazada::linea(rechazadas[size_t(i)]);
        if (n > kRechazadasListadas) texto += QStringLiteral("\ny %1 más").arg(n - kRechazadasListadas);
    }
    return texto;
}

QColor SyncStatusIndicator::dotColor() const { return dot_->color(); }

// isHidden() looks at the label's own hidden flag, not at whether it is on screen, so the answer
// is right even while the window is not shown.
QString SyncStatusIndicator::countText() const { return count_->isHidden() ? QString() : count_->text(); }

QString SyncStatusIndicator::rechazadasText() const {
    return rechazadas_->isHidden() ? QString() : rechazadasCount_->text();
}

void SyncStatusIndicator::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Later shows keep the first consumer; a second one would run render() twice for the same
    // change.
    if (consumer_) return;
    consumer_ = new state::Consumer(this, [this] { render(); });
    // Rendering has to wait until consumer_ is assigned, because render() reads the providers
    // through that member.
    consumer_->renderNow();
}

void SyncStatusIndicator::mousePressEvent(QMouseEvent *event) {
    QWidget::mousePressEvent(event);
    abrirRechazadas();
}

void SyncStatusIndicator::abrirRechazadas() {
    // The flag comes from the last render, so the click agrees with the mark and the cursor the
    // user sees. The consumer is needed to reach the database.
    if (!hayRechazadas_ || !consumer_) return;
    OperacionesRechazadasDialog::abrir(window(), consumer_->read(sync_providers::appDatabaseProvider));
}

void SyncStatusIndicator::render() {
    // These defaults are what is shown if reading fails. The reads run in order, so an exception
    // in the first leaves all four at their defaults, while one in a later read keeps the values
    // already assigned.
    SyncState state;
    qint64 pendientes = 0;
    std::vector<OperacionRechazada> rechazadas;
    std::vector<OperacionRechazada> trabadas;
    try {
        state = consumer_->watch(sync_controller::syncControllerProvider);
        // A provider with no value to give counts as 0 here, and as an empty list below.
        pendientes = consumer_->watch(sync_providers::operacionesPendientesCountProvider).valueOr(0);
        rechazadas = consumer_->watch(sync_providers::operacionesRechazadasProvider).valueOr({});
        trabadas = consumer_->watch(sync_providers::operacionesTrabadasProvider).valueOr({});
    } catch (...) {
        // Nothing to show beyond the initial state when the controller could not be made.
    }
    dot_->setColor(colorDe(state.estado));
    count_->setText(QString::number(pendientes));
    // Amber needs a stuck operation, but the number itself appears only when something is pending,
    // so the colour alone never makes it visible.
    count_->setStyleSheet(QStringLiteral("color: %1;").arg(trabadas.empty() ? QStringLiteral("white")
                                                                             : palette::statusAmber.name()));
    count_->setVisible(pendientes > 0);
    rechazadasCount_->setText(QString::number(rechazadas.size()));
    rechazadas_->setVisible(!rechazadas.empty());
    // The flag, the mark and the cursor all derive from the same list and must change together.
    hayRechazadas_ = !rechazadas.empty();
    setCursor(hayRechazadas_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // The reasons are the service's text: shown as plain text, never as markup.
    plain_text::setToolTip(this, tooltipDe(state, pendientes, rechazadas, trabadas));
    // The numbers may have appeared or gone, so the surrounding layout is told to ask for the size
    // hint again.
    updateGeometry();
}
