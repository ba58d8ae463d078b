/*
 * Assembles the visual pieces of a document page as new widgets without a parent, which belong to
 * whoever adds them to a layout. The labels all come from one helper that sets name, wrapping and
 * style, and the amounts then turn wrapping off so that a figure stays on one line. Money comes in
 * as whole cents and is turned into text here. Nothing is kept between calls, so a changed
 * document needs new pieces.
 */
#include "core/widgets/detalle_de_documento.h"

#include "core/formato/dinero.h"
#include "core/widgets/list_tile.h"
#include "core/widgets/plain_label.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLayout>
#include <QVBoxLayout>

namespace detalle_de_documento {

// With an empty `estilo` no sheet is set on the label, which leaves it to the styles it inherits.
PlainLabel *texto(const QString &texto, const QString &nombre, const QString &estilo) {
    auto *l = new PlainLabel(texto);
    l->setObjectName(nombre);
    l->setWordWrap(true);
    if (!estilo.isEmpty()) l->setStyleSheet(estilo);
    return l;
}

// Makes the chip's label and leaves the arrangement to the overload below, which gets a null chip
// when the text is empty. QColor::name() writes #RRGGBB, so transparency is dropped, and the
// default invalid colour comes out as black.
QWidget *encabezado(const QString &titulo, const QString &chip, const QColor &colorChip) {
    PlainLabel *c = nullptr;
    if (!chip.isEmpty()) {
        c = texto(chip, QStringLiteral("chip"),
                  QStringLiteral("color: white; background-color: %1; border-radius: 10px;"
                                 " padding: 3px 10px; font-size: 13px; font-weight: 600;")
                      .arg(colorChip.name()));
        c->setWordWrap(false);
    }
    return encabezado(titulo, c);
}

// The title has the only stretch, so it takes the spare width and wraps when long, while the chip
// keeps its own size at the right edge. The row's layout makes `chip` a child of the returned
// widget.
QWidget *encabezado(const QString &titulo, QWidget *chip) {
    auto *w = new QWidget;
    auto *fila = new QHBoxLayout(w);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->addWidget(texto(titulo, QStringLiteral("encabezado"), QStringLiteral("font-size: 24px; font-weight: 700;")), 1);
    if (chip) fila->addWidget(chip, 0, Qt::AlignVCenter);
    return w;
}

QWidget *divisor() {
    auto *d = new QFrame;
    d->setFrameShape(QFrame::HLine);
    return d;
}

PlainLabel *titulo(const QString &t) {
    return texto(t, QStringLiteral("seccion"), QStringLiteral("font-size: 17px; font-weight: 700;"));
}

// The subtotal is shown as received and not worked out from the other two numbers: a line of 3 at
// 15000 with a subtotal of 44000 shows $440.00.
ListTile *linea(const QString &descripcion, qint64 cantidad, qint64 precioUnitario, qint64 subtotal) {
    auto *monto = texto(dinero::texto(subtotal), QStringLiteral("monto"), QStringLiteral("font-size: 15px;"));
    monto->setWordWrap(false);
    auto *fila = new ListTile(nullptr, descripcion,
                              QString::number(cantidad) + QStringLiteral(" x ") + dinero::texto(precioUnitario), monto);
    fila->setObjectName(QStringLiteral("linea"));
    // No side margins, so the line starts level with the heading and the total row, which have
    // none either.
    fila->layout()->setContentsMargins(0, 6, 0, 6);
    return fila;
}

QWidget *filaDeTotal(qint64 centavos) {
    const QString estilo = QStringLiteral("font-size: 18px; font-weight: 700;");
    auto *fila = new QWidget;
    auto *h = new QHBoxLayout(fila);
    h->setContentsMargins(0, 2, 0, 2);
    h->addWidget(texto(QStringLiteral("Total"), QStringLiteral("totalEtiqueta"), estilo), 1);
    auto *monto = texto(dinero::texto(centavos), QStringLiteral("total"), estilo);
    monto->setWordWrap(false);
    h->addWidget(monto);
    return fila;
}

QWidget *montoConEstado(qint64 centavos, const QString &estado, const QColor &color) {
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    auto *monto = texto(dinero::texto(centavos), QStringLiteral("monto"),
                        QStringLiteral("font-size: 16px; font-weight: bold; color: #1B1C22;"));
    monto->setWordWrap(false);
    monto->setAlignment(Qt::AlignRight);
    v->addWidget(monto);
    // Without a state no second label is made, and the row is only as tall as the amount.
    if (!estado.isEmpty()) {
        auto *e = texto(estado, QStringLiteral("estado"), QStringLiteral("font-size: 12px; color: %1;").arg(color.name()));
        e->setWordWrap(false);
        e->setAlignment(Qt::AlignRight);
        v->addWidget(e);
    }
    return w;
}

} // namespace detalle_de_documento
