/*
 * Copies service records into the local tables in the background. Each public function picks a
 * table and its mapping, and fusionar turns the records into work for one transaction. That work
 * is queued and detached, so callers get no result and problems end up in the log. Sales take a
 * longer path, because their lines go to a second table in the same transaction.
 */
#include "core/offline/local_mirror.h"

#include "core/async/tasks.h"
#include "core/offline/local_mirror_merge.h"
#include "core/offline/sync_mapping.h"

#include <QDebug>

namespace local_mirror {

namespace detail {

// A record without a text "id" is never taken for a pending one; fusionar passes it on to the
// mapping, which decides whether it can be stored.
bool idEn(const Json &record, const QSet<QString> &ids) {
    if (ids.isEmpty() || !record.is_object()) return false;
    const auto it = record.find("id");
    return it != record.end() && it->is_string() && ids.contains(it->get<QString>());
}

// A missing key or a value of another type counts as different, so fusionar does not leave out a
// record for lacking "tipo".
bool textoIgual(const Json &record, const char *key, const QString &value) {
    if (!record.is_object()) return false;
    const auto it = record.find(key);
    return it != record.end() && it->is_string() && it->get<QString>() == value;
}

} // namespace detail

namespace {

using detail::Reglas;

// A single record becomes a list of one, so the code after it handles just one shape.
Json listaDeRegistros(Json registros) {
    if (registros.is_array()) return registros;
    Json lista = Json::array();
    lista.push_back(std::move(registros));
    return lista;
}

void avisarRegistrosOmitidos(const char *tabla, qint64 omitidos) {
    if (omitidos > 0)
        qWarning().noquote() << QStringLiteral("local_mirror: %1 registro(s) de %2 no se guardaron localmente")
                                    .arg(omitidos)
                                    .arg(QLatin1String(tabla));
}

// Queues the work and forgets it; a failure is only logged.
template <typename Work> void encolarEnEspejo(AppDatabase &db, const char *tabla, Work work) {
    // Both lambdas keep `tabla` as a bare pointer and run after this function has returned, so
    // callers must pass a string literal or other text that lives as long.
    async::detach(db.transaction([work = std::move(work), tabla](db::Transaction &tx) {
                      avisarRegistrosOmitidos(tabla, work(tx));
                  }),
                  [tabla](std::exception_ptr error) {
                      qWarning().noquote() << QStringLiteral("local_mirror: no se pudo guardar en %1:")
                                                  .arg(QLatin1String(tabla))
                                           << async::describe(error);
                  });
}

template <typename Table, typename Map>
void guardarEnEspejo(AppDatabase &db, const char *tabla, Json registros, Map map, std::optional<QString> tipoOmitido = {}) {
    // The tolerant rules keep one record that does not map from costing the rest of the list.
    encolarEnEspejo(db, tabla,
            detail::fusionar<Table>(listaDeRegistros(std::move(registros)), map, Reglas::tolerantes, std::move(tipoOmitido)));
}

// A sale's lines as local_venta_items records: the sale's id and the article's id filled in
// where the line leaves them out.
void agregarLineasDeVenta(const Json &venta, Json &lineas) {
    if (!venta.is_object()) return;
    const auto items = venta.find("items");
    if (items == venta.end() || !items->is_array()) return;
    // Each line is copied, so filling in ids leaves the sale itself unchanged. In a sale with id
    // "v1", the line {"articulo":{"id":"a7"}} gains venta_id "v1" and articulo_id "a7"; ids
    // already present stay.
    for (Json linea : *items) {
        if (!linea.is_object()) continue;
        if (json_read::absent(linea, "venta_id") && venta.contains("id")) linea["venta_id"] = venta["id"];
        if (json_read::absent(linea, "articulo_id")) {
            const auto articulo = linea.find("articulo");
            if (articulo != linea.end() && articulo->is_object() && articulo->contains("id"))
                linea["articulo_id"] = (*articulo)["id"];
        }
        lineas.push_back(std::move(linea));
    }
}

} // namespace

void guardarArticulos(AppDatabase &db, Json registros) {
    guardarEnEspejo<LocalArticulosTable>(db, "local_articulos", std::move(registros),
                                 sync_mapping::companionArticuloFromServerJson);
}

void guardarClientes(AppDatabase &db, Json registros) {
    guardarEnEspejo<LocalClientesTable>(db, "local_clientes", std::move(registros),
                                sync_mapping::companionClienteFromServerJson);
}

void guardarCajas(AppDatabase &db, Json registros) {
    guardarEnEspejo<LocalCajasTable>(db, "local_cajas", std::move(registros), sync_mapping::companionCajaFromServerJson);
}

void guardarCajaDeEsteEquipo(AppDatabase &db, Json registro, const QString &deviceId) {
    // Only a single object is completed; a list goes through as it came.
    if (registro.is_object() && json_read::absent(registro, "device_id")) registro["device_id"] = deviceId;
    guardarCajas(db, std::move(registro));
}

void guardarCajaMovimientos(AppDatabase &db, Json registros) {
    // Records left out for their "tipo" are not counted as skipped, so they cause no warning.
    guardarEnEspejo<LocalCajaMovimientosTable>(db, "local_caja_movimientos", std::move(registros),
                                       sync_mapping::companionCajaMovimientoFromServerJson, QStringLiteral("venta"));
}

void guardarVentas(AppDatabase &db, Json registros) {
    // Made a list first, so the loop below also works for a single sale. The lines are gathered
    // before `ventas` is moved into fusionarVentas.
    Json ventas = listaDeRegistros(std::move(registros));
    Json lineas = Json::array();
    for (const Json &venta : ventas) agregarLineasDeVenta(venta, lineas);
    auto fusionarVentas = detail::fusionar<LocalVentasTable>(std::move(ventas),
                                                             sync_mapping::companionVentaFromServerJson,
                                                             Reglas::tolerantes);
    // Lines have no pending flag: each one that maps is stored, as the pull stores them.
    encolarEnEspejo(db, "local_ventas", [fusionarVentas, lineas = std::move(lineas)](db::Transaction &tx) {
        // Sales and lines share this transaction, so a database failure stores neither.
        qint64 omitidos = fusionarVentas(tx);
        const auto &t = LocalVentaItemsTable::definition();
        for (const Json &linea : lineas) {
            try {
                // Only a mapping error is caught below; a database error leaves the lambda and
                // fails the transaction.
                tx.into(t).insertOrReplace(sync_mapping::companionVentaItemFromServerJson(linea));
            } catch (const json_read::TypeError &) {
                // Lines add to the sales' count: one sale and two lines skipped are logged as 3
                // under local_ventas.
                ++omitidos;
            }
        }
        return omitidos;
    });
}

} // namespace local_mirror
