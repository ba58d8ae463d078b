// The new-employee form: what it refuses, what it sends, and how it ends.
#include "screens/empleados/empleado_form_screen.h"
#include "screens/empleados/empleados_list_screen.h"

#include "app/screens/admin_pages_fixture.h"
#include "compuerta_por_turnos.h"
#include "providers/empleados_providers.h"
#include "core/widgets/primary_button.h"
#include "fake_timers.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QPainter>

using test::Answer;
using OJson = nlohmann::ordered_json;

// Drives the new-employee form as a user would and checks the request it sends, the messages it
// shows and whether it closes. The tests put the form on top of the employees list, because a
// successful save must return there and load the list again. SetUp() answers both the list and the
// creation with success, and tests that need a failure replace the creation's answer before
// saving. llenar() writes the four text fields; the role keeps its initial choice unless a test
// changes it.
class EmpleadoFormScreenTest : public test::AdminPagesFixture {
protected:
    void SetUp() override {
        test::AdminPagesFixture::SetUp();
        service.on("GET", "/empleados", Answer::json(OJson::array({test::empleadoJson("u1", "Ana Admin")})));
        service.on("POST", "/empleados", Answer::json(201, test::empleadoJson("e9", "Nuevo")));
    }
    void llenar(const QString &nombre, const QString &email, const QString &password, const QString &comision) {
        child<AppTextField>("nombre")->setText(nombre);
        child<AppTextField>("email")->setText(email);
        child<AppTextField>("password")->setText(password);
        child<AppTextField>("comision")->setText(comision);
    }
};

TEST_F(EmpleadoFormScreenTest, RefusesIncompleteInputAndSendsTheRest) {
    test::FakeTimers timers; // messages stay up: each refusal adds one
    test::FakeTimersScope scope(timers);
    const QString incompleto = QStringLiteral("Completá nombre, email y una contraseña de al menos 6 caracteres");
    const QString fuera = QStringLiteral("La comisión tiene que ser un número entero entre 0 y 100.");
    const struct {
        const char *nombre, *email, *password, *comision;
        const char *rol; // "Administrador" picks the other entry
        const char *body; // null: refused
        const QString *mensaje;
    } casos[] = {
        {" Bruno ", " b@gym.ar ", "123456", "", "",
         R"({"name":"Bruno","email":"b@gym.ar","password":"123456","role":"cajero",)"
         R"("comision_porcentaje":null})",
         nullptr},
        {"Bruno", "b@gym.ar", "      ", " 0 ", "",
         R"({"name":"Bruno","email":"b@gym.ar","password":"      ","role":"cajero","comision_porcentaje":0})", nullptr},
        {"Bruno", "no es un mail", " abc12 ", "100", "Administrador",
         R"({"name":"Bruno","email":"no es un mail","password":" abc12 ","role":"admin_comercio",)"
         R"("comision_porcentaje":100})",
         nullptr},
        {"Bruno", "b@gym.ar", "12345", "", "", nullptr, &incompleto},
        {"   ", "b@gym.ar", "123456", "", "", nullptr, &incompleto},
        {"Bruno", "  ", "123456", "", "", nullptr, &incompleto},
        {"Bruno", "b@gym.ar", "123456", "101", "", nullptr, &fuera},
        {"Bruno", "b@gym.ar", "123456", "-1", "", nullptr, &fuera},
        {"Bruno", "b@gym.ar", "123456", "12.5", "", nullptr, &fuera},
        {"Bruno", "b@gym.ar", "123456", "10%", "", nullptr, &fuera},
    };
    // Name and email are trimmed and the password is not: six spaces pass as a password, while an
    // email of two spaces counts as empty. The commission is trimmed too, with empty sent as null
    // and " 0 " as 0, and both ends of 0 to 100 are accepted. The email's format is not checked,
    // so "no es un mail" is sent.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.body ? c.body : c.mensaje->toStdString());
        nav->replaceAll(new EmpleadosListScreen);
        auto *form = open(new EmpleadoFormScreen);
        // The list below must finish its first load before the requests are cleared, or that load
        // could pass for the reload expected after saving.
        ASSERT_TRUE(test::waitUntil(
            [&] { return !container().read(empleados_providers::empleadosListProvider).isLoading(); }));
        service.clearRequests();
        llenar(QString::fromUtf8(c.nombre), QString::fromUtf8(c.email), QString::fromUtf8(c.password),
               QString::fromUtf8(c.comision));
        // An empty role leaves the box alone, and the bodies expected then carry "cajero".
        if (*c.rol) child<QComboBox>("rol")->setCurrentText(QString::fromUtf8(c.rol));
        // The same text is refused in several cases and earlier messages are still up, so what
        // counts is one more than before: the third incomplete case goes from 2 to 3.
        const auto antes = c.mensaje ? messages().count(*c.mensaje) : 0;
        click("guardar");
        if (c.body) {
            ASSERT_TRUE(test::waitUntil([&] { return !service.requests("POST", "/empleados").empty(); }));
            // Compared as text, so the order of the keys matters as well as their values.
            EXPECT_EQ(service.requests("POST", "/empleados").back().body, c.body);
            EXPECT_TRUE(waitForTop<EmpleadosListScreen>()) << "the page closes";
            EXPECT_TRUE(test::waitUntil([&] { return !service.requests("GET", "/empleados").empty(); }))
                << "the list below is asked for again";
        } else {
            // Read right after the click with no waiting: the refusal has to come at once, before
            // any request.
            EXPECT_EQ(messages().count(*c.mensaje), antes + 1);
            // Lets a request sent by mistake go out before checking that there is none.
            test::processEvents();
            EXPECT_TRUE(service.requests().empty());
            EXPECT_EQ(top<EmpleadoFormScreen>(), form);
        }
    }
}

