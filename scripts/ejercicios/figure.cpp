/*
 * Turns a Body, which holds a hip point, a trunk direction and targets for hands and feet, into
 * joint positions and paints them as thick rounded strokes. layout() does all the geometry, and
 * both joints() and draw() call it, so equipment placed from joints() lines up with the painted
 * figure. A positive spread switches the whole figure to a front view, changing limb bending,
 * feet, trunk and colours together. Nothing is kept between calls.
 */
#include "figure.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace figure {
namespace {

constexpr qreal kPi = 3.14159265358979323846;
constexpr qreal kHeadRadius = 10;

qreal dot(QPointF a, QPointF b) { return a.x() * b.x() + a.y() * b.y(); }
qreal length(QPointF v) { return std::hypot(v.x(), v.y()); }
// Compass direction of a vector.
qreal angleOf(QPointF v) { return std::atan2(v.x(), -v.y()) * 180 / kPi; }
// The right-hand side of travelling along `u`, on screen.
QPointF rightOf(QPointF u) { return QPointF(-u.y(), u.x()); }

struct Limb {
    QPointF root, joint, end;
};

// Places the middle joint of a two-link limb reaching from `root` towards `target`; a target out
// of reach is approached as far as the limb goes. `side` picks the joint's side of the line.
Limb reach(QPointF root, QPointF target, qreal l1, qreal l2, int side) {
    QPointF d = target - root;
    qreal dist = length(d);
    // A target on top of the root gives no direction, so the limb points straight down instead of
    // dividing by zero.
    const QPointF u = dist > 0.001 ? d / dist : QPointF(0, 1);
    // The two links can only form a triangle between these bounds. The 0.5 also keeps the distance
    // above zero for equal links, as with thigh and shin both 32, because the next step divides by
    // it.
    dist = std::clamp(dist, std::abs(l1 - l2) + 0.5, l1 + l2 - 0.01);
    // Law of cosines: `a` is how far along the line the joint lies and `h` how far off it. With
    // both links 32 and a distance of 63.2, a is 31.6 and h about 5, a nearly straight leg.
    const qreal a = (l1 * l1 + dist * dist - l2 * l2) / (2 * dist);
    const qreal h = std::sqrt(std::max<qreal>(0, l1 * l1 - a * a));
    // The end is the point actually reached, which falls short of the target when the target is
    // too far away.
    return Limb{root, root + u * a + rightOf(u) * h * side, root + u * dist};
}

// The joint's side: `wanted` when forced, else the side closer to `towards`.
int sideFor(QPointF root, QPointF target, int wanted, QPointF towards) {
    if (wanted != 0) return wanted;
    const QPointF d = target - root;
    const qreal n = length(d);
    if (n < 0.001) return 1;
    // A tie counts as the right-hand side, so a limb lying exactly along `towards` still gets a
    // definite bend.
    return dot(rightOf(d / n), towards) >= 0 ? 1 : -1;
}

void segment(QPainter &p, QPointF a, QPointF b, qreal width, const QColor &color) {
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(a, b);
}

void disc(QPainter &p, QPointF c, qreal r, const QColor &color) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(c, r, r);
}

struct LimbStyle {
    QColor upper, lower, plain;
    bool outlined = false; // a light edge keeps an arm readable across the trunk
};

const QColor kOutline(0xF4, 0xF5, 0xFB);

void drawArm(QPainter &p, const Limb &arm, const LimbStyle &s) {
    if (s.outlined) {
        // Both light edges go down before either coloured link, otherwise the forearm's edge would
        // cut into the upper arm at the elbow.
        segment(p, arm.joint, arm.end, 11, kOutline);
        // The edge starts 35% of the way down the upper arm, so the shoulder still merges with the
        // trunk.
        segment(p, arm.root + (arm.joint - arm.root) * 0.35, arm.joint, 12, kOutline);
    }
    segment(p, arm.root, arm.joint, 9, s.upper);
    segment(p, arm.joint, arm.end, 8, s.lower);
    disc(p, arm.end, 4.8, s.plain);
}

