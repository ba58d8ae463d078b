#pragma once

// The facts of one article at the top of its detail: the picture (when it loads), the
// description, the stock, the cost and sale prices, the promotion (in force, in green; or
// scheduled or ended, in grey, with its dates), and the brand, category and barcode that are
// set. Texts are plain text. Children by object name: "imagen", "descripcion", "stock",
// "costo", "venta", "promocion", "marca", "rubro", "codigo".

#include "models/articulo_model.h"

#include <QWidget>

class ArticuloFicha : public QWidget {
public:
    explicit ArticuloFicha(const ArticuloModel &articulo, QWidget *parent = nullptr);

    const ArticuloModel &articulo() const { return articulo_; }

    // The promotion line, or empty when the article has no promotional price. Its dates are
    // day/month/year of the date-times as held.
    static QString promocion(const ArticuloModel &a);

private:
    ArticuloModel articulo_;
};
