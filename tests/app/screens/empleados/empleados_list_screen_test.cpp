// The employees list: rows, the row menu and its writes, refresh, and the way out on sign-out.
#include "screens/empleados/comision_dialog.h"
#include "screens/empleados/comisiones_screen.h"
#include "screens/empleados/empleado_form_screen.h"
#include "screens/empleados/empleado_permisos_screen.h"
#include "screens/empleados/empleado_tile.h"
#include "screens/empleados/empleados_list_screen.h"
#include "screens/login/login_screen.h"

#include "app/screens/admin_pages_fixture.h"
#include "compuerta_por_turnos.h"
#include "fake_timers.h"
#include "providers/empleados_providers.h"

#include <QApplication>
#include <QMenu>

using test::Answer;
using test::empleadoJson;
using OJson = nlohmann::ordered_json;

// Runs the real list screen against a scripted service and checks the rows drawn, the requests
// sent and the messages shown. SetUp registers the four employees of plantel(), abrir() opens the
// screen and waits for its list, and the helpers then read rows and menu entries from the widgets.
// Tests act through buttons, menu actions or elegir(), then compare the recorded PUT bodies and
// count the GETs of the list. Providers live in the container and outlast a page, so tests that
// loop over pages or answers invalidate the list or reset the container between rounds.
class EmpleadosListScreenTest : public test::AdminPagesFixture {
protected:
    // The base fixture goes first because it sets up what the test uses. A test that needs another
    // answer registers it again for the same path, which replaces this one.
    void SetUp() override {
        test::AdminPagesFixture::SetUp();
        service.on("GET", "/empleados", Answer::json(plantel()));
    }

    // The rows cover distinct shapes: u1 is the signed-in user, e2 has a commission of 10, e3
    // lacks the role and commission keys altogether, and e4 is a suspended administrator whose
    // commission is 0. Tests refer to these ids and values, so a change here moves their
    // expectations.
    static OJson plantel() {
        OJson sinClaves = {{"id", "e3"}, {"name", "Carla"}, {"email", "carla@gym.ar"}, {"status", "suspended"}};
        return OJson::array({empleadoJson("u1", "Ana Admin", "active", {"admin_comercio"}),
                            empleadoJson("e2", "Bruno", "active", {"cajero"}, 10), sinClaves,
                            empleadoJson("e4", "Diego", "suspended", {"admin_comercio"}, 0)});
    }

    // Uses EXPECT because gtest's ASSERT macros can't be used in a function that returns a value.
    // A list that settles on a message instead of rows must pass too, since the empty and failed
    // cases also open the screen through here.
    EmpleadosListScreen *abrir() {
        auto *s = open(new EmpleadosListScreen);
        EXPECT_TRUE(settledList(s->lista()));
        return s;
    }
    // A row that is not an EmpleadoTile becomes a null entry, so positions still match filas() and
    // callers have to check for null.
    static std::vector<EmpleadoTile *> tiles(EmpleadosListScreen *s) {
        std::vector<EmpleadoTile *> out;
        for (QWidget *w : s->lista()->filas()) out.push_back(dynamic_cast<EmpleadoTile *>(w));
        return out;
    }
    // Returns null when no row has that id. Tests look the row up again for each action instead of
    // keeping the pointer across a reload.
    static EmpleadoTile *tile(EmpleadosListScreen *s, const QString &id) {
        for (EmpleadoTile *t : tiles(s))
            if (t && t->empleado().id == id) return t;
        return nullptr;
    }
    // Joins the visible text and the action's value, for example "Suspender=suspender", so one
    // comparison covers wording, value and order. A row without a menu gives an empty list.
    static QStringList entradas(EmpleadoTile *t) {
        QStringList out;
        if (t->menu())
            for (QAction *a : t->menu()->actions()) out << a->text() + QStringLiteral("=") + a->data().toString();
        return out;
    }
    // Waits until the list was asked for `n` times and shows rows again.
    bool listaPedida(size_t n, EmpleadosListScreen *s) {
        // The count runs from the last clearRequests(), so n is a total and not the number of new
        // requests.
        const bool pedida = test::waitUntil([&] { return service.requests("GET", "/empleados").size() >= n; });
        // A recorded request does not mean its answer is on screen yet; the provider and the event
        // loop get their turn before the rows are read.
        quieto(empleados_providers::empleadosListProvider);
        test::processEvents();
        return pedida && !s->lista()->filas().empty();
    }
};

