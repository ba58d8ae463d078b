/*
 * Stacks a header layout over the caller's list in one new parentless widget; only the list has a
 * stretch factor, so spare height goes to it.
 */
#include "core/widgets/cuerpo_de_lista.h"

#include <QVBoxLayout>
#include <QWidget>

namespace cuerpo_de_lista {

Cuerpo nuevo(QWidget *lista) {
    auto *cuerpo = new QWidget;
    auto *v = new QVBoxLayout(cuerpo);
    v->setContentsMargins(0, 12, 0, 0);
    v->setSpacing(8);
    auto *cabecera = new QVBoxLayout;
    cabecera->setContentsMargins(16, 0, 16, 0);
    cabecera->setSpacing(8);
    v->addLayout(cabecera);
    v->addWidget(lista, 1);
    return {cuerpo, cabecera};
}

} // namespace cuerpo_de_lista
