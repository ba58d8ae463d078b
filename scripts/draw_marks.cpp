// Draws the maker logo, the application icon and the drop-down arrows into assets/images.
// Build and run from the repository root:
//   g++ -std=c++20 -fPIC scripts/draw_marks.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/draw_marks
//   QT_QPA_PLATFORM=offscreen /tmp/draw_marks assets/images
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor primary(0x3D, 0x4F, 0xA8), ink(0x23, 0x2C, 0x63), lavender(0xC9, 0xCF, 0xEE), accent(0xFF, 0x70, 0x0F);

QImage canvas() {
    QImage img(512, 512, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// Maker logo: an orange disc holding a white ring cut by a quill stroke.
QImage logo() {
    QImage img = canvas();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawEllipse(QRectF(16, 16, 480, 480));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 46, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(126, 126, 260, 260), 40 * 16, 280 * 16);
    // quill: a tapering blade from the ring's gap down to the lower right
    QPainterPath quill;
    quill.moveTo(236, 250);
    quill.cubicTo(300, 250, 372, 300, 396, 392);
    quill.cubicTo(330, 352, 280, 320, 236, 250);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(quill);
    p.setPen(QPen(ink, 10, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(262, 266), QPointF(380, 370));
    return img;
}

// Application icon: an indigo tile with a white dumbbell over an orange bar.
QImage icon() {
    QImage img = canvas();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 512, 512);
    g.setColorAt(0, primary);
    g.setColorAt(1, ink);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(16, 16, 480, 480), 110, 110);

    p.setBrush(accent);
    p.drawRoundedRect(QRectF(136, 340, 240, 28), 14, 14);

    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(150, 236, 212, 32), 12, 12);   // handle
    for (qreal x : {118.0, 346.0}) p.drawRoundedRect(QRectF(x, 176, 48, 152), 16, 16); // inner plates
    for (qreal x : {86.0, 394.0}) p.drawRoundedRect(QRectF(x, 204, 32, 96), 12, 12);   // outer plates
    p.setBrush(lavender);
    p.drawEllipse(QRectF(236, 118, 40, 40));
    return img;
}

// Drop-down arrow of the combo boxes: a small triangle pointing down.
QImage arrow(const QColor &color) {
    QImage img(24, 24, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(QPolygonF({QPointF(4, 8), QPointF(20, 8), QPointF(12, 17)}));
    return img;
}

} // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("assets/images");
    const bool ok = logo().save(dir + QStringLiteral("/logo.png")) &&
                    icon().save(dir + QStringLiteral("/icono_app.png")) &&
                    arrow(QColor(0x5B, 0x63, 0x86)).save(dir + QStringLiteral("/flecha_abajo.png")) &&
                    arrow(lavender).save(dir + QStringLiteral("/flecha_abajo_clara.png"));
    return ok ? 0 : 1;
}