TEST_F(EmpleadosListScreenTest, RowsShowRoleCommissionStateAndTheOwnRow) {
    auto *s = abrir();
    // A commission of 0 is written out as "0% comisión" for Diego, while Carla, who has none, gets
    // no such text. Without a role key she is shown as "Empleado".
    EXPECT_EQ(filas(s->lista()),
              (QStringList{"Ana Admin | u1@gym.ar · Administrador", "Bruno | e2@gym.ar · Empleado · 10% comisión",
                           "Carla | carla@gym.ar · Empleado · Suspendido",
                           "Diego | e4@gym.ar · Administrador · 0% comisión · Suspendido"}));
    auto *propia = tile(s, "u1");
    ASSERT_NE(propia, nullptr);
    EXPECT_EQ(propia->menu(), nullptr) << "no one changes their own role or suspends themselves";
    ASSERT_NE(propia->findChild<QLabel *>("vos"), nullptr);
    EXPECT_EQ(propia->findChild<QLabel *>("vos")->text(), "Vos");
    EXPECT_NE(propia->findChild<QWidget *>("insigniaAdmin"), nullptr);
    EXPECT_NE(tile(s, "e2")->findChild<QWidget *>("insigniaEmpleado"), nullptr);

    EXPECT_EQ(entradas(tile(s, "e2")), (QStringList{"Hacer administrador=hacer_admin", "Permisos=permisos",
                                                     "Editar comisión=comision", "Suspender=suspender"}));
    EXPECT_EQ(entradas(tile(s, "e3")), (QStringList{"Hacer administrador=hacer_admin", "Permisos=permisos",
                                                     "Editar comisión=comision", "Reactivar=reactivar"}));
    // An administrator's row has no "Permisos" entry, and the role entry turns into "Hacer
    // empleado". The state entry depends on the status alone: suspended rows offer "Reactivar".
    EXPECT_EQ(entradas(tile(s, "e4")),
              (QStringList{"Hacer empleado=hacer_empleado", "Editar comisión=comision", "Reactivar=reactivar"}));
    test::grabToPng(nav.get(), "empleados_list");
}

TEST_F(EmpleadosListScreenTest, EmptyAndFailedLists) {
    test::FakeTimers timers; // no retries during the test
    // Declared after the timers, so it is destroyed before them, and in force before the first
    // list is asked for.
    test::FakeTimersScope scope(timers);
    // An empty array is a plain message, not an error. The 500 shows its status and not the body's
    // "x"; an object in place of the array is refused; and a single row with a numeric id fails
    // the whole list.
    const struct {
        Answer answer;
        QString mensaje;
    } casos[] = {
        {Answer::json(OJson::array()), "No hay empleados cargados"},
        {Answer::json(500, {{"message", "x"}}), "Error: Error del servidor (500)"},
        {Answer::json({{"data", OJson::array()}}), "Error: Respuesta inválida: se esperaba una lista de empleados"},
        {Answer::json(OJson::array({{{"id", 1}}})), "Error: Respuesta inválida: \"id\" debe ser un texto"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensaje.toStdString());
        service.on("GET", "/empleados", c.answer);
        // The container is the same for all four cases, so without this the provider could still
        // hold the previous case's result.
        container().invalidate(empleados_providers::empleadosListProvider);
        auto *s = abrir();
        quieto(empleados_providers::empleadosListProvider);
        test::processEvents();
        EXPECT_EQ(s->lista()->mensaje(), c.mensaje);
        nav->replaceAll(new QWidget);
        test::processEvents();
    }
}

