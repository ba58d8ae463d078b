#pragma once

// The point of sale's held card charge as the business's file held it when the session began,
// read once per session and business (cobro_guardado::recuperar): the cart and the sale's
// charge both start from it. A damaged file was set aside; the point of sale says so once.
//
//   const auto r = ref.watch(cobro_recuperado::recuperadoProvider);   // r.guardado
//   if (auto aviso = consumer->read(cobro_recuperado::avisoProvider.notifier())->tomar()) ...

#include "controllers/cobro_guardado.h"
#include "core/state/state.h"

#include <optional>

class AvisoCobroDanadoNotifier : public state::Notifier<std::optional<QString>> {
public:
    std::optional<QString> build() override;
    // The message about the damaged file, once; none afterwards and when nothing was set aside.
    std::optional<QString> tomar();
};

namespace cobro_recuperado {

extern const state::Provider<cobro_guardado::Recuperado> recuperadoProvider;
extern const state::NotifierProvider<AvisoCobroDanadoNotifier> avisoProvider;

// "No se pudo recuperar el cobro con tarjeta guardado: …", naming where the file was set aside.
QString mensajeDeDanado(const cobro_guardado::Recuperado &recuperado);

} // namespace cobro_recuperado
