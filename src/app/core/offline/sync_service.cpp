/*
 * Runs a synchronisation in a fixed order: replay the queued operations, push the article changes,
 * then pull. The pull comes last so that it merges after accepted rows have lost their pending
 * flag. The token generation noted at the start in sesion_ ties the run to one session and is
 * compared again before requests go out. Rows leave the queues only once the service has accepted
 * them, so an interrupted run can be repeated.
 */
#include "core/offline/sync_service.h"

#include "core/json/json.h"

#include <QSet>

#include <stdexcept>

namespace {

// Both the table name that selects queue rows and the key of the list in the request.
const QString kArticulos = QStringLiteral("articulos");

// Rows of other tables are not sent and stay in the queue.
std::vector<SyncQueueItem> deArticulos(std::vector<SyncQueueItem> filas) {
    std::erase_if(filas, [](const SyncQueueItem &f) { return f.tabla != kArticulos; });
    return filas;
}

// {"articulos": [payload, ...]} in row order; a payload that is not an object fails.
OrderedJson cambiosDe(const std::vector<SyncQueueItem> &filas) {
    OrderedJson lista = OrderedJson::array();
    for (const auto &fila : filas) {
        OrderedJson payload;
        try {
            payload = json::parseOrdered(fila.payload.toUtf8());
        } catch (const OrderedJson::parse_error &) {
        }
        // Text that does not parse leaves the payload null, so it ends here together with valid
        // JSON such as "[1]". Nothing has been sent or removed yet.
        if (!payload.is_object())
            throw std::runtime_error("El cambio pendiente " + std::to_string(fila.id) + " no es un objeto JSON");
        lista.push_back(std::move(payload));
    }
    OrderedJson cambios = OrderedJson::object();
    cambios[kArticulos.toStdString()] = std::move(lista);
    return cambios;
}

// Removes the sent rows; an article whose changes all went out is no longer pending. One
// transaction, so a failure cannot leave an article pending with nothing left to send.
auto envioAceptado(std::vector<SyncQueueItem> enviadas) {
    return [enviadas = std::move(enviadas)](db::Transaction &tx) {
        const auto &cola = SyncQueueItemsTable::definition();
        const auto &articulos = LocalArticulosTable::definition();
        QList<qint64> ids;
        QSet<QString> entidades;
        for (const auto &fila : enviadas) {
            ids.append(fila.id);
            entidades.insert(fila.entidadId);
        }
        tx.deleteFrom(cola).where(cola.id.isIn(ids)).go();
        // Read after the deletion, so only unsent changes turn up. If rows 5 and 6 of an article
        // were sent and row 9 was queued meanwhile, row 9 keeps the article pending.
        for (const auto &restante : tx.select(cola).where(cola.entidadId.isIn(entidades)).get())
            entidades.remove(restante.entidadId);
        if (!entidades.isEmpty())
            tx.update(articulos).where(articulos.id.isIn(entidades)).write({.pendienteSync = false});
    };
}

async::Task<void> aceptarEnvio(AppDatabase &db, std::vector<SyncQueueItem> enviadas) {
    return db.transaction(envioAceptado(std::move(enviadas)));
}

auto colaCompleta(AppDatabase &db) {
    return db.select(db.syncQueueItems).orderBy({db.syncQueueItems.id.asc()}).get();
}

} // namespace

SesionCambiadaError::SesionCambiadaError()
    : std::runtime_error("La sesión cambió durante la sincronización; lo pendiente espera a su sesión") {}

// api_ is built from the member because the parameter has already been moved from; client_ must
// therefore be declared before api_.
SyncService::SyncService(std::shared_ptr<AppDatabase> db, std::shared_ptr<ApiClient> client)
    : db_(std::move(db)), client_(std::move(client)), api_(client_) {}

// Call it after the last wait before a request: a session may change during any suspension.
void SyncService::exigirSesionDeLaCorrida() const {
    if (client_->tokenGeneration() != sesion_) throw SesionCambiadaError();
}

async::Task<void> SyncService::sincronizar(AlReproducir alReproducir) {
    sesion_ = client_->tokenGeneration();
    Rechazo rechazo = co_await reproducirOperacionesPendientes(std::move(alReproducir));
    co_await pushPendientes();
    co_await pull();
    // A refusal "for now" is held back until here so that push and pull still run; if one of them
    // throws, that error is the one the caller gets.
    if (rechazo.error) std::rethrow_exception(rechazo.error);
}

async::Task<void> SyncService::pushPendientes() {
    auto todas = co_await colaCompleta(*db_);
    auto enviar = deArticulos(std::move(todas));
    if (enviar.empty()) co_return;
    const QString deviceId = co_await storage_.getOrCreateDeviceId();
    exigirSesionDeLaCorrida();
    auto respuesta = co_await api_.push(cambiosDe(enviar), deviceId);
    // Reached only when the push did not throw; otherwise the rows wait for the next run.
    co_await aceptarEnvio(*db_, std::move(enviar));
}
