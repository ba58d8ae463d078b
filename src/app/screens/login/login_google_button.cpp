/*
 * A push button whose click runs a replaceable action. Whether that action is empty also decides
 * whether the button is enabled, so owners switch it on and off through setAction() alone. The
 * icon is painted in code, with no image file.
 */
#include "screens/login/login_google_button.h"

#include "core/theme/fonts.h"

#include <QDebug>
#include <QPainter>
#include <QPixmap>

namespace {

// The "G" mark: a bold blue G on a white disc.
QIcon marcaG() {
    const int size = 40; // drawn at twice the shown size
    QPixmap pixmap(size, size);
    // A new pixmap has undefined content; without this the corners outside the disc could show
    // garbage.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(0, 0, size, size));
    QFont f(fonts::kFamily);
    f.setBold(true);
    f.setPixelSize(28);
    p.setFont(f);
    p.setPen(QColor(0x42, 0x85, 0xF4));
    p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, QStringLiteral("G"));
    return QIcon(pixmap);
}

} // namespace

LoginGoogleButton::LoginGoogleButton(std::function<void()> action, QWidget *parent)
    : QPushButton(QStringLiteral("Continuar con Google"), parent) {
    setProperty("variant", "outlined");
    setIcon(marcaG());
    setIconSize(QSize(20, 20));
    setFixedHeight(48);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QPushButton::clicked, this, [this] {
        if (!action_) return;
        // Qt does not support exceptions leaving a slot, so they are stopped and logged here.
        try {
            action_();
        } catch (...) {
            qWarning() << "Google button action failed";
        }
    });
    // Going through setAction() also sets the initial enabled state.
    setAction(std::move(action));
}

void LoginGoogleButton::setAction(std::function<void()> action) {
    action_ = std::move(action);
    setEnabled(bool(action_));
}
