#include "controllers/sync_controller.h"

#include "controllers/auth_controller.h"
#include "controllers/escrituras_de_la_sincronizacion.h"
#include "core/offline/connectivity_service.h"
#include "core/offline/sync_service.h"
#include "providers/sesion_actual.h"
#include "providers/sync_providers.h"

#include "core/network/api_error.h"

#include <QCoreApplication>
#include <QDebug>

#include <algorithm>

namespace sync_controller {
const state::NotifierProvider<SyncController> syncControllerProvider{{.name = QStringLiteral("syncControllerProvider")}};
} // namespace sync_controller

namespace {

SyncState estadoSin(SyncEstado estado) { return SyncState{estado, std::nullopt}; }
SyncState estadoError(const QString &texto) { return SyncState{SyncEstado::error, texto}; }

// Signed in as a user the service has confirmed.
bool verificada(const state::AsyncValue<std::optional<UserModel>> &sesion) {
    const auto *u = sesion.valueOrNull();
    return u && *u && !(*u)->sinVerificar;
}

// The replay stopped at an operation the service turned away for now.
bool esDemora(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const OperacionDemoradaError &) {
        return true;
    } catch (...) {
    }
    return false;
}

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
            self->reintento_.reset();
            self->cambios_.cancel();
        }
    });
    cambios_ = ref().read(sync_providers::connectivityServiceProvider)->cambios().listen([disparar](bool conectado) {
        if (conectado) disparar();
    });
    periodico_ = async::periodic(kIntervalo, disparar);
    ref().listen<state::AsyncValue<std::optional<UserModel>>>(
        auth_controller::authControllerProvider, [disparar, weak](const auto *antes, const auto &despues) {
            if (despues.isLoading()) return;
            const sesion_actual::Clave ahora = sesion_actual::claveDe(despues);
            const bool otraSesion = antes && !ahora.vacia() && ahora != sesion_actual::claveDe(*antes);
            if (otraSesion) {
                if (auto self = weak.lock()) self->empezarDeCero();
            }
            if (!verificada(despues)) return;
            // A session the service just confirmed, or one begun after another (or none): what
            // it kept goes out now, once the providers of that session are rebuilt.
            if (antes && verificada(*antes) && !otraSesion) return;
            QMetaObject::invokeMethod(QCoreApplication::instance(), disparar, Qt::QueuedConnection);
        });
    inicial_ = async::singleShot(std::chrono::milliseconds(0), disparar);
    return SyncState{};
}

void SyncController::empezarDeCero() {
    rechazosSeguidos_ = 0;
    noAntesDe_ = QDateTime();
    reintento_.reset();
    setState(SyncState{}); // a run of the previous session stores nothing now
}

void SyncController::lanzar() {
    async::detach(sincronizar(), [](std::exception_ptr error) {
        qWarning().noquote() << "SyncController:" << async::describe(error);
    });
}

std::chrono::milliseconds SyncController::esperaTras(int rechazosSeguidos) {
    std::chrono::milliseconds espera = kPrimeraEspera;
    for (int i = 1; i < rechazosSeguidos && espera < kEsperaMaxima; ++i) espera *= 2;
    return std::min(espera, kEsperaMaxima);
}

void SyncController::programarReintento(bool demorada) {
    if (!demorada) {
        rechazosSeguidos_ = 0;
        noAntesDe_ = QDateTime();
        reintento_.reset();
        return;
    }
    const std::chrono::milliseconds espera = esperaTras(++rechazosSeguidos_);
    noAntesDe_ = async::now().addMSecs(espera.count());
    std::weak_ptr<SyncController> weak = std::static_pointer_cast<SyncController>(keepAlive());
    reintento_ = async::singleShot(espera, [weak] {
        if (auto self = weak.lock()) self->lanzar();
    });
}

async::Task<void> SyncController::sincronizarAntesDeSalir() {
    auto keep = keepAlive();
    while (ocupado_ && mounted()) co_await async::sleep(std::chrono::milliseconds(100));
    noAntesDe_ = QDateTime();
    co_await sincronizar();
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

bool SyncController::sesionSinVerificar() {
    try {
        const auto sesion = ref().read(auth_controller::authControllerProvider);
        const auto *usuario = sesion.valueOrNull();
        return usuario && *usuario && (*usuario)->sinVerificar;
    } catch (...) {
        return false;
    }
}

async::Task<void> SyncController::sincronizar() {
    // Dropped, not deferred: while a run is under way, or while nobody is signed in (a run
    // then would only see refusals).
    if (ocupado_ || !mounted() || !haySesion()) co_return;
    if (noAntesDe_.isValid() && async::now() < noAntesDe_) co_return; // waiting after a refusal for now
    if (sesionSinVerificar()) {
        // Opened from the remembered user while the service did not answer: nothing can be
        // sent until it confirms the session, which starts a run.
        setState(estadoSin(SyncEstado::sinConexion));
        co_return;
    }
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
            // What the replayed operations changed is read again, as after any write.
            auto corrida = escrituras_de_la_sincronizacion::sincronizar(ref().read(sync_providers::syncServiceProvider));
            co_await std::move(corrida);
        }
    } catch (...) {
        fallo = std::current_exception();
    }
    ocupado_ = false;
    if (!call.current()) {
        // Another session began meanwhile: this outcome is not its own, and the run it asked
        // for was dropped while this one ran.
        if (mounted()) lanzar();
        co_return;
    }
    if (conectado) programarReintento(fallo && esDemora(fallo));
    if (fallo)
        setState(call, estadoError(async::describe(fallo)));
    else if (!conectado)
        setState(call, estadoSin(SyncEstado::sinConexion));
    else
        setState(call, estadoSin(SyncEstado::sincronizado));
}
