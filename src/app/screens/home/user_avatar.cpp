/*
 * Paints a round avatar whose look is decided once, in the constructor: a non-empty address means
 * photo mode, anything else means initials. In photo mode a detached coroutine fetches the image
 * and hands it to a callback, which stores it and asks for a repaint. Painting reads just the
 * stored state, so a failed download simply leaves the plain disc.
 */
#include "screens/home/user_avatar.h"

#include "core/network/image_fetcher.h"
#include "core/theme/fonts.h"
#include "core/theme/palette.h"

#include <QDebug>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

namespace {

// The first character of `word` (both halves of a surrogate pair), in upper case.
QString firstLetter(const QString &word) {
    // A character outside the basic plane, such as an emoji, takes two QChars; taking one would
    // leave half a pair.
    const int n = word.size() > 1 && word.at(0).isHighSurrogate() ? 2 : 1;
    return word.left(n).toUpper();
}

// Hands the picture to `done` when it could be had; a failure leaves the fallback in place.
async::Task<void> fetchPhoto(QUrl url, std::function<void(QImage)> done) {
    QImage image;
    try {
        image = co_await image_fetcher::fetch(url);
    } catch (const std::exception &e) {
        qDebug().noquote() << "No se pudo cargar la imagen:" << e.what();
    }
    if (!image.isNull()) done(std::move(image));
}

} // namespace

UserAvatar::UserAvatar(const QString &name, const std::optional<QString> &photoUrl, int radius, QWidget *parent)
    : QWidget(parent), initials_(iniciales(name)), radius_(radius),
      showsPhoto_(photoUrl && !photoUrl->isEmpty()) {
    setFixedSize(2 * radius, 2 * radius);
    setAccessibleName(name);
    if (showsPhoto_) load(*photoUrl);
}

QString UserAvatar::iniciales(const QString &name) {
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    const QStringList words = name.trimmed().split(spaces, Qt::SkipEmptyParts);
    if (words.isEmpty()) return QStringLiteral("?");
    if (words.size() == 1) return firstLetter(words.first());
    // "Ana María López" gives "AL": middle words are skipped.
    return firstLetter(words.first()) + firstLetter(words.last());
}

void UserAvatar::load(const QString &url) {
    // The download may outlive the widget, so the callback holds a guarded pointer and drops the
    // image if the widget is gone.
    QPointer<UserAvatar> self(this);
    async::detach(fetchPhoto(QUrl(url), [self](QImage image) {
        if (!self) return;
        self->photo_ = std::move(image);
        self->update();
    }));
}

void UserAvatar::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF circle(0, 0, 2 * radius_, 2 * radius_);
    QPainterPath clip;
    clip.addEllipse(circle);
    p.setPen(Qt::NoPen);
    if (!showsPhoto_) {
        p.setBrush(palette::primary);
        p.drawEllipse(circle);
        QFont f(fonts::kFamily);
        f.setBold(true);
        // Radius 20 gives 16 px letters; the floor of 1 is there because QFont rejects a pixel
        // size of 0.
        f.setPixelSize(qMax(1, qRound(0.8 * radius_)));
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(circle, Qt::AlignCenter, initials_);
        return;
    }
    p.setBrush(palette::lavender);
    p.drawEllipse(circle);
    if (photo_.isNull()) return;
    // Cover the circle, cropping the longer side.
    const QSizeF scaled = QSizeF(photo_.size()).scaled(circle.size(), Qt::KeepAspectRatioByExpanding);
    // With radius 20, a 400x200 photo scales to 80x40 and starts at x = (40 - 80) / 2 = -20, so
    // both sides are cropped equally.
    const QRectF target((circle.width() - scaled.width()) / 2, (circle.height() - scaled.height()) / 2,
                        scaled.width(), scaled.height());
    p.setClipPath(clip);
    p.drawImage(target, photo_);
}
