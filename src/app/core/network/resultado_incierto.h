#pragma once

// A write that was sent and got no answer in time (a receive time-out) may have been recorded
// by the service. Its screen says so, reloads what the write touches, and lets the user try
// again: the retry carries the same client id, so it cannot be recorded twice.
//   if (!error || resultado_incierto::es(error)) invalidate(...);
//   if (error) snack_bar::show(this, resultado_incierto::textoDeFalla(error, "No se pudo ...: " + ...));

#include <QString>

#include <exception>

namespace resultado_incierto {

bool es(std::exception_ptr error);
QString mensaje();
// mensaje() when `error` may have been recorded, else `otroTexto`.
QString textoDeFalla(std::exception_ptr error, const QString &otroTexto);

} // namespace resultado_incierto
