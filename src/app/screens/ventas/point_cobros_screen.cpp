/*
 * Shows a paged list of charges and keeps what is on screen in step with a few plain fields. Each
 * load goes through cargar(), a coroutine that takes a new generation number, waits for the
 * repository and, if still the latest, stores rows, page number and failure in the members.
 * mostrar() then redraws everything from those members, so a change of state has to be followed by
 * a call to it. Filter choices, the refresh action and the footer buttons all end in cargar(),
 * differing only in whether it restarts from page 1.
 */
#include "screens/ventas/point_cobros_screen.h"

#include "core/navigation/app_scaffold.h"
#include "core/navigation/navigator.h"
#include "core/state/state.h"
#include "core/theme/palette.h"
#include "core/widgets/busy_spinner.h"
#include "core/widgets/chips_de_eleccion.h"
#include "core/widgets/filas_por_clave.h"
#include "core/widgets/pagina_con_estados.h"
#include "core/widgets/refresh_action.h"
#include "providers/mercado_pago_providers.h"
#include "screens/login/session_guard.h"
#include "screens/ventas/cobro_item.h"
#include "screens/ventas/venta_detail_screen.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Shares the key space of the charge states but is not one itself: cargar() turns it into a
// separate argument of the request, and estadoDelFiltro() keeps it out of the state argument.
const QString kSinVenta = QStringLiteral("sin_venta");

std::vector<ChipsDeEleccion::Opcion> filtrosDeCobros() {
    return {{QStringLiteral("Todos"), std::nullopt},
            {QStringLiteral("Aprobados"), QStringLiteral("aprobado")},
            {QStringLiteral("Rechazados"), QStringLiteral("rechazado")},
            {QStringLiteral("Cancelados"), QStringLiteral("cancelado")},
            {QStringLiteral("Pendientes"), QStringLiteral("esperando")},
            {QStringLiteral("Devueltos"), QStringLiteral("devuelto")},
            {QStringLiteral("Sin venta"), kSinVenta}};
}

