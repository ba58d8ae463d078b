#pragma once

// The body of a form in a frameless vertical scroll area: it fills the height while its
// controls fit and scrolls once they need more (a short window), so no control is squeezed
// under its minimum or drawn over another and every button can be reached.
//
//   layout->addWidget(new AppScaffold(titulo, cuerpo_desplazable::envolver(cuerpo)));
//   cuerpo_desplazable::mostrar(filaNueva); // the line just added, in sight

class QScrollArea;
class QWidget;

namespace cuerpo_desplazable {

// Puts `cuerpo` in a new scroll area and answers it.
QScrollArea *envolver(QWidget *cuerpo);

// Once the pending layouts are done, scrolls every scroll area that holds `w`, innermost
// first, so that `w` is in sight with `margen` around it (its middle, when it is taller).
void mostrar(QWidget *w, int margen = 8);

} // namespace cuerpo_desplazable
