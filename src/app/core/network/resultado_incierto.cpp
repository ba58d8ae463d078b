#include "core/network/resultado_incierto.h"

#include "core/network/api_error.h"
#include "core/network/respuesta_ilegible.h"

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
        return e.rechazaLaEscritura();
    } catch (...) {
        return false;
    }
}

bool registradaSinLeer(std::exception_ptr error) {
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const RespuestaIlegible &) {
        return true;
    } catch (...) {
        return false;
    }
}

QString mensaje() {
    return QStringLiteral("El servidor no confirmó la operación: no sabemos si se registró. Ya actualizamos los datos; "
                          "si lo intentás de nuevo, no se registrará dos veces.");
}

QString mensajeDeRegistrada() {
    return QStringLiteral("La operación se registró, pero no pudimos leer la respuesta del servidor. Ya actualizamos "
                          "los datos: no hace falta registrarla de nuevo.");
}

QString textoDeFalla(std::exception_ptr error, const QString &otroTexto) {
    if (registradaSinLeer(error)) return mensajeDeRegistrada();
    return es(error) ? mensaje() : otroTexto;
}

} // namespace resultado_incierto
