#pragma once

// Which version of the application is published, and opening its download.

#include "core/async/tasks.h"
#include "core/state/state.h"
#include "models/info_version.h"

#include <memory>
#include <optional>

class ActualizacionService {
public:
    // GET "/app-version" through a client of its own, without the sign-in token (so it works
    // before sign-in). None on any failure or a malformed answer; never fails.
    async::Task<std::optional<InfoVersion>> consultar();

    // Hands `url` to the system browser; false when it is not an https address or could not
    // be opened.
    async::Task<bool> abrirDescarga(QString url);
};

namespace actualizacion_service {
inline const state::Provider<std::shared_ptr<ActualizacionService>> actualizacionServiceProvider{
    [](state::Ref) { return std::make_shared<ActualizacionService>(); }};
} // namespace actualizacion_service
