/*
 * Asks for the quantity of an article to add to a sale, starting from an earlier draft's quantity
 * or 1. Confirming stores the article and quantity as the result and closes the dialog.
 */
#include "screens/ventas/item_cantidad_dialog.h"

#include "core/formato/dinero.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/plain_label.h"

// The base class is initialised first, so the title reads the description before the article is
// moved; the body must use articulo_.
ItemCantidadDialog::ItemCantidadDialog(ArticuloModel articulo, std::optional<ItemCantidadDraft> inicial,
                                       QWidget *parent)
    : FormDialog({.titulo = articulo.descripcion, .confirmar = QStringLiteral("Agregar"),
                  .nombreConfirmar = QStringLiteral("agregar"), .confirmarRelleno = true, .anchoMinimo = 0,
                  .espaciado = 14},
                 parent),
      articulo_(std::move(articulo)) {
    agregar(new PlainLabel(QStringLiteral("Precio: ") + dinero::texto(articulo_.precioVigente)));
    cantidad_ = new AppTextField({.label = QStringLiteral("Cantidad"), .keyboard = AppTextField::Keyboard::Number});
    cantidad_->setText(inicial ? QString::number(inicial->cantidad) : QStringLiteral("1"));
    cantidad_->setMinimumWidth(280);
    agregar(cantidad_);
    enfocarAlAbrir(cantidad_);
}

void ItemCantidadDialog::confirmar() {
    bool ok = false;
    const qint64 cantidad = cantidad_->text().trimmed().toInt(&ok, 10); // whole units within int range
    // Empty, non-numeric, zero, negative or too large input leaves the dialog open with no result.
    if (!ok || cantidad <= 0) return;
    resultado_ = ItemCantidadDraft{articulo_, cantidad};
    accept();
}
