/*
 * Gives a write an id that survives its failed attempts, held in memory under the write's content.
 * The sending function looks the id up, sends the body with it, and drops it once an answer
 * arrives.
 */
#include "core/offline/intenciones_pendientes.h"

#include "core/network/api_error.h"
#include "core/offline/escritura_offline.h"

QString IntencionesPendientes::clave(const QString &ruta, const OrderedJson &cuerpo) {
    // Key order counts: {"a":1,"b":2} and {"b":2,"a":1} give different keys, hence different ids.
    return ruta + QLatin1Char(' ') + QString::fromStdString(cuerpo.dump());
}

QString IntencionesPendientes::idPara(const QString &clave) {
    auto it = ids_.find(clave);
    if (it == ids_.end()) it = ids_.insert(clave, escritura_offline::nuevoId());
    return *it;
}

void IntencionesPendientes::resuelta(const QString &clave) { ids_.remove(clave); }

namespace escritura_unica {

async::Task<Json> enviar(std::shared_ptr<IntencionesPendientes> intenciones, QString ruta, OrderedJson cuerpo,
                         std::function<async::Task<Json>(OrderedJson cuerpoConId)> enviar) {
    const QString clave = IntencionesPendientes::clave(ruta, cuerpo);
    const QString id = intenciones->idPara(clave);
    try {
        auto pedido = enviar(escritura_offline::conId(id, cuerpo));
        Json answer = co_await std::move(pedido);
        intenciones->resuelta(clave);
        co_return answer;
    } catch (const ApiError &e) {
        // Without a response the outcome is unknown, so the id stays for the retry.
        if (e.hasResponse()) intenciones->resuelta(clave);
        throw;
    }
}

} // namespace escritura_unica
