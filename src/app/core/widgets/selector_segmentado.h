#pragma once

// A choice among a few options shown side by side as one outlined bar of segments, the chosen
// one shaded (the first at the start). Each segment is a checkable button named by its value.
//   auto *sentido = new SelectorSegmentado({{QStringLiteral("entrada"), QStringLiteral("Entrada")},
//                                          {QStringLiteral("salida"), QStringLiteral("Salida")}});
//   if (sentido->valor() == QLatin1String("salida")) ...

#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

#include <functional>

class QButtonGroup;

class SelectorSegmentado : public QWidget {
public:
    // Pairs of value (also the segment's object name) and label, left to right.
    explicit SelectorSegmentado(const std::vector<std::pair<QString, QString>> &opciones, QWidget *parent = nullptr);

    QString valor() const;
    void elegir(const QString &valor);
    // Runs with the value whenever the user picks a segment.
    void alElegir(std::function<void(const QString &)> f) { alElegir_ = std::move(f); }
    // Changes the label of the segment of `valor`.
    void setEtiqueta(const QString &valor, const QString &etiqueta);

private:
    QButtonGroup *grupo_;
    std::function<void(const QString &)> alElegir_;
};
