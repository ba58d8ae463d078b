#include "screens/home/live_clock.h"

#include "core/async/timers.h"
#include "core/widgets/plain_label.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace std::chrono_literals;

namespace {

constexpr qint64 kOffsetSeconds = -3 * 3600;

QLabel *line(const QColor &color, int fontSize, QWidget *parent) {
    auto *label = new PlainLabel(parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: %2px; background: transparent;")
                             .arg(color.name(QColor::HexArgb))
                             .arg(fontSize));
    return label;
}

} // namespace

LiveClock::LiveClock(const QColor &color, int fontSize, QWidget *parent) : QWidget(parent) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    date_ = line(color, fontSize, this);
    time_ = line(color, fontSize, this);
    layout->addWidget(date_);
    layout->addWidget(time_);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    tick();
    timer_ = async::periodic(1s, [this] { tick(); });
}

LiveClock::~LiveClock() = default;

QDateTime LiveClock::horaArgentina() {
    QDateTime utc = async::now().toUTC().addSecs(kOffsetSeconds);
    utc.setTimeSpec(Qt::UTC); // keep the shifted fields as they are
    return utc;
}

QString LiveClock::fecha(const QDateTime &hora) {
    static const char *const dias[] = {"Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado", "Domingo"};
    const QDate d = hora.date();
    return QStringLiteral("%1, %2/%3/%4")
        .arg(QString::fromUtf8(dias[d.dayOfWeek() - 1]))
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.year());
}

QString LiveClock::hora(const QDateTime &hora) {
    const QTime t = hora.time();
    return QStringLiteral("%1:%2:%3")
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.second(), 2, 10, QLatin1Char('0'));
}

QString LiveClock::dateText() const { return date_->text(); }
QString LiveClock::timeText() const { return time_->text(); }

void LiveClock::tick() {
    const QDateTime now = horaArgentina();
    date_->setText(fecha(now));
    time_->setText(hora(now));
}
