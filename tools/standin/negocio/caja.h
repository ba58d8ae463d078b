#pragma once

// Register periods: one open period per device at most; the summary adds up the period's sales
// and cash movements.

#include "core/rutas.h"
#include "core/tiempo.h"

#include <optional>

namespace standin {
class Almacen;
}

namespace standin::caja {

inline const std::string kTipo = "caja";
inline const std::string kTipoMovimiento = "caja_movimiento";

std::optional<Json> abiertaDe(const Almacen &almacen, const std::string &deviceId);
// "monto_inicial", "ventas", "ingresos", "retiros" and the totals by payment method.
Json resumen(const Almacen &almacen, const Json &caja);
// The period as the service answers it: with its summary and, when asked, its movements.
Json publica(const Almacen &almacen, const Json &caja, bool conMovimientos = false);
// Records money in ("ingreso", positive) or out ("retiro", stored negative) of the period.
Json registrarMovimiento(Almacen &almacen, const Json &caja, const std::string &id, const std::string &tipo,
                         int64_t monto, const std::optional<std::string> &formaPago,
                         const std::optional<std::string> &nota, const Json &usuario, tiempo::Instante cuando);
// The body of a current-account payment: {"monto", "forma_pago", "nota", "device_id"}; a 422
// refusal when it is not valid.
struct Pago {
    int64_t monto;
    std::string formaPago;
    std::optional<std::string> nota;
    std::string deviceId;
};
Pago leerPago(const Json &cuerpo);

// Closes the period with the counted cash; the summary is kept as it stood.
Json cerrar(Almacen &almacen, Json caja, int64_t declarado, tiempo::Instante cuando);

} // namespace standin::caja
