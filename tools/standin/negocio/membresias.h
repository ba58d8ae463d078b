#pragma once

// Memberships: a member's plan for a period, which can be frozen, unfrozen and cancelled.

#include "core/rutas.h"
#include "core/tiempo.h"

namespace standin {
class Almacen;
}

namespace standin::membresias {

inline const std::string kTipo = "membresia";
inline const std::string kTipoServicio = "servicio";

int64_t diasRestantes(const Json &membresia, tiempo::Dia hoy); // negative once expired
bool vigente(const Json &membresia, tiempo::Dia hoy);
// The membership as the service answers it, with "vigente" and "dias_restantes" today.
Json publica(const Json &membresia);
// The last day of a plan started on `inicio`.
tiempo::Dia vencimiento(const Json &servicio, tiempo::Dia inicio);
// The member's memberships, newest first.
std::vector<Json> delSocio(const Almacen &almacen, const std::string &socioId);
// Records a change of a member for its history.
void anotarCambio(Almacen &almacen, const std::string &socioId, const std::string &accion, const std::string &entidad,
                  const Json &cambios, const Json &usuario, const std::string &sujeto);

} // namespace standin::membresias
