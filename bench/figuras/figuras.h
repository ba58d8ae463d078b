#pragma once

// The figures of the `figuras` program, one function per group; each prints its lines (see
// medicion::informar) beside their floors.

namespace figuras {

void impresion();
void pdf();
void pull();
void busqueda();
// The article list over 10 000 local articles and one search keystroke over them.
void listaLocal();
// The longest stall when a list page is opened a second time.
void reaperturas();
// One money write kept and settled with 100 others kept: the longest stall.
void escrituras();
// Start to the first frame of the home page against the least Qt Widgets window.
void arranque();

} // namespace figuras
