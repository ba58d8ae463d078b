/*
 * Builds the two layouts of the sale screen, a wide one with a side panel and a narrow one with a
 * single scrolling column, out of the same controls. Each builder first has controlesComunes()
 * create the controls from the starting values and callbacks, then arranges them, while the
 * helpers for the total, invoice and notice rows add their own widgets to the same Cuerpo. The
 * returned struct holds plain pointers into the widget tree under raiz, so they are valid only as
 * long as that tree lives. No sale logic is kept here: user actions go out through Acciones, and
 * later changes come in through the pointers.
 */
#include "screens/ventas/pos_cuerpo.h"

#include "core/theme/palette.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/interruptor.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/primary_button.h"
#include "screens/ventas/articulo_search_field.h"
#include "screens/ventas/cart_list.h"
#include "screens/ventas/cliente_selector_field.h"
#include "screens/ventas/forma_pago_selector.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace pos_cuerpo {

namespace {

// Limits in pixels for the width of the desktop payment panel.
constexpr int kAnchoPanel = 400;
constexpr int kAnchoPanelMinimo = 300;

// The style is tied to the object name because a plain QFrame rule would also reach the frames
// inside the card, QLabel included, and give each of them a border. Every card therefore needs a
// name that works as a style sheet selector.
QFrame *tarjeta(const QString &nombre) {
    auto *frame = new QFrame;
    frame->setObjectName(nombre);
    frame->setStyleSheet(QStringLiteral("QFrame#%1 { background: white; border: 1px solid %2; border-radius: 12px; }")
                             .arg(nombre, palette::hairline.name()));
    return frame;
}

// Draws the line as the background of a frame one pixel high, so its colour matches the card
// borders exactly.
QFrame *divisor() {
    auto *line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(palette::hairline.name()));
    return line;
}

// Creates the label for the amount empty and hands it out through c.total; the amount itself is
// not known here.
QWidget *filaTotal(Cuerpo &c) {
    auto *fila = new QWidget;
    auto *h = new QHBoxLayout(fila);
    h->setContentsMargins(0, 0, 0, 0);
    auto *etiqueta = new PlainLabel(QStringLiteral("Total"));
    etiqueta->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 600;"));
    c.total = new PlainLabel;
    c.total->setObjectName(QStringLiteral("total"));
    c.total->setStyleSheet(QStringLiteral("font-size: 26px; font-weight: bold; color: %1;").arg(palette::ink.name()));
    h->addWidget(etiqueta);
    h->addStretch(1);
    h->addWidget(c.total);
    return fila;
}

QWidget *filaFactura(Cuerpo &c, const Inicio &inicio, const Acciones &acciones) {
    auto *fila = new QWidget;
    fila->setObjectName(QStringLiteral("filaFactura"));
    auto *h = new QHBoxLayout(fila);
    h->setContentsMargins(0, 4, 0, 4);
    auto *textos = new QVBoxLayout;
    textos->setSpacing(2);
    auto *titulo = new PlainLabel(QStringLiteral("Factura electrónica"));
    titulo->setStyleSheet(QStringLiteral("font-size: 16px;"));
    c.subtituloFactura = new PlainLabel;
    c.subtituloFactura->setObjectName(QStringLiteral("subtituloFactura"));
    c.subtituloFactura->setProperty("role", QStringLiteral("muted"));
    c.subtituloFactura->setWordWrap(true);
    textos->addWidget(titulo);
    textos->addWidget(c.subtituloFactura);
    c.factura = new Interruptor;
    c.factura->setObjectName(QStringLiteral("factura"));
    // The starting value is set before the signal is connected, so building the row does not call
    // acciones.factura as if the user had toggled it.
    c.factura->setChecked(inicio.factura);
    QObject::connect(c.factura, &QAbstractButton::toggled, c.factura, acciones.factura);
    h->addLayout(textos, 1);
    h->addWidget(c.factura);
    c.filaFactura = fila;
    // An explicit hide() holds even when the parent is shown later, so the row stays out of sight
    // until someone shows it through c.filaFactura.
    fila->hide();
    return fila;
}

