#include "screens/empleados/comisiones_screen.h"

#include "core/formato/dinero.h"
#include "core/navigation/app_scaffold.h"
#include "core/state/state.h"
#include "core/widgets/fila_de_monto.h"
#include "core/widgets/lista_con_estados.h"
#include "core/widgets/selector_mes.h"
#include "providers/empleados_providers.h"
#include "screens/login/session_guard.h"

#include <QVBoxLayout>

namespace {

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
    selector_ = new SelectorMes(
        [this] { consumer_->read(empleados_providers::comisionesMesProvider.notifier())->anterior(); },
        [this] { consumer_->read(empleados_providers::comisionesMesProvider.notifier())->siguiente(); });
    lista_ = new ListaConEstados;
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(selector_);
    column->addWidget(lista_, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold(QStringLiteral("Comisiones"), body));

    consumer_ = new state::Consumer(this, [this] { render(); });
    consumer_->renderNow();
    session_guard::returnToLoginOnSignOut(this, consumer_);
}

void ComisionesScreen::render() {
    selector_->setMes(consumer_->watch(empleados_providers::comisionesMesProvider));
    // A new month is asked for from scratch: the spinner, not the month before.
    lista_->mostrar(consumer_->watch(empleados_providers::comisionesReporteProvider),
                    ListaConEstados::AlRecargar::cargando, QStringLiteral("No hay empleados cargados"),
                    [](const ComisionesReporteModel &reporte) {
                        std::vector<QWidget *> filas;
                        for (const ComisionEmpleadoModel &c : reporte.empleados) filas.push_back(filaDeComision(c));
                        return filas;
                    });
}
