#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

namespace material_icons {

// The glyph of a Material icon by its name ("point_of_sale", "logout"); empty when unknown.
// The font has only the filled style: "home_outlined" gives the glyph of "home".
QString glyph(const QString &name);

// The icon font at a pixel size.
QFont font(int pixelSize);

// An icon drawn from the font in one colour, sharp at any size.
QIcon icon(const QString &name, const QColor &color = QColor(0x1F, 0x24, 0x45));

} // namespace material_icons
