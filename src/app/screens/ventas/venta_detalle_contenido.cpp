/*
 * Draws a sale as one column of three parts: the head, the invoice box and the rest. mostrar() is
 * the way in: it drops out when nothing changed, otherwise throws away the head and the rest,
 * builds them again from the new sale and updates the invoice box in place. cabecera() and resto()
 * keep no state; they return widgets without a parent, which the column then adopts. Amounts stay
 * whole numbers of cents until dinero::texto() makes them text.
 */
#include "screens/ventas/venta_detalle_contenido.h"

#include "core/formato/dinero.h"
#include "core/formato/formato.h"
#include "core/widgets/list_tile.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/plain_label.h"
#include "screens/ventas/factura_arca_seccion.h"
#include "screens/ventas/forma_pago_selector.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

const QString kRojoDetalle = QStringLiteral("#E0505F");

QFrame *divisorDeDetalle() {
    auto *d = new QFrame;
    d->setFrameShape(QFrame::HLine);
    return d;
}

// Builds a named label that wraps. Texts that must stay on one line, such as amounts in list rows
// and the chip, turn the wrapping off afterwards. Without a style the label keeps what it
// inherits.
PlainLabel *textoDeDetalle(const QString &texto, const QString &nombre, const QString &estilo = {}) {
    auto *l = new PlainLabel(texto);
    l->setObjectName(nombre);
    l->setWordWrap(true);
    if (!estilo.isEmpty()) l->setStyleSheet(estilo);
    return l;
}

// A label at the left, the amount at the right; the total's row bold and larger.
QWidget *filaDeTotal(const QString &etiqueta, qint64 centavos, const QString &nombre, bool total = false) {
    const QString estilo = total ? QStringLiteral("font-size: 18px; font-weight: 700;") : QStringLiteral("font-size: 15px;");
    auto *fila = new QWidget;
    auto *h = new QHBoxLayout(fila);
    h->setContentsMargins(0, 2, 0, 2);
    // The plain name belongs to the amount and the label takes a suffix: "total" finds the figure,
    // "totalEtiqueta" the word beside it. The stretch of 1 gives the label the spare width and
    // pushes the amount to the right edge.
    h->addWidget(textoDeDetalle(etiqueta, nombre + QStringLiteral("Etiqueta"), estilo), 1);
    h->addWidget(textoDeDetalle(dinero::texto(centavos), nombre, estilo));
    return fila;
}

PlainLabel *montoAlFinal(const QString &texto) {
    auto *l = textoDeDetalle(texto, QStringLiteral("monto"), QStringLiteral("font-size: 15px;"));
    l->setWordWrap(false);
    return l;
}

} // namespace

VentaDetalleContenido::VentaDetalleContenido(QWidget *parent) : QWidget(parent) {
    columna_ = new QVBoxLayout(this);
    columna_->setContentsMargins(0, 0, 0, 0);
    columna_->setSpacing(12);
}

void VentaDetalleContenido::mostrar(const VentaModel &venta, const std::optional<std::vector<NotaCreditoModel>> &notas) {
    // Repeated calls with equal data cost no rebuild. On the first call venta_ is empty and so
    // differs from any sale. Notes going from none to an empty list count as a change, though both
    // draw the same.
    if (venta_ == venta && notas_ == notas) return;
    venta_ = venta;
    notas_ = notas;
    // Both pointers are null on the first call. deleteLater() waits for the event loop, which
    // keeps a widget alive if one of its own signals led here; until then the old part must be out
    // of the layout and hidden, or it would show together with the new one.
    for (QWidget *viejo : {arriba_, abajo_}) {
        if (!viejo) continue;
        columna_->removeWidget(viejo);
        viejo->hide();
        viejo->deleteLater();
    }
    arriba_ = cabecera(venta);
    abajo_ = resto(venta, notas);
    // The box is made with the first sale and then kept, so it is not among the parts removed
    // above.
    if (!factura_) {
        factura_ = new FacturaArcaSeccion(venta);
        columna_->addWidget(factura_);
    } else {
        factura_->setVenta(venta);
    }
    // At this point the column holds just the invoice box. Inserting the head at 0 and appending
    // the rest gives head, box, rest on the first call and on later ones alike.
    columna_->insertWidget(0, arriba_);
    columna_->addWidget(abajo_);
}

