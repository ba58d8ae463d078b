/*
 * Shows short messages one at a time at the bottom of the outermost window, in a host widget made
 * on the first message and reused after it. show() finds the host and enqueues; showNext() takes
 * the next message, lays it out and starts its timer, which calls showNext() again until the queue
 * is empty. A non-null timer_ means a message is on screen, and enqueue() and currentText() rely
 * on that. Pressing the action button moves on early by the same route.
 */
#include "core/widgets/snack_bar.h"

#include "core/async/timers.h"
#include "core/theme/palette.h"
#include "core/widgets/plain_label.h"

#include <QDebug>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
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
    // A dialog's parent may be a widget deep inside a page, so each step up takes the parent's
    // window() again. A dialog opened from another dialog thus still ends at the main window.
    QWidget *win = w->window();
    while (win->parentWidget()) win = win->parentWidget()->window();
    return win;
}

} // namespace

Host *hostOf(const QWidget *anyWidget) {
    if (!anyWidget) return nullptr;
    return rootWindow(anyWidget)->findChild<Host *>(QLatin1String(kHostName), Qt::FindDirectChildrenOnly);
}

void show(QWidget *anyWidget, const QString &text, std::chrono::milliseconds duration, Accion accion) {
    if (!anyWidget) {
        qWarning().noquote() << "snack_bar::show without a widget:" << text;
        return;
    }
    Host *host = hostOf(anyWidget);
    // The window becomes the host's parent and destroys it, so no pointer to it needs keeping.
    if (!host) host = new Host(rootWindow(anyWidget));
    host->enqueue(text, duration, std::move(accion));
}

Host::Host(QWidget *window) : QWidget(window), label_(new PlainLabel(this)), accion_(new QPushButton(this)) {
    setObjectName(QLatin1String(kHostName));
    setAttribute(Qt::WA_StyledBackground, false);
    label_->setWordWrap(true);
    label_->setStyleSheet(QStringLiteral("QLabel { color: #FFFFFF; background: transparent; border: none;"
                                         " font-size: 14px; padding: 0px; }"));
    accion_->setObjectName(QStringLiteral("accionSnackBar"));
    accion_->setFlat(true);
    accion_->setCursor(Qt::PointingHandCursor);
    accion_->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none;"
                                          " font-size: 14px; font-weight: bold; padding: 6px 8px; }")
                               .arg(palette::lavender.name()));
    accion_->hide();
    connect(accion_, &QPushButton::clicked, this, [this] { tocarAccion(); });
    hide();
    window->installEventFilter(this);
}

Host::~Host() = default;

void Host::enqueue(const QString &text, std::chrono::milliseconds duration, Accion accion) {
    queue_.push_back({text, duration, std::move(accion)});
    // With a message on screen the new one just waits; the running timer will reach it.
    if (!timer_) showNext();
}

void Host::tocarAccion() {
    if (!alTocar_) return; // the message on screen has no action
    // The message ends first: the action may open a page or show another message.
    auto alTocar = std::move(alTocar_);
    alTocar_ = nullptr;
    // showNext() clears alTocar_ and may store the following message's action there, so the local
    // copy is what still belongs to the button just pressed.
    showNext();
    if (alTocar) alTocar();
}

QString Host::currentText() const { return timer_ ? label_->text() : QString(); }

QStringList Host::waiting() const {
    QStringList out;
    for (const auto &m : queue_) out << m.text;
    return out;
}

void Host::showNext() {
    // Stays null when the queue turns out empty, so the next enqueue() shows its message at once.
    timer_.reset();
    alTocar_ = nullptr;
    if (queue_.empty()) {
        hide();
        label_->clear();
        accion_->hide();
        return;
    }
    // A copy, because pop_front() destroys the element that front() refers to.
    const Message m = queue_.front();
    queue_.pop_front();
    label_->setText(m.text);
    const bool conAccion = !m.accion.etiqueta.isEmpty();
    accion_->setText(m.accion.etiqueta);
    accion_->setVisible(conAccion);
    // An action without a label has no button to press, so its function is not kept.
    if (conAccion) alTocar_ = m.accion.alTocar;
    // Must follow the text and the button's visibility, as place() measures both.
    place();
    QWidget::show();
    raise();
    timer_ = async::singleShot(m.duration, [this] { showNext(); });
}

// In a 400 by 300 window the bar is 370 wide. Without a button the text gets 370 - 32 = 338; if it
// is 17 high, the bar takes the minimum of 48, at y = 300 - 10 - 48 = 242. With a button 80 wide
// the text gets 370 - 32 - 88 = 250 and the button starts at 370 - 8 - 80 = 282.
void Host::place() {
    QWidget *window = parentWidget();
    const int w = qMax(0, window->width() - 2 * kSideMargin);
    // The action's button at the right end; the text takes the rest.
    const int boton = accion_->isVisibleTo(this) ? accion_->sizeHint().width() : 0;
    // The button's visibility is asked relative to the host, because on a first message the host
    // itself is still hidden and isVisible() would be false.
    const int anchoTexto = qMax(0, w - 2 * kPadX - (boton ? boton + kPadX / 2 : 0));
    const int textHeight = label_->heightForWidth(anchoTexto);
    const int h = qMax(kMinHeight, textHeight + 2 * kPadY);
    setGeometry(kSideMargin, window->height() - kBottomMargin - h, w, h);
    label_->setGeometry(kPadX, (h - textHeight) / 2, anchoTexto, textHeight);
    if (boton) {
        const int alto = accion_->sizeHint().height();
        accion_->setGeometry(w - kPadX / 2 - boton, (h - alto) / 2, boton, alto);
    }
}

bool Host::eventFilter(QObject *watched, QEvent *event) {
    // A hidden host needs no upkeep: showNext() places and raises it before the next message.
    if (watched == parentWidget() && isVisible()) {
        if (event->type() == QEvent::Resize) place();
        // Stay above pages added to the window after the message came up.
        if (event->type() == QEvent::ChildAdded) QTimer::singleShot(0, this, [this] { raise(); });
    }
    // The window's events are watched, not consumed, so it still handles its own resize.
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
