#include "controllers/venta_controller.h"

#include "controllers/cart_controller.h"
#include "controllers/mapa_de_escrituras.h"
#include "controllers/venta_en_curso.h"
#include "providers/ventas_providers.h"

namespace {

using VentaState = state::AsyncValue<std::optional<VentaModel>>;

} // namespace

namespace venta_controller {

const state::AsyncNotifierProvider<VentaController> ventaControllerProvider{
    {.name = QStringLiteral("ventaControllerProvider"), .sessionScoped = true}};

} // namespace venta_controller

async::Task<std::optional<VentaModel>> VentaController::build() { co_return std::nullopt; }

async::Task<void> VentaController::confirmar(NuevaVenta venta) {
    auto keep = keepAlive();
    // The sale reads again what it changed itself, once the cart is done with (below).
    const mapa_de_escrituras::EscrituraEnCurso escritura;
    const state::Call call = beginCall();
    replaceState(call, VentaState::loading());
    const std::vector<CartItem> enviadas = venta.items;
    const mapa_de_escrituras::Claves claves{.cliente = venta.clienteId};
    std::optional<VentaModel> registrada;
    std::exception_ptr failure;
    try {
        auto repository = ref().read(ventas_providers::ventasRepositoryProvider);
        registrada = co_await repository->crear(std::move(venta));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!mounted()) co_return;
    auto enCurso = ref().read(venta_en_curso::ventaEnCursoProvider.notifier());
    if (failure) {
        setState(call, VentaState::error(failure));
        enCurso->soltarApartados();
        co_return;
    }
    // The sale exists now: its lines and its charge can never be sold again, even when nobody
    // watches this state any more. What was added meanwhile stays in the cart.
    ref().read(cart_controller::cartProvider.notifier())->quitarVendidos(enviadas);
    enCurso->limpiar();
    const bool vigente = setState(call, VentaState::data(std::move(registrada)));
    enCurso->soltarApartados();
    if (!vigente) co_return;
    auto relectura = mapa_de_escrituras::despues(mapa_de_escrituras::Escritura::ventaRegistrada, claves, nullptr);
    co_await std::move(relectura);
}

void VentaController::limpiar() { setState(VentaState::data(std::nullopt)); }
