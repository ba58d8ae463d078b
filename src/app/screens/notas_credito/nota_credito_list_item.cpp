/*
 * Turns a credit note into a list row by composing its title, subtitle and amount as texts for the
 * ListTile base. The static text functions need no widget, so the constructor can call them before
 * the base exists.
 */
#include "screens/notas_credito/nota_credito_list_item.h"

#include "core/formato/dinero.h"
#include "core/formato/formato.h"
#include "core/widgets/fila_de_monto.h"
#include "models/nota_credito_model.h"

QString NotaCreditoListItem::titulo(const NotaCreditoModel &nota) {
    return QStringLiteral("NC #") + QString::number(nota.numero) + QStringLiteral(" — venta #") +
           (nota.ventaNumero ? QString::number(*nota.ventaNumero) : QStringLiteral("-"));
}

QString NotaCreditoListItem::subtitulo(const NotaCreditoModel &nota) {
    // A missing date gives an empty text, which the next line turns into "-", as in "- · Rotura".
    const QString fecha = nota.createdAt ? formato::fechaCorta(nota.createdAt->date()) : QString();
    return (fecha.isEmpty() ? QStringLiteral("-") : fecha) + QStringLiteral(" · ") + nota.motivo;
}

NotaCreditoListItem::NotaCreditoListItem(const NotaCreditoModel &nota, QWidget *parent)
    : ListTile(nullptr, titulo(nota), subtitulo(nota), fila_de_monto::monto(QStringLiteral("-") + dinero::texto(nota.total)), parent) {
    setObjectName(QStringLiteral("notaCredito"));
}
