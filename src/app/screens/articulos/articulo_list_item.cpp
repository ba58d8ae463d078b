/*
 * Derives the texts and the stock colour of a list row from the article and hands them to the
 * ListTile base as it is built. The static functions depend on the article alone, which is why
 * they can run before the row exists. The row does not keep the article, so a changed one needs a
 * new row.
 */
#include "screens/articulos/articulo_list_item.h"

#include "core/formato/dinero.h"
#include "core/theme/palette.h"
#include "core/widgets/chip_de_color.h"

#include <QLabel>

namespace {

QString precioLineaArticulo(const ArticuloModel &a) {
    if (!a.promocionVigente) return dinero::texto(a.precioVenta);
    return dinero::texto(a.precioVenta) + QStringLiteral(" → ") + dinero::texto(a.precioVigente);
}

ChipDeColor *chipDeStockArticulo(const ArticuloModel &a) {
    auto *chip = new ChipDeColor({.opacidadFondo = 0.15, .radio = 8});
    chip->setObjectName(QStringLiteral("stock"));
    chip->mostrar(ArticuloListItem::stockTexto(a), ArticuloListItem::stockColor(a));
    return chip;
}

} // namespace

ArticuloListItem::ArticuloListItem(const ArticuloModel &articulo, std::function<void()> onTap, QWidget *parent)
    : ListTile(nullptr, articulo.descripcion, subtitulo(articulo), chipDeStockArticulo(articulo), parent) {
    setOnTap(std::move(onTap));
    // The base constructor has already made the label, so it can be found by name here.
    if (articulo.promocionVigente)
        findChild<QLabel *>(QStringLiteral("subtitulo"))
            ->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: 700; color: %1;").arg(palette::statusGreen.name()));
}

QColor ArticuloListItem::stockColor(const ArticuloModel &a) {
    if (!a.stockActual) return palette::muted;
    const qint64 stock = *a.stockActual;
    if (stock < 1) return palette::statusRed;
    // With a minimum of 2, a stock of 2 is amber and 3 is green. Without one, 4 is amber and 5 is
    // green. Zero and below were already taken as red.
    if (a.stockMinimo ? stock <= *a.stockMinimo : stock < 5) return palette::statusAmber;
    return palette::statusGreen;
}

QString ArticuloListItem::stockTexto(const ArticuloModel &a) {
    QString t = QStringLiteral("Stock: ") + (a.stockActual ? QString::number(*a.stockActual) : QStringLiteral("-"));
    if (a.stockMinimo) t += QStringLiteral(" / mín. ") + QString::number(*a.stockMinimo);
    return t;
}

QString ArticuloListItem::subtitulo(const ArticuloModel &a) {
    if (a.marca && !a.marca->isEmpty()) return *a.marca + QStringLiteral(" · ") + precioLineaArticulo(a);
    return precioLineaArticulo(a);
}
