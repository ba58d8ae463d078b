#pragma once

// The client ids of writes whose outcome is not known yet. A write that moves money or stock
// takes its id from here before its first attempt, keyed by what it sends (its route and body
// without the id): while no answer has settled it, the same write sent again (the user's retry
// after a lost answer) carries the same id, so the service records it once. Any answer,
// success or refusal, settles it, and the next write of the same content is a new one.
//   auto envio = escritura_unica::enviar(intenciones_, ruta, cuerpo,
//                                        [api](OrderedJson conId) { return api->crear(std::move(conId)); });
//   const Json answer = co_await std::move(envio);

#include "core/async/tasks.h"
#include "core/json/json.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

class IntencionesPendientes {
public:
    // `ruta` and `cuerpo` (without the id) as one key.
    static QString clave(const QString &ruta, const OrderedJson &cuerpo);

    // The id made at the first attempt of this write while it is unsettled, else a new one.
    QString idPara(const QString &clave);
    // An answer came: the write is settled and its id is forgotten.
    void resuelta(const QString &clave);
    bool pendiente(const QString &clave) const { return ids_.contains(clave); }

private:
    QHash<QString, QString> ids_;
};

namespace escritura_unica {

// Sends `cuerpo` to `ruta` through `enviar`, with the write's id as its first key "id", and
// answers what the service answers. An answer (success or an error answer) settles the write;
// no answer keeps its id for the retry and passes the failure on.
async::Task<Json> enviar(std::shared_ptr<IntencionesPendientes> intenciones, QString ruta, OrderedJson cuerpo,
                         std::function<async::Task<Json>(OrderedJson cuerpoConId)> enviar);

} // namespace escritura_unica
