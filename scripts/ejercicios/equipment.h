#pragma once

// Gym equipment in side view, drawn in the scene's coordinates (floor at figure::kFloor).

#include <QPointF>
#include <QRectF>

class QPainter;

namespace equipment {

// A flat bench whose pad spans x0..x1 with its top at `top`.
void bench(QPainter &p, qreal x0, qreal x1, qreal top);
// A straight pad from `a` to `b` (a backrest, an inclined bench), with a post to the floor
// under `support`.
void pad(QPainter &p, QPointF a, QPointF b, QPointF support);
// A seat block: a pad on a post.
void seat(QPainter &p, QPointF center, qreal halfWidth);
// A barbell seen end-on: its plate around `c`.
void barbell(QPainter &p, QPointF c, qreal radius = 17);
// A barbell seen from the front, its bar from x0 to x1 at height y.
void barbellAcross(QPainter &p, qreal x0, qreal x1, qreal y);
// A dumbbell seen end-on, and one held upright (neutral grip).
void dumbbell(QPainter &p, QPointF c);
void dumbbellUpright(QPainter &p, QPointF c);
// A dumbbell seen from the front, its handle level.
void dumbbellAcross(QPainter &p, QPointF c);
// A kettlebell hanging from a hand at `c`.
void kettlebell(QPainter &p, QPointF c);
// A cable tower at x reaching up to `top`, with a pulley at `pulley` and its cable to `hand`.
void cableTower(QPainter &p, qreal x, qreal top);
void cable(QPainter &p, QPointF pulley, QPointF hand);
// A bar held at height y between x0 and x1, on posts to the floor.
void bar(QPainter &p, qreal x0, qreal x1, qreal y, bool posts = true);
// A short handle (a rope or a V bar) at `c`.
void handle(QPainter &p, QPointF c, qreal halfWidth = 9);
// A box or step.
void box(QPainter &p, QRectF r);
void mat(QPainter &p, qreal x0, qreal x1);
// A roller pad (leg machines) or a wheel.
void roller(QPainter &p, QPointF c, qreal r = 7);
// A frame member, drawn as a thick grey line.
void beam(QPainter &p, QPointF a, QPointF b, qreal width = 6);
// The accent arrow that shows the movement: straight, or along a circle around `c` from
// angle a0 to a1 (compass degrees).
void arrow(QPainter &p, QPointF from, QPointF to);
void arcArrow(QPainter &p, QPointF c, qreal r, qreal a0, qreal a1);

} // namespace equipment
