/*
 * Builds the body of a document being prepared: a list of lines above a divider and a total. The
 * widget keeps neither the lines nor the sum. The owner passes both to mostrar, which refills the
 * list and rewrites the total, and edits and removals go back to the owner as an article id
 * through the two callbacks. That id is also the row key, which is how seguirLinea finds a row
 * again.
 */
#include "screens/compras/lineas_de_articulos.h"

#include "core/formato/dinero.h"
#include "core/theme/palette.h"
#include "core/widgets/cuerpo_desplazable.h"
#include "core/widgets/detalle_de_documento.h"
#include "core/widgets/icon_button.h"
#include "core/widgets/list_tile.h"
#include "core/widgets/lista_con_vacio.h"
#include "core/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

LineasDeArticulos::LineasDeArticulos(PorArticulo editar, PorArticulo quitar, QWidget *parent)
    : QWidget(parent), editar_(std::move(editar)), quitar_(std::move(quitar)) {
    area_ = new ListaConVacio(QStringLiteral("Todavía no agregaste artículos"), QStringLiteral("sinLineas"));
    // With no sideways scrolling, a row has to fit the width it is given.
    area_->desplazable()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area_->setMinimumHeight(120);

    auto *fila = new QHBoxLayout;
    const QString estilo = QStringLiteral("font-size: 18px; font-weight: 700;");
    fila->addWidget(detalle_de_documento::texto(QStringLiteral("Total"), QStringLiteral("totalEtiqueta"), estilo), 1);
    total_ = detalle_de_documento::texto(dinero::texto(0), QStringLiteral("total"), estilo);
    // Keeps the amount on one line; the stretch of 1 on the label beside it takes the spare width.
    total_->setWordWrap(false);
    fila->addWidget(total_);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(area_, 1);
    v->addWidget(detalle_de_documento::divisor());
    v->addLayout(fila);
}

// The total is shown as received and not checked against the lines, so the owner must pass the two
// in step.
void LineasDeArticulos::mostrar(const std::vector<Linea> &lineas, qint64 total) {
    area_->mostrar(lineas, [](const Linea &l) { return l.articuloId; }, [this](const Linea &l) {
        auto *derecha = new QWidget;
        auto *h = new QHBoxLayout(derecha);
        h->setContentsMargins(0, 0, 0, 0);
        // Whole-number product: 3 units at a price shown as $150.00 give $450.00, with no rounding
        // involved.
        auto *monto = detalle_de_documento::texto(dinero::texto(l.cantidad * l.precioUnitario), QStringLiteral("monto"),
                                                  QStringLiteral("font-size: 15px; font-weight: 600;"));
        monto->setWordWrap(false);
        auto *quitar = new IconButton(QStringLiteral("close"), palette::muted, QStringLiteral("Quitar"), 18);
        quitar->setObjectName(QStringLiteral("quitar"));
        // The id is copied into the handler because l is only a reference to the caller's line,
        // while the click comes later.
        connect(quitar, &QAbstractButton::clicked, this, [this, id = l.articuloId] { quitar_(id); });
        h->addWidget(monto);
        h->addWidget(quitar);
        auto *fila = new ListTile(nullptr, l.descripcion,
                                  QString::number(l.cantidad) + QStringLiteral(" x ") + dinero::texto(l.precioUnitario),
                                  derecha);
        fila->setObjectName(QStringLiteral("linea"));
        fila->setOnTap([this, id = l.articuloId] { editar_(id); });
        return fila;
    });
    total_->setText(dinero::texto(total));
}

QString LineasDeArticulos::totalTexto() const { return total_->text(); }

// The row is looked up in the list, so a line just added has to go through mostrar before it can
// be followed.
void LineasDeArticulos::seguirLinea(const QString &articuloId) { cuerpo_desplazable::mostrar(area_->fila(articuloId)); }
