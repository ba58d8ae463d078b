/*
 * Checks how UserModel and TenantOption are read from JSON and how a user's roles and permissions
 * are answered. The reading tests start from fullUser() or from a bare user with id, name and
 * email, and expect either a whole model or json_read::TypeError. The permission tests build users
 * with chosen roles and put the same list of keys, kAllKeys, to each, so the differences come from
 * the roles and permissions alone.
 */
#include "core/json/json_read.h"
#include "models/permission_keys.h"
#include "models/tenant_option.h"
#include "models/user_model.h"

#include <gtest/gtest.h>

namespace {

// A complete user; tests change one member at a time.
Json fullUser() {
    // otra_cosa is a key the model has no field for; the tests that read this user show that
    // unknown keys are ignored.
    return Json::parse(R"({
        "id": "u-1", "name": "Ana Pérez", "email": "ana@gym.ar", "avatar_url": "https://x/a.png",
        "contrato_pendiente": "2025-03",
        "roles": [{"slug": "cajero", "name": "Cajero"}, {"slug": "profe", "name": "Profesor"}],
        "permissions": [{"slug": "ingresar_ventas", "name": "Ingresar ventas"}],
        "tenant": {"nombre_comercio": "Gym Sur", "logo_url": "https://x/l.png", "impresora_fiscal_marca": "hasar",
                   "impresora_fiscal_puerto": "/dev/ttyUSB0", "impresora_fiscal_baud_rate": 9600},
        "otra_cosa": [1, 2]
    })");
}

// Lists the keys put to each kind of user below. It is kept by hand, so a key added to
// permission_keys is covered once it is added here as well.
const QString kAllKeys[] = {
    permission_keys::ingresarVentas,     permission_keys::consultarVentas,    permission_keys::ingresarDevoluciones,
    permission_keys::abrirCaja,          permission_keys::actualizarCaja,     permission_keys::modificarArticulos,
    permission_keys::modificarClientes,  permission_keys::modificarProveedores, permission_keys::ingresarCompras,
    permission_keys::verReportes,        permission_keys::modificarSocios,    permission_keys::verFichaMedica,
    permission_keys::armarRutinas,
};

} // namespace

TEST(UserModel, ReadsEveryField) {
    const UserModel u = UserModel::fromJson(fullUser());
    EXPECT_EQ(u.contratoPendiente, "2025-03");
    EXPECT_EQ(u.id, "u-1");
    EXPECT_EQ(u.name, "Ana Pérez");
    EXPECT_EQ(u.email, "ana@gym.ar");
    EXPECT_EQ(u.avatarUrl, "https://x/a.png");
    // One list of role objects becomes two lists in the same order: slugs for decisions, names for
    // display. Permissions keep the slug alone.
    EXPECT_EQ(u.roles, (QStringList{"cajero", "profe"}));
    EXPECT_EQ(u.roleNames, (QStringList{"Cajero", "Profesor"}));
    EXPECT_EQ(u.permissions, QStringList{"ingresar_ventas"});
    EXPECT_EQ(u.nombreComercio, "Gym Sur");
    EXPECT_EQ(u.logoUrl, "https://x/l.png");
    EXPECT_EQ(u.impresoraFiscalMarca, "hasar");
    EXPECT_EQ(u.impresoraFiscalPuerto, "/dev/ttyUSB0");
    EXPECT_EQ(u.impresoraFiscalBaudRate, 9600);
    EXPECT_EQ(u, UserModel::fromJson(fullUser()));
}

TEST(UserModel, OptionalPartsMissingOrNull) {
    // Three ways of having nothing: keys absent, keys null, and a tenant that is there but empty.
    // All must give the same user, with empty lists and no tenant values.
    for (const char *body : {R"({"id":"u","name":"n","email":"e"})",
                             R"({"id":"u","name":"n","email":"e","avatar_url":null,"contrato_pendiente":null,
                                 "roles":null,"permissions":null,"tenant":null})",
                             R"({"id":"u","name":"n","email":"e","tenant":{}})"}) {
        const UserModel u = UserModel::fromJson(Json::parse(body));
        EXPECT_EQ(u.avatarUrl, std::nullopt) << body;
        EXPECT_EQ(u.contratoPendiente, std::nullopt) << body;
        EXPECT_TRUE(u.roles.isEmpty() && u.roleNames.isEmpty() && u.permissions.isEmpty()) << body;
        EXPECT_EQ(u.nombreComercio, std::nullopt) << body;
        EXPECT_EQ(u.logoUrl, std::nullopt) << body;
        EXPECT_EQ(u.impresoraFiscalMarca, std::nullopt) << body;
        EXPECT_EQ(u.impresoraFiscalPuerto, std::nullopt) << body;
        EXPECT_EQ(u.impresoraFiscalBaudRate, std::nullopt) << body;
    }
}

