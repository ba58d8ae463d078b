/*
 * Checks an external address strictly, then passes it to the registered URL launcher.
 */
#include "core/platform/enlace_externo.h"

#include "core/platform/platform.h"

#include <QUrl>

namespace enlace_externo {

bool esSeguro(const QString &direccion) {
    const QUrl url(direccion, QUrl::StrictMode);
    return url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
           !url.host().isEmpty();
}

async::Task<bool> abrir(QString direccion) {
    if (!esSeguro(direccion)) throw EnlaceNoSeguroError();
    // This copy of the shared pointer keeps the launcher alive during the wait, even if
    // setServices() replaces the services.
    auto launcher = platform::services().urlLauncher;
    const bool abierto = co_await platform::require(launcher, "urlLauncher").open(QUrl(direccion, QUrl::StrictMode));
    co_return abierto;
}

} // namespace enlace_externo
