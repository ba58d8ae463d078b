#pragma once

// A page's content made before its data arrives: the page holds it, hidden, until a
// PaginaConEstados shows it, so a page closed before its data takes its content along.
//   contenido_ = contenido_en_espera::reservar(this, new QWidget);

#include <QWidget>

namespace contenido_en_espera {

template <typename W> W *reservar(QWidget *pagina, W *contenido) {
    contenido->setParent(pagina);
    contenido->hide();
    return contenido;
}

} // namespace contenido_en_espera
