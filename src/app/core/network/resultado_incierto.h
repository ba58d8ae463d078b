#pragma once

// A write that may have reached the service and got no answer (no answer once sent, 408, 429,
// 5xx) may have been recorded. Its screen says so, reloads what the write
// touches, and lets the user try again: the write is kept with its client id, and the dialog
// of the same write offers to send it again under that id, so it cannot be recorded twice.
//   if (!error || resultado_incierto::es(error)) invalidate(...);
//   if (error) snack_bar::show(this, resultado_incierto::textoDeFalla(error, "No se pudo ...: " + ...));

#include <QString>

#include <exception>

namespace resultado_incierto {

bool es(std::exception_ptr error);
// The service refused the write itself (400, 404, 409, 422): it was not recorded.
bool esRechazo(std::exception_ptr error);
// The service recorded it, but its answer could not be read (RespuestaIlegible).
bool registradaSinLeer(std::exception_ptr error);
QString mensaje();
QString mensajeDeRegistrada();
// mensajeDeRegistrada() when it was recorded, mensaje() when it may have been, else `otroTexto`.
QString textoDeFalla(std::exception_ptr error, const QString &otroTexto);

} // namespace resultado_incierto
