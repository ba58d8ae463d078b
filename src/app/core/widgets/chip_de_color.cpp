#include "core/widgets/chip_de_color.h"

#include "core/theme/palette.h"

ChipDeColor::ChipDeColor(Forma forma, QWidget *parent) : QLabel(parent), forma_(forma) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ChipDeColor::mostrar(const QString &texto, const QColor &color) {
    color_ = color;
    setText(texto);
    const int alto = QFontMetrics(font()).height() + 8;
    const int radio = forma_.radio < 0 ? alto / 2 : forma_.radio;
    setStyleSheet(QStringLiteral("QLabel { color: %1; background-color: %2; border-radius: %3px;"
                                 " padding: 4px 10px; font-weight: 700; font-size: 13px; }")
                      .arg(color.name(), palette::withOpacity(color, forma_.opacidadFondo).name(QColor::HexArgb))
                      .arg(radio));
}
