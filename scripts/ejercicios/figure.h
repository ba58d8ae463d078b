#pragma once

// A stick figure drawn from a few points: where the hips are, which way the trunk points and
// where hands and feet should go; elbows and knees are placed by two-link inverse kinematics.
// Angles are compass degrees on screen: 0 up, 90 right, 180 down, 270 left.

#include <QColor>
#include <QPointF>

class QPainter;

namespace figure {

// The floor line of every scene.
inline constexpr qreal kFloor = 162;

inline const QColor kBody(0x3D, 0x4F, 0xA8), kBodyFar(0x9A, 0xA5, 0xDA), kMark(0xFF, 0x70, 0x0F),
    kMarkFar(0xFF, 0xB2, 0x80), kSteel(0x5B, 0x63, 0x86), kIron(0x23, 0x2C, 0x63), kFrame(0x9C, 0xA2, 0xBA),
    kPad(0x4A, 0x50, 0x6E), kLight(0xC9, 0xCF, 0xEE);

// The muscles painted in the accent colour.
enum Mark : unsigned {
    kChest = 1u << 0,
    kBack = 1u << 1,
    kAbs = 1u << 2,
    kGlutes = 1u << 3,
    kShoulders = 1u << 4,
    kUpperArms = 1u << 5,
    kForearms = 1u << 6,
    kThighs = 1u << 7,
    kCalves = 1u << 8,
};

struct Body {
    QPointF hip;
    qreal torso = 0;          // direction from the hips to the shoulders
    bool facingLeft = false;  // the chest faces torso - 90 instead of torso + 90
    qreal spread = 0;         // > 0: seen from the front, half the width of the shoulders
    QPointF handNear, handFar, footNear, footFar;
    // Which side the elbow or knee goes: 0 as usual (knees forward, elbows back), or +1 / -1
    // for the right / left of the line from the shoulder (hip) to the hand (foot).
    int elbowNear = 0, elbowFar = 0, kneeNear = 0, kneeFar = 0;
    qreal thigh = 32, shin = 32, upperArm = 26, forearm = 24, trunk = 46;
    qreal headTilt = 0; // the head's direction relative to the trunk
    qreal footTilt = 0; // > 0 points the toes down (on tiptoe)
    unsigned marks = 0;
};

// Where the joints end up.
struct Joints {
    QPointF neck, shoulderNear, shoulderFar, elbowNear, elbowFar, handNear, handFar;
    QPointF hipNear, hipFar, kneeNear, kneeFar, ankleNear, ankleFar;
};

// Unit vector of a compass direction.
QPointF dir(qreal degrees);
// The point `length` away from `from` in direction `degrees`.
QPointF along(QPointF from, qreal degrees, qreal length);
// Shoulders' midpoint.
QPointF shoulders(const Body &b);

Joints joints(const Body &b);

void draw(QPainter &p, const Body &b);

} // namespace figure