TEST_F(EmpleadosListScreenTest, MenuEntriesSendOneChangeThenReloadTheList) {
    // The pattern answers for all ids with Bruno's data. That does no harm here: the rows come
    // from the next GET, which still returns plantel(), so e4 stays an administrator for its case.
    service.on("PUT", "^/empleados/.*", Answer::json(empleadoJson("e2", "Bruno")));
    auto *s = abrir();
    const struct {
        const char *id, *valor, *body;
    } casos[] = {
        {"e2", "hacer_admin", R"({"role":"admin_comercio"})"},
        {"e4", "hacer_empleado", R"({"role":"cajero"})"},
        {"e2", "suspender", R"({"status":"suspended"})"},
        {"e3", "reactivar", R"({"status":"active"})"},
    };
    // Opening made one GET, so the first case waits for a total of 2. After that the record is
    // cleared and the count restarts at 0, so later cases wait for 1.
    size_t pedidas = service.requests("GET", "/empleados").size();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.valor);
        EmpleadoTile *t = tile(s, c.id);
        ASSERT_NE(t, nullptr);
        // Triggers the real menu action, which also tests the link from menu to write. If no value
        // matched, nothing would be sent and the wait below would fail.
        for (QAction *a : t->menu()->actions())
            if (a->data().toString() == c.valor) a->trigger();
        ASSERT_TRUE(test::waitUntil([&] { return !service.requests("PUT", std::string("/empleados/") + c.id).empty(); }));
        const auto put = service.requests("PUT", std::string("/empleados/") + c.id).back();
        // Compared as exact text, so a second field sent along with the change would fail.
        EXPECT_EQ(put.body, c.body);
        ASSERT_TRUE(listaPedida(++pedidas, s)) << "the list is asked for again after the answer";
        // Employee e2 is used twice. Were its first PUT still recorded, the wait in the
        // "suspender" case would end at once on the old request.
        service.clearRequests();
        pedidas = 0;
    }
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(EmpleadosListScreenTest, FailedChangesSayWhyAndLeaveTheList) {
    auto *s = abrir();
    // The prefix of the message tells the action apart: "No se pudo cambiar el rol" for a role and
    // "No se pudo actualizar" for a status. A dropped connection leaves the outcome unknown, so
    // that case expects a reload.
    const struct {
        const char *valor;
        Answer answer;
        QString mensaje;
        bool quizaHecho; // the service may have acted on it: the list is read again
    } casos[] = {
        {"hacer_admin", Answer::json(403, {{"message", "No"}}), "No se pudo cambiar el rol: Error del servidor (403)", false},
        {"suspender", Answer::dropped(), "No se pudo actualizar: No se pudo conectar con el servidor", true},
        {"suspender", Answer::json(OJson::array()), "No se pudo actualizar: Respuesta inválida: se esperaba un objeto", false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensaje.toStdString());
        service.on("PUT", "/empleados/e2", c.answer);
        // Drops the GET made on opening or by the previous case, so that any GET found below was
        // caused by this change.
        service.clearRequests();
        tile(s, "e2")->elegir(c.valor);
        // Waiting for the message first means the failure has been handled by the time the absence
        // of a GET is checked.
        EXPECT_TRUE(waitForMessage(c.mensaje));
        if (c.quizaHecho)
            EXPECT_TRUE(test::waitUntil([&] { return !service.requests("GET", "/empleados").empty(); }));
        else
            EXPECT_TRUE(service.requests("GET", "/empleados").empty()) << "nothing changed: no reload";
    }
}

