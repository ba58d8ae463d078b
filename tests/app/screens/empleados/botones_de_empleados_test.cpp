// The writing actions of an employee's row menu and the permissions' save pressed twice while
// their request runs.
#include "app/screens/admin_pages_fixture.h"
#include "app/screens/dos_pulsaciones.h"

#include "screens/empleados/comision_dialog.h"
#include "screens/empleados/empleado_permisos_screen.h"
#include "screens/empleados/empleados_list_screen.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include <functional>

using test::Answer;
using OJson = nlohmann::ordered_json;

namespace botones_de_empleados_test {

// Runs one table of writing actions through the double-press check of ConDosPulsaciones, on a fake
// service that holds each answer. Each entry names the page to open, the request expected, its
// answer, how to press, and the button that must look busy meanwhile. For the row actions that
// button is the row's menu button, not the entry picked; for the permissions page it is the save
// button. The list answered in SetUp() stays in force for all the entries, since only the record
// of requests is cleared between them.
class BotonesDeEmpleadosTest : public test::ConDosPulsaciones<test::AdminPagesFixture> {
protected:
    void SetUp() override {
        ConDosPulsaciones::SetUp();
        // One row with a menu: the signed-in administrator's own row has none.
        service.on("GET", "/empleados", Answer::json(OJson::array({test::empleadoJson("u1", "Ana Admin", "active", {"admin_comercio"}),
                                                                  test::empleadoJson("e2", "Bruno", "active", {"cajero"}, 10)})));
    }

    // Opens the row's menu and picks the entry whose value is `valor`.
    void elegir(const char *valor) {
        // Only one row has a menu, so this name finds Bruno's button and the actions below go to
        // e2.
        clickShown(QStringLiteral("menu"));
        auto *menu = pages()->top()->findChild<QMenu *>();
        // An ASSERT here returns from this helper alone, and the caller goes on. The case still
        // fails soon after, because the request it waits for never goes out.
        ASSERT_NE(menu, nullptr);
        // A value that matches no entry triggers nothing and is not reported here; it shows up as
        // a missing request in dosPulsaciones().
        for (QAction *a : menu->actions())
            if (a->data().toString() == QLatin1String(valor)) a->trigger();
        // trigger() runs the action without closing the menu, as a real click would, so it is
        // hidden by hand before the button is pressed again.
        menu->hide();
    }
    // Keeps the bare pointer until the case runs, so `valor` must outlive the table; the string
    // literals passed below do.
    std::function<void()> entrada(const char *valor) {
        return [this, valor] { elegir(valor); };
    }

    // An empty last field means the page stays and its button must become usable again. That
    // covers refusals, a lost answer and also a successful suspension, which leaves the list open.
    std::vector<test::Pulsacion> pulsaciones() {
        const Answer rechazo = Answer::json(422, {{"message", "No se puede."}});
        const Answer bruno = Answer::json(test::empleadoJson("e2", "Bruno"));
        // The pages are built by functions, not once up front, because each case first replaces
        // all the pages with a blank one and needs a new page of its own.
        const auto lista = [] { return new EmpleadosListScreen; };
        const auto permisos = [] {
            // The fixture builds ordered JSON while the model reads the plain kind, so the
            // employee goes through text to change type.
            return new EmpleadoPermisosScreen(EmpleadoModel::fromJson(Json::parse(test::empleadoJson("e2", "Bruno").dump())));
        };
        return {
            {"make administrator refused", lista, "PUT", "/empleados/e2", rechazo, entrada("hacer_admin"), "menu", {}},
            {"suspend", lista, "PUT", "/empleados/e2", bruno, entrada("suspender"), "menu", {}},
            {"suspend without answer", lista, "PUT", "/empleados/e2", Answer::dropped(), entrada("suspender"), "menu", {}},
            {"commission refused", lista, "PUT", "/empleados/e2", rechazo,
             [this] {
                 // Two steps come before the request: the menu entry opens the dialog, and the
                 // dialog's own save sends the commission. The dialog has to be gone once the
                 // request is out, since `enDialogo` is left false and the check then waits for no
                 // dialog.
                 elegir("comision");
                 ASSERT_TRUE(waitDialog<ComisionDialog>());
                 dialog<ComisionDialog>()->campo()->setText(QStringLiteral("15"));
                 clickShown(QStringLiteral("guardar"));
             },
             "menu", {}},
            {"permissions save refused", permisos, "PUT", "/empleados/e2", rechazo,
             [this] { clickShown(QStringLiteral("guardar")); }, "guardar", {}},
            {"permissions saved", permisos, "PUT", "/empleados/e2", bruno, [this] { clickShown(QStringLiteral("guardar")); },
             "guardar", [this] { return top<EmpleadoPermisosScreen>() == nullptr; }},
        };
    }
};

} // namespace botones_de_empleados_test

using namespace botones_de_empleados_test;

TEST_F(BotonesDeEmpleadosTest, TwoPressesWhileTheAnswerIsHeldSendOneRequest) {
    // A failed ASSERT inside one case ends that case only; the loop goes on with the next.
    dosPulsacionesDeCada(pulsaciones());
}
