#include "core/widgets/plain_label.h"

#include <QTextDocument>

PlainLabel::PlainLabel(QWidget *parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

PlainLabel::PlainLabel(const QString &text, QWidget *parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setText(text);
}

namespace plain_text {

void setToolTip(QWidget *widget, const QString &text) {
    // Tooltips guess the format: text that looks like markup goes as escaped rich text.
    widget->setToolTip(Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text);
}

} // namespace plain_text
