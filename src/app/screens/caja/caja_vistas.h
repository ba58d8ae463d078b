#pragma once

// Pieces shared by the register pages: the loading face, a centred text, the scroll area of
// the content.

#include <QString>

class QLabel;
class QScrollArea;
class QWidget;

namespace caja_vistas {

// A centred spinner, named "cargando".
QWidget *paginaCargando();

// A centred plain text that wraps.
QLabel *textoCentrado(const QString &text, const QString &objectName);

// A frameless scroll area that sizes its content to its width.
QScrollArea *areaDeContenido();

} // namespace caja_vistas
