#include "controllers/cart_controller.h"

#include "controllers/cobro_guardado.h"
#include "core/platform/platform.h"

#include <algorithm>

std::vector<CartItem> CartNotifier::build() {
    // The platform's player stays with the notifier until the provider goes.
    player_ = platform::services().sound;
    ref().onDispose([this] { player_.reset(); });
    // The lines of a card charge held when the last run ended.
    if (const auto archivo = cobro_guardado::archivoDeLaSesion(ref()))
        if (auto guardado = cobro_guardado::leer(*archivo)) return guardado->items;
    return {};
}

void CartNotifier::agregar(const ArticuloModel &articulo) {
    if (player_) {
        try {
            player_->play(cart_controller::beepAsset);
        } catch (...) {
            // A beep that cannot play never stops the sale.
        }
    }
    const auto items = state();
    const auto it = std::find_if(items.begin(), items.end(),
                                 [&](const CartItem &item) { return item.articulo.id == articulo.id; });
    if (it == items.end()) {
        auto next = items;
        next.push_back(CartItem{articulo, 1});
        setState(std::move(next));
        return;
    }
    actualizarCantidad(articulo.id, it->cantidad + 1);
}

void CartNotifier::actualizarCantidad(const QString &articuloId, qint64 cantidad) {
    if (cantidad <= 0) {
        quitar(articuloId);
        return;
    }
    auto next = state();
    for (auto &item : next)
        if (item.articulo.id == articuloId) item.cantidad = cantidad;
    setState(std::move(next));
}

void CartNotifier::quitar(const QString &articuloId) {
    auto next = state();
    std::erase_if(next, [&](const CartItem &item) { return item.articulo.id == articuloId; });
    setState(std::move(next));
}

void CartNotifier::vaciar() { setState({}); }

void CartNotifier::quitarVendidos(const std::vector<CartItem> &vendidos) {
    auto next = state();
    for (const CartItem &vendido : vendidos)
        for (auto &item : next)
            if (item.articulo.id == vendido.articulo.id) item.cantidad -= vendido.cantidad;
    std::erase_if(next, [](const CartItem &item) { return item.cantidad <= 0; });
    setState(std::move(next));
}

namespace cart_controller {

const state::NotifierProvider<CartNotifier> cartProvider{
    {.name = QStringLiteral("cartProvider"), .sessionScoped = true}};

const state::Provider<qint64> cartTotalProvider{
    [](state::Ref ref) {
        qint64 total = 0;
        for (const auto &item : ref.watch(cartProvider)) total += item.articulo.precioVigente * item.cantidad;
        return total;
    },
    {.name = QStringLiteral("cartTotalProvider"), .sessionScoped = true}};

} // namespace cart_controller
