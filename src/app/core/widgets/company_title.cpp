/*
 * Paints a logo and, if asked, a two-part name beside it as one drawing that shrinks as a whole.
 * sizeHint computes the natural size, and paintEvent lays everything out in that size under a
 * scaled painter. The gaps and fonts used by the two must therefore agree, or the text would be
 * cut off or sit off centre.
 */
#include "core/widgets/company_title.h"

#include "core/theme/fonts.h"
#include "core/theme/palette.h"
#include "core/widgets/imagen_escalada.h"

#include <QPainter>
#include <QPixmap>

namespace {
const QString kMaker = QStringLiteral("QUILLMARK");
const QString kSuffix = QStringLiteral("solutions");
} // namespace

CompanyTitle::CompanyTitle(int logoSize, int textSize, bool showName, QWidget *parent)
    : QWidget(parent), logoSize_(logoSize), textSize_(textSize), showName_(showName) {
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    if (showName) setAccessibleName(kMaker + u' ' + kSuffix);
}

// Shared by measuring and painting, so that the widths added up in sizeHint are those of the text
// drawn.
QFont CompanyTitle::nameFont(bool bold) const {
    QFont f(fonts::kFamily);
    f.setPixelSize(textSize_);
    f.setBold(bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    return f;
}

QSize CompanyTitle::sizeHint() const {
    if (!showName_) return QSize(logoSize_, logoSize_);
    const QFontMetricsF bold(nameFont(true)), plain(nameFont(false));
    // The logo, a gap of 0.4 logo before the first word and one of 0.3 between the words: a logo
    // of 40 takes 68 pixels plus the two text widths. Rounding up keeps the last letter inside.
    const qreal w = logoSize_ * (1 + 0.4 + 0.3) + bold.horizontalAdvance(kMaker) + plain.horizontalAdvance(kSuffix);
    return QSize(qCeil(w), qMax(logoSize_, qCeil(qMax(bold.height(), plain.height()))));
}

void CompanyTitle::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Scale down (never up) to fit, centred, like a fitted box.
    const QSizeF natural = sizeHint();
    const qreal scale = qMin(1.0, qMin(width() / natural.width(), height() / natural.height()));
    // Moved before scaling, so the offset is in widget pixels. A natural size of 300 by 40 in a
    // widget of 150 by 40 gives a scale of 0.5 and an offset of (0, 10).
    p.translate((width() - natural.width() * scale) / 2, (height() - natural.height() * scale) / 2);
    p.scale(scale, scale);

    // Centres the logo when the text is taller than it; otherwise this is 0.
    const qreal top = (natural.height() - logoSize_) / 2;
    imagen_escalada::dibujar(p, QRectF(0, top, logoSize_, logoSize_), QStringLiteral(":/assets/images/logo.png"));
    if (!showName_) return;

    // From here on x is the left edge of the next word, in natural units: first past the logo and
    // its gap, then past the first word and the second gap.
    qreal x = logoSize_ * 1.4;
    const QRectF row(0, 0, natural.width(), natural.height());
    p.setFont(nameFont(true));
    p.setPen(Qt::white);
    p.drawText(row.adjusted(x, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, kMaker);
    x += QFontMetricsF(nameFont(true)).horizontalAdvance(kMaker) + logoSize_ * 0.3;
    p.setFont(nameFont(false));
    p.setPen(palette::lavender);
    p.drawText(row.adjusted(x, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, kSuffix);
}
