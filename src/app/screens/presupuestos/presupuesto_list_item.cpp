/*
 * Shows a quote as a list row: number as title, date and customer below, amount and state at the
 * right.
 */
#include "screens/presupuestos/presupuesto_list_item.h"

#include "core/formato/formato.h"
#include "core/widgets/plain_label.h"
#include "models/presupuesto_model.h"
#include "screens/presupuestos/estado_presupuesto_chip.h"

#include <QVBoxLayout>

namespace {

// Returned without a parent, for the row to place at its right end. The total is in cents, so
// 150050 is formatted as 1500.5.
QWidget *totalYEstado(const PresupuestoModel &p) {
    auto *caja = new QWidget;
    auto *columna = new QVBoxLayout(caja);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(4);
    auto *monto = new PlainLabel(formato::pesos(static_cast<double>(p.total) / 100.0));
    monto->setObjectName(QStringLiteral("monto"));
    monto->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 15px;"));
    columna->addWidget(monto, 0, Qt::AlignRight);
    columna->addWidget(new EstadoPresupuestoChip(p, true), 0, Qt::AlignRight);
    return caja;
}

} // namespace

// A missing date leaves "-" in its place, so the text is not empty even without a customer.
QString PresupuestoListItem::subtitulo(const PresupuestoModel &p) {
    const QString fecha = p.createdAt ? formato::fechaCorta(p.createdAt->date()) : QString();
    QString texto = fecha.isEmpty() ? QStringLiteral("-") : fecha;
    if (p.clienteNombre) texto += QStringLiteral(" · ") + *p.clienteNombre;
    return texto;
}

// subtitulo and totalYEstado run before the base exists, so they must not depend on this object.
PresupuestoListItem::PresupuestoListItem(const PresupuestoModel &p, std::function<void()> alTocar, QWidget *parent)
    : ListTile(nullptr, QStringLiteral("Presupuesto #") + QString::number(p.numero), subtitulo(p), totalYEstado(p),
               parent) {
    setObjectName(QStringLiteral("presupuesto"));
    setOnTap(std::move(alTocar));
}
