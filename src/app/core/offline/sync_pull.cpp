// The pull: the service's changes since the last pull, merged into the mirrored tables.
#include "core/json/json_read.h"
#include "core/offline/local_mirror_merge.h"
#include "core/offline/sync_mapping.h"
#include "core/offline/sync_service.h"

// The checked answer, held across the merges (so not file-private: a coroutine frame keeps it).
struct RespuestaPull {
    QString serverTime;
    Json articulos, clientes, cajas, cajaMovimientos, ventas, ventaItems;
};

namespace {

// A list of "changes", taken out of it; null or missing counts as empty.
Json tomarLista(Json *changes, const char *key) {
    if (!changes || !json_read::optArray(*changes, key)) return Json::array();
    return std::move(changes->at(key));
}

// Everything is read (and checked) before anything is written. The lists are moved out of the
// answer, not copied: they can hold tens of thousands of records.
RespuestaPull leerRespuesta(Json body) {
    json_read::object(body);
    Json *changes = json_read::optMember(body, "changes") ? &body.at("changes") : nullptr;
    RespuestaPull r;
    r.serverTime = json_read::text(body, "server_time");
    r.articulos = tomarLista(changes, "articulos");
    r.clientes = tomarLista(changes, "clientes");
    r.cajas = tomarLista(changes, "cajas");
    r.cajaMovimientos = tomarLista(changes, "caja_movimientos");
    r.ventas = tomarLista(changes, "ventas");
    r.ventaItems = tomarLista(changes, "venta_items");
    return r;
}

// One list into one table, in one transaction; a record that breaks a rule rolls the whole
// list back.
template <typename Table, typename Map>
auto fusionar(Json registros, Map map, std::optional<QString> tipoOmitido = std::nullopt) {
    return [merge = local_mirror::detail::fusionar<Table>(std::move(registros), map,
                                                          local_mirror::detail::Reglas::estrictas,
                                                          std::move(tipoOmitido))](db::Transaction &tx) { merge(tx); };
}

auto leerMeta(AppDatabase &db) {
    return db.select(db.syncMeta).where(db.syncMeta.clave.equals(QLatin1String(SyncService::kLastPullAt))).getSingleOrNull();
}

SyncMetaCompanion ultimoPull(const QString &serverTime) {
    return SyncMetaCompanion::insert({.clave = QLatin1String(SyncService::kLastPullAt), .valor = serverTime});
}

} // namespace

async::Task<void> SyncService::pull() {
    const auto since = co_await leerUltimoPull();
    exigirSesionDeLaCorrida();
    auto respuesta = co_await api_.pull(since);
    auto cambios = leerRespuesta(std::move(respuesta.body));
    co_await pullArticulos(std::move(cambios.articulos));
    co_await pullClientes(std::move(cambios.clientes));
    co_await pullCajas(std::move(cambios.cajas));
    co_await pullCajaMovimientos(std::move(cambios.cajaMovimientos));
    co_await pullVentas(std::move(cambios.ventas));
    co_await pullVentaItems(std::move(cambios.ventaItems));
    co_await guardarUltimoPull(cambios.serverTime);
}

async::Task<std::optional<QString>> SyncService::leerUltimoPull() {
    const auto fila = co_await leerMeta(*db_);
    if (!fila) co_return std::nullopt;
    co_return std::optional<QString>(fila->valor);
}

async::Task<qint64> SyncService::guardarUltimoPull(const QString &serverTime) {
    return db_->into(db_->syncMeta).insertOrUpdate(ultimoPull(serverTime));
}

async::Task<void> SyncService::pullArticulos(Json lista) {
    return db_->transaction(
        fusionar<LocalArticulosTable>(std::move(lista), sync_mapping::companionArticuloFromServerJson));
}

async::Task<void> SyncService::pullClientes(Json lista) {
    return db_->transaction(
        fusionar<LocalClientesTable>(std::move(lista), sync_mapping::companionClienteFromServerJson));
}

async::Task<void> SyncService::pullCajas(Json lista) {
    return db_->transaction(fusionar<LocalCajasTable>(std::move(lista), sync_mapping::companionCajaFromServerJson));
}

// Movements of kind "venta" belong to sales and are never stored.
async::Task<void> SyncService::pullCajaMovimientos(Json lista) {
    return db_->transaction(fusionar<LocalCajaMovimientosTable>(
        std::move(lista), sync_mapping::companionCajaMovimientoFromServerJson, QStringLiteral("venta")));
}

async::Task<void> SyncService::pullVentas(Json lista) {
    return db_->transaction(fusionar<LocalVentasTable>(std::move(lista), sync_mapping::companionVentaFromServerJson));
}

// Sale lines have no pending flag: every one is taken, also when its sale was skipped.
async::Task<void> SyncService::pullVentaItems(Json lista) {
    return db_->batch([&lista](db::Batch &b) {
        const auto &t = LocalVentaItemsTable::definition();
        for (const Json &registro : lista)
            b.insert(t, sync_mapping::companionVentaItemFromServerJson(registro), db::InsertMode::insertOrReplace);
    });
}