QPushButton *botonDeAviso(const QString &texto, const QString &nombre, const std::function<void()> &accion) {
    auto *boton = new QPushButton(texto);
    boton->setObjectName(nombre);
    boton->setProperty("variant", QStringLiteral("text"));
    boton->setCursor(Qt::PointingHandCursor);
    // An empty std::function would throw when called, so a button without an action is left
    // unconnected. connect() keeps its own copy of the function, so the caller's Acciones need not
    // outlive the button.
    if (accion) QObject::connect(boton, &QPushButton::clicked, boton, accion);
    return boton;
}

// Why the lines, the customer and the method are locked by a Point charge or a sale sent, and
// the ways out.
QWidget *avisoCobroPoint(Cuerpo &c, const Acciones &acciones) {
    auto *aviso = new QFrame;
    aviso->setObjectName(QStringLiteral("avisoCobroPoint"));
    // The colour is written as separate rgba parts because QColor::name() gives only #RRGGBB by
    // default and would lose the transparency.
    const QColor fondo = palette::withOpacity(palette::statusAmber, 0.15);
    aviso->setStyleSheet(QStringLiteral("QFrame#avisoCobroPoint { background: rgba(%1, %2, %3, %4); border-radius: 12px; }")
                             .arg(fondo.red())
                             .arg(fondo.green())
                             .arg(fondo.blue())
                             .arg(fondo.alphaF()));
    auto *h = new QHBoxLayout(aviso);
    h->setContentsMargins(16, 10, 8, 10);
    h->setSpacing(12);
    auto *icono = new QLabel;
    icono->setPixmap(material_icons::icon(QStringLiteral("lock"), palette::statusAmber).pixmap(22, 22));
    auto *texto = new PlainLabel;
    texto->setObjectName(QStringLiteral("textoAvisoCobroPoint"));
    texto->setWordWrap(true);
    c.textoAvisoCobroPoint = texto;
    // The three buttons are handed out separately through Cuerpo, so each can be shown or hidden
    // according to which way out applies.
    c.vaciar = botonDeAviso(QStringLiteral("Vaciar carrito"), QStringLiteral("vaciarCarrito"), acciones.vaciar);
    c.reenviar = botonDeAviso(QStringLiteral("Enviar de nuevo"), QStringLiteral("enviarDeNuevo"), acciones.reenviar);
    c.encolar = botonDeAviso(QStringLiteral("Guardar sin conexión"), QStringLiteral("guardarSinConexion"), acciones.encolar);
    auto *botones = new QVBoxLayout;
    botones->setSpacing(0);
    // This order is the one on screen, from top to bottom: sending again comes first and emptying
    // the cart last.
    for (QPushButton *b : {c.reenviar, c.encolar, c.vaciar}) botones->addWidget(b);
    h->addWidget(icono, 0, Qt::AlignTop);
    h->addWidget(texto, 1);
    h->addLayout(botones);
    // Starts hidden and takes no room in the layout until it is shown through c.avisoCobroPoint.
    aviso->hide();
    c.avisoCobroPoint = aviso;
    return aviso;
}

// One hint under the search field: the key in a chip and what it does.
QWidget *atajo(const QString &tecla, const QString &descripcion) {
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("atajo"));
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(6);
    // The hint is only text: nothing here binds the key it names.
    auto *chip = new PlainLabel(tecla);
    chip->setStyleSheet(QStringLiteral("background: white; border: 1px solid %1; border-radius: 4px; padding: 1px 6px;"
                                       " font-size: 12px; font-weight: 600; color: %2;")
                            .arg(palette::hairline.name(), palette::ink.name()));
    auto *texto = new PlainLabel(descripcion);
    texto->setProperty("role", QStringLiteral("muted"));
    texto->setStyleSheet(QStringLiteral("font-size: 12px;"));
    h->addWidget(chip);
    h->addWidget(texto);
    return w;
}

