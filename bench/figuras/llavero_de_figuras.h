#pragma once

// The stored session of the start figure. The figure writes and removes the program's own
// keychain entries, so it does so only inside a private keyring (scripts/with-keyring); outside
// one it leaves the keychain alone and its programs run without a session bus, so they cannot
// reach the user's keychain either.

#include <QProcessEnvironment>
#include <QString>

namespace llavero_de_figuras {

// The run is inside the private keyring of scripts/with-keyring: the session bus is the one
// the script started.
bool esPrivado();

// The environment of the programs the figure starts: `base` inside a private keyring; outside
// one, without a session bus or display (offscreen).
QProcessEnvironment entornoDeLosProgramas(QProcessEnvironment base);

// Stores a session the program finds at start (and no kiosk pairing); false, touching nothing,
// outside a private keyring or when it cannot be stored.
bool guardarSesion(const QString &token);
// Removes the session guardarSesion stored; nothing outside a private keyring.
void borrarSesion();

} // namespace llavero_de_figuras
