/*
 * Builds the body of the quote page in one pass, from the heading down to the buttons for
 * conversion and void. Only the busy state changes later, through setOcupado(); a changed quote or
 * permission needs a new body. Clicks leave through the callbacks in Acciones, and no request is
 * made here. The buttons' object names are part of the contract: the screen finds the link buttons
 * by them, and setOcupado() compares them with the name of the running request.
 */
#include "screens/presupuestos/presupuesto_detalle_contenido.h"

#include "core/formato/formato.h"
#include "core/theme/palette.h"
#include "core/widgets/boton_ocupado.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/plain_label.h"
#include "models/presupuesto_model.h"
#include "screens/presupuestos/aviso_cliente.h"
#include "screens/presupuestos/estado_presupuesto_chip.h"
#include "screens/presupuestos/presupuesto_pdf.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Amounts stay whole centavos in the model and become a double only for the text: 123456 gives
// 1234.56.
QString pesosDelDetalle(qint64 centavos) { return formato::pesos(static_cast<double>(centavos) / 100.0); }

// Wraps by default, for long descriptions and names; the rows turn this off for their amounts.
// Without a style the label keeps the look it inherits.
PlainLabel *textoDelPresupuesto(const QString &texto, const QString &nombre, const QString &estilo = {}) {
    auto *l = new PlainLabel(texto);
    l->setObjectName(nombre);
    l->setWordWrap(true);
    if (!estilo.isEmpty()) l->setStyleSheet(estilo);
    return l;
}

QFrame *divisorDelPresupuesto() {
    auto *d = new QFrame;
    d->setFrameShape(QFrame::HLine);
    // A plain QFrame line is drawn in the foreground colour, so "color" is what tints it.
    d->setStyleSheet(QStringLiteral("color: %1;").arg(palette::hairline.name()));
    return d;
}

QPushButton *botonDelPresupuesto(const QString &texto, const QString &nombre, const char *variante,
                                 const std::function<void()> &accion) {
    auto *b = new QPushButton(texto);
    b->setObjectName(nombre);
    b->setProperty("variant", QString::fromLatin1(variante));
    // The connection holds its own copy of the callback, so the Acciones passed to the constructor
    // need not outlive it. An empty callback is skipped, as calling one would throw.
    QObject::connect(b, &QPushButton::clicked, b, [accion] {
        if (accion) accion();
    });
    return b;
}

// A label at the left and an amount at the right.
QWidget *filaDeImporte(const QString &etiqueta, const QString &importe, const QString &nombre, bool total) {
    auto *fila = new QWidget;
    auto *h = new QHBoxLayout(fila);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(textoDelPresupuesto(etiqueta, QString(),
                                     total ? QStringLiteral("font-size: 18px; font-weight: 700;")
                                           : QStringLiteral("color: %1;").arg(palette::muted.name())),
                 1);
    auto *monto = textoDelPresupuesto(importe, nombre,
                                      total ? QStringLiteral("font-size: 22px; font-weight: 700;")
                                            : QStringLiteral("font-size: 15px;"));
    // The amount stays on one line; the label, which has the stretch, takes the remaining width
    // and wraps instead.
    monto->setWordWrap(false);
    h->addWidget(monto);
    return fila;
}

// Description over "quantity x unit price" at the left, the line's subtotal at the right. The
// subtotal is the item's own value, not a product worked out here: 3 units at 150000 centavos show
// 1500 pesos as the price, and whatever item.subtotal holds at the right.
QWidget *filaDeLinea(const PresupuestoItemModel &item) {
    auto *fila = new QWidget;
    fila->setObjectName(QStringLiteral("linea"));
    auto *h = new QHBoxLayout(fila);
    h->setContentsMargins(0, 4, 0, 4);
    auto *textos = new QVBoxLayout;
    textos->setSpacing(2);
    textos->addWidget(textoDelPresupuesto(item.articuloDescripcion, QStringLiteral("descripcion"),
                                          QStringLiteral("font-size: 15px;")));
    textos->addWidget(textoDelPresupuesto(QString::number(item.cantidad) + QStringLiteral(" x ") +
                                              pesosDelDetalle(item.precioUnitario),
                                          QStringLiteral("detalle"), QStringLiteral("color: %1;").arg(palette::muted.name())));
    h->addLayout(textos, 1);
    auto *subtotal = textoDelPresupuesto(pesosDelDetalle(item.subtotal), QStringLiteral("monto"),
                                         QStringLiteral("font-size: 15px;"));
    subtotal->setWordWrap(false);
    h->addWidget(subtotal);
    return fila;
}

} // namespace

// The creation date, followed by the validity if there is one: "Válido hasta el" and the date, or
// "Venció el" once vencido is set. The wording follows that flag; the date is not compared with
// today here.
QString PresupuestoDetalleContenido::lineaDeFechas(const PresupuestoModel &p) {
    QStringList partes;
    partes << (p.createdAt ? presupuesto_pdf::fecha(p.createdAt->date()) : QString());
    if (p.validoHasta)
        partes << (p.vencido ? QStringLiteral("Venció") : QStringLiteral("Válido hasta")) + QStringLiteral(" el ") +
                      presupuesto_pdf::fecha(*p.validoHasta);
    return partes.join(QStringLiteral(" · "));
}

