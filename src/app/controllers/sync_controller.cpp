#include "controllers/sync_controller.h"

#include "controllers/auth_controller.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/sync_service.h"
#include "providers/sync_providers.h"

#include <QDebug>

namespace sync_controller {
const state::NotifierProvider<SyncController> syncControllerProvider{{.name = QStringLiteral("syncControllerProvider")}};
} // namespace sync_controller

namespace {

SyncState estadoSin(SyncEstado estado) { return SyncState{estado, std::nullopt}; }
SyncState estadoError(const QString &texto) { return SyncState{SyncEstado::error, texto}; }

} // namespace

SyncState SyncController::build() {
    std::weak_ptr<SyncController> weak = std::static_pointer_cast<SyncController>(keepAlive());
    auto disparar = [weak] {
        if (auto self = weak.lock()) self->lanzar();
    };
    ref().onDispose([weak] {
        if (auto self = weak.lock()) {
            self->periodico_.reset();
            self->inicial_.reset();
            self->cambios_.cancel();
        }
    });
    cambios_ = ref().read(sync_providers::connectivityServiceProvider)->cambios().listen([disparar](bool conectado) {
        if (conectado) disparar();
    });
    periodico_ = async::periodic(kIntervalo, disparar);
    inicial_ = async::singleShot(std::chrono::milliseconds(0), disparar);
    return SyncState{};
}

void SyncController::lanzar() {
    async::detach(sincronizar(), [](std::exception_ptr error) {
        qWarning().noquote() << "SyncController:" << async::describe(error);
    });
}

bool SyncController::haySesion() {
    try {
        const auto sesion = ref().read(auth_controller::authControllerProvider);
        const auto *usuario = sesion.valueOrNull();
        return usuario && usuario->has_value();
    } catch (...) {
        return false;
    }
}

async::Task<void> SyncController::sincronizar() {
    // Dropped, not deferred: while a run is under way, or while nobody is signed in (a run
    // then would only see refusals).
    if (ocupado_ || !mounted() || !haySesion()) co_return;
    auto keep = keepAlive();
    const state::Call call = beginCall();
    ocupado_ = true;
    bool conectado = false;
    std::exception_ptr fallo;
    try {
        auto conectividad = ref().read(sync_providers::connectivityServiceProvider);
        conectado = co_await conectividad->tieneConexion();
        if (conectado && call.current()) {
            setState(call, estadoSin(SyncEstado::sincronizando));
            auto servicio = ref().read(sync_providers::syncServiceProvider);
            co_await servicio->sincronizar();
        }
    } catch (...) {
        fallo = std::current_exception();
    }
    ocupado_ = false;
    if (fallo)
        setState(call, estadoError(async::describe(fallo)));
    else if (!conectado)
        setState(call, estadoSin(SyncEstado::sinConexion));
    else
        setState(call, estadoSin(SyncEstado::sincronizado));
}
