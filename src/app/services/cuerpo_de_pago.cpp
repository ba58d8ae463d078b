/*
 * Builds the payment body in a fixed key order, writing a missing note as an explicit null instead
 * of dropping the key.
 */
#include "services/cuerpo_de_pago.h"

namespace cuerpo_de_pago {

OrderedJson de(const QString &deviceId, const QString &formaPago, qint64 monto, const std::optional<QString> &nota) {
    OrderedJson body;
    body["monto"] = monto;
    body["forma_pago"] = formaPago;
    body["nota"] = nota ? OrderedJson(*nota) : OrderedJson();
    body["device_id"] = deviceId;
    return body;
}

} // namespace cuerpo_de_pago
