#pragma once

// The demo business, written on the first start into an empty store: the business, an
// administrator and a cashier with new random passwords, about 200 articles, customers,
// members with plans in force and expired, suppliers, and three weeks of past sales.

#include <string>
#include <vector>

namespace standin {
class Almacen;
}

namespace standin::semilla {

struct Credencial {
    std::string rol, nombre, email, clave;
};

// Seeds an empty store; answers the demo sign-ins (kept from the first start).
std::vector<Credencial> asegurarNegocio(Almacen &almacen);

} // namespace standin::semilla
