#pragma once

// The dates of the member screens.

#include <QString>

#include <optional>

namespace socio_detail_screen {

// A date written YYYY-MM-DD (possibly followed by more) as "DD/MM/YYYY"; empty when there is
// none or it is shorter than ten characters.
QString fechaDeSocio(const std::optional<QString> &fecha);

} // namespace socio_detail_screen
