// The replay of the queue of operations made without a connection.
#include "core/offline/sync_service.h"

#include "core/json/json.h"
#include "core/offline/offline_queue.h"

#include <stdexcept>

namespace {

const QString kPendiente = QStringLiteral("pendiente");
const QString kFallida = QStringLiteral("fallida");

// The service path of each kind.
struct Tipo {
    const char *nombre;
    const char *ruta;
};
constexpr Tipo kTipos[] = {{"crear_cliente", "/clientes"},
                           {"abrir_caja", "/caja/abrir"},
                           {"registrar_movimiento", "/caja/movimiento"},
                           {"crear_venta", "/ventas"},
                           {"cerrar_caja", "/caja/cerrar"}};

QString rutaDe(const QString &tipo) {
    for (const auto &t : kTipos)
        if (tipo == QLatin1String(t.nombre)) return QString::fromLatin1(t.ruta);
    throw std::invalid_argument("Tipo de operación offline desconocido: " + tipo.toStdString());
}

// Clears the pending flag of the row the operation created or changed; no such row, no change.
void marcarEntidadSincronizada(db::Transaction &tx, const QString &tipo, const QString &id) {
    auto limpiar = [&](const auto &tabla) {
        tx.update(tabla).where(tabla.id.equals(id)).write({.pendienteSync = false});
    };
    if (tipo == QLatin1String("crear_cliente"))
        limpiar(LocalClientesTable::definition());
    else if (tipo == QLatin1String("abrir_caja") || tipo == QLatin1String("cerrar_caja"))
        limpiar(LocalCajasTable::definition());
    else if (tipo == QLatin1String("registrar_movimiento"))
        limpiar(LocalCajaMovimientosTable::definition());
    else if (tipo == QLatin1String("crear_venta"))
        limpiar(LocalVentasTable::definition());
    else
        throw std::invalid_argument("Tipo de operación offline desconocido: " + tipo.toStdString());
}

OrderedJson payloadDe(const OperacionesPendiente &operacion) {
    OrderedJson payload;
    try {
        payload = json::parseOrdered(operacion.payload.toUtf8());
    } catch (const OrderedJson::parse_error &) {
    }
    if (!payload.is_object())
        throw std::runtime_error("La operación offline " + std::to_string(operacion.id) + " (" +
                                 operacion.tipoOperacion.toStdString() + ") no es un objeto JSON");
    return payload;
}

// Answers that say "not now" rather than "never": the operation stays queued.
bool esTransitorio(int status) { return status == 401 || status == 408 || status == 429 || status >= 500; }

// The answer's body as text, else the error's message, else a generic text.
QString textoDelError(const ApiError &error) {
    if (error.response()) {
        const Json &body = error.response()->body;
        if (body.is_string()) {
            if (!body.get_ref<const std::string &>().empty()) return body.get<QString>();
        } else if (!body.is_null()) {
            return QString::fromStdString(body.dump(-1, ' ', false, Json::error_handler_t::replace));
        }
    }
    const QString mensaje = QString::fromUtf8(error.what());
    return mensaje.isEmpty() ? QStringLiteral("Error desconocido") : mensaje;
}

auto pendientesEnOrden(AppDatabase &db) {
    const auto &t = db.operacionesPendientes;
    return db.select(t).where(t.estado.equals(kPendiente)).orderBy({t.id.asc()}).get();
}

OperacionesPendientesCompanion rechazo(const OperacionesPendiente &operacion, const QString &error, bool definitivo) {
    OperacionesPendientesCompanion cambios{.intentos = operacion.intentos + 1, .ultimoError = error};
    if (definitivo) cambios.estado = kFallida;
    return cambios;
}

} // namespace

async::Task<SyncService::Rechazo> SyncService::reproducirOperacionesPendientes(AlReproducir alReproducir) {
    // Fixed for the pass: what is queued meanwhile waits for the next run.
    const auto pendientes = co_await pendientesEnOrden(*db_);
    for (const auto &operacion : pendientes) {
        auto payload = payloadDe(operacion);
        std::exception_ptr fallo;
        bool conRespuesta = false;
        int status = 0;
        QString texto;
        try {
            auto envio = reproducirUna(operacion.tipoOperacion, payload);
            co_await std::move(envio);
        } catch (const ApiError &error) {
            fallo = std::current_exception();
            conRespuesta = error.hasResponse();
            status = error.status().value_or(0);
            texto = textoDelError(error);
        }
        if (alReproducir) alReproducir({operacion.tipoOperacion, std::move(payload), fallo});
        if (!fallo) {
            co_await aceptarOperacion(operacion);
        } else if (!conRespuesta) {
            co_return Rechazo{}; // no answer: the rest waits, the run goes on
        } else if (esTransitorio(status)) {
            co_await registrarRechazo(operacion, texto, false);
            try {
                std::rethrow_exception(fallo);
            } catch (const ApiError &error) {
                if (status != 401) fallo = std::make_exception_ptr(OperacionDemoradaError(*error.response()));
            }
            co_return Rechazo{fallo};
        } else {
            co_await registrarRechazo(operacion, texto, true);
        }
    }
    co_return Rechazo{};
}

// Plain functions rather than coroutines: nothing of the caller's loop is copied into a frame.
async::Task<ApiResponse> SyncService::reproducirUna(const QString &tipo, OrderedJson payload) {
    exigirSesionDeLaCorrida();
    return client_->post(rutaDe(tipo), std::move(payload));
}

// Accepted: the row goes and the entity is no longer pending, together or not at all.
async::Task<void> SyncService::aceptarOperacion(const OperacionesPendiente &operacion) {
    return db_->transaction(
        [id = operacion.id, tipo = operacion.tipoOperacion, entidad = operacion.entidadLocalId](db::Transaction &tx) {
            const auto &t = OperacionesPendientesTable::definition();
            tx.deleteFrom(t).where(t.id.equals(id)).go();
            offline_queue::olvidarAutor(tx, id);
            marcarEntidadSincronizada(tx, tipo, entidad);
        });
}

async::Task<qint64> SyncService::registrarRechazo(const OperacionesPendiente &operacion, const QString &error,
                                                  bool definitivo) {
    const auto &t = db_->operacionesPendientes;
    return db_->update(t).where(t.id.equals(operacion.id)).write(rechazo(operacion, error, definitivo));
}
