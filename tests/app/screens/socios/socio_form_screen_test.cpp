// The member form: what it sends with and without the medical permission, its field errors,
// the message without an answer, and the providers it refreshes.
#include "core/formato/porcentaje.h"
#include "screens/socios/campo_de_texto.h"
#include "screens/socios/campo_fecha.h"
#include "screens/socios/socio_form_screen.h"

#include "app/screens/socios/socios_pages_fixture.h"
#include "fake_timers.h"

#include <QCheckBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QLabel>

using test::Answer;
using test::OJson;

// Fills in the member form, presses Guardar and inspects the JSON that was sent or the errors that
// came back. A form opened without a member posts a new one, and one opened with a member starts
// from its values and puts them back to that member's address. The helpers find fields by key, the
// same keys the tests look for in the request body, except that descuento travels as
// porcentaje_descuento. Later tests cover the layout under the floating message, the starting day
// of the date picker and a user without the medical permission.
class SocioFormScreenTest : public test::SociosPagesFixture {
protected:
    SocioFormScreen *abrir(std::optional<SocioModel> socio = std::nullopt) {
        pages()->push(new QWidget); // the page the form returns to
        return open(new SocioFormScreen(std::move(socio)));
    }
    void escribir(const QString &clave, const QString &texto) {
        auto *c = child<CampoDeTexto>(clave);
        if (c) c->setText(texto);
    }
    // An empty result means the field shows no error or was not found.
    QString errorDe(const QString &clave) {
        auto *c = child<CampoDeTexto>(clave);
        return c ? c->error() : QString();
    }
    // Goes through fromJson like a member read from the service. The zero discount, the two dates
    // and the consent time are what the editing test relies on.
    static SocioModel socioGuardado() {
        OJson j = test::socioJson("s1", "Ana Pérez", "30123456");
        j["porcentaje_descuento"] = 0;
        j["fecha_nacimiento"] = "1990-05-10";
        j["apto_medico_vence"] = "2026-11-30";
        j["consentimiento_salud_at"] = "2026-01-02T10:00:00Z";
        j["telefono"] = "11 4444-5555";
        j["medicos"] = {{"alergias", "Polen"}};
        return SocioModel::fromJson(j);
    }
};

TEST_F(SocioFormScreenTest, ANewMemberIsCreatedWithEveryKeyAndTheListIsAskedAgain) {
    service.on("POST", "/gimnasio/socios", Answer::json(201, test::socioJson("s9", "Ana")));
    service.on("GET", "/gimnasio/socios", Answer::json(test::paginaDe(OJson::array())));
    // This first read is request number one. The provider has to be loaded before saving, or the
    // refresh checked at the end could not be told from a first load.
    container().read(socios_providers::sociosListProvider);
    abrir();
    test::grabToPng(nav.get(), "socio_form_nuevo");
    // The outer spaces are typed on purpose: the name is sent trimmed, and " 15 " below is sent as
    // the number 15.
    escribir("nombre", "  Ana Pérez ");
    escribir("dni", "30123456");
    escribir("alergias", "Polen\nManí");
    escribir("descuento", " 15 ");
    child<QCheckBox>("consentimiento_salud")->setChecked(true);
    child<CampoFecha>("fecha_nacimiento")->setValor(QStringLiteral("1990-05-10"));
    click("guardar");
    ASSERT_TRUE(test::waitUntil([&] { return service.requests("POST", "/gimnasio/socios").size() == 1; }));
    const OJson body = service.requests("POST", "/gimnasio/socios")[0].json();
    // 10 + 9 + 2 + 3 = 24. Fields left blank are still sent, as null, so the count does not depend
    // on what was typed.
    EXPECT_EQ(body.size(), 24u); // ten texts, nine medical, two dates, activo, descuento, consentimiento
    EXPECT_EQ(body["nombre"], "Ana Pérez");
    EXPECT_EQ(body["telefono"], nullptr);
    EXPECT_EQ(body["alergias"], "Polen\nManí");
    EXPECT_EQ(body["fecha_nacimiento"], "1990-05-10");
    EXPECT_EQ(body["apto_medico_vence"], nullptr);
    EXPECT_EQ(body["activo"], true);
    EXPECT_EQ(body["porcentaje_descuento"], 15);
    EXPECT_EQ(body["consentimiento_salud"], true);
    // A successful save closes the form, which is why a page was pushed beneath it.
    ASSERT_TRUE(test::waitUntil([&] { return top<SocioFormScreen>() == nullptr; }));
    container().read(socios_providers::sociosListProvider); // invalidated: read again when next asked for
    EXPECT_TRUE(test::waitUntil([&] { return service.requests("GET", "/gimnasio/socios").size() == 2; }));
}

