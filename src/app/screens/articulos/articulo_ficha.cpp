/*
 * Lays out the facts of one article as a column of labels, built once from the model given.
 * Nothing updates them afterwards, so a changed article needs a new widget. Optional facts are
 * left out when absent, except the stock, which shows a dash.
 */
#include "screens/articulos/articulo_ficha.h"

#include "core/formato/dinero.h"
#include "core/formato/formato.h"
#include "core/theme/palette.h"
#include "core/widgets/imagen_remota.h"
#include "core/widgets/plain_label.h"

#include <QVBoxLayout>

namespace {

// Returns the label so that the caller can restyle it; the object name is what finds the line from
// outside.
PlainLabel *lineaDeFicha(QVBoxLayout *columna, const QString &nombre, const QString &texto) {
    auto *l = new PlainLabel(texto);
    l->setObjectName(nombre);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("font-size: 15px;"));
    columna->addWidget(l);
    return l;
}

} // namespace

ArticuloFicha::ArticuloFicha(const ArticuloModel &a, QWidget *parent) : QWidget(parent), articulo_(a) {
    auto *columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(8);
    if (a.imagenUrl && !a.imagenUrl->isEmpty()) columna->addWidget(new ImagenRemota(*a.imagenUrl, 160));

    auto *descripcion = new PlainLabel(a.descripcion);
    descripcion->setObjectName(QStringLiteral("descripcion"));
    descripcion->setWordWrap(true);
    descripcion->setStyleSheet(QStringLiteral("font-size: 22px; color: %1;").arg(palette::ink.name()));
    columna->addWidget(descripcion);

    // No stock figure shows "-", while a stock of 0 shows "0"; the two must stay distinct.
    lineaDeFicha(columna, QStringLiteral("stock"),
                 QStringLiteral("Stock actual: ") + (a.stockActual ? QString::number(*a.stockActual) : QStringLiteral("-")));
    lineaDeFicha(columna, QStringLiteral("costo"), QStringLiteral("Precio de costo: ") + dinero::texto(a.precioCosto));
    lineaDeFicha(columna, QStringLiteral("venta"), QStringLiteral("Precio de venta: ") + dinero::texto(a.precioVenta));
    if (const QString promo = promocion(a); !promo.isEmpty()) {
        auto *l = lineaDeFicha(columna, QStringLiteral("promocion"), promo);
        // Replaces the whole style set by lineaDeFicha(), so the font size has to be repeated
        // here. A promotion in force is bold green, one that is not is muted.
        l->setStyleSheet(a.promocionVigente
                             ? QStringLiteral("font-size: 15px; font-weight: 700; color: %1;").arg(palette::statusGreen.name())
                             : QStringLiteral("font-size: 15px; color: %1;").arg(palette::muted.name()));
    }
    if (a.marca) lineaDeFicha(columna, QStringLiteral("marca"), QStringLiteral("Marca: ") + *a.marca);
    if (a.rubro) lineaDeFicha(columna, QStringLiteral("rubro"), QStringLiteral("Rubro: ") + *a.rubro);
    if (a.codigoBarras) lineaDeFicha(columna, QStringLiteral("codigo"), QStringLiteral("Código de barras: ") + *a.codigoBarras);
}

// Gives the promotion's line, or an empty string for no line. The flag in the model decides
// whether it is in force; the dates are not compared with today here.
QString ArticuloFicha::promocion(const ArticuloModel &a) {
    // In force without a promotional price, it falls back to the sale price, so the line still
    // shows an amount.
    if (a.promocionVigente)
        return QStringLiteral("Precio promocional vigente: ") + dinero::texto(a.precioPromocional.value_or(a.precioVenta));
    if (!a.precioPromocional) return QString();
    QString t = QStringLiteral("Promoción programada: ") + dinero::texto(*a.precioPromocional);
    // Each end is optional and adds its part alone: with only promocionHasta set, the text goes
    // from the price straight to " hasta " and the date.
    if (a.promocionDesde) t += QStringLiteral(" desde ") + formato::fechaCorta(a.promocionDesde->date());
    if (a.promocionHasta) t += QStringLiteral(" hasta ") + formato::fechaCorta(a.promocionHasta->date());
    return t;
}

