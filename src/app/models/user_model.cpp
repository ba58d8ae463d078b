/*
 * Builds the signed-in user from the service's JSON, then answers role and permission questions
 * from the lists read there. The identity texts are required, while the lists and the "tenant"
 * object may be missing.
 */
#include "models/user_model.h"

#include "core/json/json_read.h"
#include "models/permission_keys.h"

UserModel UserModel::fromJson(const Json &json) {
    using namespace json_read;
    UserModel u;
    u.id = text(json, "id");
    u.name = text(json, "name");
    u.email = text(json, "email");
    u.avatarUrl = optText(json, "avatar_url");
    u.contratoPendiente = optText(json, "contrato_pendiente");
    if (const Json *roles = optArray(json, "roles")) {
        for (const Json &role : *roles) {
            // Both lists grow in the same pass, so one index names the same role in each.
            // object(role) checks the element before either key is read.
            u.roles << text(object(role), "slug");
            u.roleNames << text(role, "name");
        }
    }
    if (const Json *permissions = optArray(json, "permissions")) {
        for (const Json &permission : *permissions) u.permissions << text(object(permission), "slug");
    }
    if (const Json *tenant = optMember(json, "tenant")) {
        // Read leniently: it only names the business's local database.
        if (const auto id = tenant->find("id"); id != tenant->end()) {
            if (id->is_string())
                u.tenantId = id->get<QString>();
            else if (id->is_number_integer())
                u.tenantId = QString::number(id->get<qint64>());
        }
        // Unlike the id above, these go through the strict readers: a wrong type here fails the
        // whole user.
        u.nombreComercio = optText(*tenant, "nombre_comercio");
        u.logoUrl = optText(*tenant, "logo_url");
        u.impresoraFiscalMarca = optText(*tenant, "impresora_fiscal_marca");
        u.impresoraFiscalPuerto = optText(*tenant, "impresora_fiscal_puerto");
        u.impresoraFiscalBaudRate = optInteger(*tenant, "impresora_fiscal_baud_rate");
    }
    return u;
}

QString UserModel::displayRole() const { return roleNames.join(QStringLiteral(", ")); }

bool UserModel::hasRole() const { return roles.contains(permission_keys::adminComercio); }

// The role is tested first, so an administrator passes even with an empty permission list. The
// match is exact and case-sensitive.
bool UserModel::hasPermission(const QString &key) const { return hasRole() || permissions.contains(key); }
