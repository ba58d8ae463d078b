#pragma once

// Users of the business, their sessions (bearer tokens) and the business itself.

#include "core/rutas.h"

#include <optional>
#include <string>

namespace standin {
class Almacen;
}

namespace standin::usuarios {

inline const std::string kTipo = "usuario";
inline const std::string kAdmin = "admin_comercio";
inline const std::string kCajero = "cajero";

std::optional<Json> delToken(const Almacen &almacen, const std::string &token);
std::string abrirSesion(Almacen &almacen, const Json &usuario); // a new token for the user
void cerrarSesion(Almacen &almacen, const std::string &token);
std::optional<Json> porEmail(const Almacen &almacen, const std::string &email); // case-insensitive

bool esAdmin(const Json &usuario);
bool tienePermiso(const Json &usuario, const std::string &permiso); // administrators hold every one
// `manejador` behind the permission: a 403 refusal for a user without it.
Manejador conPermiso(const std::string &permiso, Manejador manejador);
std::string nombreDeRol(const std::string &slug);
// The user object of "/me" and of the sign-in answer.
Json publico(const Almacen &almacen, const Json &usuario);
// {"id", "name"}: how records name who made them.
Json firma(const Json &usuario);

// The one business.
Json negocio(const Almacen &almacen);
void guardarNegocio(Almacen &almacen, const Json &negocio);

} // namespace standin::usuarios
