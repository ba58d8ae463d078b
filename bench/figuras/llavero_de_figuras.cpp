/*
 * Stores and removes the session entries of the start figure, and prepares the environment of the
 * programs it launches. Each function asks esPrivado first, so without the private keyring nothing
 * here touches the keychain.
 */
#include "figuras/llavero_de_figuras.h"

#include "run_sync.h"

#include "plugins/keychain_store.h"

#include <chrono>

namespace llavero_de_figuras {

namespace {

// The program's own keychain service and entries.
host::plugins::KeychainStore almacen() { return host::plugins::KeychainStore(QStringLiteral("velmora"), std::chrono::seconds(5)); }

} // namespace

bool esPrivado() {
    // The marker must hold the very address of the current bus. The check for empty matters: with
    // both variables unset, the two values would be equal.
    const QByteArray marca = qgetenv("VELMORA_LLAVERO_PRIVADO");
    return !marca.isEmpty() && marca == qgetenv("DBUS_SESSION_BUS_ADDRESS");
}

QProcessEnvironment entornoDeLosProgramas(QProcessEnvironment base) {
    if (esPrivado()) return base;
    for (const char *nombre : {"DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY"})
        base.remove(QString::fromLatin1(nombre));
    base.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return base;
}

bool guardarSesion(const QString &token) {
    if (!esPrivado()) return false;
    try {
        auto store = almacen();
        test::runSync(store.write(QStringLiteral("auth_token"), token));
        auto borrar = store.remove(QStringLiteral("tablet_token"));
        // A tablet token left from before would remain beside the new session, so it is removed
        // too.
        test::runSync(std::move(borrar));
        return true;
    } catch (...) {
        return false;
    }
}

void borrarSesion() {
    if (!esPrivado()) return;
    try {
        auto store = almacen();
        test::runSync(store.remove(QStringLiteral("auth_token")));
    } catch (...) {
    }
}

} // namespace llavero_de_figuras
