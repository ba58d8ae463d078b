#include "controllers/venta_controller.h"

#include "controllers/auth_controller.h"
#include "controllers/cart_controller.h"
#include "controllers/mapa_de_escrituras.h"
#include "controllers/venta_en_curso.h"
#include "core/network/api_error.h"
#include "core/offline/escritura_offline.h"
#include "providers/ventas_providers.h"
#include "core/network/respuesta_ilegible.h"

namespace {

using VentaState = state::AsyncValue<std::optional<VentaModel>>;

// How an attempt ended for the sale kept on disk.
enum class Final { registrada, rechazada, incierta };

Final finalDe(std::exception_ptr error, std::optional<int> &estado) {
    if (!error) return Final::registrada;
    try {
        std::rethrow_exception(error);
    } catch (const RespuestaIlegible &) {
        return Final::registrada;
    } catch (const ApiError &e) {
        estado = e.status();
        return e.rechazaLaEscritura() ? Final::rechazada : Final::incierta;
    } catch (...) {
    }
    return Final::incierta;
}

} // namespace

namespace venta_controller {

const state::AsyncNotifierProvider<VentaController> ventaControllerProvider{
    {.name = QStringLiteral("ventaControllerProvider"), .sessionScoped = true}};

} // namespace venta_controller

async::Task<std::optional<VentaModel>> VentaController::build() { co_return std::nullopt; }

async::Task<void> VentaController::confirmar(NuevaVenta venta) { return registrar(std::move(venta), true); }

async::Task<void> VentaController::encolar(NuevaVenta venta) { return registrar(std::move(venta), false); }

async::Task<void> VentaController::registrar(NuevaVenta venta, bool enviar) {
    auto keep = keepAlive();
    // The sale reads again what it changed itself, once the cart is done with (below).
    const mapa_de_escrituras::EscrituraEnCurso escritura;
    const state::Call call = beginCall();
    replaceState(call, VentaState::loading());
    if (!venta.id) venta.id = escritura_offline::nuevoId();
    // On disk before the request leaves: a run ended while it is awaited offers this sale
    // again under its id, never as a new one. Not sent when it cannot be kept.
    if (enviar && !ref().read(venta_en_curso::ventaEnCursoProvider.notifier())->enviando(venta)) {
        ref().read(venta_en_curso::ventaEnCursoProvider.notifier())->envioRechazado();
        setState(call, VentaState::error(std::make_exception_ptr(
                           std::runtime_error("No se pudo guardar la venta en el disco antes de enviarla"))));
        co_return;
    }
    auto repository = ref().read(ventas_providers::ventasRepositoryProvider);
    const std::vector<CartItem> enviadas = venta.items;
    const mapa_de_escrituras::Claves claves{.cliente = venta.clienteId};
    auto intento = enviar ? repository->crear(std::move(venta)) : repository->encolar(std::move(venta));
    std::optional<VentaModel> registrada;
    std::exception_ptr failure;
    try {
        registrada = co_await std::move(intento);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!mounted()) co_return;
    auto enCurso = ref().read(venta_en_curso::ventaEnCursoProvider.notifier());
    std::optional<int> estado;
    const Final final = finalDe(failure, estado);
    if (final != Final::registrada) {
        // Refused: not recorded. Any other end keeps the sale on disk to be sent again.
        if (final == Final::rechazada) enCurso->envioRechazado();
        setState(call, VentaState::error(failure));
        enCurso->soltarApartados();
        if (estado == 401) {
            auto salida = ref().read(auth_controller::authControllerProvider.notifier())->logout();
            async::detach(std::move(salida), [](std::exception_ptr) {});
        }
        co_return;
    }
    // The sale exists now (recorded, or queued here): its lines and its charge can never be
    // sold again, even when nobody watches this state any more. What was added meanwhile
    // stays in the cart. A 2xx that could not be read is recorded too: the error says so.
    ref().read(cart_controller::cartProvider.notifier())->quitarVendidos(enviadas);
    enCurso->limpiar();
    const bool vigente =
        setState(call, failure ? VentaState::error(failure) : VentaState::data(std::move(registrada)));
    enCurso->soltarApartados();
    if (!vigente) co_return;
    auto relectura = mapa_de_escrituras::despues(mapa_de_escrituras::Escritura::ventaRegistrada, claves, nullptr);
    co_await std::move(relectura);
}

void VentaController::limpiar() { setState(VentaState::data(std::nullopt)); }
