#pragma once

#include "models/cart_item.h"

#include <QWidget>

#include <functional>
#include <vector>

class FilasPorClave;
class QLabel;
class QScrollArea;

// The lines of the cart with their quantity buttons. The wide form scrolls by itself; the
// compact one (narrow windows) lays its rows one under the other for the caller to scroll.
// setItems() keeps the row of every line still in the cart and updates it in place (kept by
// article id), so "+" on a line of a long cart moves nothing.
class CartList : public QWidget {
    Q_OBJECT
public:
    using OnCantidad = std::function<void(const QString &articuloId, qint64 cantidad)>;
    using OnQuitar = std::function<void(const QString &articuloId)>;

    CartList(std::vector<CartItem> items, OnCantidad onCantidad, OnQuitar onQuitar, bool compacto = false,
             QWidget *parent = nullptr);

    void setItems(std::vector<CartItem> items);
    const std::vector<CartItem> &items() const { return items_; }
    bool compacto() const { return compacto_; }
    // The row of a line (its property "articuloId" names it), or null.
    QWidget *fila(const QString &articuloId) const;
    // The wide form's scroll area; null in the compact form.
    QScrollArea *scrollArea() const { return scroll_; }

private:
    std::vector<CartItem> items_;
    OnCantidad onCantidad_;
    OnQuitar onQuitar_;
    bool compacto_;
    QLabel *vacio_;
    FilasPorClave *filas_;
    QWidget *contenido_;
    QScrollArea *scroll_ = nullptr;
};
