#pragma once

// A write that can fall back offline (opening the register, a cash movement, creating a
// customer, creating a sale) makes its id before the first attempt and sends it as "id" online
// too. When no answer comes, the local row and the queued operation keep that same id, so an
// answer lost on the way back (a receive time-out after the service recorded the write) and
// the later replay reach the service as one write, never two.
//
//   const QString id = escritura_offline::nuevoId();            // once, before the attempt
//   try {
//       const Json body = co_await api_->crear(escritura_offline::conId(id, pedido));
//       ...                                                      // read it, write it through
//   } catch (const ApiError &e) {
//       if (!escritura_offline::sinRespuesta(e)) throw;          // the service answered: no fallback
//   }
//   ...                                                          // offline path keyed by `id`,
//                                                                // payload conId(id, pedido) + "ocurrida_en"

#include "core/json/json.h"

#include <QDateTime>
#include <QString>

class ApiError;

namespace escritura_offline {

// A random UUID (version 4) as text without braces.
QString nuevoId();

// `cuerpo` (an object) with "id" as its first key; an "id" already in it is replaced.
OrderedJson conId(const QString &id, const OrderedJson &cuerpo);

// True when no answer came at all (no connection, refused, name lookup, connect or receive
// time-out): only then does a write go to its offline path.
bool sinRespuesta(const ApiError &error);

// The moment of an offline operation as the service receives it ("ocurrida_en"): UTC,
// ISO 8601 with milliseconds, ending in "Z".
QString momentoUtc(const QDateTime &moment);

} // namespace escritura_offline
