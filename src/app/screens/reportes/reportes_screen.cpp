/*
 * Shows one month's sales grouped by the chosen kind, with a row of segments for the grouping and
 * a month selector above the rows. Clicks change nothing on the widgets directly: they go to the
 * notifiers of the grouping and month providers, and render() copies the providers' values back
 * onto the segments, the selector and the list. The providers are thus the single source of what
 * is chosen, and the widgets only mirror them.
 */
#include "screens/reportes/reportes_screen.h"

#include "core/formato/dinero.h"
#include "core/navigation/app_scaffold.h"
#include "core/state/state.h"
#include "core/theme/palette.h"
#include "core/widgets/fila_de_monto.h"
#include "core/widgets/pagina_con_estados.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/selector_mes.h"
#include "providers/reportes_providers.h"
#include "screens/login/session_guard.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// These strings become the segments' object names, so they are identifiers and not texts for the
// user. Leaving out a default case lets compilers warn when a new kind is added without a name.
QString nombreDeSegmento(TipoReporte tipo) {
    switch (tipo) {
    case TipoReporte::rubro: return QStringLiteral("rubro");
    case TipoReporte::marca: return QStringLiteral("marca");
    case TipoReporte::zona: return QStringLiteral("zona");
    case TipoReporte::vendedor: return QStringLiteral("vendedor");
    }
    return {};
}

// The look of one segment of the grouping control: outlined, the ends rounded, the chosen
// one tinted.
QString estiloDeSegmento(bool primero, bool ultimo) {
    // The first segment gets 20px corners on the left, the last 20px on the right, and those
    // between get 0 on both sides. A lone segment would be first and last at once and be rounded
    // all round.
    const QString radios = QStringLiteral("border-top-left-radius: %1px; border-bottom-left-radius: %1px;"
                                          " border-top-right-radius: %2px; border-bottom-right-radius: %2px;")
                               .arg(primero ? 20 : 0)
                               .arg(ultimo ? 20 : 0);
    // Every segment but the first drops its left border, so that neighbours share one 1px line
    // instead of drawing two. Eight-digit colours are #AARRGGBB in Qt: alpha 14 is 20/255, about
    // 8% for hover, and 1F is 31/255, about 12% for the chosen one.
    return QStringLiteral("QPushButton { background: transparent; color: #1B1C22; border: 1px solid #79747E;"
                          " %1 %2 min-height: 38px; padding: 0px 16px; font-size: 14px; font-weight: 500; }"
                          " QPushButton:hover { background-color: #143D4FA8; }"
                          " QPushButton:checked { background-color: #1F3D4FA8; color: #232C63; }")
        .arg(radios, primero ? QString() : QStringLiteral("border-left: none;"));
}

QWidget *filaDeReporte(const ReporteFilaModel &f) {
    QString subtitulo = fila_de_monto::ventas(f.cantidad);
    // The profit is optional; without it the subtitle ends after the sales count.
    if (f.ganancia) subtitulo += QStringLiteral(" · Ganancia: ") + dinero::texto(*f.ganancia);
    return fila_de_monto::crear(f.etiqueta, subtitulo, f.totalVendido);
}

} // namespace

ReportesScreen::ReportesScreen(QWidget *parent) : QWidget(parent) {
    auto *segmentos = new QHBoxLayout;
    segmentos->setContentsMargins(16, 16, 16, 0);
    segmentos->setSpacing(0);
    // Together with the stretch after the loop this keeps the segments centred.
    segmentos->addStretch(1);
    const auto &tipos = tipo_reporte::todos();
    for (size_t i = 0; i < tipos.size(); ++i) {
        const TipoReporte tipo = tipos[i];
        auto *b = new QPushButton(tipo_reporte::etiqueta(tipo));
        b->setObjectName(nombreDeSegmento(tipo));
        // A checkable button toggles itself when clicked, and no exclusive group ties these
        // together. The checked state is therefore put right from the provider in render().
        b->setCheckable(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setIconSize(QSize(18, 18));
        b->setStyleSheet(estiloDeSegmento(i == 0, i + 1 == tipos.size()));
        connect(b, &QPushButton::clicked, this, [this, tipo] {
            consumer_->read(reportes_providers::reporteTipoProvider.notifier())->elegir(tipo);
            consumer_->renderNow(); // one segment stays chosen, also when the chosen one is clicked again
        });
        segmentos->addWidget(b);
        segmentos_[tipo] = b;
    }
    segmentos->addStretch(1);

    // Both callbacks read consumer_ when they are called, which is why they can be written before
    // it is assigned further down.
    selector_ = new SelectorMes(
        [this] { consumer_->read(reportes_providers::reporteMesProvider.notifier())->anterior(); },
        [this] { consumer_->read(reportes_providers::reporteMesProvider.notifier())->siguiente(); });
    // Another grouping or month is asked for from scratch: the spinner, not the rows before.
    lista_ = new PaginaConEstados({.vacio = QStringLiteral("No hay ventas en este período"),
                                   .alRecargar = PaginaConEstados::AlRecargar::cargando});

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(segmentos);
    column->addWidget(selector_);
    column->addWidget(lista_, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold(QStringLiteral("Reportes"), body, {.section = AppSection::reportes}));

    // Must come after the segments, the selector and the list exist, since render() touches all of
    // them.
    consumer_ = new state::Consumer(this, [this] { render(); });
    consumer_->renderNow();
    session_guard::returnToLoginOnSignOut(this, consumer_);
}

void ReportesScreen::render() {
    const TipoReporte elegido = consumer_->watch(reportes_providers::reporteTipoProvider);
    // Every button is set on each pass, so the one chosen before loses its check and its icon; an
    // empty QIcon removes the latter.
    for (const auto &[tipo, boton] : segmentos_) {
        boton->setChecked(tipo == elegido);
        boton->setIcon(tipo == elegido ? material_icons::icon(QStringLiteral("check"), palette::ink) : QIcon());
    }
    selector_->setMes(consumer_->watch(reportes_providers::reporteMesProvider));
    const auto estado = consumer_->watch(reportes_providers::reporteDataProvider);
    // Rows are rebuilt only when mostrar() returns data; otherwise the list page shows the state
    // by itself.
    if (const auto *filas = lista_->mostrar(estado))
        lista_->mostrarFilas(*filas, [](const ReporteFilaModel &f) { return f.etiqueta; }, filaDeReporte);
}
