/*
 * Runs a fixed table of named steps over the host's registry and gathers the services that the run
 * will use. A step either succeeds, in three cases by putting a service pointer into the result,
 * or throws. The loop catches what is thrown, logs it under the step's name and goes on, so one
 * failure does not stop the steps after it. Code that uses the result must therefore expect a null
 * pointer for a service that failed.
 */
#include "main/plugin_registrant.h"

#include "core/async/tasks.h"
#include "core/platform/platform.h"

#include <QDebug>
#include <QStandardPaths>

namespace {

// `take` is a plain function pointer, so the lambdas of the table cannot capture: what they need
// comes in through the two parameters.
struct Half {
    const char *name;
    void (*take)(platform::PluginRegistry &registry, platform::Services &out);
};

template <typename T> std::shared_ptr<T> from(const std::shared_ptr<T> &service, const char *name) {
    platform::require(service, name);
    return service;
}

const Half kHalves[] = {
    {"file_selector",
     [](platform::PluginRegistry &r, platform::Services &out) {
         out.fileDialogs = from(r.services().fileDialogs, "file_selector");
     }},
    {"google_sign_in",
     [](platform::PluginRegistry &r, platform::Services &) {
         // Registered by the host and never called by App: only its presence is checked.
         const auto *registrar = r.registrar(QStringLiteral("velmora.google_sign_in"));
         // A registrar that exists but holds zero registrations counts as missing too.
         if (!registrar || registrar->registrations() == 0)
             throw platform::PlatformError(QStringLiteral("Servicio no disponible: google_sign_in"));
     }},
    {"path_provider",
     [](platform::PluginRegistry &, platform::Services &) {
         // App looks the directory up itself; the lookup must answer.
         if (QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).isEmpty())
             throw platform::PlatformError(QStringLiteral("No se encontró la carpeta de documentos"));
     }},
    {"url_launcher",
     [](platform::PluginRegistry &r, platform::Services &out) {
         out.urlLauncher = from(r.services().urlLauncher, "url_launcher");
     }},
    {"wakelock",
     [](platform::PluginRegistry &r, platform::Services &out) {
         out.wakeLock = from(r.services().wakeLock, "wakelock");
     }},
};

} // namespace

platform::Services PluginRegistrant::registerPlugins(platform::PluginRegistry &registry) {
    platform::Services out = registry.services();
    // The copy brings in all services, and those without a step in the table pass through as they
    // are. These three start empty, so a pointer is present in the result only after its own step
    // has succeeded.
    out.fileDialogs.reset();
    out.urlLauncher.reset();
    out.wakeLock.reset();
    for (const Half &half : kHalves) {
        try {
            half.take(registry, out);
        } catch (...) {
            qWarning().noquote() << QStringLiteral("Error registering plugin %1, %2")
                                        .arg(QLatin1String(half.name), async::describe(std::current_exception()));
        }
    }
    return out;
}
