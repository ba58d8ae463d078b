/*
 * Turns one delivery note into a list row by computing the title, date and amount with state up
 * front and passing them to ListTile. The class adds no state of its own.
 */
#include "screens/remitos/remito_list_item.h"

#include "core/formato/formato.h"
#include "core/widgets/detalle_de_documento.h"
#include "models/remito_model.h"

namespace {

// A note without createdAt and a date that formats to nothing both end as "-", so the subtitle is
// never blank.
QString fechaDeRemito(const RemitoModel &remito) {
    const QString fecha = remito.createdAt ? formato::fechaCorta(remito.createdAt->date()) : QString();
    return fecha.isEmpty() ? QStringLiteral("-") : fecha;
}

} // namespace

RemitoListItem::RemitoListItem(const RemitoModel &remito, std::function<void()> alTocar, QWidget *parent)
    : ListTile(nullptr, QStringLiteral("Remito #") + QString::number(remito.numero), fechaDeRemito(remito),
               detalle_de_documento::montoConEstado(remito.total, remito_estado::etiqueta(remito.estado),
                                                    remito_estado::colorDeFila(remito.estado)),
               parent) {
    setObjectName(QStringLiteral("remito"));
    setOnTap(std::move(alTocar));
}
