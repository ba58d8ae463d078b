#include "screens/home/sync_status_indicator.h"

#include "controllers/sync_controller.h"
#include "core/theme/fonts.h"
#include "core/theme/palette.h"
#include "core/state/state.h"
#include "core/widgets/plain_label.h"
#include "providers/sync_providers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {

constexpr int kDot = 10;

// The filled circle in the state's colour.
class Dot : public QWidget {
public:
    explicit Dot(QWidget *parent) : QWidget(parent) { setFixedSize(kDot, kDot); }
    void setColor(const QColor &color) {
        if (color == color_) return;
        color_ = color;
        update();
    }
    const QColor &color() const { return color_; }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color_);
        p.drawEllipse(rect());
    }

private:
    QColor color_;
};

} // namespace

SyncStatusIndicator::SyncStatusIndicator(QWidget *parent) : QWidget(parent), count_(new PlainLabel(this)) {
    setObjectName(QStringLiteral("syncStatusIndicator"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4); // only while the number shows
    auto *dot = new Dot(this);
    dot->setColor(colorDe(SyncEstado::desconocido));
    dot_ = dot;
    row->addWidget(dot, 0, Qt::AlignVCenter);
    QFont font(fonts::kFamily);
    font.setPixelSize(11);
    font.setBold(true);
    count_->setFont(font);
    count_->setStyleSheet(QStringLiteral("color: white;"));
    count_->hide();
    row->addWidget(count_, 0, Qt::AlignVCenter);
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
    return palette::lavender;
}

QString SyncStatusIndicator::tooltipDe(const SyncState &state, qint64 pendientes) {
    QString texto;
    switch (state.estado) {
    case SyncEstado::desconocido: texto = QStringLiteral("Iniciando..."); break;
    case SyncEstado::sincronizando: texto = QStringLiteral("Sincronizando..."); break;
    case SyncEstado::sincronizado: texto = QStringLiteral("Sincronizado"); break;
    case SyncEstado::sinConexion: texto = QStringLiteral("Sin conexión"); break;
    case SyncEstado::error: texto = QStringLiteral("Error al sincronizar: ") + state.error.value_or(QString()); break;
    }
    if (pendientes > 0) {
        texto += QStringLiteral("\n%1 %2 sin sincronizar")
                     .arg(pendientes)
                     .arg(pendientes == 1 ? QStringLiteral("operación") : QStringLiteral("operaciones"));
    }
    return texto;
}

QColor SyncStatusIndicator::dotColor() const { return static_cast<Dot *>(dot_)->color(); }

QString SyncStatusIndicator::countText() const { return count_->isHidden() ? QString() : count_->text(); }

void SyncStatusIndicator::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (consumer_) return;
    consumer_ = new state::Consumer(this, [this] { render(); });
    consumer_->renderNow();
}

void SyncStatusIndicator::render() {
    SyncState state;
    qint64 pendientes = 0;
    try {
        state = consumer_->watch(sync_controller::syncControllerProvider);
        pendientes = consumer_->watch(sync_providers::operacionesPendientesCountProvider).valueOr(0);
    } catch (...) {
        // Nothing to show beyond the initial state when the controller could not be made.
    }
    static_cast<Dot *>(dot_)->setColor(colorDe(state.estado));
    count_->setText(QString::number(pendientes));
    count_->setVisible(pendientes > 0);
    setToolTip(tooltipDe(state, pendientes));
    updateGeometry();
}
