#pragma once

// A short bold text in one colour on a background of the same colour, faint: the stock chips
// of the article list and the missing-stock summary. The text is plain text.
//   auto *chip = new ChipDeColor({.opacidadFondo = 0.15, .radio = 8});
//   chip->mostrar(QStringLiteral("Stock: 3"), palette::statusAmber);
// A radius of -1 gives a pill (half the height).

#include <QColor>
#include <QLabel>

class ChipDeColor : public QLabel {
public:
    struct Forma {
        qreal opacidadFondo = 0.15;
        int radio = 8;
        int tamanoLetra = 13;
        int rellenoX = 10; // inside, left and right
        int rellenoY = 4;  // inside, above and below
        int peso = 700;    // of the text, 100 to 900
    };

    explicit ChipDeColor(Forma forma, QWidget *parent = nullptr);

    void mostrar(const QString &texto, const QColor &color);
    QColor color() const { return color_; }

private:
    Forma forma_;
    QColor color_;
};
