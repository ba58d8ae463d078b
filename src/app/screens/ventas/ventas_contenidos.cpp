/*
 * Provides four views of the sales: the list of operations, the totals per period, the best
 * sellers and the monthly trend. They share one pattern: the constructor builds the lasting
 * widgets, creates a consumer and calls renderNow(), and render() watches the providers and
 * updates those widgets. The order matters, because render() uses the widgets at once. Chips
 * change a provider and not the view; the new value comes back through render().
 */
#include "screens/ventas/ventas_contenidos.h"

#include "core/formato/dinero.h"
#include "core/navigation/navigator.h"
#include "core/state/state.h"
#include "core/theme/palette.h"
#include "core/widgets/busy_spinner.h"
#include "core/widgets/chips_de_eleccion.h"
#include "core/widgets/fila_de_monto.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/pagina_con_estados.h"
#include "core/widgets/plain_label.h"
#include "providers/ventas_providers.h"
#include "screens/clientes/venta_historial_item.h"
#include "screens/ventas/barras_mensuales.h"
#include "screens/ventas/point_cobros_screen.h"
#include "screens/ventas/venta_detail_screen.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Installs the layout on the widget, so the widget must not have one already.
QVBoxLayout *columnaSinMargen(QWidget *w, int espacio) {
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(espacio);
    return v;
}

// The object name is optional and left unset when none is given. Unlike the labels of the sale
// detail, these get no word wrap here.
PlainLabel *textoDeContenido(const QString &texto, const QString &estilo, const QString &nombre = {}) {
    auto *l = new PlainLabel(texto);
    if (!nombre.isEmpty()) l->setObjectName(nombre);
    l->setStyleSheet(estilo);
    return l;
}

// One period: label, total and count in a block 130 wide; a thin line; the amounts per method.
QWidget *tarjetaDeEstadistica(const QString &etiqueta, const VentaResumenPeriodo &periodo) {
    auto *tarjeta = new QFrame;
    tarjeta->setObjectName(QStringLiteral("estadistica"));
    tarjeta->setProperty("role", QStringLiteral("card"));
    auto *fila = new QHBoxLayout(tarjeta);
    fila->setContentsMargins(14, 12, 14, 12);
    fila->setSpacing(12);

    auto *bloque = new QWidget;
    // The fixed width makes the dividing line fall at the same place in each of the stacked cards,
    // however long the total is.
    bloque->setFixedWidth(130);
    auto *v = columnaSinMargen(bloque, 2);
    v->addWidget(textoDeContenido(etiqueta, QStringLiteral("font-size: 13px; color: #5B6386;"), QStringLiteral("periodo")));
    v->addWidget(textoDeContenido(dinero::texto(periodo.total), QStringLiteral("font-size: 20px; font-weight: 700;"),
                                  QStringLiteral("total")));
    v->addWidget(textoDeContenido(fila_de_monto::ventas(periodo.cantidad), QStringLiteral("font-size: 13px;"),
                                  QStringLiteral("cantidad")));
    // When the breakdown is taller than this block, the stretch takes the difference and the three
    // texts stay together at the top.
    v->addStretch(1);
    fila->addWidget(bloque);

    auto *linea = new QFrame;
    linea->setFrameShape(QFrame::VLine);
    fila->addWidget(linea);

    auto *desglose = new QWidget;
    auto *flow = new FlowLayout(desglose, 14);
    flow->setContentsMargins(0, 0, 0, 0);
    // The entries and their order come from desglose(), which returns three at the least, so this
    // side of the card is not empty even for a period without sales.
    for (const auto &[nombre, monto] : EstadisticasContent::desglose(periodo)) {
        auto *entrada = new QWidget;
        entrada->setObjectName(QStringLiteral("formaPago"));
        auto *e = columnaSinMargen(entrada, 0);
        e->addWidget(textoDeContenido(nombre, QStringLiteral("font-size: 11px; color: #5B6386;"), QStringLiteral("etiqueta")));
        e->addWidget(textoDeContenido(dinero::texto(monto), QStringLiteral("font-size: 14px; font-weight: 600;"),
                                      QStringLiteral("monto")));
        flow->addWidget(entrada);
    }
    fila->addWidget(desglose, 1);
    return tarjeta;
}

