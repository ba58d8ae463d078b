// The plans list and form.
#include "screens/servicios/servicio_form_screen.h"
#include "screens/servicios/servicios_list_screen.h"

#include "app/screens/socios/socios_pages_fixture.h"
#include "core/widgets/campo_monto.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

using test::Answer;
using test::OJson;

// Exercises the list of plans and the form that creates or edits one, against a scripted service.
// SetUp answers the list with an active unlimited plan and an inactive limited one, and the tests
// then read the rows, tap them, or fill in the form and examine the body it posts. Prices travel
// in cents and are shown with two decimals. Answers to a save have to be registered before
// "guardar" is pressed.
class ServiciosScreensTest : public test::SociosPagesFixture {
protected:
    void SetUp() override {
        test::SociosPagesFixture::SetUp();
        service.on("GET", "/gimnasio/servicios",
                   Answer::json(OJson::array(
                       {test::servicioJson("p1", "Pase libre", 1500050),
                        test::servicioJson("p2", "Pilates", 800000,
                                           {{"activo", false}, {"duracion_cantidad", 3}, {"duracion_unidad", "dias"},
                                            {"limite_ingresos", 2}, {"limite_periodo", "semana"}})})));
    }
    // Waits for the rows to load before handing the page over, so a test can index them at once.
    ServiciosListScreen *abrirLista() {
        auto *s = open(new ServiciosListScreen);
        EXPECT_TRUE(settledList(s->lista()));
        return s;
    }
    // A blank page goes underneath first, so the form has somewhere to return to when it closes
    // after saving. Without a plan the form opens for a new one.
    ServicioFormScreen *abrirFormulario(std::optional<ServicioModel> s = std::nullopt) {
        pages()->push(new QWidget);
        return open(new ServicioFormScreen(std::move(s)));
    }
    std::vector<test::RecordedRequest> guardados() { return service.requests("POST", "/gimnasio/servicios"); }
};

TEST_F(ServiciosScreensTest, EveryPlanWithItsTermsAndPriceAndTappingOpensIt) {
    auto *s = abrirLista();
    EXPECT_EQ(filas(s->lista()), (QStringList{"Pase libre | 1 mes · Ingresos ilimitados",
                                              "Pilates (inactivo) | 3 días · 2 ingresos por semana"}));
    EXPECT_EQ(s->lista()->filas()[0]->findChild<QLabel *>("precio")->text(), "$15000.50");
    EXPECT_EQ(service.requests("GET", "/gimnasio/servicios")[0].query, "todos=1");
    test::grabToPng(nav.get(), "servicios_list");
    QTest::mouseClick(s->lista()->filas()[1], Qt::LeftButton);
    ASSERT_TRUE(waitForTop<ServicioFormScreen>());
    // 800000 cents become 8000.00 in the field, without the currency sign used in the list.
    EXPECT_EQ(child<AppTextField>("precio")->text(), "8000.00");
    EXPECT_TRUE(child<QCheckBox>("limitar")->isChecked());
    EXPECT_EQ(child<QComboBox>("periodo")->currentData().toString(), "semana");
    EXPECT_EQ(child<QComboBox>("unidad")->currentData().toString(), "dias");
    EXPECT_FALSE(child<QCheckBox>("activo")->isChecked());
}

TEST_F(ServiciosScreensTest, APriceMustBeANumberBeforeAnythingIsSent) {
    service.on("POST", "/gimnasio/servicios", Answer::json(201, {{"id", "p9"}}));
    abrirFormulario();
    test::grabToPng(nav.get(), "servicio_form_nuevo");
    type("nombre", "  Funcional ");
    // A point and a comma together are refused, while "1500,5" below is accepted and sent as
    // 150050 cents.
    type("precio", "1.500,50");
    click("guardar");
    test::processEvents();
    EXPECT_EQ(child<AppTextField>("precio")->errorText(), "Escribí un precio válido.");
    EXPECT_TRUE(guardados().empty());

    type("precio", "1500,5");
    // The limit is typed and then switched off: the 8 left in its field must not be sent, so both
    // limit keys go as null.
    child<QCheckBox>("limitar")->setChecked(true);
    type("limite", "8");
    child<QCheckBox>("limitar")->setChecked(false);
    click("guardar");
    ASSERT_TRUE(test::waitUntil([&] { return guardados().size() == 1; }));
    // Comparing the text fixes the order of the keys and the explicit nulls as well as the values.
    // It also shows the name trimmed and the defaults of a new plan: one month, active.
    EXPECT_EQ(guardados()[0].json().dump(),
              R"({"nombre":"Funcional","precio":150050,"duracion_cantidad":1,"duracion_unidad":"meses",)"
              R"("limite_ingresos":null,"limite_periodo":null,"activo":true})");
    EXPECT_TRUE(test::waitUntil([&] { return top<ServicioFormScreen>() == nullptr; }));
}

TEST_F(ServiciosScreensTest, ALimitAndAZeroPriceAreSentAndServiceErrorsShowUnderTheFields) {
    // The first save is refused with an error for one field, the second loses its connection.
    service.on("POST", "/gimnasio/servicios",
               std::vector<Answer>{Answer::json(422, {{"message", "Revisá los datos."},
                                                      {"errors", {{"duracion_cantidad", {"Tiene que ser un número."}}}}}),
                                   Answer::dropped()});
    abrirFormulario();
    type("precio", "0");
    // Unlike a bad price, a duration that is not a number does not stop the save: it goes as null
    // and the service's error appears under the field.
    type("duracion", "dos");
    child<QCheckBox>("limitar")->setChecked(true);
    type("limite", " 8 ");
    child<QComboBox>("periodo")->setCurrentIndex(1);
    click("guardar");
    ASSERT_TRUE(waitForMessage("Revisá los datos."));
    EXPECT_EQ(child<AppTextField>("duracion")->errorText(), "Tiene que ser un número.");
    const OJson body = guardados()[0].json();
    // Zero is a valid price and is sent as the number 0, not as null.
    EXPECT_EQ(body["precio"], 0);
    EXPECT_EQ(body["duracion_cantidad"], nullptr);
    EXPECT_EQ(body["limite_ingresos"], 8);
    EXPECT_EQ(body["limite_periodo"], "semana");
    click("guardar");
    ASSERT_TRUE(waitForMessage("No se pudo conectar. Revisá tu conexión."));
    // The second save clears the error left by the first; a lost connection brings none for the
    // fields.
    EXPECT_EQ(child<AppTextField>("duracion")->errorText(), "");
}

// Uses an employee's session, and registers its own list because the answers above belong to the
// other fixture.
class ServiciosDeEmpleadoTest : public test::SociosPagesDeEmpleado {};

TEST_F(ServiciosDeEmpleadoTest, OnlyAdministratorsOpenOrAddPlans) {
    service.on("GET", "/gimnasio/servicios", Answer::json(OJson::array({test::servicioJson("p1", "Pase libre", 1000)})));
    auto *s = open(new ServiciosListScreen);
    ASSERT_TRUE(settledList(s->lista()));
    // The button is not created at all for an employee, rather than shown disabled.
    EXPECT_EQ(button("nuevoServicio"), nullptr);
    QTest::mouseClick(s->lista()->filas()[0], Qt::LeftButton);
    // Pending events are run so that a form opened by the tap would already be the top page when
    // checked.
    test::processEvents();
    EXPECT_EQ(top<ServicioFormScreen>(), nullptr);
}
