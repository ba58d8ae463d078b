#include "core/widgets/snack_bar.h"

#include "core/async/timers.h"
#include "core/theme/palette.h"
#include "core/widgets/plain_label.h"

#include <QDebug>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace snack_bar {
namespace {

constexpr int kSideMargin = 15;
constexpr int kBottomMargin = 10;
constexpr int kPadX = 16;
constexpr int kPadY = 14;
constexpr int kMinHeight = 48;
constexpr qreal kRadius = 12;
constexpr char kHostName[] = "velmoraSnackBarHost";

// The outermost window: a dialog's messages belong to the window that opened it.
QWidget *rootWindow(const QWidget *w) {
    QWidget *win = w->window();
    while (win->parentWidget()) win = win->parentWidget()->window();
    return win;
}

} // namespace

Host *hostOf(const QWidget *anyWidget) {
    if (!anyWidget) return nullptr;
    return rootWindow(anyWidget)->findChild<Host *>(QLatin1String(kHostName), Qt::FindDirectChildrenOnly);
}

void show(QWidget *anyWidget, const QString &text, std::chrono::milliseconds duration) {
    if (!anyWidget) {
        qWarning().noquote() << "snack_bar::show without a widget:" << text;
        return;
    }
    Host *host = hostOf(anyWidget);
    if (!host) host = new Host(rootWindow(anyWidget));
    host->enqueue(text, duration);
}

Host::Host(QWidget *window) : QWidget(window), label_(new PlainLabel(this)) {
    setObjectName(QLatin1String(kHostName));
    setAttribute(Qt::WA_StyledBackground, false);
    label_->setWordWrap(true);
    label_->setStyleSheet(QStringLiteral("QLabel { color: #FFFFFF; background: transparent; border: none;"
                                         " font-size: 14px; padding: 0px; }"));
    hide();
    window->installEventFilter(this);
}

Host::~Host() = default;

void Host::enqueue(const QString &text, std::chrono::milliseconds duration) {
    queue_.push_back({text, duration});
    if (!timer_) showNext();
}

QString Host::currentText() const { return timer_ ? label_->text() : QString(); }

QStringList Host::waiting() const {
    QStringList out;
    for (const auto &m : queue_) out << m.text;
    return out;
}

void Host::showNext() {
    timer_.reset();
    if (queue_.empty()) {
        hide();
        label_->clear();
        return;
    }
    const Message m = queue_.front();
    queue_.pop_front();
    label_->setText(m.text);
    place();
    QWidget::show();
    raise();
    timer_ = async::singleShot(m.duration, [this] { showNext(); });
}

void Host::place() {
    QWidget *window = parentWidget();
    const int w = qMax(0, window->width() - 2 * kSideMargin);
    const int textHeight = label_->heightForWidth(w - 2 * kPadX);
    const int h = qMax(kMinHeight, textHeight + 2 * kPadY);
    setGeometry(kSideMargin, window->height() - kBottomMargin - h, w, h);
    label_->setGeometry(kPadX, (h - textHeight) / 2, w - 2 * kPadX, textHeight);
}

bool Host::eventFilter(QObject *watched, QEvent *event) {
    if (watched == parentWidget() && isVisible()) {
        if (event->type() == QEvent::Resize) place();
        // Stay above pages added to the window after the message came up.
        if (event->type() == QEvent::ChildAdded) QTimer::singleShot(0, this, [this] { raise(); });
    }
    return QWidget::eventFilter(watched, event);
}

void Host::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    p.fillPath(shape, palette::ink);
}

} // namespace snack_bar
