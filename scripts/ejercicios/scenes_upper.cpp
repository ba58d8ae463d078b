// Chest, back and shoulders.
#include "equipment.h"
#include "scenes.h"

#include <QPainter>

namespace scenes {
namespace {

using figure::Body;
using figure::shoulders;
namespace eq = equipment;

// On the back along a bench raised 35 degrees.
Body onInclineBench(QPainter &p, unsigned marks) {
    Body b;
    b.hip = QPointF(150, 112);
    // Level to the left is 270, so 305 lifts the head end by the 35 degrees of the bench. Hip and
    // torso are set before backrest, which is handed the pose.
    b.torso = 305;
    b.footNear = QPointF(194, kAnkle);
    b.footFar = QPointF(186, kAnkle);
    b.marks = marks;
    eq::seat(p, QPointF(162, 118), 18);
    backrest(p, b);
    return b;
}

// Seated upright on a bench with a back pad.
Body seatedUpright(QPainter &p, qreal lean, unsigned marks) {
    // The seat and pad are painted here, ahead of the caller's figure::draw, so the body covers
    // them. The hands are left for the caller to place.
    Body b;
    b.hip = QPointF(110, 112);
    // A lean of 0 is upright, and 355 tips the trunk 5 degrees back.
    b.torso = lean;
    b.footNear = QPointF(152, kAnkle);
    b.footFar = QPointF(146, kAnkle);
    b.marks = marks;
    eq::seat(p, QPointF(122, 118), 20);
    backrest(p, b);
    return b;
}

// Hands straight above the shoulders, `forward` ahead of them.
void pressUp(Body &b, qreal reach = 48, qreal forward = 1) {
    // Reads the shoulders from the current pose, so hip and torso must be final; changing them
    // later would leave the hands behind.
    const QPointF s = shoulders(b);
    b.handNear = s + QPointF(forward, -reach);
    // The far hand trails the near one by 2 units so that both arms show. With reach 48 and
    // forward 10 the offsets are (10, -48) and (8, -48); negative y is up.
    b.handFar = s + QPointF(forward - 2, -reach);
}

// Stores one function per chest exercise, run only when a scene is drawn. Barbells are painted
// before the body so the hands overlap them, while dumbbells come after it and cover the near
// hand.
void addChest(Catalog &c) {
    c["barbell_bench_press_medium_grip"] = [](QPainter &p) {
        eq::bench(p, 50, 170, 118);
        Body b = onFlatBench(figure::kChest);
        pressUp(b);
        eq::barbell(p, b.handNear);
        figure::draw(p, b);
    };
    c["barbell_incline_bench_press_medium_grip"] = [](QPainter &p) {
        Body b = onInclineBench(p, figure::kChest);
        pressUp(b);
        eq::barbell(p, b.handNear);
        figure::draw(p, b);
    };
    c["decline_barbell_bench_press"] = [](QPainter &p) {
        Body b;
        b.hip = QPointF(150, 104);
        // 252 is 18 degrees below level, so the head end is lower than the hip. It has to be in
        // place before both backrest and pressUp, which work from the pose.
        b.torso = 252;
        b.footNear = QPointF(180, 126);
        b.footFar = QPointF(176, 128);
        b.marks = figure::kChest;
        backrest(p, b, 18, 26);
        eq::roller(p, QPointF(186, 122));
        pressUp(b);
        eq::barbell(p, b.handNear);
        figure::draw(p, b);
    };
    c["dumbbell_bench_press"] = [](QPainter &p) {
        eq::bench(p, 50, 170, 118);
        Body b = onFlatBench(figure::kChest);
        // A reach of 44 rather than the default 48 keeps the hands slightly lower than in the
        // barbell version.
        pressUp(b, 44);
        figure::draw(p, b);
        eq::dumbbell(p, b.handNear);
    };
    c["incline_dumbbell_press"] = [](QPainter &p) {
        Body b = onInclineBench(p, figure::kChest);
        pressUp(b, 44);
        figure::draw(p, b);
        eq::dumbbell(p, b.handNear);
    };
    c["dumbbell_flyes"] = [](QPainter &p) {
        eq::bench(p, 50, 170, 118);
        Body b = onFlatBench(figure::kChest);
        const QPointF s = shoulders(b);
        b.handNear = s + QPointF(10, 36);
        b.handFar = s + QPointF(6, 36);
        figure::draw(p, b);
        eq::dumbbell(p, b.handNear);
        // The arc turns about the shoulders from 150, out and down, to 40, up and ahead. Its
        // radius of 58 keeps it outside the hands, which are about 37 away.
        eq::arcArrow(p, s, 58, 150, 40);
    };
    c["cable_crossover"] = [](QPainter &p) {
        eq::cableTower(p, 36, 14);
        eq::cableTower(p, 204, 14);
        Body b = standing(120, figure::kChest);
        b.spread = 14;
        // The hands have passed each other: the near one is left of the middle at 112, though the
        // near foot is on the right at 132. The cables go to whichever hand is closer to their
        // tower, so the lines do not cross.
        b.handNear = QPointF(112, 102);
        b.handFar = QPointF(128, 102);
        b.footNear = QPointF(132, kAnkle);
        b.footFar = QPointF(108, kAnkle);
        eq::cable(p, QPointF(36, 22), b.handNear);
        eq::cable(p, QPointF(204, 22), b.handFar);
        figure::draw(p, b);
    };
    c["butterfly"] = [](QPainter &p) {
        eq::beam(p, QPointF(120, 6), QPointF(120, figure::kFloor), 8);
        eq::beam(p, QPointF(70, 8), QPointF(170, 8), 6);
        Body b;
        b.hip = QPointF(120, 112);
        b.spread = 14;
        // The hands are 42 to either side of the middle at x 120, and the other paired points in
        // this front view mirror about the same line. Shift both halves together.
        b.handNear = QPointF(162, 40);
        b.handFar = QPointF(78, 40);
        b.thigh = 14;
        b.shin = 40;
        b.footNear = QPointF(136, kAnkle);
        b.footFar = QPointF(104, kAnkle);
        b.marks = figure::kChest;
        eq::beam(p, QPointF(162, 8), QPointF(166, 28), 4);
        eq::beam(p, QPointF(78, 8), QPointF(74, 28), 4);
        figure::draw(p, b);
        // The arm pads come after the body so that they lie over the arms. They are 49 from the
        // middle on both sides and start at y 30, just under the levers that end at 28.
        for (qreal x : {169.0, 71.0}) eq::beam(p, QPointF(x, 30), QPointF(x, 70), 9);
    };
    c["machine_bench_press"] = [](QPainter &p) {
        eq::beam(p, QPointF(196, 12), QPointF(196, figure::kFloor), 8);
        Body b = seatedUpright(p, 355, figure::kChest);
        const QPointF s = shoulders(b);
        b.handNear = s + QPointF(44, 2);
        b.handFar = s + QPointF(40, 2);
        // The lever ends 4 units past the near hand, so it follows the shoulders if the lean
        // changes. The grip is added after the body to show over the hand.
        eq::beam(p, QPointF(196, 18), b.handNear + QPointF(4, 0), 6);
        figure::draw(p, b);
        eq::handle(p, b.handNear + QPointF(2, 0), 7);
    };
    c["pushups"] = [](QPainter &p) {
        Body b;
        b.hip = QPointF(112, 124);
        // At 80 the trunk is 10 degrees above level, with the head end higher than the hips. The
        // hands are then placed under the resulting shoulders.
        b.torso = 80;
        const QPointF s = shoulders(b);
        b.handNear = QPointF(s.x() + 2, kAnkle + 2);
        b.handFar = QPointF(s.x() - 2, kAnkle + 2);
        b.footNear = QPointF(46, kAnkle);
        b.footFar = QPointF(50, kAnkle);
        b.marks = figure::kChest;
        figure::draw(p, b);
    };
    c["dips_chest_version"] = [](QPainter &p) {
        eq::bar(p, 96, 176, 92);
        Body b;
        b.hip = QPointF(124, 100);
        b.torso = 16;
        // The hands are 2 units above the bar's y of 92, so the bar and both hands must be moved
        // together.
        b.handNear = QPointF(130, 90);
        b.handFar = QPointF(126, 90);
        b.footNear = QPointF(100, 148);
        b.footFar = QPointF(104, 150);
        b.marks = figure::kChest;
        figure::draw(p, b);
    };
}

void addBack(Catalog &c) {
    c["pullups"] = [](QPainter &p) {
        eq::bar(p, 70, 170, 20);
        Body b;
        // The hip hangs 90 units below the bar at y 20, close to a full stretch. The chin-up below
        // leaves only 46 between hip and bar (86 - 40), showing the top of the pull.
        b.hip = QPointF(120, 110);
        b.handNear = QPointF(130, 20);
        b.handFar = QPointF(126, 20);
        b.footNear = QPointF(100, 152);
        b.footFar = QPointF(104, 154);
        b.marks = figure::kBack;
        figure::draw(p, b);
    };
    c["chin_up"] = [](QPainter &p) {
        eq::bar(p, 70, 170, 40);
        Body b;
        b.hip = QPointF(120, 86);
        b.headTilt = 8;
        b.handNear = QPointF(134, 40);
        b.handFar = QPointF(130, 40);
        b.footNear = QPointF(104, 136);
        b.footFar = QPointF(108, 138);
        b.marks = figure::kBack;
        figure::draw(p, b);
    };
    c["wide_grip_lat_pulldown"] = [](QPainter &p) {
        eq::cableTower(p, 40, 6);
        // The boom carries the pulley point out from the tower at x 40 to 120, so the cable can
        // drop vertically from there.
        eq::beam(p, QPointF(40, 6), QPointF(120, 6), 6);
        eq::seat(p, QPointF(112, 120), 18);
        eq::beam(p, QPointF(120, 122), QPointF(146, 100), 5);
        eq::roller(p, QPointF(146, 100));
        Body b;
        b.hip = QPointF(108, 114);
        b.torso = 350;
        b.handNear = QPointF(122, 26);
        b.handFar = QPointF(118, 26);
        b.footNear = QPointF(152, kAnkle);
        b.footFar = QPointF(146, kAnkle);
        b.marks = figure::kBack;
        eq::cable(p, QPointF(120, 10), QPointF(120, 26));
        figure::draw(p, b);
        // The handle is centred on the cable at 120 rather than on a hand, with the hands 2 units
        // to either side.
        eq::handle(p, QPointF(120, 26), 30);
    };
    c["close_grip_front_lat_pulldown"] = [](QPainter &p) {
        eq::cableTower(p, 40, 6);
        eq::beam(p, QPointF(40, 6), QPointF(118, 6), 6);
        eq::seat(p, QPointF(112, 120), 18);
        eq::beam(p, QPointF(120, 122), QPointF(146, 100), 5);
        eq::roller(p, QPointF(146, 100));
        Body b;
        b.hip = QPointF(108, 114);
        b.torso = 345;
        b.handNear = QPointF(122, 64);
        b.handFar = QPointF(118, 64);
        b.footNear = QPointF(152, kAnkle);
        b.footFar = QPointF(146, kAnkle);
        b.marks = figure::kBack;
        // Here the cable runs to the near hand instead of a fixed point, so pulling the hands
        // lower lengthens it and takes the handle along.
        eq::cable(p, QPointF(118, 10), b.handNear);
        figure::draw(p, b);
        eq::handle(p, b.handNear, 7);
    };
    c["seated_cable_rows"] = [](QPainter &p) {
        eq::cableTower(p, 214, 60);
        eq::bench(p, 50, 132, 132);
        // The foot plate stands 8 units beyond the near foot at x 178. Neither is derived from the
        // other, so they need to move together.
        eq::beam(p, QPointF(186, 126), QPointF(186, 156), 8);
        Body b;
        b.hip = QPointF(98, 126);
        b.torso = 352;
        b.handNear = QPointF(134, 106);
        b.handFar = QPointF(130, 106);
        b.footNear = QPointF(178, 142);
        b.footFar = QPointF(174, 144);
        b.marks = figure::kBack;
        eq::cable(p, QPointF(214, 128), b.handNear);
        figure::draw(p, b);
        eq::handle(p, b.handNear, 6);
    };
    c["bent_over_barbell_row"] = [](QPainter &p) {
        Body b;
        b.hip = QPointF(100, 92);
        b.torso = 62;
        // These are fixed points, not offsets from the shoulders: a new hip or torso leaves the
        // hands and bar where they are, and the arms have to span the difference.
        b.handNear = QPointF(136, 106);
        b.handFar = QPointF(132, 106);
        b.footNear = QPointF(120, kAnkle);
        b.footFar = QPointF(114, kAnkle);
        b.marks = figure::kBack;
        eq::barbell(p, b.handNear);
        figure::draw(p, b);
    };
    c["one_arm_dumbbell_row"] = [](QPainter &p) {
        eq::bench(p, 36, 150, 120);
        Body b;
        b.hip = QPointF(90, 92);
        b.torso = 88;
        // The far hand and far foot rest on the bench, 2 and 4 units above its top at 120, while
        // the near foot stands on the ground and the near hand holds the weight.
        b.handFar = QPointF(140, 118);
        b.handNear = QPointF(120, 104);
        b.footFar = QPointF(52, 116);
        b.footNear = QPointF(100, kAnkle);
        b.marks = figure::kBack;
        figure::draw(p, b);
        eq::dumbbell(p, b.handNear);
    };
    c["t_bar_row_with_handle"] = [](QPainter &p) {
        Body b;
        b.hip = QPointF(96, 94);
        b.torso = 58;
        b.handNear = QPointF(140, 108);
        b.handFar = QPointF(136, 108);
        b.footNear = QPointF(114, kAnkle);
        b.footFar = QPointF(108, kAnkle);
        b.marks = figure::kBack;
        eq::beam(p, QPointF(14, figure::kFloor - 2), QPointF(160, 104), 5);
        // The plates sit just short of the lever's end at (160, 104), so the lever must be moved
        // along with them. Both are painted first and lie behind the legs.
        eq::barbell(p, QPointF(156, 105), 15);
        figure::draw(p, b);
        eq::handle(p, b.handNear, 8);
    };
    c["straight_arm_pulldown"] = [](QPainter &p) {
        eq::cableTower(p, 206, 8);
        Body b = standing(108, figure::kBack);
        // The lean is set before the shoulders are read, because the hands, cable and arc are all
        // placed from that point.
        b.torso = 12;
        const QPointF s = shoulders(b);
        b.handNear = s + QPointF(38, 32);
        b.handFar = s + QPointF(36, 34);
        eq::cable(p, QPointF(206, 16), b.handNear);
        figure::draw(p, b);
        eq::handle(p, b.handNear, 8);
        // The near hand is 38 ahead of the shoulders and 32 below them, a direction of about 130
        // degrees, so the arc ends where the arm now points.
        eq::arcArrow(p, s, 62, 60, 130);
    };
    c["barbell_deadlift"] = [](QPainter &p) {
        Body b;
        b.hip = QPointF(92, 108);
        b.torso = 55;
        b.handNear = QPointF(132, 142);
        b.handFar = QPointF(128, 142);
        b.footNear = QPointF(128, kAnkle);
        b.footFar = QPointF(122, kAnkle);
        b.marks = figure::kBack;
        // The bar's height is measured from the floor so that it stays on the ground, while the
        // hands use a fixed 142. If kFloor changes, the hands need adjusting to stay on the bar.
        eq::barbell(p, QPointF(132, figure::kFloor - 18));
        figure::draw(p, b);
    };
    c["hyperextensions_back_extensions"] = [](QPainter &p) {
        eq::beam(p, QPointF(36, figure::kFloor - 2), QPointF(122, 124), 6);
        eq::beam(p, QPointF(122, 124), QPointF(122, figure::kFloor), 6);
        Body b;
        b.hip = QPointF(110, 110);
        b.torso = 55;
        b.handNear = QPointF(146, 92);
        b.handFar = QPointF(142, 94);
        b.footNear = QPointF(60, 146);
        b.footFar = QPointF(64, 146);
        b.marks = figure::kBack;
        // The pad goes 12 units to the chest side of the hip, which is underneath here because the
        // trunk leans forward.
        const QPointF under = b.hip + chestSide(b) * 12;
        // The literal 55 repeats b.torso, so the pad lies parallel to the trunk; change both
        // together. It extends 12 towards the legs and 6 towards the head.
        eq::pad(p, under - figure::dir(55) * 12, under + figure::dir(55) * 6, under);
        eq::roller(p, QPointF(66, 156), 5);
        figure::draw(p, b);
        eq::arcArrow(p, b.hip, 58, 115, 62);
    };
    c["superman"] = [](QPainter &p) {
        eq::mat(p, 26, 214);
        Body b;
        b.hip = QPointF(112, 150);
        b.torso = 84;
        b.headTilt = -10;
        // Hands and feet are above the hip at y 150, by 26 and 16 for the near pair, so the body
        // rests on the hips with both ends lifted.
        b.handNear = QPointF(206, 124);
        b.handFar = QPointF(202, 128);
        b.footNear = QPointF(48, 134);
        b.footFar = QPointF(52, 138);
        b.marks = figure::kBack;
        figure::draw(p, b);
    };
}

void addShoulders(Catalog &c) {
    c["standing_military_press"] = [](QPainter &p) {
        Body b = standing(120, figure::kShoulders);
        // The hands are 10 units ahead of the shoulders instead of the default 1.
        pressUp(b, 48, 10);
        eq::barbell(p, b.handNear, 14);
        figure::draw(p, b);
    };
    c["seated_dumbbell_press"] = [](QPainter &p) {
        Body b = seatedUpright(p, 0, figure::kShoulders);
        pressUp(b, 44, 10);
        figure::draw(p, b);
        eq::dumbbell(p, b.handNear);
    };
    c["machine_shoulder_military_press"] = [](QPainter &p) {
        eq::beam(p, QPointF(52, 10), QPointF(52, figure::kFloor), 8);
        Body b = seatedUpright(p, 355, figure::kShoulders);
        const QPointF s = shoulders(b);
        b.handNear = s + QPointF(10, -30);
        b.handFar = s + QPointF(6, -30);
        // The lever ends exactly at the near hand, so it follows the pose; being painted before
        // the body, it passes behind the head and trunk.
        eq::beam(p, QPointF(52, 16), b.handNear, 6);
        figure::draw(p, b);
        eq::handle(p, b.handNear, 6);
    };
    c["side_lateral_raise"] = [](QPainter &p) {
        Body b = standing(120, figure::kShoulders);
        b.spread = 14;
        // Seen from the front, the hands are 64 to either side of x 120. Neither is hidden by the
        // body, so both weights are painted after it.
        b.handNear = QPointF(184, 46);
        b.handFar = QPointF(56, 46);
        b.footNear = QPointF(128, kAnkle);
        b.footFar = QPointF(112, kAnkle);
        figure::draw(p, b);
        eq::dumbbell(p, b.handNear);
        eq::dumbbell(p, b.handFar);
    };
    c["front_dumbbell_raise"] = [](QPainter &p) {
        Body b = standing(104, figure::kShoulders);
        const QPointF s = shoulders(b);
        // The near hand alone is raised; the far one keeps the position from standing. The arc's
        // radius of 62 puts it 12 units outside this hand.
        b.handNear = s + QPointF(50, 0);
        figure::draw(p, b);
        eq::dumbbell(p, b.handNear);
        eq::arcArrow(p, s, 62, 150, 100);
    };
    c["reverse_flyes"] = [](QPainter &p) {
        Body b;
        b.hip = QPointF(96, 92);
        b.torso = 72;
        const QPointF s = shoulders(b);
        b.handNear = s + QPointF(4, 48);
        b.handFar = s + QPointF(0, 48);
        b.footNear = QPointF(112, kAnkle);
        b.footFar = QPointF(106, kAnkle);
        // The marks are combined with a bitwise or, so two muscle groups are highlighted in one
        // figure.
        b.marks = figure::kShoulders | figure::kBack;
        figure::draw(p, b);
        eq::dumbbell(p, b.handNear);
        // The arms still hang almost straight down, about 175 degrees, so this arc begins near the
        // hand and shows the lift to come rather than the path already covered.
        eq::arcArrow(p, s, 62, 172, 108);
    };
    c["face_pull"] = [](QPainter &p) {
        eq::cableTower(p, 206, 10);
        Body b = standing(108, figure::kShoulders);
        b.handNear = QPointF(136, 36);
        b.handFar = QPointF(132, 36);
        b.elbowNear = b.elbowFar = -1;
        // Both ends are at y 36, which keeps the pull level; raise or lower the hands and this end
        // together.
        eq::cable(p, QPointF(206, 36), b.handNear);
        figure::draw(p, b);
        eq::handle(p, b.handNear, 5);
    };
    c["upright_barbell_row"] = [](QPainter &p) {
        Body b = standing(116, figure::kShoulders);
        b.handNear = QPointF(130, 58);
        b.handFar = QPointF(126, 58);
        // Both elbows get the same sign so that the two arms bend to the same side.
        b.elbowNear = b.elbowFar = -1;
        eq::barbell(p, b.handNear);
        figure::draw(p, b);
    };
    c["barbell_shrug"] = [](QPainter &p) {
        Body b = standing(116, figure::kShoulders);
        b.handNear = QPointF(122, 97);
        b.handFar = QPointF(118, 97);
        eq::barbell(p, b.handNear);
        figure::draw(p, b);
        // The arrow rises 26 units beside the figure. It is needed because the pose itself is a
        // still stance with hanging arms.
        eq::arrow(p, QPointF(150, 62), QPointF(150, 36));
    };
}

} // namespace

// The entry point for these scenes. No key occurs in more than one group, so the calls could run
// in any order.
void addUpperBody(Catalog &c) {
    addChest(c);
    addBack(c);
    addShoulders(c);
}

} // namespace scenes
