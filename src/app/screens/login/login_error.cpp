#include "screens/login/login_error.h"

#include "core/network/api_error.h"
#include "core/network/validation_errors.h"

namespace login_error {

QString mensajeDeLogin(std::exception_ptr failure) {
    try {
        if (failure) std::rethrow_exception(failure);
    } catch (const ApiError &e) {
        if (!e.hasResponse()) return QStringLiteral("No se pudo conectar con el servidor. Revisá tu conexión.");
        if (e.status() == 429) return QStringLiteral("Demasiados intentos. Esperá un minuto y probá de nuevo.");
        const auto errores = ValidationErrors::fromRequestError(e);
        if (auto email = errores.forField(QStringLiteral("email"))) return *email;
        if (auto password = errores.forField(QStringLiteral("password"))) return *password;
        return errores.message();
    } catch (...) {
    }
    return QStringLiteral("Ocurrió un error. Intentá de nuevo.");
}

} // namespace login_error