// Creates the controls both layouts share, so callbacks, starting values and object names cannot
// drift apart between them. The widgets have no parent yet: the calling builder must place every
// one of them in a layout, which gives them their owner. compacto reaches only the search field
// and the cart; the label of the charge button comes in as text because only the desktop one
// mentions F12.
void controlesComunes(Cuerpo &c, const Inicio &inicio, const Acciones &acciones, bool compacto,
                      const QString &textoCobrar) {
    c.busqueda = new ArticuloSearchField(acciones.agregar, compacto);
    c.busqueda->setObjectName(QStringLiteral("articuloSearchField"));
    c.carrito = new CartList(inicio.items, acciones.cantidad, acciones.quitar, compacto);
    c.carrito->setObjectName(QStringLiteral("cartList"));
    c.cliente = new ClienteSelectorField(inicio.cliente, acciones.cliente);
    c.formaPago = new FormaPagoSelector(inicio.formaPago, acciones.formaPago, formasDePago(), true);
    c.formaPago->setObjectName(QStringLiteral("formaPagoSelector"));
    c.cobrar = new PrimaryButton(textoCobrar, acciones.cobrar);
    c.cobrar->setObjectName(QStringLiteral("cobrar"));
}

} // namespace

// The payment method codes offered by the selector, in the order they are passed to it. The list
// is built on the first call and lives until the program ends, so the returned reference may be
// kept.
const QStringList &formasDePago() {
    static const QStringList codigos{QStringLiteral("efectivo"), QStringLiteral("tarjeta"),
                                     QStringLiteral("transferencia"), QStringLiteral("mercado_pago"),
                                     QStringLiteral("cuenta_corriente")};
    return codigos;
}

// Wide layout: search, key hints, notice and cart on the left, the payment panel on the right.
Cuerpo escritorio(const Inicio &inicio, const Acciones &acciones) {
    Cuerpo c;
    controlesComunes(c, inicio, acciones, false, QStringLiteral("Cobrar  (F12)"));
    // The field keeps the focus after each choice: the next code can be typed or scanned.
    c.busqueda->setFocusNode(c.busqueda->campo()->lineEdit());

    c.raiz = new QWidget;
    c.raiz->setObjectName(QStringLiteral("cuerpoEscritorio"));
    // Lets the root itself take the focus by click or Tab, so a click on an empty area can move it
    // out of a text field.
    c.raiz->setFocusPolicy(Qt::StrongFocus);

    auto *atajos = new QHBoxLayout;
    atajos->setSpacing(20);
    atajos->addWidget(atajo(QStringLiteral("F2"), QStringLiteral("buscar")));
    atajos->addWidget(atajo(QStringLiteral("Enter"), QStringLiteral("agrega el primero de la lista")));
    atajos->addWidget(atajo(QStringLiteral("F12"), QStringLiteral("cobrar")));
    atajos->addStretch(1);

    auto *cajaCarrito = tarjeta(QStringLiteral("cajaCarrito"));
    auto *cv = new QVBoxLayout(cajaCarrito);
    // One pixel on each side keeps the cart from covering the card's border.
    cv->setContentsMargins(1, 1, 1, 1);
    cv->addWidget(c.carrito);

    auto *izquierda = new QVBoxLayout;
    izquierda->setSpacing(10);
    izquierda->addWidget(c.busqueda);
    izquierda->addLayout(atajos);
    izquierda->addWidget(avisoCobroPoint(c, acciones));
    izquierda->addWidget(cajaCarrito, 1);

    auto *panel = tarjeta(QStringLiteral("panelCobro"));
    // 400 wide when there is room; narrower windows (1024 with the sidebar) take from it too.
    panel->setMinimumWidth(kAnchoPanelMinimo);
    panel->setMaximumWidth(kAnchoPanel);
    auto *pv = new QVBoxLayout(panel);
    pv->setContentsMargins(20, 16, 20, 20);
    pv->setSpacing(12);
    pv->addWidget(filaTotal(c));
    pv->addWidget(divisor());
    // Only the customer, invoice and payment options go into the scroll area. The total above and
    // the charge button below are added straight to the panel, so they stay visible however short
    // the window is.
    auto *opciones = new QWidget;
    auto *ov = new QVBoxLayout(opciones);
    ov->setContentsMargins(0, 0, 0, 0);
    ov->setSpacing(14);
    ov->addWidget(c.cliente);
    ov->addWidget(filaFactura(c, inicio, acciones));
    ov->addWidget(c.formaPago);
    ov->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Makes the options follow the width of the viewport. Without it they would keep their own
    // size, and with the horizontal bar switched off anything wider would be cut off.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(opciones);
    pv->addWidget(scroll, 1);
    pv->addWidget(c.cobrar);

    auto *h = new QHBoxLayout(c.raiz);
    h->setContentsMargins(24, 20, 24, 24);
    h->setSpacing(24);
    h->addLayout(izquierda, 1);
    // Both sides stretch equally until the panel reaches its maximum. A root 1400 wide leaves 1328
    // after margins and spacing; half would be 664, so the panel stops at 400 and the left side
    // gets the other 928.
    h->addWidget(panel, 1);
    return c;
}

