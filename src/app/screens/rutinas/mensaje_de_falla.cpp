/*
 * Turns a caught exception into text for the user by rethrowing it and testing its type, so
 * callers can pass std::current_exception() from a catch-all.
 */
#include "screens/rutinas/mensaje_de_falla.h"

#include "core/network/api_error.h"

namespace rutinas_falla {

// `error` must not be null: rethrowing a null pointer is undefined.
QString mensajeDeFalla(std::exception_ptr error, const QString &porDefecto) {
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &e) {
        if (e.response()) {
            const Json &body = e.response()->body;
            if (body.is_object() && body.contains("message") && body["message"].is_string())
                return QString::fromStdString(body["message"].get<std::string>());
        }
    } catch (...) {
    }
    return porDefecto;
}

} // namespace rutinas_falla
