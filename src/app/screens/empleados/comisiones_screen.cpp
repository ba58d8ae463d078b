#include "screens/empleados/comisiones_screen.h"

#include "core/formato/dinero.h"
#include "core/navigation/app_scaffold.h"
#include "core/state/state.h"
#include "core/widgets/lista_con_estados.h"
#include "core/widgets/list_tile.h"
#include "core/widgets/selector_mes.h"
#include "providers/empleados_providers.h"
#include "screens/login/session_guard.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

QString ventas(qint64 cantidad) {
    return QStringLiteral("%1 venta%2").arg(cantidad).arg(cantidad == 1 ? QString() : QStringLiteral("s"));
}

QWidget *filaDeComision(const ComisionEmpleadoModel &c) {
    const QString subtitulo =
        c.comisionPorcentaje
            ? QStringLiteral("%1% · %2 · %3 vendidos").arg(*c.comisionPorcentaje).arg(ventas(c.cantidadVentas),
                                                                                       dinero::texto(c.totalVendido))
            : QStringLiteral("Sin comisión configurada");
    auto *monto = new QLabel(dinero::texto(c.comisionCalculada));
    monto->setObjectName(QStringLiteral("monto"));
    monto->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: bold; color: #1B1C22;"));
    return new ListTile(nullptr, c.name, subtitulo, monto);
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
