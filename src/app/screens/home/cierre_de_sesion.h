#pragma once

// Signing out from the top bar. While operations made without a connection still wait to be
// sent, it first says how many and lets the user send them now (the sign-out waits for that
// run) or sign out anyway; what stays queued is sent under whoever signs in to this business
// next, so that is never done in silence.
//   cierre_de_sesion::cerrarSesion(this, *consumer_);

#include <QString>

class QWidget;
namespace state {
class Consumer;
}

namespace cierre_de_sesion {

// The question's text for `pendientes` operations (one or more).
QString aviso(qint64 pendientes);

void cerrarSesion(QWidget *origen, state::Consumer &consumer);

} // namespace cierre_de_sesion
