#include "core/network/resultado_incierto.h"

#include "core/network/api_error.h"

namespace resultado_incierto {

bool es(std::exception_ptr error) {
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &e) {
        return e.quizaRecibido();
    } catch (...) {
        return false;
    }
}

bool esRechazo(std::exception_ptr error) {
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &e) {
        return e.hasResponse() && !e.quizaRecibido();
    } catch (...) {
        return false;
    }
}

QString mensaje() {
    return QStringLiteral("El servidor no confirmó la operación: no sabemos si se registró. Ya actualizamos los datos; "
                          "si lo intentás de nuevo, no se registrará dos veces.");
}

QString textoDeFalla(std::exception_ptr error, const QString &otroTexto) { return es(error) ? mensaje() : otroTexto; }

} // namespace resultado_incierto
