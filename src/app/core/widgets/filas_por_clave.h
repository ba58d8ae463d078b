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
//
// Built Construccion::aDemanda (the list pages), only the rows in sight of the scroll area
// around it exist as widgets: the others are held as items, made when they scroll into sight
// and released when they leave it (a row holding the focus stays). A list of any length then
// costs about what one screenful costs. The function that makes a row is kept and called
// later, so it must not refer to anything that ends with the call of mostrar().
//
// The items are kept as one list shared with the caller when given as a shared pointer (no
// copy: std::shared_ptr<const std::vector<Item>>(estado.sharedValue(), &pagina->data)), or
// copied once when given by reference.

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

class QAbstractScrollArea;
class QFrame;
class QVBoxLayout;

class FilasPorClave : public QWidget {
    Q_OBJECT
public:
    enum class Construccion { todas, aDemanda };

    explicit FilasPorClave(QWidget *parent = nullptr) : FilasPorClave(Construccion::todas, parent) {}
    explicit FilasPorClave(Construccion construccion, QWidget *parent = nullptr);

    template <typename Item, typename ClaveDe, typename Crear, typename Actualizar>
    void mostrar(std::shared_ptr<const std::vector<Item>> items, ClaveDe claveDe, Crear crear, Actualizar actualizar);
    template <typename Item, typename ClaveDe, typename Crear>
    void mostrar(std::shared_ptr<const std::vector<Item>> items, ClaveDe claveDe, Crear crear);
    template <typename Item, typename... Funciones> void mostrar(const std::vector<Item> &items, Funciones &&...funciones) {
        mostrar(std::make_shared<const std::vector<Item>>(items), std::forward<Funciones>(funciones)...);
    }

    // Releases every row: the next mostrar() makes them all again.
    void vaciar();

    // The rows that exist, in order, and the row of a key (null when none is made).
    std::vector<QWidget *> filas() const;
    QWidget *fila(const QString &clave) const;
    // How many items are listed, with a row made or not.
    qsizetype cantidad() const { return qsizetype(filas_.size()); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Fila {
        QString clave;
        QWidget *widget;   // null while not made
        qsizetype item;    // the place in lista_ of the item the row shows
        int alto = -1;     // the height last measured (-1: never made)
        QFrame *divisor = nullptr; // above the row, from the second row on (aDemanda)
    };
    // The rows of a new list, being gathered, with their keys' places.
    struct Nuevas {
        std::vector<Fila> filas;
        QHash<QString, qsizetype> indice;
        QHash<QString, int> repetidas; // keys seen more than once, and how often again
    };

    const Fila *anterior(const QString &clave) const;
    // The item of a row shown now, when the list shown holds items of that type.
    template <typename Item> const Item *itemMostrado(const Fila &fila) const {
        if (!lista_ || *tipoDeLista_ != typeid(Item)) return nullptr;
        return &(*static_cast<const std::vector<Item> *>(lista_.get()))[size_t(fila.item)];
    }
    // The key itself, or the key with a count after it when an earlier item of this list had it.
    static QString claveLibre(const QString &clave, Nuevas &nuevas);
    static Nuevas empezar(qsizetype cantidad);
    // Shows `nuevas` in their order, releasing the rows left out; `lista` holds their items.
    void colocar(Nuevas nuevas, std::shared_ptr<const void> lista, const std::type_info &tipo);
    // Eager: lays the rows out again in their new order.
    void ordenar();

    // aDemanda: makes the rows in sight, releases the others and places them one under another.
    void ubicar();
    // The band of this widget's height the scroll area shows (all of it without a scroll area).
    std::pair<int, int> franjaVisible() const;
    void seguirDesplazamiento();
    static void soltar(QWidget *widget);

    Construccion construccion_;
    QVBoxLayout *columna_ = nullptr;
    std::vector<Fila> filas_;
    QHash<QString, qsizetype> indice_;
    std::vector<QWidget *> divisores_;
    std::shared_ptr<const void> lista_; // a std::vector of the items shown
    const std::type_info *tipoDeLista_ = &typeid(void);
    std::function<QWidget *(qsizetype)> crear_;
    QPointer<QAbstractScrollArea> area_;
    int total_ = 0;
    bool ubicando_ = false;
};

template <typename Item, typename ClaveDe, typename Crear, typename Actualizar>
void FilasPorClave::mostrar(std::shared_ptr<const std::vector<Item>> items, ClaveDe claveDe, Crear crear,
                            Actualizar actualizar) {
    using Row = std::remove_pointer_t<std::invoke_result_t<Crear &, const Item &>>;
    const bool aDemanda = construccion_ == Construccion::aDemanda;
    Nuevas nuevas = empezar(qsizetype(items->size()));
    for (qsizetype i = 0; i < qsizetype(items->size()); ++i) {
        const Item &item = (*items)[size_t(i)];
        const QString clave = claveLibre(claveDe(item), nuevas);
        const Fila *previa = anterior(clave);
        QWidget *widget = previa ? previa->widget : nullptr;
        if (widget)
            actualizar(static_cast<Row *>(widget), item);
        else if (!aDemanda)
            widget = crear(item);
        nuevas.indice.insert(clave, i);
        nuevas.filas.push_back({clave, widget, i, previa ? previa->alto : -1, previa ? previa->divisor : nullptr});
    }
    if (aDemanda) crear_ = [crear, items](qsizetype i) -> QWidget * { return crear((*items)[size_t(i)]); };
    colocar(std::move(nuevas), std::move(items), typeid(Item));
}

template <typename Item, typename ClaveDe, typename Crear>
void FilasPorClave::mostrar(std::shared_ptr<const std::vector<Item>> items, ClaveDe claveDe, Crear crear) {
    const bool aDemanda = construccion_ == Construccion::aDemanda;
    Nuevas nuevas = empezar(qsizetype(items->size()));
    for (qsizetype i = 0; i < qsizetype(items->size()); ++i) {
        const Item &item = (*items)[size_t(i)];
        const QString clave = claveLibre(claveDe(item), nuevas);
        const Fila *previa = anterior(clave);
        const Item *antes = previa && previa->widget ? itemMostrado<Item>(*previa) : nullptr;
        QWidget *widget = antes && *antes == item ? previa->widget : aDemanda ? nullptr : crear(item);
        nuevas.indice.insert(clave, i);
        nuevas.filas.push_back({clave, widget, i, previa ? previa->alto : -1, previa ? previa->divisor : nullptr});
    }
    if (aDemanda) crear_ = [crear, items](qsizetype i) -> QWidget * { return crear((*items)[size_t(i)]); };
    colocar(std::move(nuevas), std::move(items), typeid(Item));
}
