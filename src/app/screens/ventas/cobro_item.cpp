/*
 * Builds the tile of one card charge from its model. The charge's state picks the icon, colour and
 * label for the leading icon and title; the sale line and the optional payment line are then added
 * below the subtitle. The text helpers are static, so the base class can be given its contents
 * before the tile itself exists.
 */
#include "screens/ventas/cobro_item.h"

#include "core/formato/dinero.h"
#include "core/formato/formato.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/plain_label.h"

#include <QStringList>

namespace {

QWidget *iconoDeCobro(const CobroItem::Aspecto &aspecto) {
    auto *icono = new PlainLabel;
    icono->setObjectName(QStringLiteral("icono"));
    icono->setPixmap(material_icons::icon(aspecto.icono, aspecto.color).pixmap(26, 26));
    return icono;
}

// Joins only the parts that exist, so a missing date or user leaves no stray separator; with
// neither, the line is empty.
QString primeraLinea(const PointCobroModel &cobro) {
    QStringList partes;
    if (const QString fecha = formato::fechaHoraCorta(cobro.createdAt); !fecha.isEmpty()) partes << fecha;
    if (cobro.usuarioNombre) partes << *cobro.usuarioNombre;
    return partes.join(QStringLiteral(" · "));
}

} // namespace

CobroItem::Aspecto CobroItem::aspectoDe(const QString &estado) {
    if (estado == QLatin1String("aprobado")) return {QStringLiteral("Aprobado"), QColor(0x1E, 0x9E, 0x6F), QStringLiteral("check_circle")};
    if (estado == QLatin1String("rechazado")) return {QStringLiteral("Rechazado"), QColor(0xE0, 0x50, 0x5F), QStringLiteral("cancel")};
    if (estado == QLatin1String("cancelado")) return {QStringLiteral("Cancelado"), QColor(0x6C, 0x7A, 0x94), QStringLiteral("block")};
    if (estado == QLatin1String("devuelto")) return {QStringLiteral("Devuelto"), QColor(0xCC, 0x5B, 0x5B), QStringLiteral("undo")};
    return {QStringLiteral("Pendiente"), QColor(0xE8, 0xA2, 0x3C), QStringLiteral("schedule")};
}

QString CobroItem::textoDeVenta(const PointCobroModel &cobro) {
    // Tested before the sale id, because this case has its own wording and would otherwise risk
    // reading as a plain "Sin venta".
    if (cobro.cobradoSinVenta()) return QStringLiteral("Cobrado sin venta registrada");
    if (!cobro.ventaId) return QStringLiteral("Sin venta");
    // A sale id without a number still reads as a sale: "Venta #-".
    QString texto = QStringLiteral("Venta #") + (cobro.ventaNumero ? QString::number(*cobro.ventaNumero) : QStringLiteral("-"));
    if (cobro.ventaAnulada) texto += QStringLiteral(" (anulada)");
    return texto;
}

CobroItem::CobroItem(const PointCobroModel &cobro, std::function<void(const QString &ventaId)> abrirVenta, QWidget *parent)
    : ListTile(iconoDeCobro(aspectoDe(cobro.estado)),
               dinero::texto(cobro.monto) + QStringLiteral(" · ") + aspectoDe(cobro.estado).etiqueta, primeraLinea(cobro),
               nullptr, parent) {
    setObjectName(QStringLiteral("cobro"));
    auto *venta = new PlainLabel(textoDeVenta(cobro));
    venta->setObjectName(QStringLiteral("venta"));
    venta->setStyleSheet(cobro.cobradoSinVenta() ? QStringLiteral("font-size: 14px; color: #E8A23C; font-weight: 600;")
                                                 : QStringLiteral("font-size: 14px;"));
    // The muted role is left off the amber line, which carries its own colour.
    if (!cobro.cobradoSinVenta()) venta->setProperty("role", QStringLiteral("muted"));
    addLine(venta);
    if (cobro.mpPaymentId) {
        auto *pago = new PlainLabel(QStringLiteral("Pago en Mercado Pago: ") + *cobro.mpPaymentId);
        pago->setObjectName(QStringLiteral("pago"));
        pago->setProperty("role", QStringLiteral("muted"));
        pago->setStyleSheet(QStringLiteral("font-size: 14px;"));
        addLine(pago);
    }
    // The id is copied into the handler, since `cobro` is only a reference and the tap comes long
    // after the constructor returns.
    if (cobro.ventaId && abrirVenta) setOnTap([abrirVenta, id = *cobro.ventaId] { abrirVenta(id); });
}
