/*
 * Builds a stack of two pages, a muted line and a scroll area around the keyed rows. The rows live
 * in one FilasPorClave for the life of the widget, and mostrar() updates it before choosing the
 * page.
 */
#include "core/widgets/lista_con_vacio.h"

#include "core/widgets/plain_label.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

ListaConVacio::ListaConVacio(const QString &textoVacio, const QString &nombreVacio,
                             FilasPorClave::Construccion construccion, QWidget *parent)
    : QStackedWidget(parent) {
    auto *vacio = new PlainLabel(textoVacio);
    vacio->setObjectName(nombreVacio);
    vacio->setAlignment(Qt::AlignCenter);
    vacio->setProperty("role", QStringLiteral("muted"));
    filas_ = new FilasPorClave(construccion);
    auto *lista = new QWidget;
    auto *listaLayout = new QVBoxLayout(lista);
    listaLayout->setContentsMargins(0, 0, 0, 0);
    listaLayout->addWidget(filas_);
    // Keeps a short list at the top of the resizable scroll area.
    listaLayout->addStretch(1);
    desplazable_ = new QScrollArea;
    desplazable_->setFrameShape(QFrame::NoFrame);
    desplazable_->setWidgetResizable(true);
    desplazable_->setWidget(lista);
    // The order matters: mostrar() selects by index, 0 for the empty line and 1 for the rows. The
    // first page added is also the one shown at the start.
    addWidget(vacio);
    addWidget(desplazable_);
}
