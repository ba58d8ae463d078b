#pragma once

#include <QString>

namespace fonts {

// Loads PT Sans (regular and bold) and the Material icon font from the resources and makes
// PT Sans the application font. Safe to call more than once.
void loadApplicationFonts();

inline const QString kFamily = QStringLiteral("PT Sans");
inline const QString kIconFamily = QStringLiteral("Material Icons");

} // namespace fonts