QWidget *insigniaDePosicion(int posicion) {
    auto *insignia = new PlainLabel(QString::number(posicion));
    insignia->setObjectName(QStringLiteral("posicion"));
    insignia->setAlignment(Qt::AlignCenter);
    // A square of 28 with a corner radius of 14, half its side, draws as a circle. Changing one of
    // the two means changing the other.
    insignia->setFixedSize(28, 28);
    insignia->setStyleSheet(QStringLiteral("background-color: rgba(31, 166, 166, 0.15); color: #1FA6A6;"
                                           " border-radius: 14px; font-weight: 700; font-size: 13px;"));
    return insignia;
}

} // namespace

// --- Operations -----------------------------------------------------------------------------

OperacionesContent::OperacionesContent(QWidget *parent) : QWidget(parent) {
    // "Todas" carries no value, which stands for no filter; the other two carry the state that is
    // written to the filter provider.
    chips_ = new ChipsDeEleccion({{QStringLiteral("Todas"), std::nullopt},
                                  {QStringLiteral("Completadas"), QStringLiteral("completada")},
                                  {QStringLiteral("Anuladas"), QStringLiteral("anulada")}},
                                 [this](const std::optional<QString> &estado) {
                                     // The lambda reaches consumer_ through this when a chip is
                                     // picked. The consumer is created further down, so the choice
                                     // must not be reported while the constructor is still
                                     // running.
                                     consumer_->read(ventas_providers::ventaFiltroEstadoProvider.notifier())->set(estado);
                                 });
    auto *point = new QPushButton(QStringLiteral("Cobros con Point"));
    point->setObjectName(QStringLiteral("cobrosPoint"));
    point->setProperty("variant", QStringLiteral("text"));
    point->setIcon(material_icons::icon(QStringLiteral("point_of_sale"), palette::primary));
    point->setCursor(Qt::PointingHandCursor);
    connect(point, &QPushButton::clicked, this, [this] {
        if (Navigator *n = Navigator::of(this)) n->push(new PointCobrosScreen);
    });
    lista_ = new PaginaConEstados({.vacio = QStringLiteral("No hay ventas para mostrar."),
                                   .error = [](std::exception_ptr) { return QStringLiteral("No pudimos cargar las ventas."); }});

    auto *arriba = new QHBoxLayout;
    arriba->setContentsMargins(0, 0, 0, 0);
    arriba->addWidget(chips_, 1);
    arriba->addWidget(point, 0, Qt::AlignTop);
    auto *v = columnaSinMargen(this, 8);
    v->addLayout(arriba);
    v->addWidget(lista_, 1);

    // Created after the chips and the list, since renderNow() runs render() straight away and that
    // uses both.
    consumer_ = new state::Consumer(this, [this] { render(); });
    consumer_->renderNow();
}

void OperacionesContent::render() {
    const std::optional<QString> filtro = consumer_->watch(ventas_providers::ventaFiltroEstadoProvider);
    chips_->setSeleccionada(filtro);
    const auto estado = consumer_->watch(ventas_providers::ventasListProvider);
    // Another filter's sales are asked for from scratch; a refresh keeps the rows meanwhile.
    if (estado.isLoading() && filtroMostrado_ && *filtroMostrado_ != filtro) {
        lista_->mostrarCargando();
        return;
    }
    if (const auto *pagina = lista_->mostrar(estado)) {
        // Recorded just when there is a page to draw. While a load is pending or has failed, it
        // still names the filter of the last rows drawn.
        filtroMostrado_ = filtro;
        // The sale's id is the key of its row.
        lista_->mostrarFilas(pagina->data, [](const VentaModel &v) { return v.id; },
                             [this](const VentaModel &v) {
                                 // The click handler copies the id, because the reference to the
                                 // sale need not live as long as the row.
                                 return new VentaHistorialItem(v, [this, id = v.id] { abrirVenta(id); });
                             });
    }
}

void OperacionesContent::abrirVenta(const QString &id) {
    if (Navigator *n = Navigator::of(this)) n->push(new VentaDetailScreen(id));
}

