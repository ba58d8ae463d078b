/*
 * Holds the sale's lines as notifier state and derives their total in cents. A change copies the
 * state, edits the copy and publishes it with setState; agregar and actualizarCantidad first pass
 * the copy through totalExacto, so a refused change publishes nothing. cartTotalProvider watches
 * the cart and sums it again when it changes. The first state comes from recuperadoProvider, which
 * hands back the lines of an unfinished sale.
 */
#include "controllers/cart_controller.h"

#include "controllers/cobro_recuperado.h"
#include "core/platform/platform.h"

#include <algorithm>

std::vector<CartItem> CartNotifier::build() {
    // The platform's player stays with the notifier until the provider goes.
    player_ = platform::services().sound;
    ref().onDispose([this] { player_.reset(); });
    // The lines of a card charge held when the last run ended.
    const cobro_guardado::Recuperado recuperado = ref().watch(cobro_recuperado::recuperadoProvider);
    return recuperado.guardado ? recuperado.guardado->items : std::vector<CartItem>();
}

bool CartNotifier::agregar(const ArticuloModel &articulo) {
    auto next = state();
    const auto it = std::find_if(next.begin(), next.end(),
                                 [&](const CartItem &item) { return item.articulo.id == articulo.id; });
    // Articles match by id. A line already in the cart keeps the article data it was added with,
    // price included; only its quantity grows.
    if (it == next.end())
        next.push_back(CartItem{articulo, 1});
    else if (__builtin_add_overflow(it->cantidad, 1, &it->cantidad))
        return false;
    // Checked before the beep, so a refused article makes no sound.
    if (!cart_controller::totalExacto(next)) return false;
    if (player_) {
        try {
            player_->play(cart_controller::beepAsset);
        } catch (...) {
            // A beep that cannot play never stops the sale.
        }
    }
    setState(std::move(next));
    return true;
}

bool CartNotifier::actualizarCantidad(const QString &articuloId, qint64 cantidad) {
    if (cantidad <= 0) {
        quitar(articuloId);
        return true;
    }
    auto next = state();
    // An id with no line leaves the copy as it was, and that alone is not reported as a failure.
    for (auto &item : next)
        if (item.articulo.id == articuloId) item.cantidad = cantidad;
    if (!cart_controller::totalExacto(next)) return false;
    setState(std::move(next));
    return true;
}

void CartNotifier::quitar(const QString &articuloId) {
    auto next = state();
    std::erase_if(next, [&](const CartItem &item) { return item.articulo.id == articuloId; });
    setState(std::move(next));
}

void CartNotifier::vaciar() { setState({}); }

void CartNotifier::quitarVendidos(const std::vector<CartItem> &vendidos) {
    auto next = state();
    // Subtracts instead of clearing, so units beyond those sold stay: 3 in the cart less 2 sold
    // leaves 1, while 3 less 3 gives 0 and the line is erased below.
    for (const CartItem &vendido : vendidos)
        for (auto &item : next)
            if (item.articulo.id == vendido.articulo.id) item.cantidad -= vendido.cantidad;
    std::erase_if(next, [](const CartItem &item) { return item.cantidad <= 0; });
    setState(std::move(next));
}

namespace cart_controller {

const state::NotifierProvider<CartNotifier> cartProvider{
    {.name = QStringLiteral("cartProvider"), .sessionScoped = true}};

std::optional<qint64> totalExacto(const std::vector<CartItem> &items) {
    qint64 total = 0;
    for (const CartItem &item : items) {
        qint64 linea = 0;
        // Both steps are checked because either can leave the range of qint64, and plain signed
        // overflow is undefined. A price of 1500 and a quantity of 3 add 4500.
        if (__builtin_mul_overflow(item.articulo.precioVigente, item.cantidad, &linea) ||
            __builtin_add_overflow(total, linea, &total))
            return std::nullopt;
    }
    if (total > kTotalMaximo || total < -kTotalMaximo) return std::nullopt;
    return total;
}

// A total that cannot be summed reads as 0 here, the same as an empty cart; totalExacto tells the
// two apart.
const state::Provider<qint64> cartTotalProvider{
    [](state::Ref ref) { return totalExacto(ref.watch(cartProvider)).value_or(0); },
    {.name = QStringLiteral("cartTotalProvider"), .sessionScoped = true}};

} // namespace cart_controller