// Narrow layout: search on top, one scrolling column in the middle and the payment bar at the
// bottom. It also fills c.scroll, which escritorio() does not set, so code that works with both
// layouts cannot count on that pointer.
Cuerpo celular(const Inicio &inicio, const Acciones &acciones) {
    Cuerpo c;
    controlesComunes(c, inicio, acciones, true, QStringLiteral("Cobrar"));
    c.raiz = new QWidget;
    c.raiz->setObjectName(QStringLiteral("cuerpoCelular"));

    auto *columna = new QWidget;
    auto *cv = new QVBoxLayout(columna);
    cv->setContentsMargins(0, 0, 0, 8);
    cv->setSpacing(14);
    // The notice is the first thing in the scrolling column, so it moves away with the cart when
    // the user scrolls down.
    cv->addWidget(avisoCobroPoint(c, acciones));
    cv->addWidget(c.carrito);
    cv->addWidget(divisor());
    cv->addWidget(c.cliente);
    cv->addWidget(filaFactura(c, inicio, acciones));
    cv->addWidget(c.formaPago);
    cv->addStretch(1);
    c.scroll = new QScrollArea;
    c.scroll->setObjectName(QStringLiteral("columnaCelular"));
    c.scroll->setFrameShape(QFrame::NoFrame);
    c.scroll->setWidgetResizable(true);
    c.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // It takes the height the search and the bar leave: the search's results come first while
    // shown, the cart gets all the rest once one is chosen.
    c.scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    c.scroll->setWidget(columna);

    // One row, the total and "Cobrar" side by side: a short window keeps its height for the cart.
    auto *barra = tarjeta(QStringLiteral("barraCobro"));
    auto *bh = new QHBoxLayout(barra);
    bh->setContentsMargins(16, 8, 12, 8);
    bh->setSpacing(16);
    // The total takes the spare width, which pushes the charge button to the right edge at its own
    // width, 180 or more.
    bh->addWidget(filaTotal(c), 1);
    c.cobrar->setMinimumWidth(180);
    bh->addWidget(c.cobrar);

    auto *v = new QVBoxLayout(c.raiz);
    v->setContentsMargins(16, 12, 16, 12);
    v->setSpacing(10);
    // The search field stays outside the scroll area, so it remains reachable however long the
    // cart gets.
    v->addWidget(c.busqueda);
    v->addWidget(c.scroll, 1);
    v->addWidget(barra);
    return c;
}

} // namespace pos_cuerpo