TEST_F(SocioFormScreenTest, EditingStartsFromTheMemberAndAClearedDateIsSentAsNull) {
    service.on("PUT", "/gimnasio/socios/s1", Answer::json(test::socioJson("s1", "Ana")));
    abrir(socioGuardado());
    EXPECT_EQ(child<CampoDeTexto>("telefono")->text(), "11 4444-5555");
    EXPECT_EQ(child<CampoDeTexto>("alergias")->text(), "Polen");
    // The stored 0 is shown as blank, and blank is sent back as 0 below, so saving without
    // touching the field keeps the value.
    EXPECT_EQ(child<CampoDeTexto>("descuento")->text(), "") << "a discount below 1 shows an empty field";
    EXPECT_TRUE(child<QCheckBox>("consentimiento_salud")->isChecked());
    EXPECT_EQ(child<CampoFecha>("fecha_nacimiento")->findChild<QLabel *>("valorFecha")->text(), "10/05/1990");
    // Clearing has to reach the service as an explicit null; the birth date, left alone, goes back
    // unchanged.
    QTest::mouseClick(child<CampoFecha>("apto_medico_vence")->findChild<QAbstractButton *>("quitarFecha"), Qt::LeftButton);
    EXPECT_EQ(child<CampoFecha>("apto_medico_vence")->findChild<QLabel *>("valorFecha")->text(), "Sin fecha");
    click("guardar");
    ASSERT_TRUE(test::waitUntil([&] { return service.requests("PUT", "/gimnasio/socios/s1").size() == 1; }));
    const OJson body = service.requests("PUT", "/gimnasio/socios/s1")[0].json();
    EXPECT_EQ(body["apto_medico_vence"], nullptr);
    EXPECT_EQ(body["fecha_nacimiento"], "1990-05-10");
    EXPECT_EQ(body["porcentaje_descuento"], 0);
}

TEST_F(SocioFormScreenTest, FieldErrorsShowUnderTheirFieldsAndTypedValuesStay) {
    // One error per kind of target: a field with the same key, a field whose key differs from the
    // one sent, and the checkbox, whose error goes to the note beside it.
    service.on("POST", "/gimnasio/socios",
               Answer::json(422, {{"message", "Revisá el DNI."},
                                  {"errors", {{"dni", {"Ya hay un socio con ese DNI."}},
                                              {"porcentaje_descuento", {"Máximo 100."}},
                                              {"consentimiento_salud", {"Falta la autorización."}}}}}));
    abrir();
    escribir("nombre", "Ana");
    click("guardar");
    ASSERT_TRUE(waitForMessage("Revisá el DNI."));
    EXPECT_EQ(errorDe("dni"), "Ya hay un socio con ese DNI.");
    EXPECT_EQ(errorDe("descuento"), "Máximo 100.");
    EXPECT_EQ(errorDe("nombre"), "");
    EXPECT_EQ(child<QLabel>("notaConsentimiento")->text(), "Falta la autorización.");
    EXPECT_EQ(child<CampoDeTexto>("nombre")->text(), "Ana");
    // The button has to work again after a refusal, so that the corrected form can be sent.
    EXPECT_TRUE(button("guardar")->isEnabled());
    test::grabToPng(nav.get(), "socio_form_errores");
}

TEST_F(SocioFormScreenTest, ADiscountThatIsNotAWholePercentIsRefusedWithAMessageAndNothingIsSent) {
    service.on("POST", "/gimnasio/socios", Answer::json(201, test::socioJson("s9", "Ana")));
    abrir();
    escribir("nombre", "Ana");
    escribir("dni", "30123456");
    // Covers a percent sign, both decimal marks, plain text and a number on either side of the
    // range. Even "15.0" is refused, since the text must be a whole number.
    for (const QString texto : {"15%", "15,5", "15.0", "abc", "-20", "150"}) {
        SCOPED_TRACE(texto.toStdString());
        escribir("descuento", texto);
        click("guardar");
        ASSERT_TRUE(waitForMessage(porcentaje::descuentoInvalido));
        EXPECT_EQ(top<SocioFormScreen>() != nullptr, true);
        // The rejected text stays in the field to be corrected; it is not cleared or rounded.
        EXPECT_EQ(child<CampoDeTexto>("descuento")->text(), texto);
    }
    // Checked after the six refusals and before the valid value, so a single request slipping out
    // would be seen.
    EXPECT_TRUE(service.requests("POST", "/gimnasio/socios").empty());
    // 100 is the highest discount accepted.
    escribir("descuento", "100");
    click("guardar");
    ASSERT_TRUE(test::waitUntil([&] { return service.requests("POST", "/gimnasio/socios").size() == 1; }));
    EXPECT_EQ(service.requests("POST", "/gimnasio/socios")[0].json()["porcentaje_descuento"], 100);
}

