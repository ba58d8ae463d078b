#include "screens/ventas/cart_list.h"

#include "core/formato/dinero.h"
#include "core/theme/palette.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_button.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QFrame *cartDivider(QWidget *parent) {
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    return line;
}

QLabel *cantidadLabel(qint64 cantidad, QWidget *parent) {
    auto *label = new QLabel(QString::number(cantidad), parent);
    label->setObjectName(QStringLiteral("cantidad"));
    label->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px;"));
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(24);
    return label;
}

QString unitario(const CartItem &item) { return dinero::texto(item.articulo.precioVigente) + QStringLiteral(" c/u"); }
QString subtotal(const CartItem &item) { return dinero::texto(item.articulo.precioVigente * item.cantidad); }

// A label whose text shrinks to fit its width instead of being cut.
class FittedLabel : public QLabel {
public:
    FittedLabel(const QString &text, QWidget *parent) : QLabel(text, parent) {
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        base_ = font();
        base_.setPixelSize(16);
        base_.setBold(true);
        setFont(base_);
    }

protected:
    void resizeEvent(QResizeEvent *event) override {
        QFont f = base_;
        const int available = std::max(1, width());
        const int needed = QFontMetrics(f).horizontalAdvance(text());
        if (needed > available) f.setPixelSize(std::max(8, f.pixelSize() * available / needed));
        setFont(f);
        QLabel::resizeEvent(event);
    }

private:
    QFont base_;
};

} // namespace

CartList::CartList(std::vector<CartItem> items, OnCantidad onCantidad, OnQuitar onQuitar, bool compacto,
                   QWidget *parent)
    : QWidget(parent), items_(std::move(items)), onCantidad_(std::move(onCantidad)), onQuitar_(std::move(onQuitar)),
      compacto_(compacto), layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    construir();
}

void CartList::setItems(std::vector<CartItem> items) {
    items_ = std::move(items);
    construir();
}

void CartList::construir() {
    if (contenido_) {
        layout_->removeWidget(contenido_);
        contenido_->hide();
        contenido_->deleteLater();
        contenido_ = nullptr;
    }
    if (items_.empty()) {
        auto *vacio = new QLabel(QStringLiteral("Buscá un artículo para empezar la venta."), this);
        vacio->setProperty("role", QStringLiteral("muted"));
        vacio->setAlignment(Qt::AlignCenter);
        vacio->setWordWrap(true);
        contenido_ = vacio;
        layout_->addWidget(contenido_);
        contenido_->show();
        return;
    }

    auto *filas = new QWidget;
    auto *col = new QVBoxLayout(filas);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (i > 0) col->addWidget(cartDivider(filas));
        col->addWidget(compacto_ ? filaCompacta(items_[i], filas) : filaAncha(items_[i], filas));
    }

    if (compacto_) {
        filas->setParent(this);
        contenido_ = filas;
    } else {
        col->addStretch(1);
        auto *scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setWidget(filas);
        contenido_ = scroll;
    }
    layout_->addWidget(contenido_);
    contenido_->show();
}

QWidget *CartList::filaAncha(const CartItem &item, QWidget *parent) {
    auto *fila = new QWidget(parent);
    fila->setProperty("articuloId", item.articulo.id);
    auto *row = new QHBoxLayout(fila);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(4);

    const QString id = item.articulo.id;
    const qint64 cantidad = item.cantidad;
    auto *restar = new IconButton(QStringLiteral("remove_circle"), palette::primary, QStringLiteral("Restar"), 24, fila);
    auto *sumar = new IconButton(QStringLiteral("add_circle"), palette::primary, QStringLiteral("Sumar"), 24, fila);
    auto *quitar = new IconButton(QStringLiteral("delete"), palette::statusRed, QStringLiteral("Quitar"), 24, fila);
    connect(restar, &IconButton::clicked, this, [this, id, cantidad] { onCantidad_(id, cantidad - 1); });
    connect(sumar, &IconButton::clicked, this, [this, id, cantidad] { onCantidad_(id, cantidad + 1); });
    connect(quitar, &IconButton::clicked, this, [this, id] { onQuitar_(id); });

    auto *textos = new QVBoxLayout;
    textos->setSpacing(2);
    auto *titulo = new ElidedLabel(1, fila);
    titulo->setText(item.articulo.descripcion);
    auto *precio = new QLabel(unitario(item), fila);
    precio->setProperty("role", QStringLiteral("muted"));
    textos->addWidget(titulo);
    textos->addWidget(precio);

    auto *total = new QLabel(subtotal(item), fila);
    total->setObjectName(QStringLiteral("subtotal"));
    total->setStyleSheet(QStringLiteral("font-weight: 600; font-size: 15px;"));

    row->addWidget(restar);
    row->addWidget(cantidadLabel(item.cantidad, fila));
    row->addWidget(sumar);
    row->addSpacing(8);
    row->addLayout(textos, 1);
    row->addWidget(total);
    row->addWidget(quitar);
    return fila;
}

QWidget *CartList::filaCompacta(const CartItem &item, QWidget *parent) {
    auto *fila = new QWidget(parent);
    fila->setProperty("articuloId", item.articulo.id);
    auto *col = new QVBoxLayout(fila);
    col->setContentsMargins(4, 8, 4, 8);
    col->setSpacing(4);

    auto *arriba = new QHBoxLayout;
    auto *titulo = new ElidedLabel(1, fila);
    titulo->setText(item.articulo.descripcion);
    auto *precio = new QLabel(unitario(item), fila);
    precio->setProperty("role", QStringLiteral("muted"));
    arriba->addWidget(titulo, 1);
    arriba->addWidget(precio);
    col->addLayout(arriba);

    const QString id = item.articulo.id;
    const qint64 cantidad = item.cantidad;
    auto *restar = new IconButton(QStringLiteral("remove_circle"), palette::primary, QStringLiteral("Restar"), 24, fila);
    auto *sumar = new IconButton(QStringLiteral("add_circle"), palette::primary, QStringLiteral("Sumar"), 24, fila);
    auto *quitar = new IconButton(QStringLiteral("delete"), palette::statusRed, QStringLiteral("Quitar"), 24, fila);
    connect(restar, &IconButton::clicked, this, [this, id, cantidad] { onCantidad_(id, cantidad - 1); });
    connect(sumar, &IconButton::clicked, this, [this, id, cantidad] { onCantidad_(id, cantidad + 1); });
    connect(quitar, &IconButton::clicked, this, [this, id] { onQuitar_(id); });

    auto *abajo = new QHBoxLayout;
    abajo->setSpacing(4);
    abajo->addWidget(restar);
    abajo->addWidget(cantidadLabel(item.cantidad, fila));
    abajo->addWidget(sumar);
    auto *total = new FittedLabel(subtotal(item), fila);
    total->setObjectName(QStringLiteral("subtotal"));
    abajo->addWidget(total, 1);
    abajo->addWidget(quitar);
    col->addLayout(abajo);
    return fila;
}
