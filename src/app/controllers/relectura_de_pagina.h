#pragma once

// A page's data read again from the service: when the page opens (what is held shows at once
// meanwhile), and on its refresh action and F5, which wait for the page's main value.
//
//   relectura_de_pagina::alAbrir(datosDeLaPagina(), {.proveedor = id});
//   new RefreshAction(this, [this] { return relectura_de_pagina::refrescar(
//       consumer_, datosDeLaPagina(), {.proveedor = id}, proveedorDetailProvider(id)); }, nullptr, palette::ink);

#include "controllers/mapa_de_escrituras.h"
#include "core/state/consumer.h"

namespace relectura_de_pagina {

inline void alAbrir(const std::vector<mapa_de_escrituras::Dato> &datos, const mapa_de_escrituras::Claves &claves) {
    mapa_de_escrituras::releer(datos, claves);
}

// `principal`: the provider whose new value ends the refresh; a failure is the page's to show.
template <typename P>
async::Task<void> refrescar(state::Consumer *consumer, std::vector<mapa_de_escrituras::Dato> datos,
                            mapa_de_escrituras::Claves claves, P principal) {
    mapa_de_escrituras::releer(datos, claves);
    auto espera = consumer->read(principal.future());
    try {
        co_await std::move(espera);
    } catch (...) {
        // The page shows the failure.
    }
}

} // namespace relectura_de_pagina
