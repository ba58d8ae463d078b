/*
 * Turns one sale into a tappable ListTile. Two helpers write the title and subtitle, and the
 * constructor picks icon and color by whether the sale is voided, then fits the tile into a layout
 * without margins. The sale is read during construction and not kept, so a changed sale needs a
 * new widget.
 */
#include "screens/clientes/venta_historial_item.h"

#include "core/formato/dinero.h"
#include "core/theme/palette.h"
#include "core/widgets/list_tile.h"
#include "core/widgets/material_icons.h"
#include "screens/ventas/forma_pago_selector.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

// A sale without a number keeps the prefix and the separator, giving "Venta # · " and then the
// total.
QString tituloDeVenta(const VentaModel &v) {
    return QStringLiteral("Venta #") + (v.numero ? QString::number(*v.numero) : QString()) + QStringLiteral(" · ") +
           dinero::texto(v.total);
}

// The parts that apply, joined with " · ".
QString subtituloDeVenta(const VentaModel &v) {
    QStringList partes;
    // The time is an empty part when the sale has none.
    partes << (v.createdAt ? v.createdAt->toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString());
    partes << forma_pago_selector::etiquetaFormaPago(v.formaPago);
    if (v.cobradaConMercadoPago) partes << QStringLiteral("Cobrada con Mercado Pago");
    if (v.estaAnulada()) partes << QStringLiteral("Anulada");
    // The join keeps empty parts, so a sale without a time starts with " · " before the payment
    // method.
    return partes.join(QStringLiteral(" · "));
}

} // namespace

VentaHistorialItem::VentaHistorialItem(const VentaModel &venta, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent) {
    const bool anulada = venta.estaAnulada();
    auto *icono = new QLabel(material_icons::glyph(anulada ? "cancel" : "receipt"));
    icono->setObjectName(QStringLiteral("iconoVenta"));
    icono->setTextFormat(Qt::PlainText);
    icono->setFont(material_icons::font(24));
    icono->setStyleSheet(
        QStringLiteral("color: %1;").arg((anulada ? palette::statusRed : palette::statusGreen).name()));
    tile_ = new ListTile(icono, tituloDeVenta(venta), subtituloDeVenta(venta), nullptr);
    tile_->setOnTap(std::move(onTap));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tile_);
}
