#pragma once

// Moments and dates. Moments travel as UTC ISO 8601 text with milliseconds
// ("2024-05-01T13:04:05.120Z"); days are the business's, in Argentina (UTC-3 all year).

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace standin::tiempo {

using Instante = std::chrono::sys_time<std::chrono::milliseconds>;
using Dia = std::chrono::sys_days;

Instante ahora();
std::string iso(Instante t);
// ISO 8601 text with "Z", an offset, or neither (then a business-local time); a date alone is
// its local midnight. None when it does not read.
std::optional<Instante> leerIso(std::string_view texto);

Dia diaDe(Instante t); // the business day of a moment
Dia hoy();
std::string fecha(Dia d); // "YYYY-MM-DD"
std::optional<Dia> leerFecha(std::string_view texto); // exactly "YYYY-MM-DD"
Instante inicio(Dia d); // local midnight of the day

// The business-local time of day as "HH:MM" (for names and notes).
std::string horaLocal(Instante t);

} // namespace standin::tiempo
