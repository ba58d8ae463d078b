/*
 * Looks up the published version and opens its download link, reporting trouble through the
 * returned value, with a warning in the log when a request or the launcher throws.
 */
#include "services/actualizacion_service.h"

#include "core/network/api_client.h"
#include "core/platform/platform.h"

#include <QDebug>
#include <QUrl>

namespace {

QueryParams consulta() {
    return {{QStringLiteral("producto"), QStringLiteral("gimnasio")}, {QStringLiteral("plataforma"), QStringLiteral("mac")}};
}

} // namespace

async::Task<std::optional<InfoVersion>> ActualizacionService::consultar() {
    std::exception_ptr failure;
    try {
        // Lives in the coroutine's frame, so it stays alive until the answer arrives.
        ApiClient client; // never given the token
        const ApiResponse response = co_await client.get(QStringLiteral("/app-version"), consulta());
        co_return InfoVersion::desdeJson(response.body);
    } catch (...) {
        failure = std::current_exception();
    }
    qWarning().noquote() << QStringLiteral("No se pudo consultar la versión: ") + async::describe(failure);
    co_return std::nullopt;
}

async::Task<bool> ActualizacionService::abrirDescarga(QString url) {
    // Checked first, so a refused address never reaches the launcher.
    if (!InfoVersion::esDireccionSegura(url)) co_return false;
    try {
        // StrictMode makes a malformed address an invalid QUrl instead of having Qt correct it.
        co_return co_await platform::require(platform::services().urlLauncher, "urlLauncher")
            .open(QUrl(url, QUrl::StrictMode));
    } catch (const std::exception &e) {
        qWarning().noquote() << "No se pudo abrir el enlace de descarga:" << e.what();
        co_return false;
    }
}