PresupuestoDetalleContenido::PresupuestoDetalleContenido(const PresupuestoModel &p, Permisos permisos,
                                                         const Acciones &acciones, QWidget *parent)
    : QWidget(parent) {
    auto *columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(16);

    auto *cabecera = new QHBoxLayout;
    cabecera->addWidget(textoDelPresupuesto(QStringLiteral("Presupuesto #") + QString::number(p.numero),
                                            QStringLiteral("numero"), QStringLiteral("font-size: 24px; font-weight: 600;")),
                        1);
    cabecera->addWidget(new EstadoPresupuestoChip(p, false), 0, Qt::AlignVCenter);
    columna->addLayout(cabecera);
    columna->addWidget(textoDelPresupuesto(lineaDeFechas(p), QStringLiteral("fechas"),
                                           QStringLiteral("color: %1;").arg(palette::muted.name())));
    // A null result means there is no notice for this quote, and the column gets no row for it.
    if (QWidget *aviso = aviso_cliente::crear(p)) columna->addWidget(aviso);

    if (p.clienteNombre)
        columna->addWidget(textoDelPresupuesto(QStringLiteral("Cliente: ") + *p.clienteNombre, QStringLiteral("cliente")));
    if (p.vendedorNombre)
        columna->addWidget(
            textoDelPresupuesto(QStringLiteral("Cargado por: ") + *p.vendedorNombre, QStringLiteral("vendedor")));
    // Both are needed: a voided quote without a stored reason shows no such row.
    if (p.estaAnulado() && p.motivoAnulacion)
        columna->addWidget(textoDelPresupuesto(QStringLiteral("Motivo de anulación: ") + *p.motivoAnulacion,
                                               QStringLiteral("motivoAnulacion"),
                                               QStringLiteral("color: %1;").arg(palette::statusRed.name())));

    auto *botones = new QWidget;
    auto *flujo = new FlowLayout(botones, 8);
    flujo->setContentsMargins(0, 0, 0, 0);
    flujo->addWidget(botonDelPresupuesto(QStringLiteral("Imprimir"), QStringLiteral("imprimir"), "filled", acciones.imprimir));
    flujo->addWidget(
        botonDelPresupuesto(QStringLiteral("Compartir PDF"), QStringLiteral("compartirPdf"), "outlined", acciones.compartir));
    // The link buttons exist only while the quote is in force, so looking them up by name finds
    // nothing in other states. Printing and the PDF are offered in every state.
    if (p.estaVigente()) {
        flujo->addWidget(botonDelPresupuesto(QStringLiteral("Enviar por WhatsApp"), QStringLiteral("whatsapp"), "outlined",
                                             acciones.whatsapp));
        flujo->addWidget(botonDelPresupuesto(QStringLiteral("Copiar enlace"), QStringLiteral("copiarEnlace"), "outlined",
                                             acciones.copiarEnlace));
    }
    columna->addWidget(botones);

    columna->addWidget(divisorDelPresupuesto());
    columna->addWidget(textoDelPresupuesto(QStringLiteral("Artículos"), QString(), QStringLiteral("font-weight: 600;")));
    // The list itself is optional; without it the heading stands with no rows under it.
    if (p.items)
        for (const PresupuestoItemModel &item : *p.items) columna->addWidget(filaDeLinea(item));

    columna->addWidget(divisorDelPresupuesto());
    // A missing discount counts as 0. With a discount of 5000 centavos the rows are Subtotal,
    // Descuento ("- " and 50 pesos) and Total; with 0 only Total is shown. The three amounts come
    // from the model, and nothing is subtracted here.
    const qint64 descuento = p.descuento.value_or(0);
    if (descuento > 0) {
        columna->addWidget(filaDeImporte(QStringLiteral("Subtotal"), pesosDelDetalle(p.subtotal.value_or(0)),
                                         QStringLiteral("subtotal"), false));
        columna->addWidget(filaDeImporte(QStringLiteral("Descuento"), QStringLiteral("- ") + pesosDelDetalle(descuento),
                                         QStringLiteral("descuento"), false));
    }
    columna->addWidget(filaDeImporte(QStringLiteral("Total"), pesosDelDetalle(p.total), QStringLiteral("total"), true));

    if (p.observaciones) {
        columna->addWidget(textoDelPresupuesto(QStringLiteral("Observaciones"), QString(), QStringLiteral("font-weight: 600;")));
        columna->addWidget(textoDelPresupuesto(*p.observaciones, QStringLiteral("observaciones")));
    }

    // Each button needs the quote in force and its own permission. One that is not created leaves
    // its member null, which setOcupado() has to allow for.
    if (p.estaVigente()) {
        if (permisos.ventas) {
            convertir_ = botonDelPresupuesto(QStringLiteral("Convertir en venta"), QStringLiteral("convertir"), "filled",
                                             acciones.convertir);
            convertir_->setMinimumHeight(48);
            columna->addWidget(convertir_);
        }
        if (permisos.devoluciones) {
            anular_ = botonDelPresupuesto(QStringLiteral("Anular"), QStringLiteral("anular"), "outlined", acciones.anular);
            anular_->setMinimumHeight(48);
            anular_->setStyleSheet(QStringLiteral("color: %1;").arg(palette::statusRed.name()));
            columna->addWidget(anular_);
        }
    }
    // Takes the spare height, so a short quote stays at the top instead of spreading its rows.
    columna->addStretch(1);
}

// Both buttons are blocked while any of the page's exclusive actions runs, but only the one named
// in enCurso shows the wait. With "anular", that button turns busy and "convertir" is merely
// disabled; with "duplicar" neither name matches and both are disabled.
void PresupuestoDetalleContenido::setOcupado(bool ocupado, const QString &enCurso) {
    for (QPushButton *b : {convertir_, anular_}) {
        if (!b) continue;
        // Comes before the enabled state is set: at the end of a request this lifts the busy mark,
        // and only then does the next line enable the button again.
        boton_ocupado::poner(b, ocupado && b->objectName() == enCurso);
        if (!boton_ocupado::esta(b)) b->setEnabled(!ocupado);
    }
}
