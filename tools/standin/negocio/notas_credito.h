#pragma once

// Credit notes: units of a sale's lines returned with a reason. Numbered by the service, priced
// at the sale's prices less the sale's discount share; the units go back to stock and, for a
// sale on account, the amount comes off the customer's debt.

#include "core/rutas.h"
#include "core/tiempo.h"

#include <map>
#include <vector>

namespace standin {
class Almacen;
}

namespace standin::notas_credito {

inline const std::string kTipo = "nota_credito";

struct LineaDevuelta {
    std::string ventaItemId;
    int64_t cantidad = 0;
};

// Checks the lines against what is left to return of the sale and records the note; a voided
// sale, an unknown line or more units than are left are refused (422).
Json emitir(Almacen &almacen, const Json &venta, const std::vector<LineaDevuelta> &lineas, const std::string &motivo,
            const Json &usuario, tiempo::Instante cuando);

// The units of each sale line already returned by the sale's notes.
std::map<std::string, int64_t> devueltas(const Almacen &almacen, const std::string &ventaId);

} // namespace standin::notas_credito
