#pragma once

// A filled circle of one colour, `diametro` across, with nothing, a Material icon or a bold
// letter in white at its centre: the dot of a state, the badge of a row, a person's initial.
//   auto *punto = new InsigniaRedonda(10, palette::lavender, this);
//   auto *insignia = new InsigniaRedonda(40, palette::statusRed, this);
//   insignia->setIcono(QStringLiteral("notifications"), 22);

#include <QColor>
#include <QWidget>

class InsigniaRedonda : public QWidget {
public:
    InsigniaRedonda(int diametro, const QColor &color, QWidget *parent = nullptr);

    const QColor &color() const { return color_; }
    void setColor(const QColor &color);
    // The icon of that name, `pixelSize` high.
    void setIcono(const QString &icono, int pixelSize);
    // `letra` in the widget's own font, bold and `pixelSize` high.
    void setLetra(const QString &letra, int pixelSize);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QColor color_;
    QString texto_;
    int tamTexto_ = 0;
    bool esIcono_ = false;
};
