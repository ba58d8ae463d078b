/*
 * Shows the missing-stock report held by faltantesProvider and lets the user reload it, export it
 * or open an article from it. The constructor builds every widget once, and from then on render()
 * only changes texts, visibility and rows each time the provider's state changes. Loading and
 * error states belong to the page widget, which receives the content only when there is a report
 * to show. The export runs as a detached task on its own copy of the report, so a reload or a
 * closed page cannot pull the data from under it.
 */
#include "screens/notificaciones/stock_faltante_screen.h"

#include "core/navigation/navigator.h"
#include "core/navigation/simple_page.h"
#include "core/platform/platform.h"
#include "core/state/releer.h"
#include "core/theme/palette.h"
#include "core/widgets/chip_de_color.h"
#include "core/widgets/contenido_en_espera.h"
#include "core/widgets/filas_por_clave.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/icon_button.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/pagina_con_estados.h"
#include "core/widgets/panel_de_estado.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/refresh_action.h"
#include "core/widgets/snack_bar.h"
#include "providers/notificaciones_providers.h"
#include "screens/articulos/articulo_detail_screen.h"
#include "screens/notificaciones/stock_faltante_fila.h"

#include <QVBoxLayout>

namespace {

using notificaciones_providers::faltantesProvider;

// "No falta nada": a large green box, the words and how to have an article listed.
QWidget *nadaFalta() {
    QWidget *marco = panel_de_estado::crear({.icono = QStringLiteral("inventory_2"),
                                             .color = palette::statusGreen,
                                             .tamano = 72,
                                             .titulo = QStringLiteral("No falta nada"),
                                             .texto = QStringLiteral("Para que un producto avise, cargale el stock mínimo en su ficha."),
                                             .margenes = QMargins(24, 64, 24, 24)});
    marco->setObjectName(QStringLiteral("vacio"));
    return marco;
}

} // namespace

StockFaltanteScreen::StockFaltanteScreen(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("stockFaltanteScreen"));
    consumer_ = new state::Consumer(this, [this] { render(); });

    pagina_ = new PaginaConEstados(
        {.error = [](std::exception_ptr) { return QStringLiteral("No pudimos cargar el informe."); },
         .reintentar = [this] { consumer_->invalidate(faltantesProvider); },
         .anchoMaximo = 820});
    pagina_->setObjectName(QStringLiteral("pagina"));

    // The content is built at once but kept apart from the page until render() has a report to put
    // in it.
    contenido_ = contenido_en_espera::reservar(this, new QWidget);
    auto *columna = new QVBoxLayout(contenido_);
    columna->setContentsMargins(0, 0, 0, 24);
    columna->setSpacing(0);
    // The empty message shares the column with the summary and the rows; render() shows either the
    // first or the other two.
    vacio_ = nadaFalta();
    columna->addWidget(vacio_);
    resumen_ = new QWidget;
    resumen_->setObjectName(QStringLiteral("resumen"));
    auto *chips = new FlowLayout(resumen_, 8);
    chips->setContentsMargins(16, 16, 16, 12);
    sinStock_ = new ChipDeColor({.opacidadFondo = 0.12, .radio = -1});
    sinStock_->setObjectName(QStringLiteral("sinStock"));
    enElMinimo_ = new ChipDeColor({.opacidadFondo = 0.12, .radio = -1});
    enElMinimo_->setObjectName(QStringLiteral("enElMinimo"));
    chips->addWidget(sinStock_);
    chips->addWidget(enElMinimo_);
    columna->addWidget(resumen_);
    filas_ = new FilasPorClave(FilasPorClave::Construccion::aDemanda);
    filas_->setObjectName(QStringLiteral("filas"));
    columna->addWidget(filas_);
    columna->addStretch(1);

    auto *page = new SimplePage(QStringLiteral("Stock faltante"), pagina_);
    guardar_ = new IconButton(QStringLiteral("download"), palette::ink, QStringLiteral("Guardar como planilla"));
    guardar_->setObjectName(QStringLiteral("guardarPlanilla"));
    guardar_->hide();
    connect(guardar_, &QAbstractButton::clicked, this, [this] {
        // The report is read at the time of the click, so the file holds what the provider has
        // now. The pointer refers into the local `estado`, which ends with this lambda, so
        // exportar() takes the report by value.
        const auto estado = consumer_->read(faltantesProvider);
        if (const FaltantesModel *informe = estado.valueOrNull()) async::detach(exportar(*informe));
    });
    page->addAction(guardar_);
    page->addAction(new RefreshAction(this, [this] {
        return state::releer(consumer_, faltantesProvider);
    }, nullptr, palette::ink));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    // The first render comes last because render() uses every widget created above.
    consumer_->renderNow();
}

void StockFaltanteScreen::render() {
    const auto estado = consumer_->watch(faltantesProvider);
    const FaltantesModel *informe = pagina_->mostrar(estado);
    // This is decided before the early return below, so the button also hides when there is no
    // report to show. An error hides it even if the state still carries an earlier value, and the
    // hasValue() test must stay ahead of value().
    guardar_->setVisible(!estado.hasError() && estado.hasValue() && !estado.value().data.empty());
    // Null means the page is showing a state of its own, so the content keeps its last texts and
    // rows.
    if (!informe) return;
    const bool hayFilas = !informe->data.empty();
    vacio_->setVisible(!hayFilas);
    resumen_->setVisible(hayFilas);
    filas_->setVisible(hayFilas);
    sinStock_->mostrar(QStringLiteral("Sin stock: ") + QString::number(informe->sinStock), palette::statusRed);
    enElMinimo_->mostrar(QStringLiteral("En el mínimo: ") + QString::number(informe->enElMinimo()), palette::statusAmber);
    // Rows are identified by the article's id. The tap action captures a copy of that id because
    // `f` is only a reference lent for the call.
    filas_->mostrar(
        informe->data, [](const FaltanteModel &f) { return f.id; },
        [this](const FaltanteModel &f) { return new StockFaltanteFila(f, [this, id = f.id] { abrirDetalle(id); }); });
    pagina_->mostrarContenido(contenido_);
}

void StockFaltanteScreen::abrirDetalle(const QString &id) {
    if (Navigator *n = Navigator::of(this)) n->push(new ArticuloDetailScreen(id));
}

// Every outcome ends as text in `mensaje`, and an empty text means there is nothing to tell, as
// when the dialog returns no path.
async::Task<void> StockFaltanteScreen::exportar(FaltantesModel informe) {
    auto alive = async::guard(this);
    QString mensaje;
    // The CSV conversion, the service lookup and the save share one try, so an exception from any
    // of them reaches the user as a message.
    try {
        const QByteArray bytes = informe.aCsv().toUtf8();
        auto &dialogos = platform::require(platform::services().fileDialogs, "fileDialogs");
        const std::optional<QString> ruta =
            co_await dialogos.saveFile(QStringLiteral("Guardar informe de stock faltante"),
                                       QStringLiteral("stock_faltante.csv"), bytes, QStringList(QStringLiteral("csv")));
        if (ruta) mensaje = QStringLiteral("Guardado en ") + *ruta;
    } catch (...) {
        mensaje = QStringLiteral("No se pudo guardar: ") + async::describe(std::current_exception());
    }
    // The page may have been closed while the save dialog was open, so `alive` is checked before
    // `this` is used.
    if (alive && !mensaje.isEmpty()) snack_bar::show(this, mensaje);
}
