#pragma once

// The small JSON files kept beside the business's database (held charges, writes of unknown
// outcome): written whole or not at all, removed when nothing is left to keep, and set aside,
// never overwritten, when they cannot be read.
//   archivo_json::escribir(archivo, OrderedJson{{"cobros", lista}});
//   const auto aparte = archivo_json::apartar(archivo, QStringLiteral("danado"));

#include "core/json/json.h"

#include <QString>

#include <optional>

namespace archivo_json {

// Replaces the file with `contenido` at once, flushed to disk (its folder made when missing);
// a failure is warned about, leaves the file as it was and answers false.
bool escribir(const QString &archivo, const OrderedJson &contenido);
// Removes the file when it exists; false when it is still there.
bool borrar(const QString &archivo);
// Moves the file to a free name beside it, "<name>.<marca>-<date-time>[-n].<suffix>"; answers
// that name, or none when it could not be moved.
std::optional<QString> apartar(const QString &archivo, const QString &marca);

} // namespace archivo_json
