// Employees (the business's users), their roles, status, commission and permissions, and the
// commissions report.
#include "core/almacen.h"
#include "core/secretos.h"
#include "core/validacion.h"
#include "negocio/listas.h"
#include "negocio/usuarios.h"
#include "negocio/ventas.h"

#include <set>

namespace standin::empleados {

// The set is built on the first call and shared afterwards. actualizar rejects a slug that is not
// in it, so a new permission must be added here before it can be granted.
const std::set<std::string> &permisosConocidos() {
    static const std::set<std::string> conocidos{
        "ingresar_ventas", "consultar_ventas", "ingresar_devoluciones", "abrir_caja",    "actualizar_caja",
        "modificar_articulos", "modificar_clientes", "modificar_proveedores", "ingresar_compras", "ver_reportes",
        "modificar_socios", "ver_ficha_medica", "armar_rutinas"};
    return conocidos;
}

// Builds the public form of a stored user by picking fields, which keeps clave_hash out of the
// answers; any new response about users should go through it too. The stored form is flatter: a
// single rol becomes a list with one role, and the slug "abrir_caja" becomes an object holding
// that slug. A user without rol is shown as a cashier.
Json empleado(const Json &u) {
    Json permisos = Json::array();
    for (const auto &slug : u.value("permisos", Json::array())) permisos.push_back(Json{{"slug", slug}});
    const std::string rol = u.value("rol", usuarios::kCajero);
    return Json{{"id", u.at("id")},
                {"name", u.at("name")},
                {"email", u.at("email")},
                {"status", u.value("status", "active")},
                {"roles", Json::array({Json{{"slug", rol}, {"name", usuarios::nombreDeRol(rol)}}})},
                {"comision_porcentaje", u.value("comision_porcentaje", Json())},
                {"permissions", permisos},
                {"avatar_url", u.value("avatar_url", Json())}};
}

Respuesta listar(const Peticion &, Almacen &almacen) {
    Json lista = Json::array();
    for (const Json &u : almacen.todos(usuarios::kTipo)) lista.push_back(empleado(u));
    return Respuesta::json(lista);
}

Respuesta crear(const Peticion &p, Almacen &almacen) {
    Validacion v(p.cuerpo);
    const std::string nombre = v.texto("name");
    const std::string email = v.texto("email");
    const std::string clave = v.texto("password");
    const std::string rol = v.opcion("role", {"admin_comercio", "cajero"});
    const auto comision = v.enteroOpcional("comision_porcentaje", 0, 100);
    // Both checks need a non-empty email, and the search for a duplicate runs only when the
    // address contains an '@'. Errors are gathered in `v`, so problems with the email and the
    // password can be reported together.
    if (!email.empty() && email.find('@') == std::string::npos) v.error("email", "Escribí un correo válido.");
    else if (!email.empty() && usuarios::porEmail(almacen, email)) v.error("email", "Ya hay un usuario con ese correo.");
    if (!clave.empty() && clave.size() < 8) v.error("password", "La contraseña debe tener al menos 8 caracteres.");
    v.terminar();
    // Only the hash of the password is stored. A new user starts with no permissions; they are
    // granted afterwards through actualizar.
    const Json nuevo{{"id", secretos::uuid()},
                     {"name", nombre},
                     {"email", email},
                     {"clave_hash", secretos::hashDeClave(clave)},
                     {"rol", rol},
                     {"status", "active"},
                     {"comision_porcentaje", comision ? Json(*comision) : Json()},
                     {"permisos", Json::array()}};
    almacen.guardar(usuarios::kTipo, nuevo);
    return Respuesta::json(empleado(nuevo), 201);
}

// A partial edit: only the fields present in the body change, unlike the customer form, where a
// missing field goes back to its default. All changes are made on the copy `u`, which is saved
// once the validation has ended.
Respuesta actualizar(const Peticion &p, Almacen &almacen) {
    Json u = almacen.leerOFallar(usuarios::kTipo, p.param(0), "El empleado no existe.");
    Validacion v(p.cuerpo);
    if (v.presente("role")) u["rol"] = v.opcion("role", {"admin_comercio", "cajero"});
    if (v.presente("status")) u["status"] = v.opcion("status", {"active", "suspended"});
    // Presence is tested apart from the value, because leaving the commission out keeps the stored
    // one, while sending it without a number stores null.
    if (v.presente("comision_porcentaje")) {
        const auto comision = v.enteroOpcional("comision_porcentaje", 0, 100);
        u["comision_porcentaje"] = comision ? Json(*comision) : Json();
    }
    // The list sent replaces the stored one as a whole, so an empty list takes away every
    // permission.
    if (v.presente("permisos")) {
        Json permisos = Json::array();
        for (const Json &slug : v.lista("permisos")) {
            // The type is tested first because get<std::string> throws on a value that is not a
            // string. The slug is compared with the known set only after that.
            if (!slug.is_string() || !permisosConocidos().count(slug.get<std::string>()))
                v.error("permisos", "Hay un permiso desconocido.");
            else
                permisos.push_back(slug);
        }
        u["permisos"] = permisos;
    }
    // Looks at the user as it would be saved, after the changes above, so one test covers both
    // role and status. It applies only when administrators edit themselves, and keeps them from
    // locking themselves out.
    if (p.param(0) == p.usuario.at("id") && (u["rol"] != usuarios::kAdmin || texto(u, "status") != "active"))
        v.error("role", "No podés quitarte el rol de administrador ni suspenderte.");
    v.terminar();
    almacen.guardar(usuarios::kTipo, u);
    return Respuesta::json(empleado(u));
}

Respuesta comisiones(const Peticion &p, Almacen &almacen) {
    const auto rango = listas::rangoPedido(p);
    Json filas = Json::array();
    // The sales are read once and then scanned again for each user, so the work grows with users
    // times sales.
    const auto todas = almacen.todos(ventas::kTipo);
    for (const Json &u : almacen.todos(usuarios::kTipo)) {
        int64_t cantidad = 0, total = 0;
        for (const Json &v : todas) {
            if (texto(v, "estado") == "anulada" || !listas::dentroDe(v, rango)) continue;
            // A sale without a vendedor gives an empty id and is credited to nobody.
            if (texto(v.value("vendedor", Json::object()), "id") != u.at("id")) continue;
            ++cantidad;
            total += v.at("total").get<int64_t>();
        }
        // Null means no commission was set. The row is still listed with its sales, the null
        // percentage and a commission of 0.
        const Json porcentaje = u.value("comision_porcentaje", Json());
        // The product is formed before dividing by 100, so no fraction is lost on the way: 12500
        // sold at 7 percent gives 87500, and over 100 that is 875. The rounding is done once, on
        // the user's total and not on each sale.
        filas.push_back(Json{{"user_id", u.at("id")},
                             {"name", u.at("name")},
                             {"comision_porcentaje", porcentaje},
                             {"cantidad_ventas", cantidad},
                             {"total_vendido", total},
                             {"comision_calculada",
                              porcentaje.is_number_integer() ? ventas::redondear(total * porcentaje.get<int64_t>(), 100) : 0}});
    }
    // Returns the range actually used, as read from the request by rangoPedido, so the client can
    // show which days the figures cover.
    return Respuesta::json(Json{{"desde", tiempo::fecha(rango.first)}, {"hasta", tiempo::fecha(rango.second)}, {"empleados", filas}});
}

STANDIN_RUTAS(empleados) {
    rutas.get("/empleados", listar, Acceso::admin);
    rutas.post("/empleados", crear, Acceso::admin);
    rutas.get("/empleados/comisiones", comisiones, Acceso::admin);
    rutas.put("/empleados/:id", actualizar, Acceso::admin);
}

} // namespace standin::empleados
