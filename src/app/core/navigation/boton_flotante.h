#pragma once

// The floating button of a page frame (AppScaffold, SimplePage): at the lower right corner, 16
// from the edges, over a strip the body leaves free for it, so it never covers the end of a row
// (a stock chip, a due-date mark) however the list is scrolled.
//   layout->setContentsMargins(0, 0, 0, boton_flotante::espacioDebajo(boton));
//   boton_flotante::ubicar(boton, this);

#include <functional>

class QWidget;

namespace boton_flotante {

// The height the body leaves free at the bottom: the button's and 16 above and below it; 0
// without a button or while it is hidden.
int espacioDebajo(const QWidget *boton);

// Places `boton` at the lower right corner of `pagina`, above its siblings.
void ubicar(QWidget *boton, const QWidget *pagina);

// Calls `alCambiar` each time `boton` is shown or hidden (a page may hide it for a user who may
// not use it).
void alMostrarOOcultar(QWidget *boton, std::function<void()> alCambiar);

} // namespace boton_flotante
