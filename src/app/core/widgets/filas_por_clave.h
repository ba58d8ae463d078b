#pragma once

// A column of rows kept in step with a list of items that each have a key (their id). On every
// mostrar() a row whose key is still listed stays, in the place the list gives it, and is
// brought up to date in place; new keys get new rows; rows of keys no longer listed go. So the
// row a user is working with, the focus and the scroll position survive a change of one item.
// Thin dividers separate the rows.
//
//   filas->mostrar(items, [](const CartItem &i) { return i.articulo.id; },
//                  [this](const CartItem &i) { return new CartRow(i); },          // a new key
//                  [](CartRow *row, const CartItem &i) { row->setItem(i); });     // a kept one
//
// Without the last argument a row is a picture of its item: it is kept while its item is
// unchanged (==) and made again, in its place, when the item changed.

#include <QHash>
#include <QString>
#include <QWidget>

#include <any>
#include <type_traits>
#include <vector>

class QVBoxLayout;

class FilasPorClave : public QWidget {
    Q_OBJECT
public:
    explicit FilasPorClave(QWidget *parent = nullptr);

    template <typename Item, typename ClaveDe, typename Crear, typename Actualizar>
    void mostrar(const std::vector<Item> &items, ClaveDe claveDe, Crear crear, Actualizar actualizar);
    template <typename Item, typename ClaveDe, typename Crear>
    void mostrar(const std::vector<Item> &items, ClaveDe claveDe, Crear crear);

    // Releases every row: the next mostrar() makes them all again.
    void vaciar();

    // The rows in order, and the row of a key (null when none).
    std::vector<QWidget *> filas() const;
    QWidget *fila(const QString &clave) const;

private:
    struct Fila {
        QString clave;
        QWidget *widget;
        std::any item; // the item a picture row was made from
    };

    const Fila *anterior(const QString &clave) const;
    // The key itself, or the key with a count after it when an earlier item of this list had it.
    static QString claveLibre(const QString &clave, QHash<QString, int> &vistas);
    // Shows `nuevas` in their order, releasing the rows left out.
    void colocar(std::vector<Fila> nuevas);

    QVBoxLayout *columna_;
    std::vector<Fila> filas_;
    QHash<QString, qsizetype> indice_;
    std::vector<QWidget *> divisores_;
};

template <typename Item, typename ClaveDe, typename Crear, typename Actualizar>
void FilasPorClave::mostrar(const std::vector<Item> &items, ClaveDe claveDe, Crear crear, Actualizar actualizar) {
    using Row = std::remove_pointer_t<std::invoke_result_t<Crear &, const Item &>>;
    std::vector<Fila> nuevas;
    nuevas.reserve(items.size());
    QHash<QString, int> vistas;
    for (const Item &item : items) {
        const QString clave = claveLibre(claveDe(item), vistas);
        if (const Fila *previa = anterior(clave)) {
            actualizar(static_cast<Row *>(previa->widget), item);
            nuevas.push_back({clave, previa->widget, {}});
        } else {
            nuevas.push_back({clave, crear(item), {}});
        }
    }
    colocar(std::move(nuevas));
}

template <typename Item, typename ClaveDe, typename Crear>
void FilasPorClave::mostrar(const std::vector<Item> &items, ClaveDe claveDe, Crear crear) {
    std::vector<Fila> nuevas;
    nuevas.reserve(items.size());
    QHash<QString, int> vistas;
    for (const Item &item : items) {
        const QString clave = claveLibre(claveDe(item), vistas);
        const Fila *previa = anterior(clave);
        const Item *antes = previa ? std::any_cast<Item>(&previa->item) : nullptr;
        if (antes && *antes == item)
            nuevas.push_back({clave, previa->widget, previa->item});
        else
            nuevas.push_back({clave, crear(item), item});
    }
    colocar(std::move(nuevas));
}
