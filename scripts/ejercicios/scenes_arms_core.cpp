// Biceps, triceps and abdominals.
#include "equipment.h"
#include "scenes.h"

#include <QPainter>

namespace scenes {
namespace {

using figure::Body;
using figure::shoulders;
namespace eq = equipment;

// On the back on a mat, head to the left, shoulders raised by `raise` degrees.
Body onTheMat(QPainter &p, qreal raise, unsigned marks) {
    // The mat is painted at once, so it lies under the figure the caller draws later. The hands
    // are left for the caller to place.
    eq::mat(p, 24, 214);
    Body b;
    b.hip = QPointF(118, 150);
    // 270 lies flat with the head to the left, and adding degrees turns the trunk upwards: a raise
    // of 16 lifts the shoulders from y 150 to about 137.
    b.torso = 270 + raise;
    b.footNear = QPointF(156, kAnkle);
    b.footFar = QPointF(150, kAnkle);
    b.marks = marks;
    return b;
}

// Reads the trunk's position, so hip and torso must be set first. The hands go 20 past the
// shoulders, close to the head's centre at 18.
void handsBehindHead(Body &b) {
    const QPointF s = shoulders(b);
    b.handNear = figure::along(s, b.torso, 20);
    b.handFar = b.handNear + QPointF(-2, 2);
    // -1 is the left of the line from shoulder to hand, which is downwards for a figure lying with
    // its head to the left, so the elbows drop towards the mat.
    b.elbowNear = b.elbowFar = -1;
}

// The lambdas capture nothing, which is what lets them convert to the plain function pointers the
// catalogue stores. Each one builds its pose afresh on every call.
void addBiceps(Catalog &c) {
    c["barbell_curl"] = [](QPainter &p) {
        Body b = standing(116, figure::kUpperArms);
        b.handNear = QPointF(140, 58);
        b.handFar = QPointF(136, 58);
        // The plate goes down before the figure, so the hand and forearm stay visible in front of
        // it.
        eq::barbell(p, b.handNear, 15);
        figure::draw(p, b);
    };
    c["ez_bar_curl"] = [](QPainter &p) {
        Body b = standing(116, figure::kUpperArms);
        b.handNear = QPointF(144, 76);
        b.handFar = QPointF(140, 76);
        eq::barbell(p, b.handNear, 14);
        figure::draw(p, b);
        // From 100 to 40 the angle shrinks, so the arrow sweeps anticlockwise, rising in front of
        // the body to about (142, 47).
        eq::arcArrow(p, QPointF(118, 76), 38, 100, 40);
    };
    c["dumbbell_bicep_curl"] = [](QPainter &p) {
        Body b = standing(116, figure::kUpperArms);
        b.handNear = QPointF(138, 58);
        b.handFar = QPointF(114, 97);
        // The far dumbbell is painted before the figure and the near one after it, so the trunk
        // and near limbs can cover only the far one.
        eq::dumbbell(p, b.handFar);
        figure::draw(p, b);
        eq::dumbbell(p, b.handNear);
    };
    c["hammer_curls"] = [](QPainter &p) {
        Body b = standing(116, figure::kUpperArms);
        b.handNear = QPointF(138, 60);
        b.handFar = QPointF(114, 97);
        eq::dumbbellUpright(p, b.handFar);
        figure::draw(p, b);
        eq::dumbbellUpright(p, b.handNear);
    };
    c["preacher_curl"] = [](QPainter &p) {
        eq::seat(p, QPointF(100, 122), 18);
        Body b;
        b.hip = QPointF(100, 116);
        b.torso = 12;
        b.handNear = QPointF(154, 66);
        b.handFar = QPointF(150, 66);
        // +1 puts the elbows below the line to the hands, where the sloping pad can support them.
        b.elbowNear = b.elbowFar = 1;
        b.footNear = QPointF(136, kAnkle);
        b.footFar = QPointF(130, kAnkle);
        b.marks = figure::kUpperArms;
        // The pad is fitted to the solved arm, so hands and elbow sides must be final before this
        // call. Here the near elbow lands at about (134, 79), and the pad passes just below it.
        const figure::Joints j = figure::joints(b);
        eq::pad(p, j.shoulderNear + QPointF(8, 14), j.elbowNear + QPointF(2, 9), j.elbowNear + QPointF(-6, 10));
        eq::barbell(p, b.handNear, 13);
        figure::draw(p, b);
    };
    c["concentration_curls"] = [](QPainter &p) {
        eq::bench(p, 50, 140, 122);
        Body b;
        b.hip = QPointF(100, 116);
        b.torso = 35;
        b.handNear = QPointF(150, 88);
        b.handFar = QPointF(140, 112);
        b.elbowNear = 1;
        b.footNear = QPointF(148, kAnkle);
        b.footFar = QPointF(140, kAnkle);
        b.marks = figure::kUpperArms;
        figure::draw(p, b);
        eq::dumbbell(p, b.handNear);
    };
    c["high_cable_curls"] = [](QPainter &p) {
        eq::cableTower(p, 24, 20);
        eq::cableTower(p, 216, 20);
        Body b = standing(120, figure::kUpperArms);
        // A spread turns the side-view pose from standing() into a front view, so hands and feet
        // are then placed again on both sides of x 120.
        b.spread = 14;
        b.handNear = QPointF(152, 28);
        b.handFar = QPointF(88, 28);
        b.footNear = QPointF(130, kAnkle);
        b.footFar = QPointF(110, kAnkle);
        eq::cable(p, QPointF(216, 28), b.handNear);
        eq::cable(p, QPointF(24, 28), b.handFar);
        figure::draw(p, b);
    };
}

void addTriceps(Catalog &c) {
    c["triceps_pushdown"] = [](QPainter &p) {
        eq::cableTower(p, 190, 6);
        eq::beam(p, QPointF(190, 8), QPointF(140, 8), 6);
        Body b = standing(104, figure::kUpperArms);
        b.handNear = QPointF(130, 92);
        b.handFar = QPointF(126, 92);
        eq::cable(p, QPointF(138, 12), b.handNear);
        figure::draw(p, b);
        // Drawn last so that the grip lies over the hand.
        eq::handle(p, b.handNear, 9);
    };
    c["lying_triceps_press"] = [](QPainter &p) {
        eq::bench(p, 50, 170, 118);
        Body b = onFlatBench(figure::kUpperArms);
        const QPointF s = shoulders(b);
        b.handNear = s + QPointF(-20, -14);
        b.handFar = s + QPointF(-22, -12);
        // Left to the default, the elbows would bend towards the back, down into the bench. Forced
        // to +1, the near elbow stands at about (95, 86), nearly above the shoulder at (94, 112).
        b.elbowNear = b.elbowFar = 1;
        eq::barbell(p, b.handNear, 13);
        figure::draw(p, b);
    };
    c["ez_bar_skullcrusher"] = [](QPainter &p) {
        eq::bench(p, 50, 170, 118);
        Body b = onFlatBench(figure::kUpperArms);
        const QPointF s = shoulders(b);
        b.handNear = s + QPointF(-16, -22);
        b.handFar = s + QPointF(-18, -20);
        b.elbowNear = b.elbowFar = 1;
        eq::barbell(p, b.handNear, 13);
        figure::draw(p, b);
        // The arrow turns around the solved elbow, with a radius of 34 that keeps it clear of the
        // 24-long forearm.
        const figure::Joints j = figure::joints(b);
        eq::arcArrow(p, j.elbowNear, 34, 250, 345);
    };
    c["dumbbell_one_arm_triceps_extension"] = [](QPainter &p) {
        eq::seat(p, QPointF(112, 118), 20);
        Body b;
        b.hip = QPointF(110, 112);
        b.handNear = QPointF(100, 54);
        b.handFar = QPointF(114, 114);
        // The hand is only about 16 from the shoulder, so the arm folds sharply; +1 sends the
        // elbow up in front of the head, to about (121, 42), with the hand behind it.
        b.elbowNear = 1;
        b.footNear = QPointF(152, kAnkle);
        b.footFar = QPointF(146, kAnkle);
        b.marks = figure::kUpperArms;
        figure::draw(p, b);
        eq::dumbbellUpright(p, b.handNear);
    };
    c["overhead_triceps"] = [](QPainter &p) {
        Body b = standing(116, figure::kUpperArms);
        b.handNear = QPointF(104, 38);
        b.handFar = QPointF(102, 40);
        b.elbowNear = b.elbowFar = 1;
        eq::dumbbellUpright(p, b.handNear);
        figure::draw(p, b);
    };
    c["bench_dips"] = [](QPainter &p) {
        eq::bench(p, 30, 96, 118);
        Body b;
        b.hip = QPointF(104, 134);
        b.torso = 5;
        b.handNear = QPointF(94, 116);
        b.handFar = QPointF(90, 116);
        b.footNear = QPointF(166, kAnkle);
        b.footFar = QPointF(162, kAnkle);
        b.marks = figure::kUpperArms;
        figure::draw(p, b);
    };
    c["close_grip_barbell_bench_press"] = [](QPainter &p) {
        eq::bench(p, 50, 170, 118);
        Body b = onFlatBench(figure::kUpperArms);
        const QPointF s = shoulders(b);
        // The small shift to the right decides the default bend: it makes the elbows fall on the
        // hip side. A shift to the left would flip them towards the head.
        b.handNear = s + QPointF(4, -34);
        b.handFar = s + QPointF(2, -34);
        eq::barbell(p, b.handNear);
        figure::draw(p, b);
    };
}

void addAbs(Catalog &c) {
    c["crunches"] = [](QPainter &p) {
        // onTheMat() has to come first, because it sets the trunk that handsBehindHead() measures
        // from.
        Body b = onTheMat(p, 16, figure::kAbs);
        handsBehindHead(b);
        figure::draw(p, b);
        eq::arcArrow(p, b.hip, 62, 292, 330);
    };
    c["cable_crunch"] = [](QPainter &p) {
        eq::cableTower(p, 206, 8);
        Body b;
        b.hip = QPointF(110, 122);
        b.torso = 62;
        // The ankle is about 47 from the hip while the leg is 64 long, so the knee must bend; it
        // lands near (110, 154), which makes the figure kneel.
        b.footNear = QPointF(78, kAnkle);
        b.footFar = QPointF(82, kAnkle);
        const QPointF s = shoulders(b);
        b.handNear = figure::along(s, 60, 14);
        b.handFar = b.handNear + QPointF(-2, 2);
        b.marks = figure::kAbs;
        eq::cable(p, QPointF(206, 14), b.handNear);
        figure::draw(p, b);
    };
    c["plank"] = [](QPainter &p) {
        eq::mat(p, 24, 214);
        Body b;
        b.hip = QPointF(112, 136);
        b.torso = 84;
        const QPointF s = shoulders(b);
        b.handNear = QPointF(s.x() + 24, kAnkle);
        b.handFar = QPointF(s.x() + 20, kAnkle);
        // The default would bend the elbows up towards the back. With +1 the near elbow comes out
        // at about (158, 157), right below the shoulder and level with the hand, so the forearm
        // lies flat.
        b.elbowNear = b.elbowFar = 1;
        b.footNear = QPointF(48, kAnkle);
        b.footFar = QPointF(52, kAnkle);
        b.marks = figure::kAbs;
        figure::draw(p, b);
    };
    c["side_bridge"] = [](QPainter &p) {
        eq::mat(p, 24, 214);
        Body b;
        b.hip = QPointF(118, 126);
        b.torso = 291;
        b.spread = 12;
        // Only the shoulders are read here, and they depend on hip, trunk and spread alone, so the
        // call works before the hands are set. The elbows and hands in this result are not usable
        // yet.
        const figure::Joints j = figure::joints(b);
        b.handFar = QPointF(j.shoulderFar.x() + 10, kAnkle);
        b.elbowFar = 1;
        // 50 is the arm's full length, so the upper arm and forearm form a straight line upwards.
        b.handNear = j.shoulderNear + QPointF(2, -50);
        b.footNear = QPointF(186, 150);
        b.footFar = QPointF(186, kAnkle);
        b.marks = figure::kAbs;
        figure::draw(p, b);
    };
    c["hanging_leg_raise"] = [](QPainter &p) {
        eq::bar(p, 70, 180, 20);
        Body b;
        b.hip = QPointF(120, 118);
        // The bar is about 52 above the shoulders and the arm reaches 50, so the arms hang
        // straight and the hand stops 2 short, where its disc still overlaps the bar.
        b.handNear = QPointF(122, 20);
        b.handFar = QPointF(118, 20);
        b.footNear = QPointF(186, 116);
        b.footFar = QPointF(184, 120);
        b.marks = figure::kAbs;
        figure::draw(p, b);
    };
    c["flat_bench_lying_leg_raise"] = [](QPainter &p) {
        eq::bench(p, 50, 170, 118);
        Body b = onFlatBench(figure::kAbs);
        b.handNear = QPointF(62, 120);
        b.handFar = QPointF(58, 120);
        // The target is 68 from the hip, beyond the leg's 64, which is how the leg is made to come
        // out straight.
        b.footNear = QPointF(172, 52);
        b.footFar = QPointF(168, 56);
        figure::draw(p, b);
        eq::arcArrow(p, b.hip, 52, 115, 35);
    };
    c["russian_twist"] = [](QPainter &p) {
        eq::mat(p, 24, 214);
        Body b;
        b.hip = QPointF(112, 148);
        b.torso = 330;
        b.footNear = QPointF(162, 134);
        b.footFar = QPointF(158, 138);
        b.handNear = QPointF(128, 110);
        b.handFar = QPointF(124, 112);
        b.marks = figure::kAbs;
        figure::draw(p, b);
        // Painted after the figure so that the plate covers the hands holding it.
        eq::barbell(p, b.handNear, 10);
        eq::arcArrow(p, QPointF(112, 112), 34, 50, 130);
    };
    c["ab_roller"] = [](QPainter &p) {
        Body b;
        b.hip = QPointF(106, 126);
        b.torso = 76;
        b.footNear = QPointF(58, kAnkle);
        b.footFar = QPointF(62, kAnkle);
        b.handNear = QPointF(200, 148);
        b.handFar = QPointF(196, 148);
        b.marks = figure::kAbs;
        figure::draw(p, b);
        // The centre sits one radius above the floor line, so the wheel just touches it; a new
        // radius needs the same change in both places.
        eq::roller(p, QPointF(200, figure::kFloor - 10), 10);
        eq::handle(p, QPointF(200, figure::kFloor - 10), 5);
    };
    c["mountain_climbers"] = [](QPainter &p) {
        Body b;
        b.hip = QPointF(110, 120);
        b.torso = 78;
        const QPointF s = shoulders(b);
        b.handNear = QPointF(s.x() + 2, kAnkle + 2);
        b.handFar = QPointF(s.x() - 2, kAnkle + 2);
        // The near foot is only 38 from the hip, so its knee is driven forward, while the far leg
        // stretches out behind.
        b.footNear = QPointF(136, 148);
        b.footFar = QPointF(44, kAnkle);
        b.marks = figure::kAbs;
        figure::draw(p, b);
        eq::arrow(p, QPointF(70, 150), QPointF(112, 150));
    };
    c["air_bike"] = [](QPainter &p) {
        Body b = onTheMat(p, 18, figure::kAbs);
        handsBehindHead(b);
        // Replaces the resting feet from onTheMat(): the near leg is stretched straight and the
        // far one, 44 from the hip, stays bent.
        b.footNear = QPointF(182, 124);
        b.footFar = QPointF(132, 108);
        figure::draw(p, b);
    };
    c["flutter_kicks"] = [](QPainter &p) {
        Body b = onTheMat(p, 2, figure::kAbs);
        b.handNear = QPointF(108, 154);
        b.handFar = QPointF(104, 154);
        b.footNear = QPointF(178, 118);
        b.footFar = QPointF(180, 138);
        figure::draw(p, b);
        // The two arrows point opposite ways, one for each leg.
        eq::arrow(p, QPointF(198, 128), QPointF(198, 106));
        eq::arrow(p, QPointF(206, 128), QPointF(206, 150));
    };
}

} // namespace

// The groups are independent, so their order does not matter. Each key must equal an exercise
// code, since the program that draws the pictures fails on a scene without an exercise.
void addArmsAndCore(Catalog &c) {
    addBiceps(c);
    addTriceps(c);
    addAbs(c);
}

} // namespace scenes
