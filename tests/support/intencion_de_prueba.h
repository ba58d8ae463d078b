#pragma once

// An intent for tests that only look at what a write sends: a new random id, kept nowhere.

#include "core/offline/escritura_unica.h"

namespace test {

inline IntencionDeEscritura intencion() {
    return IntencionDeEscritura::nueva(QStringLiteral("prueba"), QString(), QString(), std::nullopt, QString(), nullptr);
}

} // namespace test
