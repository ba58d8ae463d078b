/*
 * Turns a captured exception into one text for the user by rethrowing it and choosing by type.
 * Keychain failures and API errors get their own texts, and everything else shares a general one.
 */
#include "screens/login/login_error.h"

#include "core/network/api_error.h"
#include "core/network/validation_errors.h"
#include "core/platform/services.h"

namespace login_error {

const QString kLlaveroNoDisponible = QStringLiteral(
    "No se pudo guardar la sesión en el llavero del sistema. Revisá que el llavero del escritorio "
    "(GNOME Keyring o KWallet) esté instalado y desbloqueado, e intentá de nuevo.");

// A null failure throws nothing and so also ends at the general text.
QString mensajeDeLogin(std::exception_ptr failure) {
    try {
        if (failure) std::rethrow_exception(failure);
    } catch (const platform::SecureStoreError &) {
        return kLlaveroNoDisponible;
    } catch (const ApiError &e) {
        if (!e.hasResponse()) return QStringLiteral("No se pudo conectar con el servidor. Revisá tu conexión.");
        if (e.status() == 429) return QStringLiteral("Demasiados intentos. Esperá un minuto y probá de nuevo.");
        const auto errores = ValidationErrors::fromRequestError(e);
        // One message is shown at a time: if both fields have errors, the e-mail's wins, and
        // without either the general message of the answer is used.
        if (auto email = errores.forField(QStringLiteral("email"))) return *email;
        if (auto password = errores.forField(QStringLiteral("password"))) return *password;
        return errores.message();
    } catch (...) {
    }
    return QStringLiteral("Ocurrió un error. Intentá de nuevo.");
}

} // namespace login_error
