#pragma once

// A dialog that a click outside closes. The dialog shows over the window of its parent, and a
// transparent barrier covers that window while it is open: the window beneath takes no pointer
// input, and a press on the barrier closes the dialog as "Cancelar" would (reject).
//   barrera_de_dialogo::abrir(dialog);

class QDialog;
class QWidget;

namespace barrera_de_dialogo {

void abrir(QDialog *dialog);

// The barrier over `ventana` while a dialog opened this way is shown there; null otherwise.
QWidget *de(QWidget *ventana);

} // namespace barrera_de_dialogo
