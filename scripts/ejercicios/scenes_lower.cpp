// Legs, glutes and cardio.
#include "equipment.h"
#include "scenes.h"

#include <QPainter>
#include <QPainterPath>

#include <utility>

namespace scenes {
namespace {

using figure::Body;
using figure::shoulders;
namespace eq = equipment;

// A squat with the hips at `hip`, the trunk leaning `lean` degrees forward.
Body squat(QPointF hip, qreal lean, unsigned marks) {
    // The hands stay unset here, so a caller places them before drawing, either itself or through
    // barOnBack.
    Body b;
    b.hip = hip;
    b.torso = lean;
    // The feet take their x from the hip but their height from kAnkle, so raising or lowering the
    // hip leaves them on the ground. A hip at x 100 gives feet at 124 and 118.
    b.footNear = QPointF(hip.x() + 24, kAnkle);
    b.footFar = QPointF(hip.x() + 18, kAnkle);
    b.marks = marks;
    return b;
}

// A barbell resting across the upper back.
QPointF barOnBack(Body &b) {
    // The bar sits 7 units off the shoulders on the side away from the chest, then 2 further along
    // the trunk. Hip and torso must be final before this call, because the position is worked out
    // from them.
    const QPointF bar = shoulders(b) - chestSide(b) * 7 + figure::dir(b.torso) * 2;
    // The pose itself is changed here, so this has to run before figure::draw or the hands will
    // not be on the bar.
    b.handNear = bar + QPointF(2, 2);
    b.handFar = bar;
    return bar;
}

// Seen from the front on a hip machine, feet `feetApart` from the middle, the pads on the
// inside (-1, squeezing in) or the outside (+1, pushing out) of the knees.
void hipMachine(QPainter &p, qreal feetApart, int padSide) {
    eq::seat(p, QPointF(120, 114), 30);
    Body b;
    b.hip = QPointF(120, 108);
    // Spread, thigh and shin are set here for the front view. The knees are later read from the
    // same Body, so changing these moves the pads and arrows too.
    b.spread = 14;
    b.thigh = 26;
    b.shin = 36;
    b.handNear = QPointF(152, 112);
    b.handFar = QPointF(88, 112);
    b.footNear = QPointF(120 + feetApart, 151);
    b.footFar = QPointF(120 - feetApart, 151);
    b.marks = figure::kThighs;
    figure::draw(p, b);
    // The knees are not stored in the pose. They are computed from it, so this must come after the
    // hip, limb lengths and feet are set.
    const figure::Joints j = figure::joints(b);
    // The factor `out` is +1 for the near knee, on the right, and -1 for the far one, so one set
    // of offsets serves both sides as mirror images.
    for (const auto &[knee, out] : {std::pair(j.kneeNear, 1.0), std::pair(j.kneeFar, -1.0)}) {
        // With padSide -1 the near pad lands 9 units left of its knee and the far pad 9 units
        // right, both between the legs. With +1 they swap to the outer sides.
        eq::roller(p, knee + QPointF(out * padSide * 9, 0), 6);
        // Both arrows are 20 units long and 20 above the knee. For the near knee, padSide -1 runs
        // from x+22 to x+2, inwards, while +1 runs from x+4 to x+24, outwards.
        const QPointF from = knee + QPointF(out * (padSide < 0 ? 22 : 4), -20);
        const QPointF to = knee + QPointF(out * (padSide < 0 ? 2 : 24), -20);
        eq::arrow(p, from, to);
    }
}

// Shoulders on the floor, hips raised, feet flat: the glute bridge.
Body bridge(QPainter &p) {
    // The mat is painted at once, so a caller must draw the returned body afterwards for it to lie
    // on top. The hands are left for the caller to place.
    eq::mat(p, 24, 214);
    Body b;
    b.hip = QPointF(112, 130);
    // Angles run clockwise from straight up, so 270 is level to the left. At 246 the trunk dips 24
    // degrees below that, which puts the shoulders lower than the hips.
    b.torso = 246;
    b.footNear = QPointF(148, kAnkle);
    b.footFar = QPointF(142, kAnkle);
    b.marks = figure::kGlutes;
    return b;
}

// Fills in the hip, trunk and hands and paints the seat and back pad. Feet and marks are left to
// the caller, who must set them before drawing. Since the furniture is painted here, the figure
// ends up in front of it.
void seatedMachine(QPainter &p, Body &b) {
    b.hip = QPointF(104, 112);
    // 355 is 5 degrees back from upright. It has to be set before backrest, which is handed the
    // pose.
    b.torso = 355;
    b.handNear = QPointF(112, 116);
    b.handFar = QPointF(108, 116);
    eq::seat(p, QPointF(112, 118), 20);
    backrest(p, b);
}

// Stores one drawing function per exercise key; nothing is painted until a stored function is
// called. The lambdas capture nothing, so a scene builds its pose afresh from constants on each
// call. Paint order decides depth: what comes before figure::draw lies behind the body, and what
// follows lies in front.
void addLegs(Catalog &c) {
    c["barbell_squat"] = [](QPainter &p) {
        Body b = squat(QPointF(100, 118), 30, figure::kThighs);
        // The nested call does two jobs: it yields the bar position and also moves the hands in b,
        // so it must stay ahead of the draw.
        eq::barbell(p, barOnBack(b));
        figure::draw(p, b);
    };
    c["smith_machine_squat"] = [](QPainter &p) {
        Body b = squat(QPointF(100, 118), 26, figure::kThighs);
        // The bar is placed first because the upright takes its x from it. If the hip or lean
        // changes, the frame follows and the bar stays on its rail.
        const QPointF bar = barOnBack(b);
        eq::beam(p, QPointF(bar.x(), 4), QPointF(bar.x(), figure::kFloor), 6);
        eq::beam(p, QPointF(bar.x() - 26, 4), QPointF(bar.x() + 26, 4), 6);
        eq::barbell(p, bar);
        figure::draw(p, b);
    };
    c["goblet_squat"] = [](QPainter &p) {
        Body b = squat(QPointF(100, 120), 20, figure::kThighs);
        // The hands are offsets from the shoulders, which depend on hip and lean, so this comes
        // after squat has set both.
        const QPointF s = shoulders(b);
        b.handNear = s + QPointF(18, 8);
        b.handFar = s + QPointF(16, 10);
        figure::draw(p, b);
        eq::dumbbellUpright(p, b.handNear + QPointF(0, 4));
    };
    c["bodyweight_squat"] = [](QPainter &p) {
        Body b = squat(QPointF(100, 120), 30, figure::kThighs);
        const QPointF s = shoulders(b);
        b.handNear = s + QPointF(50, 2);
        b.handFar = s + QPointF(48, 4);
        figure::draw(p, b);
    };
    c["hack_squat"] = [](QPainter &p) {
        Body b = squat(QPointF(104, 118), 345, figure::kThighs);
        // Replaces the floor feet that squat derived from the hip, 128 and 122 here, with a stance
        // further forward on the sloping foot plate.
        b.footNear = QPointF(146, 146);
        b.footFar = QPointF(140, 146);
        const QPointF back = -chestSide(b) * 24, up = figure::dir(b.torso);
        // Both ends carry the same offset of 24 behind the trunk, so the rail runs parallel to the
        // back at any lean. It starts 60 below the hip and ends 40 beyond the shoulders.
        eq::beam(p, b.hip + back - up * 60, shoulders(b) + back + up * 40, 6);
        backrest(p, b, 10, 10);
        eq::beam(p, QPointF(126, 154), QPointF(170, 146), 7);
        b.handNear = shoulders(b) + QPointF(10, -4);
        b.handFar = b.handNear + QPointF(-3, 0);
        figure::draw(p, b);
    };
    c["leg_press"] = [](QPainter &p) {
        Body b;
        b.hip = QPointF(86, 136);
        b.torso = 300;
        b.footNear = QPointF(132, 98);
        b.footFar = QPointF(128, 102);
        b.handNear = QPointF(96, 146);
        b.handFar = QPointF(92, 146);
        b.marks = figure::kThighs;
        // The near foot is 46 right of the hip and 38 above it, a direction of about 50 degrees,
        // so legDir follows the legs. Adding 90 gives 140 for the line across them. Moving the hip
        // or feet means changing both angles.
        const QPointF legDir = figure::dir(50), across = figure::dir(140);
        eq::beam(p, b.footNear + across * 22 - legDir * 70, b.footNear + across * 22 + legDir * 30, 6);
        eq::seat(p, QPointF(96, 142), 16);
        backrest(p, b, 8, 0);
        figure::draw(p, b);
        // The sled lies 6 units beyond the near foot along the push. Its last point, 22 across,
        // falls on the rail line, which is offset by the same 22, so the two stay joined.
        const QPointF sled = b.footNear + legDir * 6;
        eq::pad(p, sled + across * 14, sled - across * 16, sled + across * 22);
    };
    c["leg_extensions"] = [](QPainter &p) {
        Body b;
        // Must come first, since the knee used for the arc below depends on the hip set in it.
        seatedMachine(p, b);
        b.footNear = QPointF(166, 104);
        b.footFar = QPointF(162, 106);
        b.marks = figure::kThighs;
        figure::draw(p, b);
        eq::roller(p, b.footNear + QPointF(-4, 10), 6);
        const figure::Joints j = figure::joints(b);
        // The arc is centred on the knee and goes from 170, almost straight down, to 100, just
        // below level: the shin swinging forward and up.
        eq::arcArrow(p, j.kneeNear, 40, 170, 100);
    };
    c["lying_leg_curls"] = [](QPainter &p) {
        eq::bench(p, 46, 176, 118);
        Body b;
        b.hip = QPointF(130, 111);
        // The trunk lies level to the left, with the hip 7 units above the bench top at 118. The
        // feet are therefore to the right of the hip, and facingLeft turns the figure to match.
        b.torso = 270;
        b.facingLeft = true;
        b.headTilt = 12;
        b.handNear = QPointF(62, 126);
        b.handFar = QPointF(58, 126);
        b.elbowNear = b.elbowFar = -1;
        b.footNear = QPointF(166, 80);
        b.footFar = QPointF(170, 84);
        b.marks = figure::kThighs;
        figure::draw(p, b);
        eq::roller(p, b.footNear + QPointF(-8, 2), 6);
        const figure::Joints j = figure::joints(b);
        eq::arcArrow(p, j.kneeNear, 44, 80, 10);
    };
    c["seated_leg_curl"] = [](QPainter &p) {
        Body b;
        seatedMachine(p, b);
        b.footNear = QPointF(126, 144);
        b.footFar = QPointF(122, 146);
        b.marks = figure::kThighs;
        figure::draw(p, b);
        // Both rollers are tied to computed joints, so they stay against the leg if the feet or
        // hip are moved.
        const figure::Joints j = figure::joints(b);
        eq::roller(p, j.kneeNear + QPointF(-4, -10), 6);
        eq::roller(p, j.ankleNear + QPointF(-8, -2), 6);
        // The angles increase here, so the arrow turns clockwise, from ahead of straight down
        // (150) to behind it (210).
        eq::arcArrow(p, j.kneeNear, 40, 150, 210);
    };
    c["dumbbell_lunges"] = [](QPainter &p) {
        Body b;
        b.hip = QPointF(114, 108);
        b.footNear = QPointF(152, kAnkle);
        b.footFar = QPointF(70, 150);
        b.footTilt = 40;
        b.handNear = QPointF(118, 110);
        b.handFar = QPointF(114, 110);
        b.marks = figure::kThighs;
        // The far weight is painted before the body and the near one after it, so the legs and
        // trunk pass between the two.
        eq::dumbbell(p, b.handFar);
        figure::draw(p, b);
        eq::dumbbell(p, b.handNear);
    };
    c["dumbbell_step_ups"] = [](QPainter &p) {
        eq::box(p, QRectF(136, 120, 70, 42));
        Body b;
        b.hip = QPointF(122, 88);
        b.torso = 6;
        // The box top is at y 120 and this ankle 5 units above it, leaving room for the foot. The
        // box bottom is 120 + 42 = 162, as for the other boxes in these scenes.
        b.footNear = QPointF(164, 115);
        b.footFar = QPointF(110, kAnkle);
        b.handNear = QPointF(128, 92);
        b.handFar = QPointF(124, 92);
        b.marks = figure::kThighs;
        eq::dumbbell(p, b.handFar);
        figure::draw(p, b);
        eq::dumbbell(p, b.handNear);
    };
    c["romanian_deadlift"] = [](QPainter &p) {
        Body b;
        b.hip = QPointF(100, 94);
        b.torso = 70;
        const QPointF s = shoulders(b);
        // The arms hang 48 units down from the shoulders whatever the trunk angle, and the bar
        // follows the near hand.
        b.handNear = s + QPointF(3, 48);
        b.handFar = s + QPointF(1, 48);
        b.footNear = QPointF(112, kAnkle);
        b.footFar = QPointF(106, kAnkle);
        b.marks = figure::kThighs;
        eq::barbell(p, b.handNear);
        figure::draw(p, b);
    };
    c["sumo_deadlift"] = [](QPainter &p) {
        Body b = standing(120, figure::kThighs);
        b.spread = 14;
        b.handNear = QPointF(128, 98);
        b.handFar = QPointF(112, 98);
        b.footNear = QPointF(160, kAnkle);
        b.footFar = QPointF(80, kAnkle);
        figure::draw(p, b);
        // A front view: hands and feet are mirrored about x 120, and so is the bar, from 34 to
        // 206. Its height of 98 repeats that of the hands, so the two must change together.
        eq::barbellAcross(p, 34, 206, 98);
    };
    c["standing_calf_raises"] = [](QPainter &p) {
        eq::box(p, QRectF(112, 142, 56, 20));
        Body b = standing(118, figure::kCalves);
        // The hip is lifted by hand to suit the feet, which standing knows nothing about; both are
        // overridden so the figure stands on the box.
        b.hip = QPointF(118, 70);
        b.footNear = QPointF(122, 134);
        b.footFar = QPointF(118, 134);
        b.footTilt = 48;
        b.handNear = QPointF(121, 73);
        b.handFar = QPointF(117, 73);
        eq::dumbbell(p, b.handFar);
        figure::draw(p, b);
        eq::dumbbell(p, b.handNear);
        eq::arrow(p, QPointF(150, 118), QPointF(150, 92));
    };
    c["seated_calf_raise"] = [](QPainter &p) {
        eq::seat(p, QPointF(96, 112), 22);
        eq::box(p, QRectF(126, 144, 40, 18));
        Body b;
        b.hip = QPointF(96, 106);
        b.footNear = QPointF(134, 134);
        b.footFar = QPointF(130, 134);
        b.footTilt = 40;
        b.handNear = QPointF(128, 98);
        b.handFar = QPointF(124, 98);
        b.marks = figure::kCalves;
        figure::draw(p, b);
        const figure::Joints j = figure::joints(b);
        // The pad lies 9 units above the near knee and reaches 10 behind it and 14 ahead. It is
        // painted after the body so that it rests visibly on the thigh.
        eq::beam(p, j.kneeNear + QPointF(-10, -9), j.kneeNear + QPointF(14, -9), 9);
        eq::arrow(p, QPointF(160, 122), QPointF(160, 98));
    };
    // Feet 56 from the middle land at x 176 and 64, a wide start for squeezing in. The next entry
    // uses 28, giving 148 and 92, a narrow start for pushing out.
    c["thigh_adductor"] = [](QPainter &p) { hipMachine(p, 56, -1); };
    c["thigh_abductor"] = [](QPainter &p) { hipMachine(p, 28, 1); };
}

void addGlutes(Catalog &c) {
    c["barbell_hip_thrust"] = [](QPainter &p) {
        eq::bench(p, 16, 84, 128);
        Body b;
        b.hip = QPointF(122, 118);
        b.torso = 265;
        b.footNear = QPointF(156, kAnkle);
        b.footFar = QPointF(150, kAnkle);
        b.handNear = QPointF(118, 104);
        b.handFar = QPointF(114, 104);
        b.marks = figure::kGlutes;
        figure::draw(p, b);
        // The bar is 15 units above the hip, the same gap as in the bridge below, and is painted
        // last so that it lies across the body.
        eq::barbell(p, QPointF(122, 103), 15);
    };
    c["barbell_glute_bridge"] = [](QPainter &p) {
        Body b = bridge(p);
        b.handNear = QPointF(108, 116);
        b.handFar = QPointF(104, 116);
        figure::draw(p, b);
        eq::barbell(p, QPointF(112, 115), 15);
    };
    c["butt_lift_bridge"] = [](QPainter &p) {
        Body b = bridge(p);
        b.handNear = QPointF(104, kAnkle);
        b.handFar = QPointF(100, kAnkle);
        figure::draw(p, b);
        eq::arrow(p, QPointF(112, 112), QPointF(112, 90));
    };
    c["glute_kickback"] = [](QPainter &p) {
        eq::mat(p, 24, 214);
        Body b;
        b.hip = QPointF(100, 110);
        b.torso = 90;
        const QPointF s = shoulders(b);
        // The hands take their x from the shoulders, 2 to either side, so the arms stay vertical
        // if the hip is moved.
        b.handNear = QPointF(s.x() + 2, kAnkle);
        b.handFar = QPointF(s.x() - 2, kAnkle);
        b.footFar = QPointF(66, kAnkle);
        b.footNear = QPointF(44, 70);
        b.marks = figure::kGlutes;
        figure::draw(p, b);
        // The raised foot is 56 left of the hip and 40 above it, a direction of about 305 degrees,
        // so the arrow ends where the leg points. Its radius of 76 clears the foot, which is about
        // 69 away.
        eq::arcArrow(p, b.hip, 76, 235, 305);
    };
    c["good_morning"] = [](QPainter &p) {
        Body b;
        b.hip = QPointF(100, 94);
        b.torso = 75;
        b.footNear = QPointF(110, kAnkle);
        b.footFar = QPointF(104, kAnkle);
        b.marks = figure::kGlutes;
        const QPointF bar = barOnBack(b);
        eq::barbell(p, bar);
        figure::draw(p, b);
    };
}

void addCardio(Catalog &c) {
    c["walking_treadmill"] = [](QPainter &p) {
        eq::beam(p, QPointF(200, 150), QPointF(188, 66), 7);
        eq::beam(p, QPointF(188, 68), QPointF(164, 74), 5);
        // Shapes drawn straight on the painter use whatever pen and brush are current, so both are
        // set here rather than relying on what the beams left behind.
        p.setPen(Qt::NoPen);
        p.setBrush(figure::kSteel);
        p.drawRoundedRect(QRectF(40, 146, 166, 14), 7, 7);
        Body b;
        b.hip = QPointF(120, 80);
        b.torso = 4;
        b.footNear = QPointF(144, 141);
        b.footFar = QPointF(98, 139);
        b.footTilt = 0;
        // The near hand is behind the hip while the near foot is ahead of it, and the far pair is
        // the reverse, giving the opposite arm and leg swing of walking.
        b.handNear = QPointF(104, 98);
        b.handFar = QPointF(144, 92);
        b.marks = figure::kThighs | figure::kCalves;
        figure::draw(p, b);
    };
    c["bicycling_stationary"] = [](QPainter &p) {
        // Rider and frame are both built from these three points, so moving one shifts the hip,
        // hands or feet along with the machine.
        const QPointF crank(118, 138), saddle(98, 100), bars(160, 70);
        eq::beam(p, QPointF(70, 160), QPointF(190, 160), 6);
        eq::beam(p, saddle, crank, 6);
        eq::beam(p, crank, QPointF(176, 136), 6);
        eq::beam(p, QPointF(176, 136), bars, 6);
        p.setPen(QPen(figure::kSteel, 5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(176, 136), 18, 18);
        eq::handle(p, bars + QPointF(-4, 0), 8);
        eq::seat(p, saddle + QPointF(0, -2), 12);
        Body b;
        b.hip = saddle + QPointF(0, -8);
        b.torso = 30;
        b.handNear = bars + QPointF(-6, 0);
        b.handFar = bars + QPointF(-8, 2);
        // The pedals sit on roughly opposite sides of the crank, one ahead and below, the other
        // behind and above.
        b.footNear = crank + QPointF(14, 8);
        b.footFar = crank + QPointF(-12, -8);
        b.marks = figure::kThighs;
        figure::draw(p, b);
        eq::roller(p, crank, 5);
    };
    c["rowing_stationary"] = [](QPainter &p) {
        eq::beam(p, QPointF(30, 150), QPointF(200, 150), 6);
        eq::beam(p, QPointF(40, 150), QPointF(40, figure::kFloor), 5);
        eq::beam(p, QPointF(190, 150), QPointF(190, figure::kFloor), 5);
        p.setPen(Qt::NoPen);
        p.setBrush(figure::kSteel);
        p.drawEllipse(QPointF(200, 128), 16, 16);
        eq::beam(p, QPointF(172, 122), QPointF(172, 146), 8);
        eq::seat(p, QPointF(92, 142), 14);
        Body b;
        b.hip = QPointF(92, 136);
        b.torso = 345;
        b.handNear = QPointF(114, 104);
        b.handFar = QPointF(110, 106);
        b.footNear = QPointF(166, 132);
        b.footFar = QPointF(162, 134);
        b.marks = figure::kBack | figure::kThighs;
        // The cable is painted before the body and the handle after it, so the line passes behind
        // the figure while the grip shows over the hand.
        eq::cable(p, QPointF(196, 124), b.handNear);
        figure::draw(p, b);
        eq::handle(p, b.handNear, 6);
    };
    c["elliptical_trainer"] = [](QPainter &p) {
        eq::beam(p, QPointF(30, 156), QPointF(196, 156), 7);
        eq::beam(p, QPointF(190, 156), QPointF(176, 44), 7);
        p.setPen(Qt::NoPen);
        p.setBrush(figure::kSteel);
        p.drawEllipse(QPointF(48, 138), 16, 16);
        Body b;
        b.hip = QPointF(118, 72);
        b.torso = 6;
        b.handNear = QPointF(156, 58);
        b.handFar = QPointF(148, 70);
        b.footNear = QPointF(142, 132);
        b.footFar = QPointF(98, 126);
        b.marks = figure::kThighs;
        // The far lever goes behind the body, and its near counterpart is painted after the draw.
        // The pedal arms end 6 units below the feet: 126 + 6 = 132 and 132 + 6 = 138.
        eq::beam(p, QPointF(180, 104), b.handFar, 5);
        eq::beam(p, QPointF(48, 138), QPointF(98, 132), 5);
        eq::beam(p, QPointF(48, 138), QPointF(142, 138), 5);
        figure::draw(p, b);
        eq::beam(p, QPointF(182, 96), b.handNear, 5);
    };
    c["rope_jumping"] = [](QPainter &p) {
        Body b = standing(120, figure::kCalves);
        b.hip = QPointF(120, 84);
        b.spread = 13;
        b.handNear = QPointF(152, 92);
        b.handFar = QPointF(88, 92);
        b.footNear = QPointF(126, 146);
        b.footFar = QPointF(114, 146);
        QPainterPath rope;
        rope.moveTo(b.handFar);
        rope.cubicTo(QPointF(70, 20), QPointF(170, 20), b.handNear);
        // A fresh moveTo starts the second strand at the far hand again, so both run between the
        // hands. The curves do not reach their control points: the upper one peaks at 0.25 * 92 +
        // 0.75 * 20 = 38, and the lower one bottoms out at 170.
        rope.moveTo(b.handFar);
        rope.cubicTo(QPointF(76, 196), QPointF(164, 196), b.handNear);
        p.setPen(QPen(figure::kSteel, 2));
        // Without this, drawPath would fill the area enclosed by the strands with the current
        // brush.
        p.setBrush(Qt::NoBrush);
        p.drawPath(rope);
        figure::draw(p, b);
    };
    c["front_box_jump"] = [](QPainter &p) {
        eq::box(p, QRectF(132, 106, 76, 56));
        Body b = squat(QPointF(146, 70), 30, figure::kThighs);
        // Overrides the floor feet from squat: the box top is at 106, so ankles at 101 stand on it
        // with the same 5-unit gap as in the step-up.
        b.footNear = QPointF(172, 101);
        b.footFar = QPointF(166, 101);
        const QPointF s = shoulders(b);
        b.handNear = s + QPointF(46, 14);
        b.handFar = s + QPointF(44, 16);
        figure::draw(p, b);
        eq::arcArrow(p, QPointF(130, 150), 62, 260, 340);
    };
    c["one_arm_kettlebell_swings"] = [](QPainter &p) {
        Body b = standing(104, figure::kGlutes);
        // The lean must change before shoulders is called, or the hand, weight and arc would hang
        // from the upright position. The far hand keeps what standing gave it.
        b.torso = 8;
        const QPointF s = shoulders(b);
        b.handNear = s + QPointF(50, 4);
        b.footNear = QPointF(122, kAnkle);
        b.footFar = QPointF(100, kAnkle);
        figure::draw(p, b);
        eq::kettlebell(p, b.handNear);
        eq::arcArrow(p, s, 70, 165, 100);
    };
}

} // namespace

// The entry point for these scenes. The three groups use no key twice, so the order of the calls
// does not affect the result.
void addLowerBody(Catalog &c) {
    addLegs(c);
    addGlutes(c);
    addCardio(c);
}

} // namespace scenes
