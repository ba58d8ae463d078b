#pragma once

#include <QString>

namespace fonts {

// Loads PT Sans (regular and bold) and the Material icon font from the resources and makes
// PT Sans the application font. Safe to call more than once.
void loadApplicationFonts();

inline const QString kFamily = QStringLiteral("PT Sans");
// The icon font is registered under a family no installed font has (same length as the
// family it ships with).
inline const QString kIconSourceFamily = QStringLiteral("Material Icons");
inline const QString kIconFamily = QStringLiteral("Velmora Iconos");

} // namespace fonts
