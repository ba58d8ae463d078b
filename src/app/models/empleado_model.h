#pragma once

// A person who may sign in to the business, as the employees list shows it.

#include "core/json/json.h"

#include <QString>
#include <QStringList>

#include <optional>

struct EmpleadoModel {
    QString id;
    QString name;
    QString email;
    QString status;                          // "active" or "suspended"
    QStringList roles;                       // role slugs
    std::optional<qint64> comisionPorcentaje; // 0 to 100; none: earns no commission
    QStringList permissions;                 // permission keys

    // Strict: a missing required key or a value of another type fails with json_read::TypeError.
    static EmpleadoModel fromJson(const Json &json);

    bool activo() const { return status == QLatin1String("active"); }
    bool isAdminComercio() const;
    // "Administrador" for an administrator, "Empleado" for anyone else.
    QString rolEtiqueta() const;

    bool operator==(const EmpleadoModel &) const = default;
};

namespace empleado_roles {
inline const QString admin = QStringLiteral("admin_comercio");
inline const QString cajero = QStringLiteral("cajero");
// The label of a role slug: "Administrador" or "Empleado".
QString etiqueta(const QString &slug);
} // namespace empleado_roles
