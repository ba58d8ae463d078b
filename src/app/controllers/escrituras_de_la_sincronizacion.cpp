/*
 * Turns the operations that a queue replay reports into entries for the map of writes, and reads
 * again what they changed in one pass after the run. The callback given to the run gathers the
 * entries in a shared vector, and escrituraDe decides which operations count and which records
 * they name.
 */
#include "controllers/escrituras_de_la_sincronizacion.h"

#include <vector>

namespace escrituras_de_la_sincronizacion {

namespace {

using mapa_de_escrituras::Escritura;

// A missing, null or non-string value gives no key instead of an exception.
std::optional<QString> textoDe(const OrderedJson &payload, const char *clave) {
    const auto it = payload.find(clave);
    if (it == payload.end() || !it->is_string()) return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

// The write each kind of queued operation repeats.
std::optional<Escritura> escrituraDelTipo(const QString &tipo) {
    if (tipo == QLatin1String("crear_venta")) return Escritura::ventaRegistrada;
    if (tipo == QLatin1String("registrar_movimiento")) return Escritura::movimientoDeCaja;
    if (tipo == QLatin1String("abrir_caja")) return Escritura::cajaAbierta;
    if (tipo == QLatin1String("cerrar_caja")) return Escritura::cajaCerrada;
    if (tipo == QLatin1String("crear_cliente")) return Escritura::clienteCreado;
    return std::nullopt;
}

} // namespace

std::optional<mapa_de_escrituras::Hecha> escrituraDe(const OperacionReproducida &operacion) {
    const auto escritura = escrituraDelTipo(operacion.tipo);
    if (!escritura) return std::nullopt;
    mapa_de_escrituras::Claves claves;
    // A sale with id "v1" and a null cliente_id gives venta "v1" and no cliente. The cash
    // operations carry no keys.
    if (*escritura == Escritura::ventaRegistrada) {
        claves.venta = textoDe(operacion.payload, "id");
        claves.cliente = textoDe(operacion.payload, "cliente_id");
    } else if (*escritura == Escritura::clienteCreado) {
        claves.cliente = textoDe(operacion.payload, "id");
    }
    // The operation's error travels with the entry, so a failed operation is passed on as well.
    return mapa_de_escrituras::Hecha{*escritura, std::move(claves), operacion.error};
}

async::Task<void> sincronizar(std::shared_ptr<SyncService> servicio) {
    // Lives until the coroutine ends, so the rereading below is also covered by it.
    const mapa_de_escrituras::EscrituraEnCurso enCurso;
    // The callback holds its own reference, so the vector lasts as long as the callback does.
    auto hechas = std::make_shared<std::vector<mapa_de_escrituras::Hecha>>();
    std::exception_ptr fallo;
    try {
        auto corrida = servicio->sincronizar([hechas](OperacionReproducida operacion) {
            if (auto hecha = escrituraDe(operacion)) hechas->push_back(std::move(*hecha));
        });
        co_await std::move(corrida);
    } catch (...) {
        // co_await is not allowed inside a catch block, so the exception is kept here and thrown
        // again once the operations already reported have been read again.
        fallo = std::current_exception();
    }
    if (!hechas->empty()) {
        auto relectura = mapa_de_escrituras::despues(std::move(*hechas));
        co_await std::move(relectura);
    }
    if (fallo) std::rethrow_exception(fallo);
}

} // namespace escrituras_de_la_sincronizacion
