/*
 * Reads an employee and derives the role label shown for it. Roles and permissions arrive as
 * arrays of objects and are reduced to their slugs by one helper; the administrator test and the
 * label then work on the role slugs alone.
 */
#include "models/empleado_model.h"

#include "core/json/json_read.h"

namespace {

// The "slug" of each object of the array `key`; empty when the key is missing or null.
QStringList slugsDeEmpleado(const Json &o, const char *key) {
    QStringList out;
    // An element that is not an object, or has no text "slug", fails the whole employee. Order and
    // duplicates are kept.
    if (const Json *list = json_read::optArray(o, key))
        for (const Json &element : *list) out << json_read::text(json_read::object(element), "slug");
    return out;
}

} // namespace

EmpleadoModel EmpleadoModel::fromJson(const Json &json) {
    const Json &o = json_read::object(json);
    EmpleadoModel e;
    e.id = json_read::text(o, "id");
    e.name = json_read::text(o, "name");
    e.email = json_read::text(o, "email");
    e.status = json_read::text(o, "status");
    e.roles = slugsDeEmpleado(o, "roles");
    e.comisionPorcentaje = json_read::optInteger(o, "comision_porcentaje");
    e.permissions = slugsDeEmpleado(o, "permissions");
    return e;
}

bool EmpleadoModel::isAdminComercio() const { return roles.contains(empleado_roles::admin); }

QString EmpleadoModel::rolEtiqueta() const {
    // Administrator wins over other roles: "cajero" plus "admin_comercio" gives "Administrador",
    // while an empty role list gives "Empleado".
    return empleado_roles::etiqueta(isAdminComercio() ? empleado_roles::admin : empleado_roles::cajero);
}

namespace empleado_roles {
QString etiqueta(const QString &slug) {
    // Unknown slugs also get "Empleado", not an error.
    return slug == admin ? QStringLiteral("Administrador") : QStringLiteral("Empleado");
}
} // namespace empleado_roles
