/*
 * Lists the queue rows left as "fallida", with enough detail to redo each by hand, and lets one be
 * dismissed. The reading runs in a single transaction, so the queue rows, their authors, the sale
 * rows and the article names all belong to the same state. Each row is first copied as it stands
 * and then completed from its payload according to its kind; a sale prefers the local tables and
 * falls back on the payload. Details that cannot be found leave their fields empty and do not drop
 * the operation from the list.
 */
#include "core/offline/operaciones_rechazadas.h"

#include "core/formato/formato.h"
#include "core/offline/offline_queue.h"

namespace operaciones_rechazadas {

namespace {

// Must stay equal to the state the replay writes on a definitive refusal; both the listing and the
// dismissal filter by it.
const QString kFallidaRechazada = QStringLiteral("fallida");

std::optional<qint64> enteroDe(const Json &payload, const char *clave) {
    const auto it = payload.find(clave);
    if (it == payload.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<qint64>();
}

// A missing key and a value of another type both give an empty text, so callers test only for
// emptiness.
QString textoDe(const Json &payload, const char *clave) {
    const auto it = payload.find(clave);
    return it != payload.end() && it->is_string() ? it->get<QString>() : QString();
}

// An article absent from the local table is shown by its id, so the line still tells which one it
// was.
QString descripcionDe(db::Transaction &tx, const QString &articuloId) {
    const auto &t = LocalArticulosTable::definition();
    const auto articulo = tx.select(t).where(t.id.equals(articuloId)).getFirstOrNull();
    return articulo ? articulo->descripcion : articuloId;
}

// The sale's total and one line per article: "2 × Agua 500 ml, $ 1.500 c/u".
void detalleDeVenta(db::Transaction &tx, const QString &ventaId, const Json &payload, OperacionRechazada &op) {
    // The amount comes only from the local sale; without that row it stays unset, which is
    // different from a total of 0.
    const auto &ventas = LocalVentasTable::definition();
    if (const auto venta = tx.select(ventas).where(ventas.id.equals(ventaId)).getFirstOrNull())
        op.monto = venta->total;
    const auto &items = LocalVentaItemsTable::definition();
    const auto lineas = tx.select(items).where(items.ventaId.equals(ventaId)).orderBy({items.id.asc()}).get();
    // Prices are in cents: 150000 reaches the formatter as 1500.0. Description and price go in
    // through one arg call, so a "%3" inside a description is not taken for a placeholder.
    for (const LocalVentaItem &item : lineas)
        op.lineas << QStringLiteral("%1 × %2, %3 c/u")
                         .arg(item.cantidad)
                         .arg(descripcionDe(tx, item.articuloId), formato::pesos(double(item.precioUnitario) / 100.0));
    // Local lines win because they also carry the price; adding the payload's as well would list
    // the articles twice.
    if (!lineas.empty()) return;
    // No local lines: those the request carries (article and quantity).
    const auto pedidas = payload.find("items");
    if (pedidas == payload.end() || !pedidas->is_array()) return;
    // Entries that are not objects are skipped, and one without an integer quantity is shown with
    // 0.
    for (const Json &item : *pedidas)
        if (item.is_object())
            op.lineas << QStringLiteral("%1 × %2")
                             .arg(enteroDe(item, "cantidad").value_or(0))
                             .arg(descripcionDe(tx, textoDe(item, "articulo_id")));
}

void completar(db::Transaction &tx, const OperacionesPendiente &fila, OperacionRechazada &op) {
    // With exceptions turned off, a malformed text gives a discarded value, which is not an
    // object, so the next check covers both cases.
    const Json payload = Json::parse(fila.payload.toStdString(), nullptr, false);
    if (!payload.is_object()) return;
    if (fila.tipoOperacion == QLatin1String("crear_venta")) {
        detalleDeVenta(tx, fila.entidadLocalId, payload, op);
    } else if (fila.tipoOperacion == QLatin1String("registrar_movimiento")) {
        op.monto = enteroDe(payload, "monto");
        const QString tipo = textoDe(payload, "tipo") == QLatin1String("retiro") ? QStringLiteral("Retiro")
                                                                               : QStringLiteral("Ingreso");
        const QString nota = textoDe(payload, "nota");
        // A withdrawal with the note "cambio" reads "Retiro: cambio"; without a note, just
        // "Retiro".
        op.lineas << (nota.isEmpty() ? tipo : tipo + QStringLiteral(": ") + nota);
    } else if (fila.tipoOperacion == QLatin1String("abrir_caja")) {
        op.monto = enteroDe(payload, "monto_inicial");
    } else if (fila.tipoOperacion == QLatin1String("cerrar_caja")) {
        op.monto = enteroDe(payload, "monto_final_declarado");
    } else if (fila.tipoOperacion == QLatin1String("crear_cliente")) {
        op.lineas << textoDe(payload, "nombre");
    }
}

std::vector<OperacionRechazada> leerEn(db::Transaction &tx) {
    const auto &ops = OperacionesPendientesTable::definition();
    std::vector<OperacionRechazada> out;
    for (const OperacionesPendiente &fila :
         tx.select(ops).where(ops.estado.equals(kFallidaRechazada)).orderBy({ops.id.asc()}).get()) {
        // Filled by position: the order must match the first four fields of OperacionRechazada.
        OperacionRechazada op{fila.tipoOperacion, fila.ocurridaEn, fila.ultimoError.value_or(QString()), fila.intentos};
        op.id = fila.id;
        op.autor = offline_queue::autorDe(tx, fila.id);
        completar(tx, fila, op);
        out.push_back(std::move(op));
    }
    return out;
}

} // namespace

// The pointer is taken by value so that the coroutine keeps the database alive until the reading
// ends.
async::Task<std::vector<OperacionRechazada>> leer(std::shared_ptr<AppDatabase> db) {
    auto lectura = db->transaction(leerEn);
    co_return co_await std::move(lectura);
}

async::Task<void> descartar(std::shared_ptr<AppDatabase> db, qint64 id) {
    const auto &t = db->operacionesPendientes;
    OperacionesPendientesCompanion cambios;
    cambios.estado = kDescartada;
    // The state is tested in the update itself, so an id taken from an old list cannot discard an
    // operation that is still pending.
    auto escritura = db->update(t).where(t.id.equals(id) && t.estado.equals(kFallidaRechazada)).write(cambios);
    co_await std::move(escritura);
}

} // namespace operaciones_rechazadas
