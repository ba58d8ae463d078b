/*
 * Sizes and colours a label from a fixed shape and the text and colour passed to mostrar. Each
 * call measures the font anew and rebuilds the style sheet, so nothing is styled until the first
 * call.
 */
#include "core/widgets/chip_de_color.h"

#include "core/theme/palette.h"

#include <algorithm>

ChipDeColor::ChipDeColor(Forma forma, QWidget *parent) : QLabel(parent), forma_(forma) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ChipDeColor::mostrar(const QString &texto, const QColor &color) {
    color_ = color;
    setText(texto);
    // The style sheet sets the font later, so the height is measured on a copy with the same size
    // and weight; the two must stay in step.
    QFont letra = font();
    letra.setPixelSize(forma_.tamanoLetra);
    letra.setWeight(QFont::Weight(forma_.peso));
    // A fixed height, so that a pill's radius is never more than half of it (the style sheet
    // would drop it).
    const int alto = QFontMetrics(letra).height() + 2 * forma_.rellenoY;
    setFixedHeight(alto);
    // With a height of 25, a radius of -1 becomes 12, 8 stays 8 and 20 is cut to 12.
    const int radio = forma_.radio < 0 ? alto / 2 : std::min(forma_.radio, alto / 2);
    setStyleSheet(QStringLiteral("QLabel { color: %1; background-color: %2; border-radius: %3px;"
                                 " padding: 0px %4px; font-weight: %5; font-size: %6px; }")
                      .arg(color.name(), palette::withOpacity(color, forma_.opacidadFondo).name(QColor::HexArgb))
                      .arg(radio)
                      .arg(forma_.rellenoX)
                      .arg(forma_.peso)
                      .arg(forma_.tamanoLetra));
}
