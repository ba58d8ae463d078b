/*
 * Shows the commissions of one month, with a selector to move between months. The arrows change
 * only the month provider; render then reads that month and the report and updates the selector
 * and the list, so the screen stores no month itself.
 */
#include "screens/empleados/comisiones_screen.h"

#include "core/formato/dinero.h"
#include "core/navigation/app_scaffold.h"
#include "core/state/state.h"
#include "core/widgets/fila_de_monto.h"
#include "core/widgets/pagina_con_estados.h"
#include "core/widgets/selector_mes.h"
#include "providers/empleados_providers.h"
#include "screens/login/session_guard.h"

#include <QVBoxLayout>

namespace {

// Tests for a percentage being present, not for its value: a configured 0 still shows "0%" and the
// sales, and only a missing one reads "Sin comisión configurada".
QWidget *filaDeComision(const ComisionEmpleadoModel &c) {
    const QString subtitulo =
        c.comisionPorcentaje
            ? QStringLiteral("%1% · %2 · %3 vendidos")
                  .arg(*c.comisionPorcentaje)
                  .arg(fila_de_monto::ventas(c.cantidadVentas), dinero::texto(c.totalVendido))
            : QStringLiteral("Sin comisión configurada");
    return fila_de_monto::crear(c.name, subtitulo, c.comisionCalculada);
}

} // namespace

ComisionesScreen::ComisionesScreen(QWidget *parent) : QWidget(parent) {
    // Both handlers use consumer_, which is assigned further down; that works because they run on
    // a click, after construction.
    selector_ = new SelectorMes(
        [this] { consumer_->read(empleados_providers::comisionesMesProvider.notifier())->anterior(); },
        [this] { consumer_->read(empleados_providers::comisionesMesProvider.notifier())->siguiente(); });
    // A new month is asked for from scratch: the spinner, not the month before.
    lista_ = new PaginaConEstados(
        {.vacio = QStringLiteral("No hay empleados cargados"), .alRecargar = PaginaConEstados::AlRecargar::cargando});
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(selector_);
    column->addWidget(lista_, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold(QStringLiteral("Comisiones"), body));

    // Must follow selector_ and lista_, since the first render happens right here and touches
    // both.
    consumer_ = new state::Consumer(this, [this] { render(); });
    consumer_->renderNow();
    session_guard::returnToLoginOnSignOut(this, consumer_);
}

void ComisionesScreen::render() {
    // The month is set before the report is examined, so the selector is up to date even while
    // there are no rows to show.
    selector_->setMes(consumer_->watch(empleados_providers::comisionesMesProvider));
    const auto estado = consumer_->watch(empleados_providers::comisionesReporteProvider);
    if (const auto *reporte = lista_->mostrar(estado))
        lista_->mostrarFilas(reporte->empleados, [](const ComisionEmpleadoModel &c) { return c.name; }, filaDeComision);
}
