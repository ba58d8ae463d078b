#pragma once

#include <QColor>

// The application's colours. Screens use these names, never raw values.
namespace palette {

inline const QColor primary{0x3D, 0x4F, 0xA8};        // brand indigo: primary buttons, focus, title rows
inline const QColor ink{0x23, 0x2C, 0x63};            // headings on light pages, app bar text, snack bars
inline const QColor muted{0x5B, 0x63, 0x86};          // secondary text, unselected and list-tile icons
inline const QColor hairline{0xDD, 0xE0, 0xEC};       // borders of fields, cards, tiles; dividers
inline const QColor pageBackground{0xF3, 0xF4, 0xF8}; // light pages
inline const QColor darkBackground{0x14, 0x1A, 0x33}; // dark pages, splash, gate banner
inline const QColor lavender{0xC9, 0xCF, 0xEE};       // text on dark surfaces, photo avatar background
inline const QColor accent{0xFF, 0x70, 0x0F};         // spinners and focus on dark pages, "Nueva Venta"

// Status colours: settled or in order, needs attention, shortage / debt / rejection.
inline const QColor statusGreen{0x1E, 0x9E, 0x6F};
inline const QColor statusAmber{0xE8, 0xA2, 0x3C};
inline const QColor statusRed{0xE0, 0x50, 0x5F};

// `color` with an opacity from 0 to 1.
inline QColor withOpacity(QColor color, qreal opacity) {
    color.setAlphaF(opacity);
    return color;
}

} // namespace palette
