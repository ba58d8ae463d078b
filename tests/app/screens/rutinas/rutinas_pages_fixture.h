#pragma once

// Routine pages offscreen at 1280x800 against the scripted service: a member "s1" (Ana Pérez)
// whose routines the tests script, for an administrator of "Gym Centro" unless a test signs
// in a desk user with chosen permissions.

#include "app/screens/socios/socios_pages_fixture.h"

#include "providers/rutinas_providers.h"

namespace test {

inline OJson itemJson(int dia, const char *nombre, OJson extra = OJson::object()) {
    OJson i = {{"dia", dia}, {"nombre", nombre}};
    i.update(extra);
    return i;
}

inline OJson rutinaJson(const char *id, const char *nombre, OJson items, OJson extra = OJson::object()) {
    OJson r = {{"id", id}, {"nombre", nombre}, {"items", std::move(items)}};
    r.update(extra);
    return r;
}

// Exercises on days 1 and 3: a catalogue one with everything, an own one with a picture, and
// one of an unknown code with sets only.
inline OJson rutinaDeDosDias() {
    return rutinaJson(
        "r1", "Fuerza 3 días",
        OJson::array({itemJson(1, "Press de banca plano con barra",
                               {{"ejercicio_codigo", "barbell_bench_press_medium_grip"}, {"grupo", "Pecho"}, {"series", 4},
                                {"repeticiones", "10-12"}, {"peso", "40 kg"}, {"descanso", "90 s"},
                                {"notas", "Bajar lento"}}),
                      itemJson(3, "Circuito", {{"ejercicio_id", "e1"}, {"series", 1}}),
                      itemJson(3, "Sentadilla vieja", {{"ejercicio_codigo", "sentadilla_vieja"}, {"series", 3}})}),
        {{"objetivo", "Ganar fuerza"}, {"notas", "Entrar en calor"}, {"created_at", "2025-09-02T15:00:00Z"},
         {"autor", {{"name", "Laura"}}}});
}

class RutinasPagesFixture : public SociosPagesFixture {
protected:
    UserModel usuario() override {
        UserModel u = SociosPagesFixture::usuario();
        u.nombreComercio = QStringLiteral("Gym Centro");
        return u;
    }
    void TearDown() override {
        // Pictures still being asked for would keep the service's connection open.
        nav.reset();
        processEvents();
        SociosPagesFixture::TearDown();
    }
};

class RutinasPagesDeEmpleado : public RutinasPagesFixture {
protected:
    QStringList permisos;
    UserModel usuario() override { return user(QStringLiteral("Caro"), {"cajero"}, {"Empleado"}, permisos); }
};

} // namespace test
