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

namespace plain_text {

PlainLabel *parrafo(const QString &text, int ancho, QWidget *parent) {
    auto *label = new PlainLabel(text, parent);
    label->setWordWrap(true);
    label->setFixedWidth(ancho);
    label->ensurePolished(); // the style's font decides the lines
    label->setMinimumHeight(label->heightForWidth(ancho));
    return label;
}

} // namespace plain_text