void drawLeg(QPainter &p, const Limb &leg, const LimbStyle &s, qreal footDirection) {
    segment(p, leg.root, leg.joint, 11, s.upper);
    segment(p, leg.joint, leg.end, 9, s.lower);
    segment(p, leg.end, along(leg.end, footDirection, 9), 7, s.plain);
}

struct Parts {
    QPointF shoulderNear, shoulderFar, hipNear, hipFar, neck, front;
    Limb armNear, armFar, legNear, legFar;
};

Parts layout(const Body &b) {
    Parts k;
    const QPointF up = dir(b.torso);
    k.neck = b.hip + up * b.trunk;
    k.front = dir(b.torso + (b.facingLeft ? -90 : 90));
    // Seen from the front, "near" is the figure's side on the screen's right of the trunk.
    const QPointF across = dir(b.torso + 90) * b.spread;
    // With spread 0, `across` is zero and both shoulders fall on the neck and both hips on b.hip,
    // which is what makes the side view.
    k.shoulderNear = k.neck + across;
    k.shoulderFar = k.neck - across;
    k.hipNear = b.hip + across * 0.55;
    k.hipFar = b.hip - across * 0.55;
    const bool frontView = b.spread > 0;
    // Default bends: in front view elbows and knees open outwards on their own side; in side view
    // elbows go behind the trunk and knees in front.
    const QPointF outNear = frontView ? dir(b.torso + 90) : -k.front;
    const QPointF outFar = frontView ? -outNear : -k.front;
    const QPointF kneeNear = frontView ? outNear : k.front, kneeFar = frontView ? outFar : k.front;
    k.armNear = reach(k.shoulderNear, b.handNear, b.upperArm, b.forearm,
                      sideFor(k.shoulderNear, b.handNear, b.elbowNear, outNear));
    k.armFar = reach(k.shoulderFar, b.handFar, b.upperArm, b.forearm,
                     sideFor(k.shoulderFar, b.handFar, b.elbowFar, outFar));
    k.legNear = reach(k.hipNear, b.footNear, b.thigh, b.shin, sideFor(k.hipNear, b.footNear, b.kneeNear, kneeNear));
    k.legFar = reach(k.hipFar, b.footFar, b.thigh, b.shin, sideFor(k.hipFar, b.footFar, b.kneeFar, kneeFar));
    return k;
}

qreal footDirection(const Body &b, const Limb &leg, bool near) {
    const qreal shin = angleOf(leg.end - leg.joint);
    if (b.spread > 0) return shin + (near ? -70 : 70);
    // The foot is set relative to the shin, not the floor. With a vertical shin (180) and no tilt,
    // a figure facing right gets 90, toes to the right; a tilt of 20 gives 110, toes lowered.
    return shin + (b.facingLeft ? 90 - b.footTilt : -90 + b.footTilt);
}

// A band along the trunk between fractions t0 and t1 of its length, pushed `offset` towards
// the chest.
void trunkBand(QPainter &p, const Body &b, const Parts &k, qreal t0, qreal t1, qreal offset) {
    const QPointF up = dir(b.torso);
    const QPointF shift = k.front * offset;
    segment(p, b.hip + up * (b.trunk * t0) + shift, b.hip + up * (b.trunk * t1) + shift, 9, kMark);
}

void drawSideTrunk(QPainter &p, const Body &b, const Parts &k) {
    segment(p, b.hip, k.neck, 17, kBody);
    // An offset of 4 plus half the band's 9 is 8.5, exactly half the trunk's width, so the band
    // ends flush with the chest edge; a negative offset does the same at the back.
    if (b.marks & kChest) trunkBand(p, b, k, 0.55, 0.86, 4);
    if (b.marks & kBack) trunkBand(p, b, k, 0.35, 0.88, -4);
    if (b.marks & kAbs) trunkBand(p, b, k, 0.12, 0.46, 4);
    if (b.marks & kGlutes) disc(p, b.hip - k.front * 5 + dir(b.torso) * 2, 7, kMark);
    if (b.marks & kShoulders) disc(p, k.neck - dir(b.torso) * 2, 7.5, kMark);
}

