/*
 * Sends a write under a fixed id and, when a guard is given, keeps a record of it there until its
 * outcome is known. enviar() stores the record, awaits the request, then forgets it on success or
 * rejection and otherwise marks it unanswered; failures are rethrown to the caller. nueva() makes
 * a fresh id, while de() takes over a stored one, so a retry counts as the same write.
 */
#include "core/offline/escritura_unica.h"

#include "core/async/timers.h"
#include "core/network/api_error.h"
#include "core/offline/escritura_offline.h"
#include "core/offline/guarda_de_escrituras.h"

IntencionDeEscritura IntencionDeEscritura::nueva(QString tipo, QString registroId, QString descripcion,
                                                 std::optional<qint64> monto, QString quien,
                                                 std::shared_ptr<GuardaDeEscrituras> guarda) {
    return {escritura_offline::nuevoId(), std::move(tipo),  std::move(registroId), std::move(descripcion),
            monto,                        std::move(quien), std::move(guarda)};
}

IntencionDeEscritura IntencionDeEscritura::de(const EscrituraIncierta &e, std::shared_ptr<GuardaDeEscrituras> guarda) {
    return {e.id, e.tipo, e.registroId, e.descripcion, e.monto, e.quien, std::move(guarda)};
}

namespace escritura_unica {

async::Task<Json> enviar(IntencionDeEscritura intencion, QString ruta, OrderedJson cuerpo,
                         std::function<async::Task<Json>(OrderedJson)> enviar) {
    // The guard stores this same body, so a later resend repeats exactly what was posted.
    const OrderedJson conId = escritura_offline::conId(intencion.id, cuerpo);
    const auto guarda = intencion.guarda;
    // An earlier attempt may hold it already: only an answer about the write settles it then.
    const bool yaIncierta = guarda && guarda->contiene(intencion.id);
    // On disk before the request leaves: a run ended while it is awaited leaves it of unknown
    // outcome, never forgotten.
    if (guarda)
        guarda->enviar({intencion.id, intencion.tipo, intencion.registroId, intencion.descripcion, intencion.monto,
                        async::now(), intencion.quien, ruta, conId});
    try {
        auto pedido = enviar(conId);
        Json answer = co_await std::move(pedido);
        if (guarda) guarda->olvidar(intencion.id);
        co_return answer;
    } catch (const ApiError &e) {
        if (guarda) {
            // A first attempt that never left has both flags false and is forgotten, unless
            // respaldoOffline is set. If yaIncierta is true the record stays, because the earlier
            // attempt may have arrived even though this one did not.
            const bool sinEnviar = !e.hasResponse() && !e.quizaRecibido();
            if (e.rechazaLaEscritura() || (sinEnviar && !intencion.respaldoOffline && !yaIncierta))
                guarda->olvidar(intencion.id);
            else guarda->sinRespuesta(intencion.id);
        }
        throw;
    } catch (...) {
        // Other exceptions do not tell whether the request arrived, so the record is kept as
        // unanswered.
        if (guarda) guarda->sinRespuesta(intencion.id);
        throw;
    }
}

} // namespace escritura_unica
