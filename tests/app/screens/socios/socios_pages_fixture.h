#pragma once

// Pages of the members and plans sections, offscreen at 1280x800 in the light look, against
// the scripted service, for a user with the roles and permissions the test chooses.

#include "app/screens/admin_pages_fixture.h"

#include "providers/servicios_providers.h"
#include "providers/socios_providers.h"

namespace test {

using OJson = nlohmann::ordered_json;

inline OJson socioJson(const char *id, const char *nombre, const char *dni = "30123456") {
    return {{"id", id}, {"nombre", nombre}, {"dni", dni}};
}

inline OJson paginaDe(OJson items) {
    return {{"data", std::move(items)}, {"current_page", 1}, {"last_page", 1}, {"total", 0}};
}

inline OJson servicioJson(const char *id, const char *nombre, qint64 precio, OJson extra = OJson::object()) {
    OJson s = {{"id", id}, {"nombre", nombre}, {"precio", precio}, {"duracion_cantidad", 1}, {"duracion_unidad", "meses"}};
    s.update(extra);
    return s;
}

inline OJson membresiaJson(const char *id, const char *plan, OJson extra = OJson::object()) {
    OJson m = {{"id", id}, {"servicio_nombre", plan}, {"precio", 1000}, {"inicio", "2026-12-01"}, {"vence", "2026-12-31"}};
    m.update(extra);
    return m;
}

class SociosPagesFixture : public AdminPagesFixture {
protected:
    // The signed-in user; an administrator unless a test says otherwise.
    virtual UserModel usuario() { return user(QStringLiteral("Ana Admin"), {"admin_comercio"}, {"Administrador"}); }

    std::vector<state::Override> overrides() override { return {signedInAs(usuario())}; }
};

// The same pages for a desk user holding only the given permission keys.
class SociosPagesDeEmpleado : public SociosPagesFixture {
protected:
    QStringList permisos;
    UserModel usuario() override { return user(QStringLiteral("Caro"), {"cajero"}, {"Empleado"}, permisos); }
};

} // namespace test