TEST_F(EmpleadoFormScreenTest, AFailedSaveKeepsTheFormAndSaysWhy) {
    const struct {
        Answer answer;
        QString mensaje;
    } casos[] = {
        {Answer::json(422, {{"message", "El email ya está en uso."}, {"errors", {{"email", {"El email ya está en uso."}}}}}),
         "No se pudo guardar: El email ya está en uso."},
        {Answer::json(422, {{"errors", {{"email", {"x"}}}}}), "No se pudo guardar: Revisá los datos ingresados."},
        {Answer::dropped(), "No se pudo guardar: Ocurrió un error. Intentá de nuevo."},
        {Answer::json(201, {{"id", "sin nombre"}}), "No se pudo guardar: Respuesta inválida: \"name\" debe ser un texto"},
    };
    // The service's message is preferred; field errors without one give the general text. A lost
    // connection and a 201 whose employee lacks its name are failures as well, even though the
    // latter was accepted by the service.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensaje.toStdString());
        service.on("POST", "/empleados", c.answer);
        nav->replaceAll(new EmpleadosListScreen);
        auto *form = open(new EmpleadoFormScreen);
        llenar("Bruno", "b@gym.ar", "secreto", "5");
        click("guardar");
        EXPECT_TRUE(waitForMessage(c.mensaje));
        EXPECT_EQ(top<EmpleadoFormScreen>(), form);
        // Together with the enabled button below, this shows that the form can be sent again after
        // each kind of failure.
        EXPECT_FALSE(form->guardando());
        EXPECT_EQ(child<AppTextField>("email")->text(), "b@gym.ar") << "the input stays";
        EXPECT_TRUE(child<PrimaryButton>("guardar")->isEnabled());
    }
}

TEST_F(EmpleadoFormScreenTest, BusyWhileSavingAndSilentOnceClosed) {
    test::CompuertaPorTurnos guardado;
    // The held answer is a failure on purpose: it is the kind that would put up a message if the
    // form were still open.
    service.on("POST", "/empleados", guardado.retener(Answer::json(500, {{"message", "Caído"}})));
    nav->replaceAll(new EmpleadosListScreen);
    auto *form = open(new EmpleadoFormScreen);
    child<AppTextField>("nombre")->setText("Bruno");
    child<AppTextField>("email")->setText("b@gym.ar");
    child<AppTextField>("password")->setText("secreto");
    test::grabToPng(nav.get(), "empleados_form");
    click("guardar");
    auto *guardar = child<PrimaryButton>("guardar");
    // No events run between the click and these checks, so the form must turn busy within the
    // click itself.
    EXPECT_TRUE(form->guardando());
    EXPECT_TRUE(guardar->isBusy());
    EXPECT_FALSE(guardar->isEnabled());
    QTest::mouseClick(guardar, Qt::LeftButton);
    // The page goes before the gate opens, so the answer arrives with no form left to receive it.
    nav->pop();
    test::processEvents();
    guardado.abrir();
    // The condition is never true, so this lets the full 600 ms pass with events running, giving a
    // late message or a second request time to appear. Its result is ignored for that reason.
    test::waitUntil([&] { return false; }, std::chrono::milliseconds(600));
    EXPECT_EQ(service.requests("POST", "/empleados").size(), 1u) << "one save at a time";
    EXPECT_TRUE(messages().isEmpty()) << "the page is gone";
}

TEST_F(EmpleadoFormScreenTest, TheRoleDropDownShowsItsWholeList) {
    nav->replaceAll(new EmpleadosListScreen);
    open(new EmpleadoFormScreen);
    auto *rol = child<QComboBox>("rol");
    ASSERT_NE(rol, nullptr);
    rol->showPopup();
    test::processEvents();
    QAbstractItemView *view = rol->view();
    // The open list lives in a top-level window of its own, reached through the view.
    QWidget *popup = view->window();
    ASSERT_TRUE(popup->isVisible());
    for (int row = 0; row < rol->count(); ++row) {
        SCOPED_TRACE(row);
        const QRect r = view->visualRect(rol->model()->index(row, 0));
        EXPECT_FALSE(r.isEmpty());
        // Row positions are relative to the viewport, and bottom() is the last pixel inside the
        // row. In a viewport 72 high, a second row of 36 has top 36 and bottom 71 and just fits;
        // one pixel lower it would be cut.
        EXPECT_TRUE(r.top() >= 0 && r.bottom() < view->viewport()->height())
            << r.y() << "+" << r.height() << " in " << view->viewport()->height();
        EXPECT_GE(r.height(), 36);
    }
    // The page grabbed with the open list drawn where it shows.
    QPixmap shot = nav->grab();
    {
        // The inner block ends the painter before the picture is saved.
        QPainter p(&shot);
        // Grabbing the page leaves out the popup, a separate window, so it is drawn on top. The
        // difference between both global origins is its place within the page.
        p.drawPixmap(popup->mapToGlobal(QPoint(0, 0)) - nav->mapToGlobal(QPoint(0, 0)), popup->grab());
    }
    // Saving does not create folders, so the path is made first.
    QDir().mkpath(VELMORA_SCREENSHOT_DIR);
    EXPECT_TRUE(shot.save(VELMORA_SCREENSHOT_DIR "/empleados_form_rol_abierto.png"));
    rol->hidePopup();
}