void drawFrontTrunk(QPainter &p, const Body &b, const Parts &k) {
    // The corners run round the outline in order; swapping the two shoulders would make the sides
    // cross.
    const QPolygonF trunk({k.hipFar, k.hipNear, k.shoulderNear, k.shoulderFar});
    p.setPen(QPen(kBody, 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kBody);
    p.drawPolygon(trunk);
    const QPointF up = dir(b.torso), across = dir(b.torso + 90);
    if (b.marks & (kChest | kBack)) {
        for (int s : {-1, 1}) {
            p.save();
            const QPointF c = k.neck - up * (b.trunk * 0.22) + across * (s * b.spread * 0.45);
            p.translate(c);
            // Turning the painter keeps each ellipse's long axis across a leaning trunk; save and
            // restore stop the turn from reaching the other side's mark.
            p.rotate(b.torso);
            p.setPen(Qt::NoPen);
            p.setBrush(kMark);
            p.drawEllipse(QPointF(0, 0), b.spread * 0.42, 6.5);
            p.restore();
        }
    }
    if (b.marks & kAbs) segment(p, b.hip + up * (b.trunk * 0.15), b.hip + up * (b.trunk * 0.5), 10, kMark);
    if (b.marks & kGlutes)
        for (const QPointF &h : {k.hipNear, k.hipFar}) disc(p, h, 6.5, kMark);
    if (b.marks & kShoulders)
        for (const QPointF &s : {k.shoulderNear, k.shoulderFar}) disc(p, s, 7.5, kMark);
}

LimbStyle armStyle(const Body &b, bool near) {
    // Paler colours mean "behind the trunk", which applies only to the far limbs of a side view.
    // The same flag gives arms their light edge.
    const bool bright = near || b.spread > 0;
    const QColor body = bright ? kBody : kBodyFar, mark = bright ? kMark : kMarkFar;
    return LimbStyle{(b.marks & kUpperArms) ? mark : body, (b.marks & kForearms) ? mark : body, body, bright};
}

LimbStyle legStyle(const Body &b, bool near) {
    const bool bright = near || b.spread > 0;
    const QColor body = bright ? kBody : kBodyFar, mark = bright ? kMark : kMarkFar;
    return LimbStyle{(b.marks & kThighs) ? mark : body, (b.marks & kCalves) ? mark : body, body};
}

} // namespace

QPointF dir(qreal degrees) {
    const qreal r = degrees * kPi / 180;
    // The cosine is negated because screen y grows downwards: 0 gives (0, -1), which is up.
    return QPointF(std::sin(r), -std::cos(r));
}

QPointF along(QPointF from, qreal degrees, qreal length) { return from + dir(degrees) * length; }

QPointF shoulders(const Body &b) { return b.hip + dir(b.torso) * b.trunk; }

Joints joints(const Body &b) {
    const Parts k = layout(b);
    // These values are matched to Joints by position, and all are points, so a changed field order
    // would still compile and mix up the joints.
    return Joints{k.neck,          k.armNear.root, k.armFar.root,  k.armNear.joint, k.armFar.joint,
                  k.armNear.end,   k.armFar.end,   k.legNear.root, k.legFar.root,   k.legNear.joint,
                  k.legFar.joint,  k.legNear.end,  k.legFar.end};
}

void draw(QPainter &p, const Body &b) {
    const Parts k = layout(b);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Painted from back to front: far limbs, trunk, near limbs. Equipment a scene draws before
    // this call ends up behind the figure, and equipment drawn after it lies on top.
    drawLeg(p, k.legFar, legStyle(b, false), footDirection(b, k.legFar, false));
    drawArm(p, k.armFar, armStyle(b, false));
    if (b.spread > 0)
        drawFrontTrunk(p, b, k);
    else
        drawSideTrunk(p, b, k);
    drawLeg(p, k.legNear, legStyle(b, true), footDirection(b, k.legNear, true));
    drawArm(p, k.armNear, armStyle(b, true));
    // The head last, so that an arm raised past it never hides it.
    const QPointF head = along(k.neck, b.torso + b.headTilt, b.spread > 0 ? 15 : 18);
    disc(p, head, kHeadRadius + 1.8, kOutline);
    disc(p, head, kHeadRadius, kBody);
    p.restore();
}

} // namespace figure
