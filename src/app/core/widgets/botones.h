#pragma once

// Plain push buttons in the theme's variants (see AppTheme's style hooks), with the pointing
// hand and an optional Material icon:
//   auto *mas = botones::nuevo(QStringLiteral("Cargar más"), QStringLiteral("cargarMas"));
//   auto *subir = botones::nuevo(QStringLiteral("Cargar certificado"), QStringLiteral("cargar"),
//                                botones::Variante::relleno, QStringLiteral("upload"));

#include <QColor>
#include <QString>

class QPushButton;

namespace botones {

enum class Variante { texto, delineado, relleno };

// The icon takes `colorIcono`, or white on a filled button and the brand indigo otherwise.
QPushButton *nuevo(const QString &texto, const QString &nombre, Variante variante = Variante::texto,
                   const QString &icono = {}, const QColor &colorIcono = {});

} // namespace botones
