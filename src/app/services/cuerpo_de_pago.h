#pragma once

// The body of a current-account payment, of a customer or of a supplier:
// {"monto", "forma_pago", "nota" (null when none), "device_id"}.

#include "core/json/json.h"

#include <QString>

#include <optional>

namespace cuerpo_de_pago {

OrderedJson de(const QString &deviceId, const QString &formaPago, qint64 monto, const std::optional<QString> &nota);

} // namespace cuerpo_de_pago
