/*
 * Paints gym apparatus and movement arrows from plain strokes and filled shapes, in scene units
 * where y grows downwards and standing pieces reach down to figure::kFloor. Two small helpers
 * choose the pen or brush, and the shapes are built on them. That pen and brush stay set on the
 * caller's painter, so whatever is painted next must choose its own. Later strokes cover earlier
 * ones, which is why posts are drawn before the pads that hide their tops.
 */
#include "equipment.h"

#include "figure.h"

#include <QPainter>
#include <QPolygonF>

#include <cmath>

namespace equipment {
namespace {

using figure::kFloor;

// Sets only the pen; a brush chosen earlier stays in place. A flat cap stops exactly at the end
// point, while a round one runs on by half the width.
void line(QPainter &p, QPointF a, QPointF b, qreal width, const QColor &color, Qt::PenCapStyle cap = Qt::RoundCap) {
    p.setPen(QPen(color, width, Qt::SolidLine, cap, Qt::RoundJoin));
    p.drawLine(a, b);
}

void filled(QPainter &p, const QColor &color) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
}

// `towards` gives only a direction and must not be zero, because it is divided by its length. For
// a tip at (112, 150) pointing right, the corners are (115, 150), (105, 156) and (105, 144).
void head(QPainter &p, QPointF tip, QPointF towards) {
    const QPointF d = towards / std::hypot(towards.x(), towards.y());
    const QPointF n(-d.y(), d.x());
    filled(p, figure::kMark);
    p.drawPolygon(QPolygonF({tip + d * 3, tip - d * 7 + n * 6, tip - d * 7 - n * 6}));
}

} // namespace

void bench(QPainter &p, qreal x0, qreal x1, qreal top) {
    // The posts start 6 below the top, inside the 8-thick pad painted last. For x0 = 50 and x1 =
    // 170 they stand at x 62 and 158.
    for (qreal x : {x0 + 12, x1 - 12}) line(p, QPointF(x, top + 6), QPointF(x, kFloor), 5, figure::kFrame, Qt::FlatCap);
    line(p, QPointF(x0 + 6, kFloor - 1), QPointF(x0 + 18, kFloor - 1), 3, figure::kFrame);
    line(p, QPointF(x1 - 18, kFloor - 1), QPointF(x1 - 6, kFloor - 1), 3, figure::kFrame);
    filled(p, figure::kPad);
    p.drawRoundedRect(QRectF(x0, top, x1 - x0, 8), 3, 3);
}

void pad(QPainter &p, QPointF a, QPointF b, QPointF support) {
    line(p, support, QPointF(support.x(), kFloor), 5, figure::kFrame, Qt::FlatCap);
    line(p, a, b, 9, figure::kPad);
}

void seat(QPainter &p, QPointF c, qreal halfWidth) {
    line(p, QPointF(c.x(), c.y() + 4), QPointF(c.x(), kFloor), 5, figure::kFrame, Qt::FlatCap);
    line(p, QPointF(c.x() - 12, kFloor - 1), QPointF(c.x() + 12, kFloor - 1), 3, figure::kFrame);
    filled(p, figure::kPad);
    p.drawRoundedRect(QRectF(c.x() - halfWidth, c.y(), 2 * halfWidth, 8), 3, 3);
}

void barbell(QPainter &p, QPointF c, qreal radius) {
    filled(p, figure::kIron);
    p.drawEllipse(c, radius, radius);
    p.setPen(QPen(figure::kSteel, 2));
    // Without clearing the brush, the inner ring would be filled with the iron colour left by
    // filled().
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, radius * 0.62, radius * 0.62);
    filled(p, figure::kLight);
    p.drawEllipse(c, 3, 3);
}

void barbellAcross(QPainter &p, qreal x0, qreal x1, qreal y) {
    line(p, QPointF(x0, y), QPointF(x1, y), 4, figure::kSteel);
    filled(p, figure::kIron);
    // Both plates lie inside x0..x1, hence the 8 taken off at the right end; the bar's round caps
    // stick out 2 beyond them.
    for (qreal x : {x0, x1 - 8}) p.drawRoundedRect(QRectF(x, y - 17, 8, 34), 2, 2);
}

