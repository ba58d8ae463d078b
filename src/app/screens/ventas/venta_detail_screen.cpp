#include "screens/ventas/venta_detail_screen.h"

#include "controllers/auth_controller.h"
#include "controllers/notas_credito_controller.h"
#include "core/navigation/navigator.h"
#include "core/navigation/simple_page.h"
#include "core/network/validation_errors.h"
#include "core/state/state.h"
#include "core/theme/palette.h"
#include "core/widgets/icon_button.h"
#include "core/widgets/pagina_con_estados.h"
#include "core/widgets/snack_bar.h"
#include "models/permission_keys.h"
#include "providers/ventas_providers.h"
#include "screens/login/session_guard.h"
#include "screens/ventas/anular_venta_dialog.h"
#include "screens/ventas/nota_credito_form_screen.h"
#include "screens/ventas/venta_detalle_contenido.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

// After the invoice box got an answer: the sale is read again, also when the page is gone.
void releerVenta(const QString &ventaId) {
    if (state::hasContainer()) state::container().invalidate(ventas_providers::ventaDetailProvider(ventaId));
}

} // namespace

VentaDetailScreen::VentaDetailScreen(QString ventaId, QWidget *parent) : QWidget(parent), ventaId_(std::move(ventaId)) {
    pagina_ = new PaginaConEstados({.anchoMaximo = 820, .margenes = QMargins(24, 20, 24, 24)});
    contenido_ = new VentaDetalleContenido([id = ventaId_] { releerVenta(id); }, this);
    contenido_->hide();

    notaCredito_ = new IconButton(QStringLiteral("assignment_return"), palette::ink, QStringLiteral("Nota de crédito"));
    notaCredito_->setObjectName(QStringLiteral("notaCredito"));
    connect(notaCredito_, &QAbstractButton::clicked, this, [this] { abrirNotaCredito(); });
    anular_ = new IconButton(QStringLiteral("cancel"), palette::ink, QStringLiteral("Anular venta"));
    anular_->setObjectName(QStringLiteral("anular"));
    connect(anular_, &QAbstractButton::clicked, this, [this] { pedirMotivo(); });
    notaCredito_->hide();
    anular_->hide();

    auto *page = new SimplePage(QStringLiteral("Detalle de venta"), pagina_);
    page->addAction(notaCredito_);
    page->addAction(anular_);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);

    consumer_ = new state::Consumer(this, [this] { render(); });
    consumer_->renderNow();
    session_guard::returnToLoginOnSignOut(this, consumer_);
}

void VentaDetailScreen::render() {
    const auto auth = consumer_->watch(auth_controller::authControllerProvider);
    const auto *user = auth.valueOrNull();
    const bool puedeDevolver = user && *user && (*user)->hasPermission(permission_keys::ingresarDevoluciones);
    const auto estado = consumer_->watch(ventas_providers::ventaDetailProvider(ventaId_));
    const auto notas = consumer_->watch(notas_credito_controller::notasCreditoPorVentaProvider(ventaId_));

    const VentaModel *venta = pagina_->mostrar(estado);
    if (venta) {
        // While they load or when they fail, the notes show nothing.
        std::optional<std::vector<NotaCreditoModel>> lista;
        if (notas.isData()) lista = notas.value();
        contenido_->mostrar(*venta, lista);
        pagina_->mostrarContenido(contenido_);
    }
    const bool acciones = venta && puedeDevolver && !venta->estaAnulada();
    notaCredito_->setVisible(acciones);
    anular_->setVisible(acciones);
    anular_->setEnabled(!anulando_);
}

void VentaDetailScreen::abrirNotaCredito() {
    const auto estado = consumer_->read(ventas_providers::ventaDetailProvider(ventaId_));
    const VentaModel *venta = estado.valueOrNull();
    if (!venta) return;
    if (Navigator *n = Navigator::of(this)) n->push(new NotaCreditoFormScreen(*venta));
}

void VentaDetailScreen::pedirMotivo() {
    if (anulando_) return;
    QPointer<VentaDetailScreen> alive(this);
    AnularVentaDialog::abrir(this, [alive](std::optional<QString> motivo) {
        if (!alive || alive->anulando_ || !motivo || motivo->isEmpty()) return;
        async::detach(alive->anular(*motivo));
    });
}

async::Task<void> VentaDetailScreen::anular(QString motivo) {
    auto alive = async::guard(this);
    const QString id = ventaId_;
    anulando_ = true;
    consumer_->renderNow();
    std::exception_ptr error;
    try {
        auto repositorio = consumer_->read(ventas_providers::ventasRepositoryProvider);
        co_await repositorio->anular(id, motivo);
    } catch (...) {
        error = std::current_exception();
    }
    if (!error && state::hasContainer()) {
        state::container().invalidate(ventas_providers::ventaDetailProvider(id));
        state::container().invalidate(ventas_providers::ventasListProvider);
    }
    if (!alive) co_return;
    snack_bar::show(this, error ? QStringLiteral("No se pudo anular: ") + ValidationErrors::messageOf(error)
                                : QStringLiteral("Venta anulada"));
    anulando_ = false;
    consumer_->renderNow();
}
