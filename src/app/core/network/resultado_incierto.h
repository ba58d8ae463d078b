#pragma once

// A write that may have reached the service and got no answer that settles it (no answer once
// sent, 408, 429, 5xx) may have been recorded. Its screen says so, reloads what the write
// touches, and lets the user try again: the write is kept with its client id, and the dialog
// of the same write offers to send it again under that id, so it cannot be recorded twice.
//   if (!error || resultado_incierto::es(error)) invalidate(...);
//   if (error) snack_bar::show(this, resultado_incierto::textoDeFalla(error, "No se pudo ...: " + ...));

#include <QString>

#include <exception>

namespace resultado_incierto {

bool es(std::exception_ptr error);
// The service answered and refused it (a 4xx but 408 and 429): it was not recorded.
bool esRechazo(std::exception_ptr error);
QString mensaje();
// mensaje() when `error` may have been recorded, else `otroTexto`.
QString textoDeFalla(std::exception_ptr error, const QString &otroTexto);

} // namespace resultado_incierto