QWidget *VentaDetalleContenido::cabecera(const VentaModel &venta) const {
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);

    auto *fila = new QHBoxLayout;
    // A sale may have no number yet; the heading then reads "Venta #-".
    const QString numero = venta.numero ? QString::number(*venta.numero) : QStringLiteral("-");
    fila->addWidget(textoDeDetalle(QStringLiteral("Venta #") + numero, QStringLiteral("encabezado"),
                                   QStringLiteral("font-size: 24px; font-weight: 700;")),
                    1);
    // The chip keeps its natural width and stays on one line, while the heading beside it takes
    // the rest and may wrap.
    if (venta.estaAnulada()) {
        auto *chip = textoDeDetalle(QStringLiteral("Anulada"), QStringLiteral("chipAnulada"),
                                    QStringLiteral("color: white; background-color: %1; border-radius: 10px;"
                                                   " padding: 3px 10px; font-size: 13px; font-weight: 600;")
                                        .arg(kRojoDetalle));
        chip->setWordWrap(false);
        fila->addWidget(chip, 0, Qt::AlignVCenter);
    }
    v->addLayout(fila);
    v->addWidget(textoDeDetalle(formato::fechaHoraCorta(venta.createdAt), QStringLiteral("fecha"),
                                QStringLiteral("color: #5B6386;")));
    // Seller and customer are optional, and a missing one leaves out its whole row instead of
    // showing an empty label.
    if (venta.vendedorNombre)
        v->addWidget(textoDeDetalle(QStringLiteral("Vendedor: ") + *venta.vendedorNombre, QStringLiteral("vendedor")));
    if (venta.clienteNombre)
        v->addWidget(textoDeDetalle(QStringLiteral("Cliente: ") + *venta.clienteNombre, QStringLiteral("cliente")));
    v->addWidget(textoDeDetalle(
        QStringLiteral("Forma de pago: ") + forma_pago_selector::etiquetaFormaPago(venta.formaPago), QStringLiteral("formaPago")));
    return w;
}

QWidget *VentaDetalleContenido::resto(const VentaModel &venta,
                                      const std::optional<std::vector<NotaCreditoModel>> &notas) const {
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);

    if (venta.cobradaConMercadoPago) {
        auto *fila = new QWidget;
        fila->setObjectName(QStringLiteral("cobradaMp"));
        auto *h = new QHBoxLayout(fila);
        h->setContentsMargins(0, 0, 0, 0);
        auto *icono = new PlainLabel;
        icono->setPixmap(material_icons::icon(QStringLiteral("check_circle"), QColor(0x1E, 0x9E, 0x6F)).pixmap(20, 20));
        h->addWidget(icono);
        h->addWidget(textoDeDetalle(QStringLiteral("Cobrada con Mercado Pago"), QStringLiteral("cobradaMpTexto")), 1);
        v->addWidget(fila);
    }
    // Both conditions count: a reason on a sale that is not voided is not shown, and a voided sale
    // without a reason gets no row.
    if (venta.estaAnulada() && venta.motivoAnulacion)
        v->addWidget(textoDeDetalle(QStringLiteral("Motivo de anulación: ") + *venta.motivoAnulacion,
                                    QStringLiteral("motivoAnulacion"), QStringLiteral("color: %1;").arg(kRojoDetalle)));

    v->addWidget(divisorDeDetalle());
    v->addWidget(textoDeDetalle(QStringLiteral("Artículos"), QStringLiteral("articulos"),
                                QStringLiteral("font-size: 17px; font-weight: 700;")));
    // A sale without loaded lines is treated like one with none: the title stays and no rows
    // follow. value_or() returns a copy, which the loop keeps alive until it ends.
    for (const VentaItemModel &item : venta.items.value_or(std::vector<VentaItemModel>())) {
        // A line of 3 units reads "3 x " and the unit price under its description. The amount at
        // the right is the stored subtotal and is not multiplied again here.
        auto *fila = new ListTile(nullptr, item.descripcion,
                                  QString::number(item.cantidad) + QStringLiteral(" x ") + dinero::texto(item.precioUnitario),
                                  montoAlFinal(dinero::texto(item.subtotal)));
        fila->setObjectName(QStringLiteral("linea"));
        // The side margins of the tile go to 0, so the rows line up with the titles and totals
        // around them.
        fila->layout()->setContentsMargins(0, 6, 0, 6);
        v->addWidget(fila);
    }

    v->addWidget(divisorDeDetalle());
    if (venta.subtotal) v->addWidget(filaDeTotal(QStringLiteral("Subtotal"), *venta.subtotal, QStringLiteral("subtotal")));
    // The discount is held as a positive amount and negated for display: 500 cents are passed on
    // as -500. A missing or zero discount adds no row.
    if (venta.descuento && *venta.descuento > 0)
        v->addWidget(filaDeTotal(QStringLiteral("Descuento"), -*venta.descuento, QStringLiteral("descuento")));
    v->addWidget(filaDeTotal(QStringLiteral("Total"), venta.total, QStringLiteral("total"), true));

    // Notes that are unknown and an empty list both leave out the section, with its divider and
    // title.
    if (notas && !notas->empty()) {
        v->addWidget(divisorDeDetalle());
        v->addWidget(textoDeDetalle(QStringLiteral("Notas de crédito"), QStringLiteral("notasCredito"),
                                    QStringLiteral("font-size: 17px; font-weight: 700;")));
        for (const NotaCreditoModel &n : *notas) {
            // Here the minus is text put before the amount, whereas the discount above negates the
            // number. The total of a note is therefore expected to be positive.
            auto *fila = new ListTile(nullptr,
                                      QStringLiteral("NC #") + QString::number(n.numero) + QStringLiteral(" — ") + n.motivo,
                                      QString(), montoAlFinal(QStringLiteral("-") + dinero::texto(n.total)));
            fila->setObjectName(QStringLiteral("notaCreditoFila"));
            fila->layout()->setContentsMargins(0, 4, 0, 4);
            v->addWidget(fila);
        }
    }
    // Takes up spare height, so the rows stay together at the top.
    v->addStretch(1);
    return w;
}
