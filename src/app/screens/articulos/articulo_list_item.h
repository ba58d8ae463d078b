#pragma once

// One row of the article list: the description; the brand and the price line (green and bold
// while a promotion is in force: "$" sale " → $" price in force); at the right, the stock chip
// "Stock: N / mín. M" in the stock colour. A click runs the tap action.
// Children by object name: "titulo", "subtitulo", "stock".

#include "core/widgets/list_tile.h"
#include "models/articulo_model.h"

#include <QColor>

#include <functional>

class ArticuloListItem : public ListTile {
public:
    ArticuloListItem(const ArticuloModel &articulo, std::function<void()> onTap, QWidget *parent = nullptr);

    // Grey without a stock value; red at 0 or below; amber at or below the minimum, or under 5
    // when there is none; green otherwise.
    static QColor stockColor(const ArticuloModel &articulo);
    // "Stock: 3 / mín. 2", "Stock: -".
    static QString stockTexto(const ArticuloModel &articulo);
    // The brand and the price line joined by " · ".
    static QString subtitulo(const ArticuloModel &articulo);
};
