#pragma once

// The writes of the signed-in business whose outcome is unknown, and the intents of the
// writes that move money or stock. A dialog or form makes its intent where the user starts
// the write (`nueva`); before it, the page asks for a write of the same kind on the same record
// still unsettled (`pendiente`), which the user may send again under its own id (`reenviar`)
// instead of making a new one.
//
//   if (auto p = escrituras_inciertas::pendiente(*consumer_, Escritura::pagoDeCliente, id)) ...
//   auto intencion = escrituras_inciertas::nueva(*consumer_, Escritura::pagoDeCliente, id, "Pago del cliente Ana", monto);

#include "controllers/mapa_de_escrituras.h"
#include "core/offline/escritura_unica.h"
#include "core/offline/guarda_de_escrituras.h"
#include "core/state/state.h"
#include "models/venta_model.h"

#include <memory>
#include <optional>
#include <vector>

namespace escrituras_inciertas {

// The signed-in business's guarda, in a file beside its local database (in memory only
// without a session).
extern const state::Provider<std::shared_ptr<GuardaDeEscrituras>> guardaProvider;

// A new intent of `escritura` on `registroId` by the signed-in user.
IntencionDeEscritura nueva(state::Consumer &consumer, mapa_de_escrituras::Escritura escritura, QString registroId,
                           QString descripcion, std::optional<qint64> monto);

// The oldest write of `escritura` on `registroId` whose outcome is unknown.
std::optional<EscrituraIncierta> pendiente(state::Consumer &consumer, mapa_de_escrituras::Escritura escritura,
                                           const QString &registroId);
std::vector<EscrituraIncierta> todas(state::Consumer &consumer);
// The user gave up `id`: it is never sent, and no longer kept.
void descartar(state::Consumer &consumer, const QString &id);
// The kept files that could not be read and were set aside in this run, by their new name.
std::vector<QString> apartados(state::Consumer &consumer);
// The record, as the service shows it now, settles every write of `escritura` kept on it: a
// document no longer open for conversion was converted, or cannot be.
void resueltasPorElRegistro(state::Consumer &consumer, mapa_de_escrituras::Escritura escritura,
                            const QString &registroId);

// Sends `escritura` again exactly as it went, under its id, and reads again what it changed;
// answers the service's answer (the record it made, or the one it had made before).
async::Task<Json> reenviar(state::Consumer &consumer, EscrituraIncierta escritura);

// A conversion to a sale sent again: the sale the service answers.
async::Task<VentaModel> reenviarConversion(state::Consumer &consumer, EscrituraIncierta escritura);

// The write of the map called `nombre` (a kept write's `tipo`), or none.
std::optional<mapa_de_escrituras::Escritura> escrituraLlamada(const QString &nombre);

// The records a write on `registroId` touched, for the map of writes.
mapa_de_escrituras::Claves clavesDe(mapa_de_escrituras::Escritura escritura, const QString &registroId);

} // namespace escrituras_inciertas
