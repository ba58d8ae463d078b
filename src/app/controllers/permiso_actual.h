#pragma once

// Whether the signed-in user passes a permission test, watched by a screen's consumer (the
// screen renders again when the user changes). Nobody signed in passes nothing.
//   nuevo_->setVisible(permiso_actual::tiene(consumer_, permission_keys::ingresarCompras));

#include <QString>

namespace state {
class Consumer;
}

namespace permiso_actual {

bool tiene(state::Consumer *consumer, const QString &clave);

} // namespace permiso_actual
