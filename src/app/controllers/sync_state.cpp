/*
 * Turns a synchronisation state into fixed text made of the enum's name and the enumerator's.
 */
#include "controllers/sync_state.h"

QString toString(SyncEstado estado) {
    switch (estado) {
    case SyncEstado::desconocido: return QStringLiteral("SyncEstado.desconocido");
    case SyncEstado::sincronizando: return QStringLiteral("SyncEstado.sincronizando");
    case SyncEstado::sincronizado: return QStringLiteral("SyncEstado.sincronizado");
    case SyncEstado::sinConexion: return QStringLiteral("SyncEstado.sinConexion");
    case SyncEstado::error: return QStringLiteral("SyncEstado.error");
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return QString();
}
