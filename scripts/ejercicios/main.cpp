// Draws the picture of every built-in exercise into a folder, one JPEG per code:
//   draw_ejercicios <folder>
// The build runs it; it fails when a catalogue exercise has no scene or a scene no exercise.
#include "core/catalogo/ejercicios.h"
#include "scenes.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPicture>

#include <algorithm>
#include <cstdio>
#include <set>

namespace {

constexpr int kWidth = 240, kHeight = 180;
constexpr qreal kMargin = 10, kMaxScale = 1.1;
const QColor kBackground(0xF4, 0xF5, 0xFB), kGround(0xE6, 0xE8, 0xF2), kGroundLine(0xC9, 0xCF, 0xEE);

// The scene fitted into the picture: centred, never scaled up much, the floor across the width.
QImage render(scenes::Scene scene) {
    // The scene is recorded first because its extent, and so the scale, is known only once it has
    // been drawn.
    QPicture picture;
    {
        // This painter lives in its own block so that the recording is finished before its bounds
        // are read.
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        scene(p);
    }
    // Adding a small rectangle at floor level keeps the floor in frame even for a scene that hangs
    // above it.
    QRectF box = QRectF(picture.boundingRect()).united(QRectF(120, figure::kFloor, 1, 1));
    box.adjust(-2, -2, 2, 2);
    // The tighter side decides: a box of 200 by 150 allows 1.1 across but 160 / 150 = 1.07 down,
    // so 1.07 is used.
    const qreal scale = std::min({kMaxScale, (kWidth - 2 * kMargin) / box.width(), (kHeight - 2 * kMargin) / box.height()});
    QTransform t;
    // Points go through these steps in reverse: the box's centre moves to the origin, is scaled,
    // then lands in the middle of the picture.
    t.translate(kWidth / 2.0, kHeight / 2.0);
    t.scale(scale, scale);
    t.translate(-box.center().x(), -box.center().y());

    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(kBackground);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal floorY = t.map(QPointF(0, figure::kFloor)).y();
    // The ground is painted before the transform is set, so it spans the full width and its line
    // stays 2 pixels thick at any scale.
    p.fillRect(QRectF(0, floorY, kWidth, kHeight - floorY), kGround);
    p.setPen(QPen(kGroundLine, 2));
    p.drawLine(QPointF(0, floorY), QPointF(kWidth, floorY));
    p.setTransform(t);
    p.drawPicture(0, 0, picture);
    return image;
}

} // namespace

int main(int argc, char **argv) {
    // Must precede the application object, which picks its platform plugin while being
    // constructed; this lets the tool run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_ejercicios <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "draw_ejercicios: cannot create %s\n", argv[1]);
        return 1;
    }
    scenes::Catalog catalog;
    scenes::addUpperBody(catalog);
    scenes::addArmsAndCore(catalog);
    scenes::addLowerBody(catalog);

    // Problems are counted rather than ending the run, so one run reports them all.
    int failures = 0;
    std::set<std::string> drawn;
    for (const EjercicioBase &e : ejercicios::catalogo()) {
        const std::string code = e.codigo().toStdString();
        const auto it = catalog.find(code);
        if (it == catalog.end()) {
            std::fprintf(stderr, "draw_ejercicios: no scene for %s\n", code.c_str());
            ++failures;
            continue;
        }
        // Recorded before saving, so a failed write is not reported again below as a scene without
        // an exercise.
        drawn.insert(code);
        const QString file = folder + QLatin1Char('/') + e.codigo() + QStringLiteral(".jpg");
        if (!render(it->second).save(file, "JPG", 88)) {
            std::fprintf(stderr, "draw_ejercicios: cannot write %s\n", qPrintable(file));
            ++failures;
        }
    }
    for (const auto &[code, scene] : catalog)
        if (!drawn.count(code)) {
            std::fprintf(stderr, "draw_ejercicios: scene %s is for no catalogue exercise\n", code.c_str());
            ++failures;
        }
    // The count itself is not returned, because an exit status may keep only its low eight bits
    // and 256 would look like success.
    return failures ? 1 : 0;
}
