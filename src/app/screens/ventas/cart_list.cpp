/*
 * Shows the cart as one row per article and reports the buttons' requests without changing the
 * cart itself. A click goes from CartRow through CartList to the owner's callback with the article
 * id; the screen changes only when the owner answers with setItems(). That call updates the rows
 * already there, creates the new ones and swaps between the list and the empty-cart message. Wide
 * and compact forms share the same row class and differ in layout, in how the subtotal fits and in
 * who scrolls.
 */
#include "screens/ventas/cart_list.h"

#include "core/formato/dinero.h"
#include "core/theme/palette.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/filas_por_clave.h"
#include "core/widgets/icon_button.h"
#include "core/widgets/plain_label.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The minimum width gives short quantities the same room, so the buttons beside them do not shift
// with each digit's width.
QLabel *cantidadLabel(QWidget *parent) {
    auto *label = new PlainLabel(parent);
    label->setObjectName(QStringLiteral("cantidad"));
    label->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px;"));
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(24);
    return label;
}

// Both amounts use precioVigente, so the unit price shown times the quantity matches the subtotal.
QString unitario(const CartItem &item) { return dinero::texto(item.articulo.precioVigente) + QStringLiteral(" c/u"); }
QString subtotal(const CartItem &item) { return dinero::texto(item.articulo.precioVigente * item.cantidad); }

// A label whose text shrinks to fit its width instead of being cut.
class FittedLabel : public PlainLabel {
public:
    explicit FittedLabel(QWidget *parent) : PlainLabel(parent) {
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Ignored horizontally, so the layout never widens the row for a long amount; the label
        // takes the width it is given and fit() adapts the font.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // The full-size font is kept apart from the one in use, as fit() replaces the latter.
        base_ = font();
        base_.setPixelSize(16);
        base_.setBold(true);
        setFont(base_);
    }

    // Plain setText() would leave the font sized for the previous text, so new amounts must come
    // through here.
    void setFittedText(const QString &text) {
        setText(text);
        fit();
    }

protected:
    void resizeEvent(QResizeEvent *event) override {
        fit();
        QLabel::resizeEvent(event);
    }

private:
    // Begins from base_ each time, not from the current font, so the text grows back when the
    // label widens or the amount gets shorter.
    void fit() {
        QFont f = base_;
        const int available = std::max(1, width());
        const int needed = QFontMetrics(f).horizontalAdvance(text());
        // Scales in proportion and truncates: 16 px with 80 available and 100 needed gives 1280 /
        // 100 = 12 px. Below 8 px it shrinks no further, so a very narrow label can still cut the
        // text. Since available is at least 1, the division never meets a needed width of 0.
        if (needed > available) f.setPixelSize(std::max(8, f.pixelSize() * available / needed));
        setFont(f);
    }

    QFont base_;
};

// One line of the cart, wide (one row) or compact (two rows). setItem() brings it up to date
// in place; the buttons act on the line as it is shown.
class CartRow : public QWidget {
public:
    // Builds the widgets common to both forms first, then arranges them for one. The form is fixed
    // for the life of the row; only the item changes.
    CartRow(const CartItem &item, bool compacto, const CartList::OnCantidad &onCantidad,
            const CartList::OnQuitar &onQuitar, QWidget *parent = nullptr)
        : QWidget(parent) {
        auto *restar = new IconButton(QStringLiteral("remove_circle"), palette::primary, QStringLiteral("Restar"), 24, this);
        auto *sumar = new IconButton(QStringLiteral("add_circle"), palette::primary, QStringLiteral("Sumar"), 24, this);
        auto *quitar = new IconButton(QStringLiteral("delete"), palette::statusRed, QStringLiteral("Quitar"), 24, this);
        // The handlers read item_ at the moment of the click, not a captured copy, so they stay
        // right after setItem() without reconnecting. The row sets no lower limit: with a quantity
        // of 1 this asks for 0, and the owner decides what that means.
        connect(restar, &IconButton::clicked, this, [this, onCantidad] { onCantidad(item_.articulo.id, item_.cantidad - 1); });
        connect(sumar, &IconButton::clicked, this, [this, onCantidad] { onCantidad(item_.articulo.id, item_.cantidad + 1); });
        connect(quitar, &IconButton::clicked, this, [this, onQuitar] { onQuitar(item_.articulo.id); });
        titulo_ = new ElidedLabel(1, this);
        precio_ = new PlainLabel(this);
        precio_->setProperty("role", QStringLiteral("muted"));
        cantidad_ = cantidadLabel(this);
        if (compacto) {
            // The same label is held twice: subtotal_ serves the code common to both forms, while
            // fitted_ gives access to setFittedText(), which QLabel lacks. In the wide form
            // fitted_ stays null.
            auto *total = new FittedLabel(this);
            subtotal_ = total;
            fitted_ = total;
            auto *col = new QVBoxLayout(this);
            col->setContentsMargins(4, 8, 4, 8);
            col->setSpacing(4);
            auto *arriba = new QHBoxLayout;
            arriba->addWidget(titulo_, 1);
            arriba->addWidget(precio_);
            col->addLayout(arriba);
            auto *abajo = new QHBoxLayout;
            abajo->setSpacing(4);
            abajo->addWidget(restar);
            abajo->addWidget(cantidad_);
            abajo->addWidget(sumar);
            abajo->addWidget(subtotal_, 1);
            abajo->addWidget(quitar);
            col->addLayout(abajo);
        } else {
            subtotal_ = new PlainLabel(this);
            subtotal_->setStyleSheet(QStringLiteral("font-weight: 600; font-size: 15px;"));
            auto *row = new QHBoxLayout(this);
            row->setContentsMargins(8, 6, 8, 6);
            row->setSpacing(4);
            auto *textos = new QVBoxLayout;
            textos->setSpacing(2);
            textos->addWidget(titulo_);
            textos->addWidget(precio_);
            row->addWidget(restar);
            row->addWidget(cantidad_);
            row->addWidget(sumar);
            row->addSpacing(8);
            row->addLayout(textos, 1);
            row->addWidget(subtotal_);
            row->addWidget(quitar);
        }
        subtotal_->setObjectName(QStringLiteral("subtotal"));
        // Must come last: setItem() writes to all the labels, and it picks the subtotal's path by
        // fitted_.
        setItem(item);
    }

