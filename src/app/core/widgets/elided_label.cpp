/*
 * Paints its own text instead of relying on QLabel. One routine breaks the text into lines, and
 * the painting, the height for a width and the public list of lines all use it, so the height
 * asked for agrees with what is drawn. A change of text or font also asks the layout for a new
 * size; colour and alignment only repaint.
 */
#include "core/widgets/elided_label.h"

#include <QEvent>
#include <QPainter>
#include <QTextLayout>

// A limit under 1 counts as 1. One line has a fixed height; with more, the height depends on the
// width, which both the policy and hasHeightForWidth() must say.
ElidedLabel::ElidedLabel(int maxLines, QWidget *parent) : QWidget(parent), maxLines_(qMax(1, maxLines)) {
    QSizePolicy policy(QSizePolicy::Preferred, maxLines_ > 1 ? QSizePolicy::Minimum : QSizePolicy::Fixed);
    policy.setHeightForWidth(maxLines_ > 1);
    setSizePolicy(policy);
}

void ElidedLabel::setText(const QString &text) {
    if (text == text_) return;
    text_ = text;
    // Painted text is invisible to assistive tools, so the accessible name carries it whole, even
    // when the drawing is cut.
    setAccessibleName(text);
    updateGeometry();
    update();
}

void ElidedLabel::setColor(const QColor &color) {
    color_ = color;
    update();
}

void ElidedLabel::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

// Breaks the text for `width`; no text or no width gives no lines. With a limit of 2 and text that
// needs three lines, the first holds its own words and the second all the rest, elided.
QStringList ElidedLabel::linesFor(int width) const {
    QStringList lines;
    if (text_.isEmpty() || width <= 0) return lines;
    const QFontMetrics fm(font());
    QTextLayout layout(text_, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (int n = 0; n < maxLines_; ++n) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        const int start = line.textStart();
        if (n == maxLines_ - 1) {
            // The last line takes the rest of the text, cut to fit.
            QString rest = text_.mid(start);
            // drawText would break the row at a newline left in, outside its one-line rectangle.
            rest.replace(u'\n', u' ');
            lines << fm.elidedText(rest, Qt::ElideRight, width);
        } else {
            lines << text_.mid(start, line.textLength()).trimmed();
        }
    }
    layout.endLayout();
    return lines;
}

QStringList ElidedLabel::visibleLines() const { return linesFor(width()); }

QSize ElidedLabel::sizeHint() const {
    const QFontMetrics fm(font());
    const int w = fm.horizontalAdvance(text_) + 1;
    return QSize(w, fm.height());
}

// The zero width lets a layout squeeze the label below its text, which is when the ellipsis
// appears.
QSize ElidedLabel::minimumSizeHint() const { return QSize(0, QFontMetrics(font()).height()); }

// Empty text still takes the height of one line, so a row does not collapse while its text is
// missing.
int ElidedLabel::heightForWidth(int width) const {
    return qMax(1, int(linesFor(width).size())) * QFontMetrics(font()).height();
}

void ElidedLabel::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font());
    p.setPen(color_);
    const int lineHeight = QFontMetrics(font()).height();
    int y = 0;
    for (const QString &line : visibleLines()) {
        p.drawText(QRect(0, y, width(), lineHeight), int(alignment_ | Qt::AlignVCenter), line);
        y += lineHeight;
    }
}

void ElidedLabel::changeEvent(QEvent *event) {
    if (event->type() == QEvent::FontChange) updateGeometry();
    QWidget::changeEvent(event);
}
