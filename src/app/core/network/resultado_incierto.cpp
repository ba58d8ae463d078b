/*
 * Sorts the failure of a write into may have been recorded, refused, or recorded with an
 * unreadable answer, and picks the text for the user. The tests share one helper that rethrows the
 * stored exception to learn its type, and textoDeFalla combines two of them.
 */
#include "core/network/resultado_incierto.h"

#include "core/network/api_error.h"
#include "core/network/respuesta_ilegible.h"

namespace resultado_incierto {

namespace {

// Whether `error` is an `E` for which `prueba` holds.
template <typename E, typename Prueba> bool esUn(std::exception_ptr error, Prueba prueba) {
    // Rethrowing an empty pointer is undefined behaviour, so no error answers false here.
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const E &e) {
        // Catching by reference also accepts types derived from E and hands the predicate the
        // whole object.
        return prueba(e);
    } catch (...) {
        return false;
    }
}

} // namespace

bool es(std::exception_ptr error) {
    return esUn<ApiError>(error, [](const ApiError &e) { return e.quizaRecibido(); });
}

bool esRechazo(std::exception_ptr error) {
    return esUn<ApiError>(error, [](const ApiError &e) { return e.rechazaLaEscritura(); });
}

bool registradaSinLeer(std::exception_ptr error) {
    return esUn<RespuestaIlegible>(error, [](const RespuestaIlegible &) { return true; });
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
    // An unreadable answer means the write was recorded, so this text must not invite the user to
    // try again.
    if (registradaSinLeer(error)) return mensajeDeRegistrada();
    return es(error) ? mensaje() : otroTexto;
}

} // namespace resultado_incierto
