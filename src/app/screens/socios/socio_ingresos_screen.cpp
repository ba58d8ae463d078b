/*
 * Loads one member's check-ins page by page and keeps them in the screen's own vector, without
 * watching a provider. The first load, the refresh action, the error retry and the footer button
 * all go through cargar(), which updates the flags and calls mostrar() before and after the
 * request. mostrar() derives the whole view from ingresos_, cargando_, error_ and hayMas_, so
 * those must be set before it is called. Loads may overlap, and generacion_ decides whose answer
 * is kept.
 */
#include "screens/socios/socio_ingresos_screen.h"

#include "core/navigation/app_scaffold.h"
#include "core/state/state.h"
#include "core/theme/palette.h"
#include "core/widgets/busy_spinner.h"
#include "core/widgets/contenido_en_espera.h"
#include "core/widgets/filas_por_clave.h"
#include "core/widgets/list_tile.h"
#include "core/widgets/pagina_con_estados.h"
#include "core/widgets/refresh_action.h"
#include "providers/ingresos_providers.h"
#include "screens/ingresos/ingreso_item.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A refused entry keeps its detail text but gets "No entró: " in front of it.
ListTile *filaDeEntrada(const IngresoModel &i) {
    const QString titulo =
        ingresos_screen::fechaDe(i.createdAt) + QStringLiteral(" · ") + ingresos_screen::horaDe(i.createdAt);
    const QString subtitulo = i.aprobado ? i.detalle() : QStringLiteral("No entró: ") + i.detalle();
    return new ListTile(ingresos_screen::iconoDeIngreso(i), titulo, subtitulo, nullptr);
}

} // namespace

SocioIngresosScreen::SocioIngresosScreen(SocioModel socio, QWidget *parent) : QWidget(parent), socio_(std::move(socio)) {
    // The callback is empty because the consumer is used here just to read the repository;
    // redrawing is done by calling mostrar().
    consumer_ = new state::Consumer(this, [] {});
    const QPointer<SocioIngresosScreen> self(this);
    pagina_ = new PaginaConEstados(
        {.error = [](std::exception_ptr) { return QStringLiteral("No pudimos cargar las entradas."); },
         .reintentar = [self] {
             if (self) async::detach(self->cargar(true));
         },
         .anchoMaximo = 720});

    contenido_ = contenido_en_espera::reservar(this, new QWidget);
    auto *v = new QVBoxLayout(contenido_);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    filas_ = new FilasPorClave(FilasPorClave::Construccion::aDemanda);
    filas_->setObjectName(QStringLiteral("entradas"));
    v->addWidget(filas_);
    pie_ = new QWidget;
    pie_->setObjectName(QStringLiteral("pie"));
    auto *h = new QHBoxLayout(pie_);
    h->setContentsMargins(16, 8, 16, 8);
    spinnerPie_ = new BusySpinner(palette::primary, 24, 3);
    masPie_ = new QPushButton;
    masPie_->setProperty("variant", QStringLiteral("text"));
    masPie_->setCursor(Qt::PointingHandCursor);
    connect(masPie_, &QPushButton::clicked, this, [this] { async::detach(cargar(false)); });
    h->addStretch(1);
    h->addWidget(spinnerPie_);
    h->addWidget(masPie_);
    h->addStretch(1);
    v->addWidget(pie_);
    v->addStretch(1);

    auto *refresh = new RefreshAction(this, [this] { return cargar(true); });
    refresh->setObjectName(QStringLiteral("actualizar"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold(QStringLiteral("Entradas de ") + socio_.nombre, pagina_, {.actions = {refresh}}));

    mostrar();
    async::detach(cargar(true));
}

async::Task<void> SocioIngresosScreen::cargar(bool reiniciar) {
    const QPointer<SocioIngresosScreen> self(this);
    // The number taken here is compared again after the wait. If page 2 is pending as load 4 and a
    // refresh starts load 5, the answer to load 4 finds 4 != 5 and leaves the list and flags
    // alone.
    const quint64 generacion = ++generacion_;
    cargando_ = true;
    error_ = false;
    mostrar();
    // ultimaPagina_ moves only on success: after page 3 arrives the next request is for page 4,
    // and if that fails, asking for more requests page 4 again.
    const int pagina = reiniciar ? 1 : int(ultimaPagina_) + 1;
    std::optional<PaginatedResponse<IngresoModel>> respuesta;
    try {
        auto repository = consumer_->read(ingresos_providers::ingresosRepositoryProvider);
        auto pedido = repository->ingresosDeSocio(socio_.id, pagina);
        respuesta = co_await std::move(pedido);
    } catch (...) {
        // A failure of any kind becomes an empty answer, handled below once the checks for a
        // closed screen and a later load have passed.
        respuesta.reset();
    }
    // The screen may have been destroyed during the wait, so this comes before any use of a
    // member.
    if (!self) co_return;
    if (generacion != generacion_) { // a later load took over
        ++descartadas_;
        co_return;
    }
    if (respuesta) {
        // Old rows are dropped only when the new page 1 is in hand, so they stay visible during a
        // reload and survive a failed one.
        if (reiniciar) ingresos_.clear();
        ingresos_.insert(ingresos_.end(), respuesta->data.begin(), respuesta->data.end());
        ultimaPagina_ = respuesta->currentPage;
        // Page 2 of 3 leaves more to load; page 3 of 3 does not.
        hayMas_ = respuesta->currentPage < respuesta->lastPage;
    } else {
        error_ = true;
    }
    cargando_ = false;
    mostrar();
}

void SocioIngresosScreen::mostrar() {
    // Without rows, loading, error and empty take over the whole page. Once there are rows they
    // stay, and loading or failure shows in the footer instead.
    if (ingresos_.empty()) {
        if (cargando_)
            pagina_->mostrarCargando();
        else if (error_)
            pagina_->mostrarError(nullptr);
        else
            pagina_->mostrarMensaje(QStringLiteral("Todavía no tiene entradas."));
        return;
    }
    filas_->mostrar(ingresos_, [](const IngresoModel &i) { return i.id; }, filaDeEntrada);
    pie_->setVisible(hayMas_ || error_ || cargando_);
    spinnerPie_->setVisible(cargando_);
    masPie_->setVisible(!cargando_);
    masPie_->setText(error_ ? QStringLiteral("Reintentar") : QStringLiteral("Cargar más"));
    // The object name follows the button's current role, so the same button is found as
    // "reintentarPie" after an error and as "cargarMas" otherwise.
    masPie_->setObjectName(error_ ? QStringLiteral("reintentarPie") : QStringLiteral("cargarMas"));
    if (pagina_->contenido() != contenido_) pagina_->mostrarContenido(contenido_);
}