// --- Statistics -----------------------------------------------------------------------------

EstadisticasContent::EstadisticasContent(QWidget *parent) : QWidget(parent) {
    columna_ = columnaSinMargen(this, 10);
    spinner_ = new QWidget;
    spinner_->setObjectName(QStringLiteral("cargando"));
    auto *centro = new QGridLayout(spinner_);
    centro->addWidget(new BusySpinner(palette::primary, 32, 3), 0, 0, Qt::AlignCenter);
    spinner_->setMinimumHeight(120);
    columna_->addWidget(spinner_);
    // The stretch stays at the end of the column. Cards are inserted at index 0, so they end up
    // above both the spinner and the stretch.
    columna_->addStretch(1);
    consumer_ = new state::Consumer(this, [this] { render(); });
    consumer_->renderNow();
}

// Cash, card and account are listed even at zero, so the cards of all periods start alike; the
// others appear when above zero. With 5000 in cash, 2000 in mercadoPago and the rest at zero, the
// result is "Efectivo", "Tarjeta", "Cta. cte." and "Cobrado con Point".
std::vector<std::pair<QString, qint64>> EstadisticasContent::desglose(const VentaResumenPeriodo &p) {
    std::vector<std::pair<QString, qint64>> out{{QStringLiteral("Efectivo"), p.efectivo},
                                                {QStringLiteral("Tarjeta"), p.tarjeta},
                                                {QStringLiteral("Cta. cte."), p.cuentaCorriente}};
    if (p.transferencia > 0) out.emplace_back(QStringLiteral("Transferencia"), p.transferencia);
    if (p.mercadoPagoDirecto > 0) out.emplace_back(QStringLiteral("Mercado Pago"), p.mercadoPagoDirecto);
    if (p.mercadoPago > 0) out.emplace_back(QStringLiteral("Cobrado con Point"), p.mercadoPago);
    // The label carries the number of such charges: with 2 of them it reads "Point sin venta (2)".
    if (p.mercadoPagoSinRegistrar > 0)
        out.emplace_back(QStringLiteral("Point sin venta (%1)").arg(p.mercadoPagoSinRegistrarCantidad),
                         p.mercadoPagoSinRegistrar);
    return out;
}

void EstadisticasContent::render() {
    const auto estado = consumer_->watch(ventas_providers::ventasEstadisticasProvider);
    // Earlier figures may stay while a reload runs, but not once it has failed: an error gives
    // null even if the state still holds an older value. A reload that still carries the error
    // also gives null, and so shows the spinner.
    const VentasEstadisticasModel *datos = estado.isData() || (estado.isLoading() && !estado.hasError())
                                               ? estado.valueOrNull()
                                               : nullptr;
    // Loading with nothing to keep: the spinner. A failure: nothing at all.
    spinner_->setVisible(estado.isLoading() && !datos);
    // Equal figures with their cards already on screen need no work. The test for tarjetas_ makes
    // sure that there is something to keep.
    if (datos && mostradas_ == *datos && tarjetas_) return;
    // The cards are replaced as a whole. They are hidden at once because deleteLater() acts later,
    // and the pointer is cleared because the function may return below without new cards; the next
    // render would otherwise use a deleted widget.
    if (tarjetas_) {
        columna_->removeWidget(tarjetas_);
        tarjetas_->hide();
        tarjetas_->deleteLater();
        tarjetas_ = nullptr;
    }
    // Forgetting the figures together with the cards keeps the two in step: after a failure both
    // are empty, and the same figures arriving again are drawn anew.
    mostradas_.reset();
    if (!datos) return;
    mostradas_ = *datos;
    tarjetas_ = new QWidget;
    tarjetas_->setObjectName(QStringLiteral("tarjetas"));
    auto *v = columnaSinMargen(tarjetas_, 10);
    v->addWidget(tarjetaDeEstadistica(QStringLiteral("Hoy"), datos->hoy));
    v->addWidget(tarjetaDeEstadistica(QStringLiteral("Esta semana"), datos->semana));
    v->addWidget(tarjetaDeEstadistica(QStringLiteral("Este mes"), datos->mes));
    v->addWidget(tarjetaDeEstadistica(QStringLiteral("Este año"), datos->anio));
    columna_->insertWidget(0, tarjetas_);
}