TEST(UserModel, MalformedAnswersFailWhole) {
    struct Case {
        const char *name;
        // A function and not a replacement value, because some rows erase keys or reach inside a
        // list.
        std::function<void(Json &)> change;
    } cases[] = {
        {"id missing", [](Json &j) { j.erase("id"); }},
        {"numeric id", [](Json &j) { j["id"] = 7; }},
        {"name null", [](Json &j) { j["name"] = nullptr; }},
        {"email missing", [](Json &j) { j.erase("email"); }},
        {"avatar not text", [](Json &j) { j["avatar_url"] = 1; }},
        {"contract not text", [](Json &j) { j["contrato_pendiente"] = 2025; }},
        {"roles not a list", [](Json &j) { j["roles"] = Json::object(); }},
        {"role not an object", [](Json &j) { j["roles"][0] = "cajero"; }},
        {"role without name", [](Json &j) { j["roles"][1].erase("name"); }},
        {"role slug not text", [](Json &j) { j["roles"][0]["slug"] = 3; }},
        {"permissions not a list", [](Json &j) { j["permissions"] = "ingresar_ventas"; }},
        {"permission not an object", [](Json &j) { j["permissions"][0] = "ingresar_ventas"; }},
        {"permission without slug", [](Json &j) { j["permissions"][0].erase("slug"); }},
        {"tenant not an object", [](Json &j) { j["tenant"] = "Gym Sur"; }},
        {"baud rate as text", [](Json &j) { j["tenant"]["impresora_fiscal_baud_rate"] = "9600"; }},
        {"baud rate as real", [](Json &j) { j["tenant"]["impresora_fiscal_baud_rate"] = 9600.5; }},
        {"business name not text", [](Json &j) { j["tenant"]["nombre_comercio"] = 1; }},
        {"not an object", [](Json &j) { j = Json::array({j}); }},
    };
    for (const auto &c : cases) {
        // A fresh copy for each row keeps one row's damage from reaching the next.
        Json j = fullUser();
        c.change(j);
        // A single bad member, even deep inside a role or the tenant, refuses the whole user; a
        // user with some of the permissions missing would otherwise look valid.
        EXPECT_THROW(UserModel::fromJson(j), json_read::TypeError) << c.name;
    }
}

TEST(UserModel, RolesAndPermissions) {
    // Takes the two lists as JSON text and pastes them into a body. The leading std::string is
    // needed because + does not join two char pointers.
    const auto user = [](const char *roles, const char *permissions) {
        return UserModel::fromJson(Json::parse(std::string(R"({"id":"u","name":"n","email":"e","roles":)") + roles +
                                               R"(,"permissions":)" + permissions + "}"));
    };
    const UserModel none = UserModel::fromJson(Json::parse(R"({"id":"u","name":"n","email":"e"})"));
    EXPECT_FALSE(none.hasRole());
    EXPECT_EQ(none.displayRole(), "");
    for (const QString &key : kAllKeys) EXPECT_FALSE(none.hasPermission(key)) << key.toStdString();

    // The admin_comercio role grants every key listed although the permission list is empty.
    const UserModel admin = user(R"([{"slug":"admin_comercio","name":"Administrador"}])", "[]");
    EXPECT_TRUE(admin.hasRole());
    EXPECT_EQ(admin.displayRole(), "Administrador");
    for (const QString &key : kAllKeys) EXPECT_TRUE(admin.hasPermission(key)) << key.toStdString();
    // A key that exists nowhere is granted too, which shows that the role is checked before the
    // list and not expanded into known keys.
    EXPECT_TRUE(admin.hasPermission("clave_que_nadie_prueba"));

    // The permission here has no name and is still accepted, while a role without one is refused
    // above.
    const UserModel cajero = user(R"([{"slug":"cajero","name":"Cajero"},{"slug":"profe","name":"Profesor"}])",
                                  R"([{"slug":"ingresar_ventas"}])");
    // This user has two roles, yet hasRole() is false: called without an argument it answers for
    // admin_comercio, not for having some role. displayRole() still joins both names.
    EXPECT_FALSE(cajero.hasRole());
    EXPECT_EQ(cajero.displayRole(), "Cajero, Profesor");
    // Just the key that was granted passes; the other keys of the list must be refused.
    for (const QString &key : kAllKeys)
        EXPECT_EQ(cajero.hasPermission(key), key == "ingresar_ventas") << key.toStdString();

    // Slugs are compared with their case, for permissions and for the administrator role alike, so
    // a capital letter grants nothing.
    const UserModel mayusculas = user("[]", R"([{"slug":"Ingresar_Ventas"}])");
    EXPECT_FALSE(mayusculas.hasPermission(permission_keys::ingresarVentas));
    const UserModel adminMayusculas = user(R"([{"slug":"Admin_Comercio","name":"A"}])", "[]");
    EXPECT_FALSE(adminMayusculas.hasRole());
}

TEST(TenantOption, ReadsIdAndBusinessNameStrictly) {
    // The extra key is ignored, and the expected value gives the id first and the business name
    // second.
    EXPECT_EQ(TenantOption::fromJson(Json::parse(R"({"id":"t1","nombre_comercio":"Gym Sur","extra":1})")),
              (TenantOption{"t1", "Gym Sur"}));
    // The last body is a bare JSON string, quotes included, so it parses well and is refused for
    // not being an object.
    for (const char *body : {R"({"id":5,"nombre_comercio":"Gym"})", R"({"id":"t1"})",
                             R"({"id":"t1","nombre_comercio":null})", R"("t1")"})
        EXPECT_THROW(TenantOption::fromJson(Json::parse(body)), json_read::TypeError) << body;
}
