// The permission editor: the boxes, the order of the keys sent, keys outside the catalogue.
#include "screens/empleados/empleado_permisos_screen.h"
#include "screens/empleados/empleados_list_screen.h"

#include "app/screens/admin_pages_fixture.h"
#include "compuerta_por_turnos.h"
#include "providers/empleados_providers.h"

#include <QCheckBox>
#include <QPushButton>

using test::Answer;
using OJson = nlohmann::ordered_json;

// Checks how the permission editor turns an employee's keys into boxes and the boxes back into the
// list it sends. abrir() opens the editor over the loaded employees list with the given keys held,
// and guardar() saves and returns the body sent. Held keys keep their order, newly ticked ones go
// to the end, and keys without a box are carried along. A successful save closes the page and
// reloads the list; a failed one leaves everything in place for another try.
class EmpleadoPermisosScreenTest : public test::AdminPagesFixture {
protected:
    void SetUp() override {
        test::AdminPagesFixture::SetUp();
        service.on("GET", "/empleados", Answer::json(OJson::array({test::empleadoJson("u1", "Ana Admin")})));
        service.on("PUT", "/empleados/e2", Answer::json(test::empleadoJson("e2", "Bruno")));
    }
    EmpleadoPermisosScreen *abrir(std::vector<const char *> permisos) {
        nav->replaceAll(new EmpleadosListScreen);
        test::waitUntil([&] { return !container().read(empleados_providers::empleadosListProvider).isLoading(); });
        const Json e = Json::parse(test::empleadoJson("e2", "Bruno", "active", {"cajero"}, nullptr, permisos).dump());
        auto *s = open(new EmpleadoPermisosScreen(EmpleadoModel::fromJson(e)));
        // Comes after the list has loaded, so a later GET can only be a reload caused by saving.
        service.clearRequests();
        return s;
    }
    // Each box carries its permission key as its object name.
    QCheckBox *caja(const char *clave) { return child<QCheckBox>(QString::fromLatin1(clave)); }
    // Saves and answers the body sent; the page closes on success.
    std::string guardar() {
        click("guardar");
        EXPECT_TRUE(test::waitUntil([&] { return !service.requests("PUT", "/empleados/e2").empty(); }));
        // A failed wait does not stop this function, so the empty case is handled apart: back() on
        // an empty list would be undefined.
        return service.requests("PUT", "/empleados/e2").empty() ? std::string()
                                                                : service.requests("PUT", "/empleados/e2").back().body;
    }
};

TEST_F(EmpleadoPermisosScreenTest, CatalogueInGroupsAndBoxesFromTheEmployee) {
    // One held key, "modificar_clientes", is outside the catalogue, so it gets no box. The held
    // order also differs from the catalogue's, which is the order `marcadas` is collected in.
    auto *s = abrir({"ver_reportes", "modificar_clientes", "abrir_caja"});
    QStringList claves, marcadas, grupos;
    for (const auto &p : EmpleadoPermisosScreen::catalogo()) {
        claves << p.clave;
        // Groups are noted at first sight, so this also fixes the order in which they appear.
        if (!grupos.contains(p.grupo)) grupos << p.grupo;
        if (caja(p.clave.toLatin1().constData())->isChecked()) marcadas << p.clave;
        EXPECT_EQ(caja(p.clave.toLatin1().constData())->text(), p.etiqueta);
    }
    EXPECT_EQ(claves.size(), 12);
    EXPECT_FALSE(claves.contains("modificar_clientes"));
    EXPECT_EQ(grupos, (QStringList{"Socios", "Ventas y caja", "Mercadería", "Reportes"}));
    EXPECT_EQ(marcadas, (QStringList{"abrir_caja", "ver_reportes"}));
    EXPECT_EQ(s->findChild<QLabel *>("titulo")->text(), "Permisos de Bruno");
    test::grabToPng(nav.get(), "empleados_permisos");
}