TEST_F(SocioFormScreenTest, ScrolledToTheEndGuardarStaysClearOfTheFloatingMessageAtEachWindowSize) {
    // A refusal keeps the form open with its message showing, the situation in which the message
    // could cover the button.
    service.on("POST", "/gimnasio/socios", Answer::json(422, {{"message", "Revisá el DNI."}}));
    abrir();
    click("guardar");
    ASSERT_TRUE(waitForMessage("Revisá el DNI."));
    for (const QSize tamano : {QSize(1280, 800), QSize(1024, 768), QSize(800, 600)}) {
        SCOPED_TRACE(tamano.width());
        nav->resize(tamano);
        // The new size reaches the layouts through events, so they must run before the scroll
        // range is read; otherwise the maximum would be that of the previous size.
        test::processEvents(5);
        QScrollArea *area = nullptr;
        // Hidden scroll areas are skipped, as scrolling one of those would not move Guardar.
        for (auto *a : top<SocioFormScreen>()->findChildren<QScrollArea *>())
            if (a->isVisible()) area = a;
        ASSERT_NE(area, nullptr);
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        test::processEvents();
        QWidget *guardar = button("guardar");
        QWidget *mensaje = nullptr;
        for (auto *w : nav->findChildren<QWidget *>())
            if (w->isVisible() && w->objectName() == QStringLiteral("velmoraSnackBarHost")) mensaje = w;
        // Both rectangles are mapped to the window's coordinates; in their own parents'
        // coordinates they could not be compared.
        const QRect boton(guardar->mapTo(nav.get(), QPoint(0, 0)), guardar->size());
        // The overlap is checked only while the message is showing; the button must lie inside the
        // window either way.
        if (mensaje) {
            const QRect aviso(mensaje->mapTo(nav.get(), QPoint(0, 0)), mensaje->size());
            EXPECT_FALSE(boton.intersects(aviso)) << "Guardar is not under the message";
        }
        EXPECT_TRUE(nav->rect().contains(boton));
        test::grabToPng(nav.get(), QStringLiteral("socio_form_%1x%2").arg(tamano.width()).arg(tamano.height()));
    }
}

TEST_F(SocioFormScreenTest, NoAnswerShowsTheConnectionMessageAndNoFieldErrors) {
    // The connection closes without a reply, so there is no body to take field errors from and the
    // form shows the general connection message.
    service.on("POST", "/gimnasio/socios", Answer::dropped());
    abrir();
    click("guardar");
    ASSERT_TRUE(waitForMessage("No se pudo conectar. Revisá tu conexión."));
    EXPECT_EQ(errorDe("dni"), "");
}

TEST_F(SocioFormScreenTest, TheDatePickerStartsWithinItsAllowedDays) {
    // Fixes today at 16 December 2026, which the starting days below depend on.
    test::FakeTimers timers(QDateTime(QDate(2026, 12, 16), QTime(12, 0)));
    test::FakeTimersScope scope(timers);
    auto *apto = new CampoFecha(QStringLiteral("Vencimiento"), QStringLiteral("2040-01-01"), QDate(2021, 1, 1), QDate(2031, 1, 1));
    // The stored 2040 lies past the last allowed day, so the picker starts on that last day, 1
    // January 2031.
    EXPECT_EQ(apto->diaInicial(), QDate(2031, 1, 1));
    apto->setValor(std::nullopt);
    EXPECT_EQ(apto->diaInicial(), QDate(2026, 12, 16));
    // "mal" is not a date, so today is tried first; being after 2010, it is pulled back to 1
    // January 2010.
    auto *viejo = new CampoFecha(QStringLiteral("x"), QStringLiteral("mal"), QDate(2000, 1, 1), QDate(2010, 1, 1));
    EXPECT_EQ(viejo->diaInicial(), QDate(2010, 1, 1)) << "the last allowed day when it lies before today";
    // These fields have no parent widget to delete them, so the test does.
    delete apto;
    delete viejo;
}

// Grants the right to edit members and no medical one; set in the constructor so that it is there
// before SetUp runs.
class SocioFormSinFichaMedicaTest : public test::SociosPagesDeEmpleado {
protected:
    SocioFormSinFichaMedicaTest() { permisos = {QStringLiteral("modificar_socios")}; }
};

TEST_F(SocioFormSinFichaMedicaTest, WithoutTheMedicalPermissionTheBlockIsHiddenAndItsKeysAbsent) {
    service.on("POST", "/gimnasio/socios", Answer::json(201, test::socioJson("s9", "Ana")));
    pages()->push(new QWidget);
    open(new SocioFormScreen(std::nullopt));
    EXPECT_EQ(pages()->top()->findChild<CampoDeTexto *>("alergias"), nullptr);
    EXPECT_EQ(pages()->top()->findChild<QCheckBox *>("consentimiento_salud"), nullptr);
    click("guardar");
    ASSERT_TRUE(test::waitUntil([&] { return service.requests("POST", "/gimnasio/socios").size() == 1; }));
    const OJson body = service.requests("POST", "/gimnasio/socios")[0].json();
    // The full 24 keys less nine medical ones, the medical certificate date and the consent: 24 -
    // 11 = 13. The keys are left out rather than sent as null, because a null would ask to clear
    // data this user cannot see.
    EXPECT_EQ(body.size(), 13u);
    EXPECT_FALSE(body.contains("apto_medico_vence"));
    EXPECT_FALSE(body.contains("consentimiento_salud"));
}
