#pragma once

// A scrolling column of keyed rows (FilasPorClave) or, in its place while there are none, a
// muted line centred. mostrar() takes what FilasPorClave::mostrar takes and shows whichever
// fits the items. Built Construccion::aDemanda, only the rows in sight are made (results of a
// search); rows being edited want the default, every row made.
//
//   auto *lista = new ListaConVacio(QStringLiteral("Todavía no agregaste artículos"),
//                                   QStringLiteral("sinLineas"));
//   lista->mostrar(lineas, [](const Linea &l) { return l.id; },
//                  [](const Linea &l) { return new FilaDeLinea(l); });
//
// Children by object name: the empty line's name.

#include "core/widgets/filas_por_clave.h"

#include <QStackedWidget>

#include <utility>
#include <vector>

class QScrollArea;

class ListaConVacio : public QStackedWidget {
    Q_OBJECT
public:
    ListaConVacio(const QString &textoVacio, const QString &nombreVacio,
                  FilasPorClave::Construccion construccion = FilasPorClave::Construccion::todas,
                  QWidget *parent = nullptr);

    template <typename Item, typename... ComoFilas>
    void mostrar(const std::vector<Item> &items, ComoFilas &&...comoFilas) {
        filas_->mostrar(items, std::forward<ComoFilas>(comoFilas)...);
        setCurrentIndex(items.empty() ? 0 : 1);
    }

    // The scroll area around the rows (for its name and scroll bars).
    QScrollArea *desplazable() const { return desplazable_; }
    // The row of a key (null when none is made).
    QWidget *fila(const QString &clave) const { return filas_->fila(clave); }

private:
    FilasPorClave *filas_;
    QScrollArea *desplazable_;
};
