#pragma once

#include "models/cart_item.h"

#include <QWidget>

#include <functional>
#include <vector>

class QVBoxLayout;

// The lines of the cart with their quantity buttons. The wide form scrolls by itself; the
// compact one (narrow windows) lays its rows one under the other for the caller to scroll.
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

private:
    void construir();
    QWidget *filaAncha(const CartItem &item, QWidget *parent);
    QWidget *filaCompacta(const CartItem &item, QWidget *parent);

    std::vector<CartItem> items_;
    OnCantidad onCantidad_;
    OnQuitar onQuitar_;
    bool compacto_;
    QVBoxLayout *layout_;
    QWidget *contenido_ = nullptr;
};
