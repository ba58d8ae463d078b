#pragma once

#include <QString>

#include <optional>

// Where synchronisation stands, in this order: no run decided yet, a run under way, the last
// run completed, the last attempt found no connection, the last run failed.
enum class SyncEstado { desconocido, sincronizando, sincronizado, sinConexion, error };

// "SyncEstado.sinConexion" and so on.
QString toString(SyncEstado estado);

struct SyncState {
    SyncEstado estado = SyncEstado::desconocido;
    // The text of the failure that ended the last run; only in state `error`.
    std::optional<QString> error;

    bool operator==(const SyncState &) const = default;
};
