/*
 * Turns a caught exception into form feedback by rethrowing it and sorting it by type; `error`
 * must not be null.
 */
#include "core/network/falla_de_guardado.h"

#include "core/async/tasks.h"

FallaDeGuardado FallaDeGuardado::de(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &e) {
        if (!e.hasResponse()) return {std::nullopt, QStringLiteral("No se pudo conectar. Revisá tu conexión.")};
        ValidationErrors errores = ValidationErrors::fromRequestError(e);
        // Taken before errores is moved into the result.
        const QString mensaje = errores.message();
        return {std::move(errores), mensaje};
    } catch (...) {
        return {std::nullopt, async::describe(std::current_exception())};
    }
}
