/*
 * Supplies starting poses and a back pad that scenes adjust before drawing; only the back pad
 * paints anything.
 */
#include "equipment.h"
#include "scenes.h"

namespace scenes {

figure::Body standing(qreal x, unsigned marks) {
    figure::Body b;
    b.hip = QPointF(x, 94);
    b.handNear = QPointF(x + 3, 97);
    b.handFar = QPointF(x - 3, 97);
    b.footNear = QPointF(x + 5, kAnkle);
    b.footFar = QPointF(x - 4, kAnkle);
    b.marks = marks;
    return b;
}

// The hands stay at (0, 0), so a scene must set them before drawing. The shoulders come out at
// (94, 112).
figure::Body onFlatBench(unsigned marks) {
    figure::Body b;
    b.hip = QPointF(140, 112);
    b.torso = 270;
    b.footNear = QPointF(178, kAnkle);
    b.footFar = QPointF(170, kAnkle);
    b.marks = marks;
    return b;
}

QPointF chestSide(const figure::Body &b) { return figure::dir(b.torso + (b.facingLeft ? -90 : 90)); }

void backrest(QPainter &p, const figure::Body &b, qreal beyond, qreal below) {
    // At 12 behind the trunk's axis, the 9-wide pad overlaps the 17-wide trunk by 1, leaving no
    // gap.
    const QPointF back = -chestSide(b) * 12, up = figure::dir(b.torso);
    const QPointF a = b.hip + back - up * below, z = figure::shoulders(b) + back + up * beyond;
    equipment::pad(p, a, z, (a + z) / 2);
}

} // namespace scenes