    // Replaces the item and every text derived from it together, so what the buttons send matches
    // what is shown. A new text added to the row has to be refreshed here too, or it would go
    // stale when the row is reused.
    void setItem(const CartItem &item) {
        item_ = item;
        setProperty("articuloId", item.articulo.id);
        titulo_->setText(item.articulo.descripcion);
        precio_->setText(unitario(item));
        cantidad_->setText(QString::number(item.cantidad));
        if (fitted_)
            fitted_->setFittedText(subtotal(item));
        else
            subtotal_->setText(subtotal(item));
    }

private:
    CartItem item_;
    ElidedLabel *titulo_;
    QLabel *precio_;
    QLabel *cantidad_;
    QLabel *subtotal_;
    FittedLabel *fitted_ = nullptr;
};

} // namespace

// The callbacks and the form are stored before the body runs, and setItems() comes at the end
// because it needs the message, the rows and contenido_ to exist.
CartList::CartList(std::vector<CartItem> items, OnCantidad onCantidad, OnQuitar onQuitar, bool compacto,
                   QWidget *parent)
    : QWidget(parent), onCantidad_(std::move(onCantidad)), onQuitar_(std::move(onQuitar)), compacto_(compacto) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    vacio_ = new PlainLabel(QStringLiteral("Buscá un artículo para empezar la venta."), this);
    vacio_->setProperty("role", QStringLiteral("muted"));
    vacio_->setAlignment(Qt::AlignCenter);
    vacio_->setWordWrap(true);
    layout->addWidget(vacio_);
    filas_ = new FilasPorClave;
    // contenido_ is whatever must be hidden when the cart is empty: the rows themselves in the
    // compact form, the scroll area around them in the wide one.
    if (compacto_) {
        contenido_ = filas_;
    } else {
        // The wide form scrolls by itself.
        auto *scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        // Lets the rows follow the width of the viewport instead of keeping their own size.
        scroll->setWidgetResizable(true);
        scroll->setWidget(filas_);
        scroll_ = scroll;
        contenido_ = scroll;
    }
    layout->addWidget(contenido_);
    setItems(std::move(items));
}

// Takes the whole cart, not a change to it: a line missing from the list is no longer shown. Rows
// are matched by article id, so the id must identify one line. The last function passed to
// mostrar() updates a row that is kept, the one before it makes a row for a new id.
void CartList::setItems(std::vector<CartItem> items) {
    items_ = std::move(items);
    // A line keeps its row while it stays in the cart: "+" changes its texts, not its place.
    filas_->mostrar(
        items_, [](const CartItem &item) { return item.articulo.id; },
        [this](const CartItem &item) {
            // The callbacks go through this list, so a row never outlives what it calls.
            return new CartRow(
                item, compacto_, [this](const QString &id, qint64 n) { if (onCantidad_) onCantidad_(id, n); },
                [this](const QString &id) { if (onQuitar_) onQuitar_(id); });
        },
        [](CartRow *row, const CartItem &item) { row->setItem(item); });
    // Exactly one of the message and the list is visible.
    vacio_->setVisible(items_.empty());
    contenido_->setVisible(!items_.empty());
}

QWidget *CartList::fila(const QString &articuloId) const { return filas_->fila(articuloId); }
