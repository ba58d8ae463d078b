/*
 * Builds a purchase's row on top of ListTile, with the amount at the end and no leading widget.
 * The title and subtitle functions are static, so the constructor can call them for the base's
 * arguments before the object is complete.
 */
#include "screens/compras/compra_list_item.h"

#include "core/formato/formato.h"
#include "core/theme/palette.h"
#include "core/widgets/detalle_de_documento.h"
#include "models/compra_model.h"
#include "screens/ventas/forma_pago_selector.h"

QString CompraListItem::titulo(const CompraModel &compra) {
    return compra.proveedorNombre.value_or(QStringLiteral("Compra"));
}

QString CompraListItem::subtitulo(const CompraModel &compra) {
    const QString fecha = compra.createdAt ? formato::fechaCorta(compra.createdAt->date()) : QString();
    // A missing date and one that formats to nothing both become "-", so the first part is not
    // empty.
    QStringList partes{fecha.isEmpty() ? QStringLiteral("-") : fecha, forma_pago_selector::etiquetaFormaPago(compra.formaPago)};
    // An absent or empty invoice number adds no part, which avoids a dangling separator.
    if (compra.numeroFactura && !compra.numeroFactura->isEmpty())
        partes << QStringLiteral("Fact. ") + *compra.numeroFactura;
    return partes.join(QStringLiteral(" · "));
}

CompraListItem::CompraListItem(const CompraModel &compra, std::function<void()> alTocar, QWidget *parent)
    : ListTile(nullptr, titulo(compra), subtitulo(compra),
               detalle_de_documento::montoConEstado(compra.total,
                                                    compra.estaAnulada() ? QStringLiteral("Anulada") : QString(),
                                                    palette::statusRed),
               parent) {
    setObjectName(QStringLiteral("compra"));
    setOnTap(std::move(alTocar));
}
