#pragma once

// One synchronisation run: replay the queue of operations made without a connection, send the
// article changes left in the change queue of schema version 1, then pull the service's
// changes since the last pull into the six mirrored tables.
//
//   co_await service->sincronizar();   // throws the first failure that ends the run
//
// Keep the service alive until the run ends (hold the shared_ptr). Runs must not overlap: the
// synchronisation controller starts one at a time. A run belongs to the session it started in:
// the database is that session's business's, and no request goes out once the client's token
// has changed (SesionCambiadaError), so a business's queue is never replayed under another's.

#include "core/network/api_client.h"
#include "core/offline/app_database.h"
#include "core/offline/sync_api_service.h"
#include "services/secure_storage_service.h"

#include <functional>
#include <memory>
#include <optional>

// The replay stopped at an operation the service turned away for now (5xx, 408, 429): the run
// ends with this after its pull; the operation stays first in the queue.
class OperacionDemoradaError : public ApiError {
public:
    using ApiError::ApiError;
};

// The session changed during a run: it stopped before its next request.
class SesionCambiadaError : public std::runtime_error {
public:
    SesionCambiadaError();
};

// A queued operation the replay sent, and how it ended: `error` null when the service took it,
// else its failure (a refusal, "not now", or no answer).
struct OperacionReproducida {
    QString tipo; // "crear_venta", "registrar_movimiento", ...
    OrderedJson payload;
    std::exception_ptr error;
};

class SyncService {
public:
    SyncService(std::shared_ptr<AppDatabase> db, std::shared_ptr<ApiClient> client);

    // `alReproducir` (optional) hears each queued operation sent, once it ended.
    using AlReproducir = std::function<void(OperacionReproducida)>;
    async::Task<void> sincronizar(AlReproducir alReproducir = {});

    // The sync_meta key of the last completed pull's "server_time".
    static constexpr const char *kLastPullAt = "last_pull_at";

private:
    // What the replay pass leaves for the rest of the run: nothing, or the refusal of a service
    // that answered but did not take the operation now (the run ends with it after the pull).
    struct Rechazo {
        std::exception_ptr error; // null: nothing pending
    };

    async::Task<Rechazo> reproducirOperacionesPendientes(AlReproducir alReproducir);
    async::Task<ApiResponse> reproducirUna(const QString &tipo, OrderedJson payload);
    async::Task<void> aceptarOperacion(const OperacionesPendiente &operacion);
    async::Task<qint64> registrarRechazo(const OperacionesPendiente &operacion, const QString &error, bool definitivo);

    async::Task<void> pushPendientes();
    // Throws SesionCambiadaError when the client's token is no longer the run's.
    void exigirSesionDeLaCorrida() const;

    async::Task<void> pull();
    async::Task<std::optional<QString>> leerUltimoPull();
    async::Task<qint64> guardarUltimoPull(const QString &serverTime);
    async::Task<void> pullArticulos(Json lista);
    async::Task<void> pullClientes(Json lista);
    async::Task<void> pullCajas(Json lista);
    async::Task<void> pullCajaMovimientos(Json lista);
    async::Task<void> pullVentas(Json lista);
    async::Task<void> pullVentaItems(Json lista);

    std::shared_ptr<AppDatabase> db_;
    std::shared_ptr<ApiClient> client_;
    SyncApiService api_;
    SecureStorageService storage_;
    quint64 sesion_ = 0; // the client's token generation when the run began
};