TEST_F(EmpleadosListScreenTest, CommissionDialogReadsZeroToHundredOrEmpty) {
    test::FakeTimers timers; // messages stay up: each refusal adds one
    test::FakeTimersScope scope(timers);
    const QString fuera = QStringLiteral("La comisión tiene que ser un número entero entre 0 y 100.");
    service.on("PUT", "/empleados/e2", Answer::json(empleadoJson("e2", "Bruno")));
    auto *s = abrir();
    // Surrounding spaces are trimmed, so "  25 " sends 25. Blank text sends an explicit null,
    // which clears the commission and differs from 0. The limits 0 and 100 are accepted; 101, -1,
    // decimals, a percent sign and words are refused.
    const struct {
        const char *escrito;
        const char *body; // null: refused with the message, nothing sent
    } casos[] = {
        {"0", R"({"comision_porcentaje":0})"},     {"100", R"({"comision_porcentaje":100})"},
        {"  25 ", R"({"comision_porcentaje":25})"}, {"", R"({"comision_porcentaje":null})"},
        {"   ", R"({"comision_porcentaje":null})"}, {"101", nullptr},
        {"-1", nullptr},                            {"12.5", nullptr},
        {"10%", nullptr},                           {"diez", nullptr},
    };
    // Refused texts so far. As messages stay up, the same message must be present once more after
    // each refusal, reaching 5 at the end.
    qsizetype rechazos = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.escrito);
        service.clearRequests();
        tile(s, "e2")->elegir("comision");
        auto *dialog = nav->top()->findChild<ComisionDialog *>();
        ASSERT_NE(dialog, nullptr);
        // Holds in each round because the service keeps answering 10 to the GET whatever was
        // written, and because a refused text is not carried over to the next dialog.
        EXPECT_EQ(dialog->campo()->text(), "10") << "pre-filled with the current percentage";
        // When the application's window isn't active Qt reports no focus widget at all, so that
        // case is accepted as well.
        EXPECT_TRUE(dialog->campo()->lineEdit()->hasFocus() || !QApplication::focusWidget());
        dialog->campo()->setText(QString::fromUtf8(c.escrito));
        click("guardar");
        test::processEvents();
        if (c.body) {
            ASSERT_TRUE(test::waitUntil([&] { return !service.requests("PUT", "/empleados/e2").empty(); }));
            EXPECT_EQ(service.requests("PUT", "/empleados/e2").back().body, c.body);
            EXPECT_TRUE(test::waitUntil([&] { return !service.requests("GET", "/empleados").empty(); }));
        } else {
            EXPECT_EQ(messages().count(fuera), ++rechazos);
            // Gives a write sent by mistake the chance to show up before its absence is checked.
            test::processEvents();
            EXPECT_TRUE(service.requests("PUT", "/empleados/e2").empty());
        }
        // The result is ignored on purpose: this is just a pause until rows are back, since the
        // next round looks up e2's row and uses it without a null check.
        test::waitUntil([&] { return !s->lista()->filas().empty(); });
        test::processEvents();
    }

    // Cancel: nothing at all.
    service.clearRequests();
    tile(s, "e3")->elegir("comision");
    auto *dialog = nav->top()->findChild<ComisionDialog *>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->campo()->text(), "") << "no percentage: empty";
    test::grabToPng(dialog, "empleados_comision_dialog");
    click("cancelar");
    test::processEvents();
    EXPECT_EQ(nav->top()->findChild<ComisionDialog *>(), nullptr);
    // Checks all requests, not just the PUT: cancelling must not reload the list either.
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(EmpleadosListScreenTest, RefreshButtonAndF5AskAgain) {
    auto *s = abrir();
    ASSERT_EQ(service.requests("GET", "/empleados").size(), 1u);
    service.on("GET", "/empleados", Answer::json(OJson::array({empleadoJson("e7", "Nueva")})));
    click("actualizar");
    ASSERT_TRUE(test::waitUntil([&] { return filas(s->lista()) == QStringList{"Nueva | e7@gym.ar · Empleado"}; }));
    // Qt delivers key shortcuts to the active window, so the window has to be active before F5 is
    // pressed.
    nav->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(nav.get()));
    QTest::keyClick(s, Qt::Key_F5);
    // One GET from opening, one from the button and one from F5 make exactly 3.
    EXPECT_TRUE(test::waitUntil([&] { return service.requests("GET", "/empleados").size() == 3; }));
}

TEST_F(EmpleadosListScreenTest, ARefreshKeepsTheRowsUntilTheNewListArrives) {
    auto *s = abrir();
    // Holds the answer back until abrir() is called, which keeps the reload in progress for as
    // long as the checks below need.
    test::CompuertaPorTurnos recarga;
    service.on("GET", "/empleados", recarga.retener(Answer::json(OJson::array({empleadoJson("e7", "Nueva")}))));
    click("actualizar");
    // The disabled button is the sign that the reload has begun. Checking the rows before that
    // would prove nothing.
    ASSERT_TRUE(test::waitUntil([&] {
        auto *b = button("actualizar");
        return b && !b->isEnabled();
    }));
    EXPECT_EQ(s->lista()->filas().size(), 4u) << "the rows stay while the list is asked for again";
    recarga.abrir();
    ASSERT_TRUE(test::waitUntil([&] { return filas(s->lista()) == QStringList{"Nueva | e7@gym.ar · Empleado"}; }));
    EXPECT_TRUE(button("actualizar")->isEnabled());

    // Starting from a list with a row, an empty answer must replace that row with the message.
    service.on("GET", "/empleados", Answer::json(OJson::array()));
    click("actualizar");
    ASSERT_TRUE(test::waitUntil([&] { return s->lista()->mensaje() == "No hay empleados cargados"; }));
    test::grabToPng(nav.get(), "empleados_vacio");
}

