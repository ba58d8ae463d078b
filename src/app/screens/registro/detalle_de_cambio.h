#pragma once

// A change-log entry as Spanish sentences and its time stamp, for the business change log and
// a member's history.

#include <QDateTime>
#include <QString>

#include <optional>

struct SocioCambioModel;

namespace registro_cambios_screen {

// The description of one change: one or more lines joined by "\n".
QString detalleDeCambio(const SocioCambioModel &cambio);

// "dd/MM/yyyy HH:mm" of the date-time as given (not converted); empty for none.
QString fechaDeCambio(const std::optional<QDateTime> &momento);

} // namespace registro_cambios_screen