QPushButton *botonDePie(const QString &texto, const QString &nombre) {
    auto *b = new QPushButton(texto);
    b->setObjectName(nombre);
    b->setProperty("variant", QStringLiteral("text"));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

// Gives the state to ask the service for: "aprobado" comes back as it is, while no filter and
// "sin_venta" both give none. Those two requests differ only in the last argument of
// listarCobros().
std::optional<QString> PointCobrosScreen::estadoDelFiltro(const std::optional<QString> &filtro) {
    if (!filtro || *filtro == kSinVenta) return std::nullopt;
    return filtro;
}

PointCobrosScreen::PointCobrosScreen(QWidget *parent) : QWidget(parent) {
    chips_ = new ChipsDeEleccion(filtrosDeCobros(), [this](const std::optional<QString> &f) { elegirFiltro(f); });
    pagina_ = new PaginaConEstados({.error = [](std::exception_ptr) { return QStringLiteral("No pudimos cargar los cobros."); },
                                    .reintentar = [this] { async::detach(cargar(true)); },
                                    .anchoMaximo = 900});

    // The rows and, while there are more pages or the last load failed, one footer row.
    lista_ = new QWidget(this);
    // Hidden explicitly because it is a direct child of the screen and would otherwise appear over
    // it before mostrar() hands it to the page.
    lista_->hide();
    auto *columna = new QVBoxLayout(lista_);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    filas_ = new FilasPorClave(FilasPorClave::Construccion::aDemanda);
    columna->addWidget(filas_);
    pie_ = new QWidget;
    auto *pie = new QHBoxLayout(pie_);
    pie->setContentsMargins(0, 8, 0, 16);
    cargarMas_ = botonDePie(QStringLiteral("Cargar más"), QStringLiteral("cargarMas"));
    reintentarPagina_ = botonDePie(QStringLiteral("Reintentar"), QStringLiteral("reintentarPagina"));
    connect(cargarMas_, &QPushButton::clicked, this, [this] { async::detach(cargar(false)); });
    connect(reintentarPagina_, &QPushButton::clicked, this, [this] { async::detach(cargar(false)); });
    cargandoPagina_ = new BusySpinner(palette::primary, 28, 3);
    cargandoPagina_->setObjectName(QStringLiteral("cargandoPagina"));
    pie->addStretch(1);
    pie->addWidget(cargarMas_);
    pie->addWidget(reintentarPagina_);
    pie->addWidget(cargandoPagina_);
    pie->addStretch(1);
    columna->addWidget(pie_);
    columna->addStretch(1);

    auto *cuerpo = new QWidget;
    auto *v = new QVBoxLayout(cuerpo);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);
    auto *filtros = new QWidget;
    auto *margen = new QVBoxLayout(filtros);
    margen->setContentsMargins(16, 16, 16, 0);
    margen->addWidget(chips_);
    v->addWidget(filtros);
    v->addWidget(pagina_, 1);

    refresh_ = new RefreshAction(this, [this] { return cargar(true); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold(QStringLiteral("Cobros con Point"), cuerpo,
                                      {.section = AppSection::ventas, .actions = {refresh_}}));

    consumer_ = new state::Consumer(this, [] {});
    session_guard::returnToLoginOnSignOut(this, consumer_);
    // cargando_ starts true, so this first draw shows the loading state and not the empty-list
    // message.
    mostrar();
    async::detach(cargar(true));
}

// Rows are dropped before loading so that those of the previous filter do not stay under the new
// chip; with the list empty, mostrar() shows the loading state. A refresh keeps its rows until the
// answer arrives.
void PointCobrosScreen::elegirFiltro(const std::optional<QString> &filtro) {
    filtro_ = filtro;
    cobros_.clear();
    async::detach(cargar(true));
}

async::Task<void> PointCobrosScreen::cargar(bool reiniciar) {
    // The screen may be destroyed while the request is pending, so no member may be touched after
    // the co_await until this guard has been checked.
    auto alive = async::guard(this);
    // Overlapping loads are told apart by this number. If load 4 is waiting when a filter choice
    // starts load 5, the answer to 4 finds generacion_ at 5 and leaves the list, the flags and the
    // page number alone.
    const quint64 generacion = ++generacion_;
    cargando_ = true;
    fallo_ = false;
    mostrar();
    // paginaRecibida_ moves only on success, so a retry after page 3 failed still computes 2 + 1
    // and asks for page 3 again.
    const qint64 pagina = reiniciar ? 1 : paginaRecibida_ + 1;
    const std::optional<QString> filtro = filtro_;
    std::optional<PaginatedResponse<PointCobroModel>> respuesta;
    std::exception_ptr error;
    try {
        auto repositorio = state::container().read(mercado_pago_providers::mercadoPagoRepositoryProvider);
        respuesta = co_await repositorio->listarCobros(estadoDelFiltro(filtro), pagina, filtro == kSinVenta);
    } catch (...) {
        error = std::current_exception();
    }
    if (!alive) co_return;
    ++respuestas_;
    // A load started after this one decides what shows.
    if (generacion != generacion_) co_return;
    cargando_ = false;
    if (error) {
        fallo_ = true;
        ultimoError_ = error;
    } else {
        // Clearing waits for a successful answer, so a refresh that fails leaves the earlier rows
        // visible with the retry button in the footer.
        if (reiniciar) cobros_.clear();
        cobros_.insert(cobros_.end(), respuesta->data.begin(), respuesta->data.end());
        paginaRecibida_ = respuesta->currentPage;
        // With page 2 of 3 received this is true and the footer stays; with page 3 of 3 it turns
        // false.
        hayMas_ = respuesta->currentPage < respuesta->lastPage;
    }
    mostrar();
}

// Full-page states (loading, error, empty) are used only while there are no rows. Once there are
// some, loading and failure show in the footer and the rows stay in place.
void PointCobrosScreen::mostrar() {
    chips_->setSeleccionada(filtro_);
    if (cobros_.empty()) {
        filas_->vaciar();
        if (cargando_)
            pagina_->mostrarCargando();
        else if (fallo_)
            pagina_->mostrarError(ultimoError_);
        else
            pagina_->mostrarMensaje(QStringLiteral("No hay cobros para mostrar."));
        return;
    }
    filas_->mostrar(
        cobros_, [](const PointCobroModel &c) { return c.id; },
        [this](const PointCobroModel &c) { return new CobroItem(c, [this](const QString &id) { abrirVenta(id); }); });
    // The three conditions below exclude each other, so a visible footer holds exactly one of
    // spinner, retry or load-more.
    pie_->setVisible(hayMas_ || fallo_);
    cargandoPagina_->setVisible(cargando_);
    reintentarPagina_->setVisible(!cargando_ && fallo_);
    cargarMas_->setVisible(!cargando_ && !fallo_);
    pagina_->mostrarContenido(lista_);
}

void PointCobrosScreen::abrirVenta(const QString &ventaId) {
    // Without a Navigator around the screen the click does nothing.
    if (Navigator *n = Navigator::of(this)) n->push(new VentaDetailScreen(ventaId));
}