void dumbbell(QPainter &p, QPointF c) {
    filled(p, figure::kIron);
    p.drawEllipse(c, 9, 9);
    filled(p, figure::kLight);
    p.drawEllipse(c, 2.5, 2.5);
}

void dumbbellUpright(QPainter &p, QPointF c) {
    line(p, c + QPointF(0, -10), c + QPointF(0, 10), 4, figure::kSteel);
    filled(p, figure::kIron);
    for (qreal dy : {-15.0, 9.0}) p.drawRoundedRect(QRectF(c.x() - 8, c.y() + dy, 16, 6), 2, 2);
}

void dumbbellAcross(QPainter &p, QPointF c) {
    line(p, c + QPointF(-9, 0), c + QPointF(9, 0), 4, figure::kSteel);
    filled(p, figure::kIron);
    for (qreal dx : {-15.0, 9.0}) p.drawRoundedRect(QRectF(c.x() + dx, c.y() - 8, 6, 16), 2, 2);
}

void kettlebell(QPainter &p, QPointF c) {
    p.setPen(QPen(figure::kIron, 3.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c + QPointF(0, 3), 6, 6);
    filled(p, figure::kIron);
    // The body spans 6 to 26 below the hand and the ring -3 to 9, so the two overlap and read as
    // one piece.
    p.drawEllipse(c + QPointF(0, 16), 10, 10);
}

void cableTower(QPainter &p, qreal x, qreal top) {
    line(p, QPointF(x, top), QPointF(x, kFloor), 8, figure::kFrame, Qt::FlatCap);
    line(p, QPointF(x - 14, kFloor - 2), QPointF(x + 14, kFloor - 2), 4, figure::kFrame);
    line(p, QPointF(x - 6, top), QPointF(x + 6, top), 4, figure::kFrame);
}

void cable(QPainter &p, QPointF pulley, QPointF hand) {
    line(p, pulley, hand, 1.6, figure::kSteel);
    filled(p, figure::kSteel);
    p.drawEllipse(pulley, 5, 5);
    filled(p, figure::kLight);
    p.drawEllipse(pulley, 2, 2);
}

void bar(QPainter &p, qreal x0, qreal x1, qreal y, bool posts) {
    if (posts)
        for (qreal x : {x0, x1}) line(p, QPointF(x, y), QPointF(x, kFloor), 5, figure::kFrame, Qt::FlatCap);
    line(p, QPointF(x0, y), QPointF(x1, y), 5, figure::kSteel);
}

void handle(QPainter &p, QPointF c, qreal halfWidth) {
    line(p, c + QPointF(-halfWidth, 0), c + QPointF(halfWidth, 0), 4, figure::kSteel);
}

void box(QPainter &p, QRectF r) {
    filled(p, figure::kSteel);
    p.drawRoundedRect(r, 3, 3);
    line(p, r.topLeft() + QPointF(4, 5), r.topRight() + QPointF(-4, 5), 2, figure::kFrame);
}

void mat(QPainter &p, qreal x0, qreal x1) {
    filled(p, figure::kLight);
    p.drawRoundedRect(QRectF(x0, kFloor - 4, x1 - x0, 5), 2, 2);
}

void roller(QPainter &p, QPointF c, qreal r) {
    filled(p, figure::kPad);
    p.drawEllipse(c, r, r);
}

void beam(QPainter &p, QPointF a, QPointF b, qreal width) { line(p, a, b, width, figure::kFrame); }

void arrow(QPainter &p, QPointF from, QPointF to) {
    line(p, from, to, 3, figure::kMark);
    head(p, to, to - from);
}

void arcArrow(QPainter &p, QPointF c, qreal r, qreal a0, qreal a1) {
    p.setPen(QPen(figure::kMark, 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt measures arcs anticlockwise from three o'clock in sixteenths of a degree, compass angles
    // run clockwise from the top. So 100 to 40 becomes a start of -160 and a span of 960, which is
    // 60 degrees anticlockwise.
    p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), int((90 - a0) * 16), int(-(a1 - a0) * 16));
    const QPointF tip = figure::along(c, a1, r);
    // The head follows the tangent at the arc's end: a quarter turn ahead of a1 when the angle
    // grows, a quarter turn behind when it shrinks.
    head(p, tip, figure::dir(a1 + (a1 > a0 ? 90 : -90)));
}

} // namespace equipment
