/*
 * Creates the four sales contents once and moves those same widgets between two layouts, a
 * two-by-two grid and a scrolling column, as the window's width crosses 900. The constructor
 * builds both layouts with empty places, and acomodar() then fills the one in use. Resize and show
 * events call acomodar() again, which moves the contents only when the width class has changed.
 * Refreshing touches no widget: it invalidates the providers, and the contents follow those by
 * themselves.
 */
#include "screens/ventas/ventas_list_screen.h"

#include "controllers/relectura_de_pagina.h"
#include "core/navigation/app_scaffold.h"
#include "core/state/state.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/refresh_action.h"
#include "providers/ventas_providers.h"
#include "screens/login/session_guard.h"
#include "screens/ventas/ventas_contenidos.h"

#include <QFrame>
#include <QGridLayout>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Each call makes a new label, because every title appears in both layouts and a widget can have
// only one parent.
PlainLabel *tituloDeSeccion(const QString &texto) {
    auto *l = new PlainLabel(texto);
    l->setObjectName(QStringLiteral("tituloSeccion"));
    l->setStyleSheet(QStringLiteral("font-size: 17px; font-weight: 700; color: #232C63;"));
    return l;
}

// A bordered box with its title above its content; answers the content's slot.
QVBoxLayout *panelDeVentas(QGridLayout *grilla, int fila, int columna, const QString &titulo) {
    auto *panel = new QFrame;
    panel->setObjectName(QStringLiteral("panel"));
    panel->setProperty("role", QStringLiteral("card"));
    auto *v = new QVBoxLayout(panel);
    v->setContentsMargins(16, 14, 16, 14);
    v->setSpacing(10);
    v->addWidget(tituloDeSeccion(titulo));
    // The slot starts empty and, with stretch 1, takes the height left under the title; acomodar()
    // fills it later, or the constructor does for the statistics.
    auto *slot = new QVBoxLayout;
    slot->setContentsMargins(0, 0, 0, 0);
    v->addLayout(slot, 1);
    grilla->addWidget(panel, fila, columna);
    return slot;
}

// The inner widget is resized with the viewport, so its width follows the window and the content
// grows downwards.
QScrollArea *scrollSinMarco() {
    auto *s = new QScrollArea;
    s->setWidgetResizable(true);
    s->setFrameShape(QFrame::NoFrame);
    s->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return s;
}

// Puts `w` into `destino`, out of the layout it was in.
void moverA(QLayout *destino, QWidget *w) {
    // A content being placed for the first time has no parent and so no layout to leave.
    // addWidget() then reparents it to the widget that holds `destino`.
    if (QWidget *padre = w->parentWidget(); padre && padre->layout()) padre->layout()->removeWidget(w);
    destino->addWidget(w);
}

QWidget *cajaConAlto(int alto) {
    auto *caja = new QWidget;
    auto *v = new QVBoxLayout(caja);
    v->setContentsMargins(0, 0, 0, 0);
    // An `alto` of 0 leaves the height free here; the operations box uses it because acomodar()
    // sets its height from the window.
    if (alto > 0) caja->setFixedHeight(alto);
    return caja;
}

} // namespace

