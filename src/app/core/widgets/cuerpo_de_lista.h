#pragma once

// The body of a list page: header rows (filters, counts) 16 px in from the sides and 8 apart,
// over the list, which takes the full width and the rest of the height.
//   const auto cuerpo = cuerpo_de_lista::nuevo(lista_);
//   cuerpo.cabecera->addWidget(segmentos_);
//   new AppScaffold(titulo, cuerpo.widget, ...);

class QVBoxLayout;
class QWidget;

namespace cuerpo_de_lista {

struct Cuerpo {
    QWidget *widget;
    QVBoxLayout *cabecera; // the rows above the list, in order
};

Cuerpo nuevo(QWidget *lista);

} // namespace cuerpo_de_lista
