/*
 * Builds one row of the missing-stock report by handing the ListTile base a round badge, the
 * description, a subtitle and a right-hand column, all made from the same article. The badge and
 * the column take their colour from the one static function, so the two sides of a row agree. The
 * row keeps no copy of the article and has no way to update itself, so changed figures need a new
 * row.
 */
#include "screens/notificaciones/stock_faltante_fila.h"

#include "core/theme/palette.h"
#include "core/widgets/plain_label.h"

#include <QStringList>
#include <QVBoxLayout>

namespace {

QLabel *insigniaDeStockFaltante(const FaltanteModel &f) {
    const QColor c = StockFaltanteFila::color(f);
    auto *l = new PlainLabel(QString::number(f.stockActual));
    l->setObjectName(QStringLiteral("stock"));
    l->setAlignment(Qt::AlignCenter);
    l->setFixedSize(40, 40);
    // The radius is half of the 40 px side, which makes the box a circle. The background is the
    // text colour at 15% opacity, and HexArgb is needed because the default name() leaves the
    // alpha out.
    l->setStyleSheet(QStringLiteral("QLabel { color: %1; background-color: %2; border-radius: 20px;"
                                    " font-weight: 800; font-size: 15px; }")
                         .arg(c.name(), palette::withOpacity(c, 0.15).name(QColor::HexArgb)));
    return l;
}

QWidget *columnaReponer(const FaltanteModel &f) {
    const QColor c = StockFaltanteFila::color(f);
    auto *marco = new QWidget;
    auto *v = new QVBoxLayout(marco);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    if (f.faltan == 0) {
        auto *l = new PlainLabel(QStringLiteral("En el mínimo"));
        l->setObjectName(QStringLiteral("enElMinimo"));
        l->setStyleSheet(QStringLiteral("color: %1; font-weight: 700; font-size: 14px;").arg(c.name()));
        v->addWidget(l, 0, Qt::AlignRight);
        return marco;
    }
    auto *reponer = new PlainLabel(QStringLiteral("Reponer"));
    reponer->setObjectName(QStringLiteral("reponer"));
    reponer->setProperty("role", QStringLiteral("muted"));
    reponer->setStyleSheet(QStringLiteral("font-size: 11px;"));
    auto *faltan = new PlainLabel(QString::number(f.faltan));
    faltan->setObjectName(QStringLiteral("faltan"));
    faltan->setStyleSheet(QStringLiteral("color: %1; font-weight: 800; font-size: 22px;").arg(c.name()));
    v->addWidget(reponer, 0, Qt::AlignRight);
    v->addWidget(faltan, 0, Qt::AlignRight);
    return marco;
}

} // namespace

// The parts are built before the base exists, which works because the helpers are free or static
// functions that never touch this object.
StockFaltanteFila::StockFaltanteFila(const FaltanteModel &f, std::function<void()> onTap, QWidget *parent)
    : ListTile(insigniaDeStockFaltante(f), f.descripcion, subtitulo(f), columnaReponer(f), parent) {
    setOnTap(std::move(onTap));
}

// Zero and negative stock both count as none: 2 gives amber, 0 and -1 give red.
QColor StockFaltanteFila::color(const FaltanteModel &f) {
    return f.stockActual > 0 ? palette::statusAmber : palette::statusRed;
}

// Joining a list leaves no stray separator when the brand is absent: minimum 5 and stock 2 give
// "Mínimo 5 · Quedan 2".
QString StockFaltanteFila::subtitulo(const FaltanteModel &f) {
    QStringList partes;
    if (f.marca) partes << *f.marca;
    partes << QStringLiteral("Mínimo ") + QString::number(f.stockMinimo);
    partes << (f.stockActual > 0 ? QStringLiteral("Quedan ") + QString::number(f.stockActual) : QStringLiteral("Sin stock"));
    return partes.join(QStringLiteral(" · "));
}