// --- Best sellers ---------------------------------------------------------------------------

ProductosContent::ProductosContent(QWidget *parent) : QWidget(parent) {
    chips_ = new ChipsDeEleccion({{QStringLiteral("Hoy"), QStringLiteral("dia")},
                                  {QStringLiteral("Este mes"), QStringLiteral("mes")},
                                  {QStringLiteral("Este año"), QStringLiteral("anio")}},
                                 [this](const std::optional<QString> &periodo) {
                                     // The chip type allows a choice without a value, but the
                                     // period provider takes a plain text. There is no chip for
                                     // all periods, so an empty choice is ignored.
                                     if (periodo)
                                         consumer_->read(ventas_providers::productoRankingPeriodoProvider.notifier())
                                             ->set(*periodo);
                                 });
    // Another period is asked for from scratch: the spinner, not the rows before.
    lista_ = new PaginaConEstados({.vacio = QStringLiteral("Todavía no hay ventas en este período."),
                                   .error = [](std::exception_ptr) { return QStringLiteral("No pudimos cargar el ranking."); },
                                   .alRecargar = PaginaConEstados::AlRecargar::cargando});
    auto *v = columnaSinMargen(this, 8);
    v->addWidget(chips_);
    v->addWidget(lista_, 1);
    consumer_ = new state::Consumer(this, [this] { render(); });
    consumer_->renderNow();
}

void ProductosContent::render() {
    // The selected chip follows the provider, so it also changes when the period is set from
    // elsewhere.
    chips_->setSeleccionada(consumer_->watch(ventas_providers::productoRankingPeriodoProvider));
    const auto estado = consumer_->watch(ventas_providers::productosMasVendidosProvider);
    if (const auto *productos = lista_->mostrar(estado)) {
        // A row is its position and its article: rows are made again when either changes.
        std::vector<std::pair<int, ProductoMasVendidoModel>> filas;
        // Positions count from 1 and follow the order in which the provider delivers the articles;
        // nothing is sorted here.
        for (size_t i = 0; i < productos->size(); ++i) filas.emplace_back(int(i) + 1, (*productos)[i]);
        lista_->mostrarFilas(
            filas, [](const auto &f) { return QString::number(f.first) + u':' + f.second.articuloId; },
            [](const auto &f) {
                auto *fila = fila_de_monto::crear(f.second.descripcion,
                                                  QString::number(f.second.cantidadVendida) + QStringLiteral(" vendidos"),
                                                  f.second.totalVendido, insigniaDePosicion(f.first));
                fila->setObjectName(QStringLiteral("producto"));
                // A long name wraps: the row grows to its lines instead of drawing them over the count.
                fila->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
                return fila;
            });
    }
}

// --- Monthly trend --------------------------------------------------------------------------

TendenciaMensualContent::TendenciaMensualContent(QWidget *parent) : QWidget(parent) {
    // No text for an empty result is set here, since render() deals with that case itself.
    estado_ = new PaginaConEstados({.error = [](std::exception_ptr) { return QStringLiteral("No pudimos cargar la tendencia."); }});
    barras_ = new BarrasMensuales(this);
    // Hidden until there are months to draw; as a child outside the layout, it would otherwise
    // show over the page.
    barras_->hide();
    auto *v = columnaSinMargen(this, 0);
    v->addWidget(estado_);
    consumer_ = new state::Consumer(this, [this] { render(); });
    consumer_->renderNow();
}

void TendenciaMensualContent::render() {
    const auto estado = consumer_->watch(ventas_providers::ventasEstadisticasMensualesProvider);
    const auto *meses = estado_->mostrar(estado);
    // Null means that no months are available to draw, so the bars keep what they had.
    if (!meses) return;
    // An empty list ends here, so setMeses() receives one month at the least.
    if (meses->empty()) {
        estado_->mostrarMensaje(QString());
        return;
    }
    // The months are set before the bars are handed to the page, so they do not appear with old or
    // no data.
    barras_->setMeses(*meses);
    estado_->mostrarContenido(barras_);
}
