#include "controllers/venta_en_curso.h"

#include "controllers/cart_controller.h"
#include "core/offline/escritura_offline.h"

namespace {

const QString kManual = QStringLiteral("manual");

} // namespace

bool VentaEnCurso::cobroPointAprobado() const { return mpOrderId && *mpOrderId != kManual; }

std::optional<QString> VentaEnCurso::mpOrderIdParaEnviar() const {
    return cobroPointAprobado() ? mpOrderId : std::nullopt;
}

VentaEnCurso VentaEnCursoNotifier::build() {
    // An emptied cart is a sale given up or recorded: its charge goes with it.
    std::weak_ptr<NotifierBase> weak = keepAlive();
    ref().listen<std::vector<CartItem>>(cart_controller::cartProvider,
                                        [weak](const std::vector<CartItem> *, const std::vector<CartItem> &cart) {
                                            auto self = std::static_pointer_cast<VentaEnCursoNotifier>(weak.lock());
                                            if (self && cart.empty()) self->limpiar();
                                        });
    return {};
}

QString VentaEnCursoNotifier::ventaId() {
    VentaEnCurso actual = state();
    if (actual.ventaId) return *actual.ventaId;
    actual.ventaId = escritura_offline::nuevoId();
    setState(actual);
    return *actual.ventaId;
}

void VentaEnCursoNotifier::guardarCobroPoint(QString resultado, std::optional<ClienteModel> cliente) {
    VentaEnCurso actual = state();
    actual.mpOrderId = std::move(resultado);
    actual.cliente = std::move(cliente);
    setState(std::move(actual));
}

void VentaEnCursoNotifier::limpiar() {
    if (state() != VentaEnCurso{}) setState({});
}

namespace venta_en_curso {

const state::NotifierProvider<VentaEnCursoNotifier> ventaEnCursoProvider{
    {.name = QStringLiteral("ventaEnCursoProvider"), .sessionScoped = true}};

} // namespace venta_en_curso
