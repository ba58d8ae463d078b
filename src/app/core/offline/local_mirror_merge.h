#pragma once

// Service records into one local table, as one transaction of the database worker. Shared by
// the pull of the synchronisation run and by the repositories' write-through (local_mirror).

#include "core/json/json_read.h"
#include "core/offline/app_database.h"

#include <QSet>

#include <optional>

namespace local_mirror::detail {

enum class Reglas {
    estrictas,  // a record that breaks a mapping rule fails the whole list (nothing is written)
    tolerantes, // such a record is skipped; the others are written
};

// The record's "id" is one of `ids`.
bool idEn(const Json &record, const QSet<QString> &ids);
// The record's text `key` equals `value`.
bool textoIgual(const Json &record, const char *key, const QString &value);

// The work of one transaction: each record in list order is mapped by `map` and stored whole
// (insert-or-replace, pendiente_sync false), unless the local row of its id is pending (a
// local change the service has not accepted yet) or its "tipo" is `tipoOmitido`. The pending
// ids are read inside the transaction, so a local change cannot slip in between and be
// overwritten. Answers how many records were skipped for breaking a rule.
template <typename Table, typename Map>
auto fusionar(Json registros, Map map, Reglas reglas, std::optional<QString> tipoOmitido = std::nullopt) {
    return [registros = std::move(registros), map, reglas, tipoOmitido](db::Transaction &tx) -> qint64 {
        const auto &t = Table::definition();
        QSet<QString> pendientes;
        for (const auto &fila : tx.select(t).where(t.pendienteSync.equals(true)).get()) pendientes.insert(fila.id);
        qint64 omitidos = 0;
        for (const Json &registro : registros) {
            if (idEn(registro, pendientes)) continue;
            if (tipoOmitido && textoIgual(registro, "tipo", *tipoOmitido)) continue;
            std::optional<typename Table::CompanionType> fila;
            try {
                fila = map(registro);
            } catch (const json_read::TypeError &) {
                if (reglas == Reglas::estrictas) throw;
                ++omitidos;
                continue;
            }
            tx.into(t).insertOrReplace(*fila);
        }
        return omitidos;
    };
}

} // namespace local_mirror::detail