TEST_F(EmpleadoPermisosScreenTest, KeysGoInTheOrderHeldThenTicked) {
    const struct {
        std::vector<const char *> tiene;
        std::vector<std::pair<const char *, bool>> clics;
        const char *body;
    } casos[] = {
        {{}, {}, R"({"permisos":[]})"},
        {{"ver_reportes", "modificar_clientes", "abrir_caja"},
         {{"ingresar_ventas", true}, {"abrir_caja", false}, {"armar_rutinas", true}, {"abrir_caja", true}},
         R"({"permisos":["ver_reportes","modificar_clientes","ingresar_ventas","armar_rutinas","abrir_caja"]})"},
        {{"ver_reportes", "modificar_clientes", "abrir_caja"},
         {{"ver_reportes", false}, {"abrir_caja", false}},
         R"({"permisos":["modificar_clientes"]})"},
        {{"abrir_caja", "abrir_caja"}, {}, R"({"permisos":["abrir_caja"]})"},
    };
    // In the second case three keys are held. Ticking "ingresar_ventas" adds it at the end,
    // unticking "abrir_caja" removes it, "armar_rutinas" is added, and "abrir_caja" ticked again
    // returns last instead of to its old place. "modificar_clientes" stays throughout although no
    // box shows it. A key held twice is sent once.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.body);
        abrir(c.tiene);
        for (const auto &[clave, marcar] : c.clics) {
            // The box must start in the opposite state, or the click would not be the change the
            // case describes.
            ASSERT_NE(caja(clave)->isChecked(), marcar);
            // Clicks near the left edge, on the box itself: the default point is the widget's
            // centre, which in a wide check box can fall beyond the part that reacts.
            QTest::mouseClick(caja(clave), Qt::LeftButton, {}, QPoint(8, caja(clave)->height() / 2));
            ASSERT_EQ(caja(clave)->isChecked(), marcar);
        }
        EXPECT_EQ(guardar(), c.body);
        EXPECT_TRUE(waitForTop<EmpleadosListScreen>()) << "the page closes";
        EXPECT_TRUE(test::waitUntil([&] { return !service.requests("GET", "/empleados").empty(); }))
            << "the list is asked for again";
    }
}

TEST_F(EmpleadoPermisosScreenTest, AFailedSaveKeepsTheBoxesAndCanBeSentAgain) {
    test::CompuertaPorTurnos primera;
    // The three saves get a refusal, a lost connection and a success, in that order. The first
    // answer waits for the gate, so the busy button can be looked at.
    service.on("PUT", "/empleados/e2",
               primera.retenerEnTurno({Answer::json(422, {{"message", "No"}}), Answer::dropped(),
                                       Answer::json(test::empleadoJson("e2", "Bruno"))},
                                      0));
    auto *s = abrir({"abrir_caja"});
    caja("ver_reportes")->setChecked(true);
    click("guardar");
    auto *boton = child<QPushButton>("guardar");
    EXPECT_EQ(boton->text(), "Guardando...");
    EXPECT_FALSE(boton->isEnabled());
    primera.abrir();
    EXPECT_TRUE(waitForMessage("No se pudieron guardar los permisos."));
    EXPECT_EQ(boton->text(), "Guardar");
    EXPECT_TRUE(caja("ver_reportes")->isChecked());
    EXPECT_EQ(top<EmpleadoPermisosScreen>(), s);
    EXPECT_TRUE(service.requests("GET", "/empleados").empty()) << "nothing changed: no reload";

    const auto enviados = [&] { return service.requests("PUT", "/empleados/e2").size(); };
    ASSERT_EQ(enviados(), 1u);
    click("guardar");
    // Waiting for the count alone would not do: the request is counted while the save is still
    // running, and the next click would meet a disabled button.
    ASSERT_TRUE(test::waitUntil([&] { return enviados() == 2 && !s->guardando(); }));
    EXPECT_EQ(top<EmpleadoPermisosScreen>(), s) << "no answer: a failure too";
    click("guardar");
    ASSERT_TRUE(waitForTop<EmpleadosListScreen>());
    ASSERT_EQ(enviados(), 3u);
    // The three bodies must match: a failed save neither loses the new tick nor changes the order.
    for (const auto &r : service.requests("PUT", "/empleados/e2"))
        EXPECT_EQ(r.body, R"({"permisos":["abrir_caja","ver_reportes"]})");
}
