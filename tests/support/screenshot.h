#pragma once

#include <QString>

class QWidget;

namespace test {

// Grabs `widget` (shown offscreen at its current size) to <build>/screenshots/<name>.png and
// answers the file's path.
QString grabToPng(QWidget *widget, const QString &name);

} // namespace test
