#pragma once

// Addresses the service hands out (a WhatsApp link, an authorisation page) opened outside the
// application. Only https addresses with a host are opened; anything else is refused before
// the platform sees it.

#include "core/async/tasks.h"

#include <QString>

#include <stdexcept>

namespace enlace_externo {

class EnlaceNoSeguroError : public std::runtime_error {
public:
    EnlaceNoSeguroError() : std::runtime_error("El servicio dio un enlace que no es https; no se abrió.") {}
};

// Whether `direccion` is an absolute https address with a host.
bool esSeguro(const QString &direccion);

// Opens `direccion` with the platform's URL opening (the browser or the application registered
// for it); answers whether it opened. Fails with EnlaceNoSeguroError when it is not safe, and
// with a PlatformError when nobody opens URLs.
async::Task<bool> abrir(QString direccion);

} // namespace enlace_externo
