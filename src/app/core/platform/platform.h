#pragma once

#include "core/platform/services.h"

namespace platform {

// The services of the run: set by the entry routine from the host's registry, by tests from
// their fakes. Services the host does not provide (lifecycle, clipboard) get the toolkit's.
Services &services();
void setServices(const Services &services);

// The service, or a PlatformError naming it when nobody registered it.
template <typename T> T &require(const std::shared_ptr<T> &service, const char *name) {
    if (!service) throw PlatformError(QStringLiteral("Servicio no disponible: %1").arg(QLatin1String(name)));
    return *service;
}

} // namespace platform
