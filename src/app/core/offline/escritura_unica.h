#pragma once

// One user intent of a write that moves money or stock, and how it is sent so that the service
// records it once whatever the network does. The intent's client id is made where the user
// starts the write (the dialog or form), never from what it sends: two payments of the same
// amount are two intents, two ids. The write goes out with that id as its first key "id", and
// is kept, with its route and body, in the business's guarda before its request leaves:
//   - answered (2xx), or refused as a write (400, 404, 409, 422): settled, forgotten;
//   - any other answer (401, 403, 408, 429, 5xx...) or no answer once sent: kept, of unknown
//     outcome, until an answer settles it; sending it again under its id cannot record it twice;
//   - certainly not sent (refused connection, connect time-out): forgotten, unless the caller
//     queues it offline (respaldoOffline), who forgets it once queued.
//
//   auto intencion = IntencionDeEscritura::nueva("pagoDeCliente", clienteId, "Pago del cliente Ana", 1000, guarda);
//   auto envio = escritura_unica::enviar(intencion, ruta, cuerpo,
//                                        [api](OrderedJson conId) { return api->crear(std::move(conId)); });
//   const Json answer = co_await std::move(envio);

#include "core/async/tasks.h"
#include "core/json/json.h"
#include "core/offline/escritura_incierta.h"

#include <functional>
#include <memory>
#include <optional>

class GuardaDeEscrituras;

struct IntencionDeEscritura {
    QString id;
    QString tipo;        // the write's name in the map of writes
    QString registroId;  // the record it is made on; empty for none
    QString descripcion; // what it is, for people
    std::optional<qint64> monto;
    QString quien;       // who started it
    // Where it is kept while its outcome is unknown; none keeps nothing.
    std::shared_ptr<GuardaDeEscrituras> guarda;
    // The caller queues the write offline when no answer comes: it stays kept until the caller
    // forgets it once queued.
    bool respaldoOffline = false;

    // A new intent: a new random id.
    static IntencionDeEscritura nueva(QString tipo, QString registroId, QString descripcion,
                                      std::optional<qint64> monto, QString quien,
                                      std::shared_ptr<GuardaDeEscrituras> guarda);
    // The intent of a write kept unsettled: its own id, to send it again.
    static IntencionDeEscritura de(const EscrituraIncierta &escritura, std::shared_ptr<GuardaDeEscrituras> guarda);
};

namespace escritura_unica {

// Sends `cuerpo` to `ruta` through `enviar`, with the intent's id as its first key "id", and
// answers what the service answers; failures are handed on after the guarda was told. Throws
// before sending when the write cannot be kept on disk.
async::Task<Json> enviar(IntencionDeEscritura intencion, QString ruta, OrderedJson cuerpo,
                         std::function<async::Task<Json>(OrderedJson cuerpoConId)> enviar);

} // namespace escritura_unica
