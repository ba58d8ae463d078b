#pragma once

// A centred panel that says a list has nothing to show: a large icon in a colour, a bold title
// and a muted line that wraps (none when its text is empty).
//   auto *vacio = panel_de_estado::crear({.icono = QStringLiteral("check_circle"), .color = palette::statusGreen,
//                                        .tamano = 56, .titulo = QStringLiteral("Todo en orden"), .texto = ...});

#include <QColor>
#include <QMargins>
#include <QString>

class QWidget;

namespace panel_de_estado {

struct Opciones {
    QString icono;
    QColor color;
    int tamano = 56; // of the icon
    QString titulo;
    QString texto;
    QMargins margenes{16, 48, 16, 48};
};

QWidget *crear(const Opciones &opciones);

} // namespace panel_de_estado
