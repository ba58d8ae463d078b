/*
 * Draws an arc whose shape depends only on the time since the widget was last shown. Showing it
 * restarts the clock and a 16 ms timer that requests repaints, and hiding it stops the timer.
 */
#include "core/widgets/busy_spinner.h"

#include <QPainter>
#include <QtMath>

BusySpinner::BusySpinner(QColor color, int diameter, qreal strokeWidth, QWidget *parent)
    : QWidget(parent), color_(color), diameter_(diameter), stroke_(strokeWidth) {
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    timer_.setInterval(16);
    connect(&timer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void BusySpinner::showEvent(QShowEvent *) {
    clock_.start();
    timer_.start();
}

void BusySpinner::hideEvent(QHideEvent *) { timer_.stop(); }

void BusySpinner::paintEvent(QPaintEvent *) {
    // One turn every 1.4 s; the arc sweeps between 20 and 270 degrees over the same period.
    const qreal t = clock_.isValid() ? qreal(clock_.elapsed() % 1400) / 1400 : 0;
    // The cosine gives 270 degrees at t = 0, 20 at t = 0.5 and 270 again as t nears 1, so the
    // length has no jump when t wraps.
    const qreal sweep = 20 + 250 * (0.5 + 0.5 * qCos(2 * M_PI * t)); // starts as a long arc
    const qreal start = 90 - 540 * t;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(color_, stroke_);
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
    // A pen straddles its path, so the path lies half a stroke inside the widget: a stroke of 2 in
    // a 20 pixel widget gives a box from 1 to 19.
    const qreal inset = stroke_ / 2;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // Qt counts arc angles in sixteenths of a degree, and a negative span runs clockwise.
    p.drawArc(box, int(start * 16), int(-sweep * 16));
}