TEST_F(EmpleadosListScreenTest, OpensCommissionsFormAndPermissions) {
    service.on("GET", "/empleados/comisiones",
               Answer::json({{"desde", "2024-02-01"}, {"hasta", "2024-02-29"}, {"empleados", OJson::array()}}));
    auto *s = abrir();
    click("comisiones");
    ASSERT_TRUE(waitForTop<ComisionesScreen>());
    // Returns to the same list screen, so s stays valid for the steps that follow.
    nav->pop();
    click("nuevo");
    ASSERT_TRUE(waitForTop<EmpleadoFormScreen>());
    nav->pop();
    tile(s, "e2")->elegir("permisos");
    ASSERT_TRUE(waitForTop<EmpleadoPermisosScreen>());
    // The name in the title shows that the chosen row's employee was handed to the page.
    EXPECT_EQ(top<EmpleadoPermisosScreen>()->findChild<QLabel *>("titulo")->text(), "Permisos de Bruno");
}

TEST_F(EmpleadosListScreenTest, AMessageAfterThePageClosedIsNotShownButTheListStillReloads) {
    // Both answers are held until the page is gone.
    test::CompuertaPorTurnos respuestas;
    service.on("PUT", "/empleados/e2", respuestas.retener(Answer::json(500, {{"message", "x"}})));
    service.on("PUT", "/empleados/e3", respuestas.retener(Answer::json(empleadoJson("e3", "Carla"))));
    auto *s = abrir();
    tile(s, "e2")->elegir("hacer_admin");
    tile(s, "e3")->elegir("reactivar");
    // Closes the page while both writes are still waiting for their answers.
    nav->replaceAll(new QWidget);
    test::processEvents();
    // Both requests must have reached the service before the gate opens; otherwise the test could
    // pass without an answer arriving after the close.
    ASSERT_TRUE(test::waitUntil([&] {
        return service.requests("PUT", "/empleados/e2").size() == 1 && service.requests("PUT", "/empleados/e3").size() == 1;
    }));
    respuestas.abrir();
    // The condition is never true, so this is a plain wait of 700 ms in which a late message could
    // appear.
    test::waitUntil([&] { return false; }, std::chrono::milliseconds(700));
    EXPECT_TRUE(messages().isEmpty());
    // Had the write to e3 not marked the list, the provider would still hold the rows loaded on
    // opening. Reading it here starts the new load, since no page is left to do so.
    EXPECT_TRUE(container().read(empleados_providers::empleadosListProvider).isLoading())
        << "the successful write marked the list to be asked for again";
}

TEST_F(EmpleadosListScreenTest, SigningOutFromAnyAdministrationPageLeavesOnlyTheSignInPage) {
    service.on("POST", "/logout", Answer::json({}));
    // Functions instead of ready pages, so each page is built in the session of its own round. The
    // permissions page needs an employee, whose ordered JSON is turned into text and parsed again
    // as the type fromJson() takes.
    const std::function<QWidget *()> paginas[] = {
        [] { return new EmpleadosListScreen; },
        [] { return new EmpleadoFormScreen; },
        [] { return new EmpleadoPermisosScreen(EmpleadoModel::fromJson(Json::parse(empleadoJson("e2", "Bruno").dump()))); },
        [] { return new ComisionesScreen; },
    };
    for (const auto &pagina : paginas) {
        // Puts the list under the page being tested, so the stack is two deep and signing out has
        // to remove both.
        nav->replaceAll(new EmpleadosListScreen);
        nav->push(pagina());
        test::processEvents();
        test::runSync(controller()->logout());
        ASSERT_TRUE(waitForTop<LoginScreen>());
        EXPECT_EQ(nav->depth(), 1);
        // The sign-in page goes before its container is reset. The reset then gives the next round
        // a new session, as this one was just signed out.
        nav->replaceAll(new QWidget);
        test::processEvents();
        resetContainer();
        settled();
    }
}
