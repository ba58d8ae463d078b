#pragma once

// The cart of the point of sale: kept for the whole session, so a half-built sale survives
// leaving the point-of-sale page; emptied by a sign-in, a sign-out or another business.

#include "core/platform/services.h"
#include "core/state/state.h"
#include "models/cart_item.h"

#include <memory>
#include <optional>
#include <vector>

class CartNotifier : public state::Notifier<std::vector<CartItem>> {
public:
    std::vector<CartItem> build() override;

    // One more unit of the article (a new line at the end when it has none); plays the beep.
    // False, and the cart as it was, when the total could no longer be summed exactly.
    bool agregar(const ArticuloModel &articulo);
    // Sets the quantity of the article's line; 0 or less removes it. False, and the cart as it
    // was, when the total could no longer be summed exactly.
    bool actualizarCantidad(const QString &articuloId, qint64 cantidad);
    void quitar(const QString &articuloId);
    void vaciar();

private:
    std::shared_ptr<platform::SoundPlayer> player_;
};

namespace cart_controller {

inline const QString beepAsset = QStringLiteral(":/assets/audio/beep.wav");

extern const state::NotifierProvider<CartNotifier> cartProvider;

// The largest total the cart takes, in cents: every amount up to it is exact as a double too.
inline constexpr qint64 kTotalMaximo = qint64(1) << 53;
inline const QString totalDemasiadoGrande =
    QStringLiteral("El total no se puede sumar: el precio o la cantidad son demasiado grandes.");
// Σ price in force × quantity, in cents; none when it overflows or passes kTotalMaximo.
std::optional<qint64> totalExacto(const std::vector<CartItem> &items);
// Σ price in force × quantity, in cents.
extern const state::Provider<qint64> cartTotalProvider;

} // namespace cart_controller
