/*
 * Runs the cash register of this device, online when the service answers and from the local
 * database when it does not. Opening, closing and recording a movement try the service first; only
 * when escritura_offline::sinRespuesta holds for the error do they write the local rows and queue
 * an operation in a single transaction. An error the service did answer is raised and queues
 * nothing. Online answers are parsed before they are mirrored locally, and the current register is
 * read back from those same rows when the connection is missing. The history has no offline
 * fallback.
 */
#include "services/caja_repository.h"

#include "core/async/timers.h"
#include "core/json/json_read.h"
#include "core/offline/escritura_offline.h"
#include "core/offline/guarda_de_escrituras.h"
#include "core/offline/local_mirror.h"
#include "core/offline/offline_queue.h"

#include <QDebug>
#include <QStringList>

namespace {

// These two texts are both stored in the local rows and compared in queries, so a change would
// stop rows already saved from being found.
const QString kAbierta = QStringLiteral("abierta");
const QString kCerrada = QStringLiteral("cerrada");

// Makes a blank name count as no name: "  Caja 1 " becomes "Caja 1", while "   " gives none. The
// online body and the offline row thus get the same cleaned value.
std::optional<QString> nombreLimpio(const std::optional<QString> &stored) {
    if (!stored) return std::nullopt;
    const QString trimmed = stored->trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

// This device's open row: the newest one, a pending row (opened or changed here and not yet
// accepted) before a copy of the service's. An opening the service refused on replay does not
// count: that register was never open on the service.
std::optional<LocalCaja> cajaAbiertaLocal(db::Transaction &tx, const QString &deviceId) {
    // Collects the openings that ended as "fallida" or "descartada". Their entidadLocalId is the
    // id of the register row itself, because abrirCajaLocal stores both under one id, and that is
    // what lets the query below leave those rows out.
    const auto &ops = OperacionesPendientesTable::definition();
    QStringList rechazadas;
    for (const auto &op : tx.select(ops)
                              .where(ops.tipoOperacion.equals(QStringLiteral("abrir_caja")) &&
                                     ops.estado.isIn(QStringList{QStringLiteral("fallida"), QStringLiteral("descartada")}))
                              .get())
        rechazadas << op.entidadLocalId;
    const auto &t = LocalCajasTable::definition();
    auto query = tx.select(t).where(t.estado.equals(kAbierta) && t.deviceId.equals(deviceId));
    if (!rechazadas.isEmpty()) query.where(t.id.isNotIn(rechazadas));
    // Pending comes before date: a pending row opened at 09:00 wins over a synchronised copy
    // opened at 10:00. The id settles equal dates, so repeated reads pick the same row.
    return query.orderBy({t.pendienteSync.desc(), t.ocurridaEn.desc(), t.id.asc()}).getFirstOrNull();
}

// Stored moments are turned into local time for display. An invalid opening moment leaves
// abiertaAt unset instead of passing on an invalid date.
CajaModel cajaDeFilaLocal(const LocalCaja &row) {
    CajaModel caja;
    caja.id = row.id;
    caja.montoInicial = row.montoInicial;
    caja.montoFinalDeclarado = row.montoFinalDeclarado;
    caja.montoFinalCalculado = row.montoFinalCalculado;
    caja.diferencia = row.diferencia;
    caja.estado = row.estado;
    if (row.cerradaEn) caja.cerradaAt = row.cerradaEn->toLocalTime();
    if (row.ocurridaEn.isValid()) caja.abiertaAt = row.ocurridaEn.toLocalTime();
    caja.nombreDispositivo = row.nombreDispositivo;
    caja.pendienteSync = row.pendienteSync;
    return caja;
}

// The queued form of an opening. Unlike the online body it carries its id from the start and the
// moment it happened, in UTC, because it may be sent long afterwards; an absent name is left out
// rather than sent as null.
OrderedJson abrirCajaPayload(const QString &id, qint64 montoInicial, const QString &deviceId,
                             const std::optional<QString> &nombre, const QDateTime &moment) {
    OrderedJson payload;
    payload["id"] = id;
    payload["monto_inicial"] = montoInicial;
    payload["device_id"] = deviceId;
    if (nombre) payload["nombre_dispositivo"] = *nombre;
    payload["ocurrida_en"] = escritura_offline::momentoUtc(moment);
    return payload;
}

// Keeps the amount as the user gave it, with the direction in "tipo". The local row is the one
// that stores a signed amount, so the two must not be swapped.
OrderedJson movimientoPayload(const QString &id, const QString &tipo, qint64 monto, const QString &nota,
                              const QString &deviceId, const QDateTime &moment) {
    OrderedJson payload;
    payload["id"] = id;
    payload["tipo"] = tipo;
    payload["monto"] = monto;
    payload["nota"] = nota;
    payload["device_id"] = deviceId;
    payload["ocurrida_en"] = escritura_offline::momentoUtc(moment);
    return payload;
}

OrderedJson cerrarCajaPayload(const std::optional<QString> &cajaId, qint64 montoFinalDeclarado, const QString &deviceId,
                              const QDateTime &moment) {
    OrderedJson payload;
    // Left out when neither the caller nor the local database knows which period is being closed;
    // the device id then is all that points to the register.
    if (cajaId) payload["caja_id"] = *cajaId;
    payload["monto_final_declarado"] = montoFinalDeclarado;
    payload["device_id"] = deviceId;
    payload["ocurrida_en"] = escritura_offline::momentoUtc(moment);
    return payload;
}

// The work of each offline write, run on the database worker as one transaction: the local
// rows and the queued operation are stored together or not at all.

std::function<void(db::Transaction &)> abrirCajaLocal(QString id, qint64 montoInicial, QString deviceId,
                                                      std::optional<QString> nombre, QDateTime moment) {
    // Captures by value because the function runs after this one has returned, when its parameters
    // no longer exist.
    return [=](db::Transaction &tx) {
        tx.into(LocalCajasTable::definition())
            .insert(LocalCajasCompanion::insert({.id = id,
                                                 .montoInicial = montoInicial,
                                                 .estado = kAbierta,
                                                 .deviceId = deviceId,
                                                 .nombreDispositivo = nombre,
                                                 .ocurridaEn = moment,
                                                 .pendienteSync = true}));
        // Uses the row's own id and moment, so the operation can be matched to the register it
        // opened and both tell the same time.
        offline_queue::encolarOperacion(tx, {.entidadLocalId = id,
                                             .ocurridaEn = moment,
                                             .payload = abrirCajaPayload(id, montoInicial, deviceId, nombre, moment),
                                             .tipoOperacion = QStringLiteral("abrir_caja")});
    };
}

std::function<std::optional<LocalCaja>(db::Transaction &)> cerrarCajaLocal(std::optional<QString> cajaId,
                                                                           QString deviceId, qint64 declarado,
                                                                           QDateTime moment) {
    return [=](db::Transaction &tx) {
        // Looked up inside the transaction that updates it, so the row found is the row closed,
        // with no other write in between.
        std::optional<LocalCaja> row = cajaAbiertaLocal(tx, deviceId);
        if (row) {
            const auto &t = LocalCajasTable::definition();
            LocalCajasCompanion cambios;
            cambios.montoFinalDeclarado = std::optional<qint64>(declarado);
            cambios.estado = kCerrada;
            cambios.cerradaEn = std::optional<QDateTime>(moment);
            // Marks the row as changed here and not yet accepted, also when it was a synchronised
            // copy until now.
            cambios.pendienteSync = true;
            tx.update(t).where(t.id.equals(row->id)).write(cambios);
        }
        // The replayed close names the period it closes, so it can never close a newer one.
        const std::optional<QString> cerrada = cajaId ? cajaId : row ? std::optional<QString>(row->id) : std::nullopt;
        // The close is queued even when no open row exists locally, for instance when the register
        // was opened without leaving a copy on this computer. The operation then gets a new id of
        // its own, as there is no row to tie it to.
        offline_queue::encolarOperacion(tx, {.entidadLocalId = row ? row->id : escritura_offline::nuevoId(),
                                             .ocurridaEn = moment,
                                             .payload = cerrarCajaPayload(cerrada, declarado, deviceId, moment),
                                             .tipoOperacion = QStringLiteral("cerrar_caja")});
        // This is the row as read before the update, so its state is still "abierta".
        // cerrarOffline takes only the id, the initial amount and the name from it and sets the
        // closing values itself.
        return row;
    };
}

std::function<void(db::Transaction &)> movimientoLocal(QString id, QString deviceId, qint64 monto, QString nota,
                                                       QString tipo, QDateTime moment) {
    return [=](db::Transaction &tx) {
        // The local movement needs a register to belong to. Without an open one no row is written,
        // but the operation below is still queued, so the movement is not lost.
        if (const std::optional<LocalCaja> caja = cajaAbiertaLocal(tx, deviceId)) {
            // Withdrawals are stored negative: a "retiro" of 500 becomes -500 in the local row,
            // while any other type keeps 500. The queued payload still says 500.
            const qint64 firmado = tipo == QLatin1String("retiro") ? -monto : monto;
            tx.into(LocalCajaMovimientosTable::definition())
                .insert(LocalCajaMovimientosCompanion::insert({.id = id,
                                                               .cajaId = caja->id,
                                                               .tipo = tipo,
                                                               .monto = firmado,
                                                               .nota = nota,
                                                               .ocurridaEn = moment,
                                                               .pendienteSync = true}));
        }
        offline_queue::encolarOperacion(tx, {.entidadLocalId = id,
                                             .ocurridaEn = moment,
                                             .payload = movimientoPayload(id, tipo, monto, nota, deviceId, moment),
                                             .tipoOperacion = QStringLiteral("registrar_movimiento")});
    };
}

// Wraps the search as a transaction body, so a plain read applies the same rules for choosing the
// open register as the close and the movements do.
std::function<std::optional<LocalCaja>(db::Transaction &)> leerCajaAbiertaLocal(QString deviceId) {
    return [deviceId](db::Transaction &tx) { return cajaAbiertaLocal(tx, deviceId); };
}

// Looks up by id alone, whatever the state or device, so a closed period is found as well.
std::function<std::optional<LocalCaja>(db::Transaction &)> leerCajaLocal(QString id) {
    return [id](db::Transaction &tx) {
        const auto &t = LocalCajasTable::definition();
        return tx.select(t).where(t.id.equals(id)).getFirstOrNull();
    };
}

// What an answer was, without its values: a person diagnosing needs its shape, not its data.
QString formaDe(const Json &body) {
    if (body.is_null()) return QStringLiteral("null");
    if (body.is_array()) return QStringLiteral("una lista de %1 elementos").arg(body.size());
    if (!body.is_object()) return QStringLiteral("un valor de tipo ") + QString::fromUtf8(body.type_name());
    QStringList claves;
    // Bounds the log line: each key is cut to 40 characters and at most 30 keys are listed. An
    // object with 35 keys shows the first 30 followed by an ellipsis.
    for (const auto &[clave, valor] : body.items()) claves << QString::fromStdString(clave).left(40);
    return QStringLiteral("un objeto con las claves [") + claves.mid(0, 30).join(QStringLiteral(", ")) +
           (claves.size() > 30 ? QStringLiteral(", …]") : QStringLiteral("]"));
}

// Needs an error that carries a response, since it reads it without checking. actual() calls it
// only after sinRespuesta(e) has turned out false.
void logActualFallida(const ApiError &e) {
    const ApiResponse &r = *e.response();
    // Only an object can hold "message"; for any other body the end iterator stands for "not
    // found", and the text falls back to "(sin mensaje)". A message that is not a string is
    // treated the same way.
    const auto message = r.body.is_object() ? r.body.find("message") : r.body.end();
    const QString mensaje = message != r.body.end() && message->is_string()
                                ? QString::fromStdString(message->get<std::string>()).left(200)
                                : QStringLiteral("(sin mensaje)");
    qWarning().noquote() << "CajaRepository.actual() falló con estado" << r.status << "-" << mensaje << "-"
                         << formaDe(r.body) << "-" << e.what();
}

// Despite the wording of the second line, what gets logged is the shape of the body and not its
// content, so no amounts end up in the log.
void logActualIlegible(const std::exception &e, const Json &body) {
    qWarning().noquote() << "CajaRepository.actual() falló parseando la respuesta: " + QString::fromUtf8(e.what());
    qWarning().noquote() << "Body crudo recibido: " + formaDe(body);
}

} // namespace

async::Task<std::optional<CajaModel>> CajaRepository::actual() {
    const QString deviceId = co_await storage_->getOrCreateDeviceId();
    // The missing answer is only noted inside the handler and acted on after it, because co_await
    // is not allowed in a catch block.
    bool sinRespuesta = false;
    Json body;
    try {
        body = co_await api_->actual(deviceId);
    } catch (const ApiError &e) {
        // 404 is the normal answer for a device without an open register, so it gives none instead
        // of an error, and the local rows are not consulted.
        if (e.status() == 404) co_return std::nullopt;
        // From here on the service did answer, with some other error. It is logged and raised, and
        // the local copy does not stand in for it.
        if (!escritura_offline::sinRespuesta(e)) {
            logActualFallida(e);
            throw;
        }
        sinRespuesta = true;
    }
    if (sinRespuesta) {
        auto local = co_await actualOffline(deviceId);
        co_return local;
    }
    std::optional<CajaModel> caja;
    try {
        // Parsed in its own try, apart from the request, so that the log can tell an unreadable
        // answer from a refused one. The exception still goes to the caller.
        caja = CajaModel::fromJson(body);
    } catch (const std::exception &e) {
        logActualIlegible(e, body);
        throw;
    }
    // Reached only with a readable answer. This is the copy that actualOffline finds when the next
    // request gets none.
    local_mirror::guardarCajaDeEsteEquipo(*database_, body, deviceId);
    co_return caja;
}

async::Task<std::optional<CajaModel>> CajaRepository::actualOffline(QString deviceId) {
    const std::optional<LocalCaja> row = co_await database_->transaction(leerCajaAbiertaLocal(deviceId));
    // No local row means no open register is known here, which the caller sees just like a 404
    // from the service.
    if (!row) co_return std::nullopt;
    co_return cajaDeFilaLocal(*row);
}

// Reads the local database only and never asks the service; none means that this computer has no
// row with that id.
async::Task<std::optional<CajaModel>> CajaRepository::periodoLocal(QString id) {
    const std::optional<LocalCaja> row = co_await database_->transaction(leerCajaLocal(id));
    if (!row) co_return std::nullopt;
    co_return cajaDeFilaLocal(*row);
}

async::Task<CajaModel> CajaRepository::abrir(IntencionDeEscritura intencion, qint64 montoInicial) {
    // The id and the guard are copied now because `intencion` is moved into the request below, and
    // the offline path needs both afterwards.
    const QString id = intencion.id;
    const auto guarda = intencion.guarda;
    // Tells escritura_unica that this write has an offline fallback. It has to be set before the
    // intent is handed over.
    intencion.respaldoOffline = true;
    const QString deviceId = co_await storage_->getOrCreateDeviceId();
    const std::optional<QString> guardado = co_await storage_->getDeviceNombre();
    const std::optional<QString> nombre = nombreLimpio(guardado);
    try {
        // Request and fallback share one id: the intent's goes out with the body, and abrirOffline
        // stores and queues the opening under the same one, so a later replay repeats the same
        // opening and does not describe a second one.
        auto envio = escritura_unica::enviar(std::move(intencion), QString::fromLatin1(CajaApiService::kAbrir),
                                             CajaApiService::cuerpoDeApertura(deviceId, montoInicial, nombre),
                                             [api = api_](OrderedJson cuerpo) { return api->abrir(std::move(cuerpo)); });
        const Json body = co_await std::move(envio);
        CajaModel caja = CajaModel::fromJson(body);
        local_mirror::guardarCajaDeEsteEquipo(*database_, body, deviceId);
        co_return caja;
    } catch (const ApiError &e) {
        // Only an error without an answer continues to the offline opening. Queuing a refused one
        // would show a register as open that the service has turned down.
        if (!escritura_offline::sinRespuesta(e)) throw;
    }
    // Kept until it is queued under its id: then the replay settles it.
    auto local = co_await abrirOffline(id, deviceId, montoInicial, nombre);
    // Must come after the transaction: if storing fails, the exception skips this line and the
    // guard still holds the intent. An intent without a guard has nothing to forget.
    if (guarda) guarda->olvidar(id);
    co_return local;
}

async::Task<CajaModel> CajaRepository::abrirOffline(QString id, QString deviceId, qint64 montoInicial,
                                                    std::optional<QString> nombre) {
    // Taken once and used for the row, the payload and the returned model, so the three agree on
    // the opening time.
    const QDateTime moment = async::now();
    co_await database_->transaction(abrirCajaLocal(id, montoInicial, deviceId, nombre, moment));
    // Built from the arguments instead of reading the row back; it is marked pending so the caller
    // can tell it from an accepted opening.
    CajaModel caja;
    caja.id = id;
    caja.montoInicial = montoInicial;
    caja.estado = kAbierta;
    caja.nombreDispositivo = nombre;
    caja.abiertaAt = moment.toLocalTime();
    caja.pendienteSync = true;
    co_return caja;
}

// The service closes the open register of the device, so `cajaId` is not sent online. It matters
// only for the fallback, where the queued close has to name its period.
async::Task<CajaModel> CajaRepository::cerrar(qint64 montoFinalDeclarado, std::optional<QString> cajaId) {
    const QString deviceId = co_await storage_->getOrCreateDeviceId();
    try {
        const Json body = co_await api_->cerrar(montoFinalDeclarado, deviceId);
        CajaModel caja = CajaModel::fromJson(body);
        local_mirror::guardarCajaDeEsteEquipo(*database_, body, deviceId);
        co_return caja;
    } catch (const ApiError &e) {
        // A close the service rejected is raised and leaves the local register open; only a
        // missing answer closes it locally.
        if (!escritura_offline::sinRespuesta(e)) throw;
    }
    auto local = co_await cerrarOffline(cajaId, deviceId, montoFinalDeclarado);
    co_return local;
}

async::Task<CajaModel> CajaRepository::cerrarOffline(std::optional<QString> cajaId, QString deviceId,
                                                     qint64 montoFinalDeclarado) {
    const QDateTime moment = async::now();
    const std::optional<LocalCaja> row =
        co_await database_->transaction(cerrarCajaLocal(cajaId, deviceId, montoFinalDeclarado, moment));
    CajaModel caja;
    // Without a local row the id is empty and the initial amount 0, so callers must not take these
    // as the data of a real period. The calculated total and the difference are not set in either
    // case, as nothing here works them out.
    caja.id = row ? row->id : QString();
    caja.montoInicial = row ? row->montoInicial : 0;
    caja.estado = kCerrada;
    caja.montoFinalDeclarado = montoFinalDeclarado;
    caja.cerradaAt = moment.toLocalTime();
    if (row) caja.nombreDispositivo = row->nombreDispositivo;
    caja.pendienteSync = true;
    co_return caja;
}

async::Task<CajaMovimientoModel> CajaRepository::registrarMovimiento(IntencionDeEscritura intencion, qint64 monto,
                                                                     QString nota, QString tipo) {
    // Same order as in abrir: copy the id and guard, allow the fallback, and only then move the
    // intent into the request.
    const QString id = intencion.id;
    const auto guarda = intencion.guarda;
    intencion.respaldoOffline = true;
    const QString deviceId = co_await storage_->getOrCreateDeviceId();
    try {
        auto envio = escritura_unica::enviar(std::move(intencion), QString::fromLatin1(CajaApiService::kMovimiento),
                                             CajaApiService::cuerpoDeMovimiento(deviceId, monto, nota, tipo),
                                             [api = api_](OrderedJson cuerpo) { return api->registrarMovimiento(std::move(cuerpo)); });
        const Json body = co_await std::move(envio);
        CajaMovimientoModel movimiento = CajaMovimientoModel::fromJson(body);
        // Stored after the parse, so an answer that cannot be read as a movement leaves no local
        // row.
        local_mirror::guardarCajaMovimientos(*database_, body);
        co_return movimiento;
    } catch (const ApiError &e) {
        if (!escritura_offline::sinRespuesta(e)) throw;
    }
    // Kept until it is queued under its id: then the replay settles it.
    auto local = co_await registrarMovimientoOffline(id, deviceId, monto, nota, tipo);
    // The guard lets go of the intent only once the operation is in the queue; a failed
    // transaction leaves it held.
    if (guarda) guarda->olvidar(id);
    co_return local;
}

async::Task<CajaMovimientoModel> CajaRepository::registrarMovimientoOffline(QString id, QString deviceId, qint64 monto,
                                                                            QString nota, QString tipo) {
    const QDateTime moment = async::now();
    co_await database_->transaction(movimientoLocal(id, deviceId, monto, nota, tipo, moment));
    // Only the id is filled in; the amount, note and type are in the stored operation, not in this
    // model.
    CajaMovimientoModel movimiento;
    movimiento.id = id;
    co_return movimiento;
}

// Needs the service: without an answer the error is raised, and the periods stored locally are not
// offered instead.
async::Task<PaginatedResponse<CajaModel>> CajaRepository::historial() {
    const Json body = co_await api_->historial();
    auto pagina = PaginatedResponse<CajaModel>::fromJson(body, CajaModel::fromJson);
    // The whole page has been parsed by now, so a single malformed period keeps all of them out of
    // the local copy.
    local_mirror::guardarCajas(*database_, json_read::array(body, "data"));
    co_return pagina;
}