// The contents are created without a parent and belong to a layout's widget only once acomodar()
// has placed them, so that call must come after every slot and box exists.
VentasListScreen::VentasListScreen(QWidget *parent) : QWidget(parent) {
    estadisticas_ = new EstadisticasContent;
    productos_ = new ProductosContent;
    operaciones_ = new OperacionesContent;
    tendencia_ = new TendenciaMensualContent;

    cuadrantes_ = new QWidget;
    cuadrantes_->setObjectName(QStringLiteral("cuadrantes"));
    auto *grilla = new QGridLayout(cuadrantes_);
    grilla->setContentsMargins(16, 16, 16, 16);
    grilla->setSpacing(16);
    auto *slotEstadisticas = panelDeVentas(grilla, 0, 0, QStringLiteral("Estadísticas de ventas"));
    scrollEstadisticas_ = scrollSinMarco();
    // Unlike the other panels, this slot permanently holds a scroll area, and the statistics go
    // inside it.
    slotEstadisticas->addWidget(scrollEstadisticas_);
    slotProductos_ = panelDeVentas(grilla, 0, 1, QStringLiteral("Productos más vendidos"));
    slotOperaciones_ = panelDeVentas(grilla, 1, 0, QStringLiteral("Operaciones"));
    slotTendencia_ = panelDeVentas(grilla, 1, 1, QStringLiteral("Últimos 6 meses"));
    for (int i = 0; i < 2; ++i) {
        grilla->setRowStretch(i, 1);
        grilla->setColumnStretch(i, 1);
    }

    apilado_ = scrollSinMarco();
    apilado_->setObjectName(QStringLiteral("apilado"));
    auto *columna = new QWidget;
    auto *v = new QVBoxLayout(columna);
    v->setContentsMargins(16, 16, 16, 16);
    v->setSpacing(12);
    v->addWidget(tituloDeSeccion(QStringLiteral("Estadísticas de ventas")));
    // A bare layout with no fixed height: the statistics take the height they need and the whole
    // column scrolls, while the other three sections sit in boxes of a set height.
    seccionEstadisticas_ = new QVBoxLayout;
    v->addLayout(seccionEstadisticas_);
    v->addWidget(tituloDeSeccion(QStringLiteral("Productos más vendidos")));
    cajaProductos_ = cajaConAlto(320);
    v->addWidget(cajaProductos_);
    v->addWidget(tituloDeSeccion(QStringLiteral("Operaciones")));
    cajaOperaciones_ = cajaConAlto(0);
    v->addWidget(cajaOperaciones_);
    v->addWidget(tituloDeSeccion(QStringLiteral("Últimos 6 meses")));
    cajaTendencia_ = cajaConAlto(220);
    v->addWidget(cajaTendencia_);
    // Handed over after its layout has been set, as QScrollArea requires for the widget to be
    // sized and shown properly.
    apilado_->setWidget(columna);

    disposiciones_ = new QStackedWidget;
    disposiciones_->addWidget(cuadrantes_);
    disposiciones_->addWidget(apilado_);

    auto *refresh = new RefreshAction(this, [this] { return refrescar(); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold(QStringLiteral("Ventas"), disposiciones_,
                                      {.section = AppSection::ventas, .actions = {refresh}}));

    // The callback is empty because the screen draws nothing from providers itself; the consumer
    // serves to invalidate them and to follow the sign-out.
    consumer_ = new state::Consumer(this, [] {});
    relectura_de_pagina::alAbrir({mapa_de_escrituras::Dato::ventas, mapa_de_escrituras::Dato::estadisticasDeVentas}, {});
    session_guard::returnToLoginOnSignOut(this, consumer_);
    acomodar();
}

void VentasListScreen::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    acomodar();
}

// Measured again on showing, because a screen built without a parent is its own window() in the
// constructor, and that size says nothing about the final window.
void VentasListScreen::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    acomodar();
}

void VentasListScreen::acomodar() {
    // Set before the early return so that it follows every change of height: a window 1000 high
    // gives a box of 600.
    cajaOperaciones_->setFixedHeight(int(window()->height() * 0.6));
    const bool ancho = window()->width() > 900;
    // `ancho_` is empty until the first call, and an empty optional equals neither true nor false,
    // so the first call always places the contents. A width of exactly 900 counts as narrow, 901
    // as wide.
    if (ancho_ == ancho) return;
    ancho_ = ancho;
    // Only a change from wide to narrow finds a widget here. takeWidget() gives up the scroll
    // area's ownership, leaving the statistics without a parent until they are placed below.
    if (scrollEstadisticas_->widget()) scrollEstadisticas_->takeWidget();
    if (ancho) {
        scrollEstadisticas_->setWidget(estadisticas_);
        moverA(slotProductos_, productos_);
        moverA(slotOperaciones_, operaciones_);
        moverA(slotTendencia_, tendencia_);
        disposiciones_->setCurrentWidget(cuadrantes_);
    } else {
        moverA(seccionEstadisticas_, estadisticas_);
        moverA(cajaProductos_->layout(), productos_);
        moverA(cajaOperaciones_->layout(), operaciones_);
        moverA(cajaTendencia_->layout(), tendencia_);
        disposiciones_->setCurrentWidget(apilado_);
    }
    // Qt hides a widget when its parent changes, so each is shown again. This must follow the
    // moves: a widget shown while it has no parent would open as a window of its own.
    for (QWidget *w : {static_cast<QWidget *>(estadisticas_), static_cast<QWidget *>(productos_),
                       static_cast<QWidget *>(operaciones_), static_cast<QWidget *>(tendencia_)})
        w->show();
}

async::Task<void> VentasListScreen::refrescar() {
    // The action ends at once; each content shows its new data when it arrives.
    consumer_->invalidate(ventas_providers::ventasListProvider);
    consumer_->invalidate(ventas_providers::ventasEstadisticasProvider);
    consumer_->invalidate(ventas_providers::productosMasVendidosProvider);
    consumer_->invalidate(ventas_providers::ventasEstadisticasMensualesProvider);
    co_return;
}
