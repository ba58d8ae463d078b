// The "Ingresos" section: the day's rows, counts and tags, the let-through, the live refresh
// every 20 s only while today is shown, the date chip and the filters.
#include "screens/ingresos/ingresos_screen.h"

#include "app/screens/ingresos/ingresos_pages_fixture.h"
#include "compuerta_por_turnos.h"
#include "core/widgets/boton_ocupado.h"
#include "core/widgets/chips_de_eleccion.h"
#include "core/widgets/list_tile.h"
#include "plain_text_check.h"
#include "screens/ingresos/ingreso_item.h"
#include "screens/socios/socio_detail_screen.h"

#include <QCalendarWidget>
#include <QPushButton>

using namespace std::chrono_literals;
using test::Answer;
using test::OJson;

namespace ingresos_screen_test {

// Drives the day's check-in list against scripted answers and compares what the rows show with
// what the page requests. An answer has to be registered before abrir opens the page, because
// opening already loads the list. The request count keeps growing through a test, so a step is
// judged against a count noted before it. Timer steps use virtual time, but a request they cause
// still travels to the scripted service and is awaited.
class IngresosScreenTest : public test::IngresosPagesFixture {
protected:
    // Returns once the first load has settled. A failed load counts as settled too, so a test can
    // read the error text straight after the call.
    IngresosScreen *abrir() {
        auto *page = open(new IngresosScreen);
        settledList(page->lista());
        return page;
    }
    // Counts across dates and filters since the test began, so it is compared with an earlier
    // value and not read as an absolute number.
    size_t pedidosDelDia() const { return service.requests("GET", "/gimnasio/ingresos").size(); }
    // The query of the latest request for the day's list (background requests may follow it).
    std::string ultimaConsultaDelDia() const {
        const auto pedidos = service.requests("GET", "/gimnasio/ingresos");
        // An empty string stands for "nothing requested yet"; back() on an empty list would be
        // undefined.
        return pedidos.empty() ? std::string() : pedidos.back().query;
    }
    // Gives nullptr when the row exists but offers no button. The row itself must exist, since
    // at() is bounds-checked. Tests call this again after a reload because the row, and with it an
    // older button pointer, may have been replaced.
    QPushButton *botonDeFila(IngresosScreen *page, int fila) const {
        const auto filas = page->lista()->filas();
        return filas.at(size_t(fila))->findChild<QPushButton *>(QStringLiteral("dejarPasar"));
    }
    // Picks `dia` in the date picker of the date chip.
    void elegirEnCalendario(QDate dia) {
        clickShown(QStringLiteral("fecha"));
        QDialog *picker = nullptr;
        // Only a visible picker counts, as one closed earlier may still be a child of the page. A
        // failed ASSERT_TRUE leaves just this helper, which therefore has to return void, and the
        // calling test runs on.
        ASSERT_TRUE(test::waitUntil([&] {
            for (QDialog *d : pages()->top()->findChildren<QDialog *>(QStringLiteral("datePicker")))
                if (d->isVisible()) picker = d;
            return picker != nullptr;
        }));
        auto *calendario = picker->findChild<QCalendarWidget *>(QStringLiteral("calendario"));
        // The range runs from 1 January three years back up to today: with today at 2026-12-16 it
        // starts on 2023-01-01. `dia` has to lie inside it, because the calendar does not select a
        // date beyond its limits.
        EXPECT_EQ(calendario->minimumDate(), QDate(ingresos_screen::hoy().year() - 3, 1, 1));
        EXPECT_EQ(calendario->maximumDate(), ingresos_screen::hoy());
        calendario->setSelectedDate(dia);
        picker->accept();
        test::processEvents();
    }
};

} // namespace ingresos_screen_test

using ingresos_screen_test::IngresosScreenTest;

// The five rows cover one case each: an approved member with a service, a refused visitor known by
// the last DNI digits, a refused member with both health flags and markup in the name, an approval
// by hand without a time, and a refusal with an unknown reason.
TEST_F(IngresosScreenTest, RowsCountsTagsAndWhoMayBeLetThrough) {
    service.on("GET", "/gimnasio/ingresos",
               Answer::json(test::diaJson(
                   {test::ingresoJson("i1", true, {{"cliente_id", "s1"}, {"cliente", {{"nombre", "Ana Paz"}}},
                                                   {"membresia", {{"servicio_nombre", "Pilates"}}}}),
                    test::ingresoJson("i2", false, {{"dni_final", "4321"}, {"motivo", "no_encontrado"}}),
                    test::ingresoJson("i3", false, {{"cliente_id", "s3"}, {"cliente", {{"nombre", test::markup.toStdString()}}},
                                                    {"motivo", "vencida"}, {"alerta_salud", true}, {"apto_vencido", true}}),
                    test::ingresoJson("i4", true, {{"manual", true}, {"cliente_id", "s4"}, {"created_at", nullptr}}),
                    test::ingresoJson("i5", false, {{"motivo", "raro"}})})));
    // Answers the record page that the last click of this test opens.
    service.on("GET", "/gimnasio/socios/s1", Answer::json(test::socioJson("s1", "Ana Paz")));
    auto *page = abrir();
    // The default filter is sent explicitly, while today is expressed by leaving the date out.
    EXPECT_EQ(ultimaConsultaDelDia(), "filtro=todos");
    // i4 has a member id but no member name, so its title falls back to the DNI form, and "---"
    // stands in for the digits it lacks. Its null created_at leaves the time blank. The unknown
    // reason "raro" of i5 becomes the general "No aprobado".
    EXPECT_EQ(filas(page->lista()),
              (QStringList{"Ana Paz | 13:05 · Pilates", "DNI terminado en 4321 | 13:05 · DNI no registrado",
                           test::markup + " | 13:05 · Servicio vencido", "DNI terminado en --- |  · Lo dejó pasar el personal",
                           "DNI terminado en --- | 13:05 · No aprobado"}));
    // The counts come from the answer's "resumen" and are not worked out from the rows: five rows
    // are listed, yet 12, 3 and 1 are shown.
    EXPECT_EQ(child<QLabel>(QStringLiteral("conteos"))->text(), "12 aprobados · 3 rechazados · 1 a mano");
    EXPECT_EQ(child<QPushButton>(QStringLiteral("fecha"))->text(), "Hoy");
    // The button needs a refused row and a member id. i1 and i4 are approved and i2 has no member,
    // which leaves the third row.
    EXPECT_EQ(botonDeFila(page, 0), nullptr);
    EXPECT_EQ(botonDeFila(page, 1), nullptr) << "a refused row without a member has no button";
    EXPECT_NE(botonDeFila(page, 2), nullptr);
    EXPECT_EQ(botonDeFila(page, 3), nullptr);
    QStringList etiquetas;
    for (auto *e : page->lista()->filas().at(2)->findChildren<QLabel *>(QStringLiteral("etiqueta"))) etiquetas << e->text();
    EXPECT_EQ(etiquetas, (QStringList{"Alerta de salud", "Apto vencido"}));
    EXPECT_TRUE(page->lista()->filas().at(0)->findChildren<QLabel *>(QStringLiteral("etiqueta")).isEmpty());
    EXPECT_TRUE(shown(QStringLiteral("configurar"))) << "administrators get the settings";
    // The third row's name contains markup, which must appear as typed characters and not be
    // rendered.
    EXPECT_EQ(test::richTextRendered(page), QStringList());
    test::grabToPng(page, "ingresos_dia");

    // A row without a member opens nothing; one with a member opens the record.
    auto *sinSocio = page->lista()->filas().at(1)->findChild<ListTile *>();
    QTest::mouseClick(sinSocio, Qt::LeftButton, {}, QPoint(20, 10));
    test::processEvents();
    // Depth 1 is the section alone. Events are processed first so that a page opened late would be
    // counted.
    EXPECT_EQ(pages()->depth(), 1);
    QTest::mouseClick(page->lista()->filas().at(0)->findChild<ListTile *>(), Qt::LeftButton, {}, QPoint(20, 10));
    ASSERT_TRUE(waitForTop<SocioDetailScreen>());
    EXPECT_EQ(top<SocioDetailScreen>()->socioId(), "s1");
}

TEST_F(IngresosScreenTest, LetThroughSendsTheTrimmedReasonAndReloadsEveryCachedDay) {
    service.on("GET", "/gimnasio/ingresos",
               Answer::json(test::diaJson({test::ingresoJson("i1", false, {{"cliente_id", "s1"}, {"cliente", {{"nombre", "Ana"}}}})})));
    service.on("POST", "/gimnasio/socios/s1/dejar-pasar", Answer::json(201, OJson::object()));
    auto *page = abrir();
    const size_t antes = pedidosDelDia();

    // Three spaces trim to nothing, and the note is then left out of the body instead of being
    // sent empty. In the second case only the outer spaces go.
    const std::pair<QString, std::string> casos[] = {{"   ", "{}"}, {"  Olvidó el DNI  ", R"({"nota":"Olvidó el DNI"})"}};
    for (const auto &[motivo, cuerpo] : casos) {
        QTest::mouseClick(botonDeFila(page, 0), Qt::LeftButton);
        ASSERT_TRUE(waitDialog<DejarPasarDialog>());
        EXPECT_EQ(dialog<DejarPasarDialog>()->titulo()->text(), "¿Dejar pasar a Ana?");
        typeShown(QStringLiteral("motivo"), motivo);
        clickShown(QStringLiteral("confirmarDejarPasar"));
        // Comparing the latest body keeps the second pass from being satisfied by the first pass's
        // request, whose body was "{}".
        ASSERT_TRUE(test::waitUntil([&] { return !service.requests("POST", "/gimnasio/socios/s1/dejar-pasar").empty() &&
                                                 service.requests("POST", "/gimnasio/socios/s1/dejar-pasar").back().body == cuerpo; }));
        EXPECT_TRUE(test::waitUntil([&] { return pedidosDelDia() > antes; })) << "the shown list reloads";
        waitNoDialog();
        // The next pass clicks the same button, and a disabled button would open no dialog.
        ASSERT_TRUE(test::waitUntil([&] { return botonDeFila(page, 0)->isEnabled(); })) << "the let-through ended";
    }

    // Cancelled: nothing is sent. A failure says so.
    const size_t enviados = service.requests("POST", "/gimnasio/socios/s1/dejar-pasar").size();
    QTest::mouseClick(botonDeFila(page, 0), Qt::LeftButton);
    ASSERT_TRUE(waitDialog<DejarPasarDialog>());
    clickShown(QStringLiteral("cancelar"));
    waitNoDialog();
    // Registering a route again replaces its earlier answer, so from here on the let-through
    // fails.
    service.on("POST", "/gimnasio/socios/s1/dejar-pasar", Answer::json(500, {{"message", "x"}}));
    QTest::mouseClick(botonDeFila(page, 0), Qt::LeftButton);
    ASSERT_TRUE(waitDialog<DejarPasarDialog>());
    clickShown(QStringLiteral("confirmarDejarPasar"));
    EXPECT_TRUE(waitForMessage(QStringLiteral("No se pudo registrar.")));
    // One more than before settles both parts: the cancelled dialog sent nothing, and the failed
    // let-through was sent once without a retry.
    EXPECT_EQ(service.requests("POST", "/gimnasio/socios/s1/dejar-pasar").size(), enviados + 1);
}

TEST_F(IngresosScreenTest, ALetThroughIsBusyWhileItRunsAndFurtherPressesSendNothing) {
    service.on("GET", "/gimnasio/ingresos",
               Answer::json(test::diaJson({test::ingresoJson("i1", false, {{"cliente_id", "s1"}, {"cliente", {{"nombre", "Ana"}}}})})));
    // Holds back the POST answer until abrir() is called on it, so the running state lasts as long
    // as the checks need.
    test::CompuertaPorTurnos compuerta;
    service.on("POST", "/gimnasio/socios/s1/dejar-pasar", compuerta.retener(Answer::json(201, OJson::object())));
    auto *page = abrir();
    const auto dialogos = [&] {
        int abiertos = 0;
        // Counts visible dialogs only, since a closed one may remain a child of the page for a
        // while.
        for (auto *d : page->findChildren<DejarPasarDialog *>()) abiertos += d->isVisible() ? 1 : 0;
        return abiertos;
    };
    const auto enviados = [&] { return service.requests("POST", "/gimnasio/socios/s1/dejar-pasar").size(); };

    // A double click opens one dialog.
    QTest::mouseDClick(botonDeFila(page, 0), Qt::LeftButton);
    QTest::mouseClick(botonDeFila(page, 0), Qt::LeftButton);
    ASSERT_TRUE(waitDialog<DejarPasarDialog>());
    // Gives a second dialog the chance to appear before they are counted.
    test::processEvents();
    EXPECT_EQ(dialogos(), 1);
    clickShown(QStringLiteral("confirmarDejarPasar"));
    ASSERT_TRUE(test::waitUntil([&] { return enviados() == 1; }));
    waitNoDialog();

    // While it runs the button is busy and refuses presses.
    QPushButton *boton = botonDeFila(page, 0);
    EXPECT_TRUE(boton_ocupado::esta(boton));
    EXPECT_FALSE(boton->isEnabled());
    test::grabToPng(page->lista()->filas().at(0), "ingresos_dejar_pasar_ocupado");
    QTest::mouseDClick(boton, Qt::LeftButton);
    // Calls the row's action directly, past the disabled button, so the row itself must also
    // refuse while a let-through runs.
    page->findChild<IngresoItem *>()->dejarPasar();
    test::processEvents();
    EXPECT_EQ(dialogos(), 0);

    compuerta.abrir();
    ASSERT_TRUE(test::waitUntil([&] { return botonDeFila(page, 0)->isEnabled(); }));
    EXPECT_EQ(botonDeFila(page, 0)->text(), "Dejar pasar");
    // Checked after the answer was released, so a press queued up during the wait would show here
    // as a second request.
    EXPECT_EQ(enviados(), 1u);
}

TEST_F(IngresosScreenTest, TheTwentySecondTickReloadsOnlyWhileTodayIsShown) {
    service.on("GET", "/gimnasio/ingresos",
               Answer::json(test::diaJson({test::ingresoJson("i1", false, {{"cliente_id", "s1"}, {"cliente", {{"nombre", "Ana"}}}})})));
    auto *page = abrir();
    EXPECT_NE(botonDeFila(page, 0), nullptr);
    size_t antes = pedidosDelDia();
    timers.advance(20s);
    // The timer fires inside advance, but the request reaches the service later, hence the wait.
    // Exactly one reload is expected per 20 s.
    EXPECT_TRUE(test::waitUntil([&] { return pedidosDelDia() == antes + 1; }));
    EXPECT_EQ(ultimaConsultaDelDia(), "filtro=todos");

    const QDate ayer = ingresos_screen::hoy().addDays(-1);
    elegirEnCalendario(ayer);
    EXPECT_EQ(child<QPushButton>(QStringLiteral("fecha"))->text(), ayer.toString("dd/MM/yyyy"));
    // Yesterday is written two ways: with today at 2026-12-16 the chip reads 15/12/2026 and the
    // query carries fecha=2026-12-15.
    ASSERT_TRUE(test::waitUntil([&] { return ultimaConsultaDelDia() == "filtro=todos&fecha=" + ayer.toString("yyyy-MM-dd").toStdString(); }));
    settledList(page->lista());
    ASSERT_TRUE(test::waitUntil([&] { return !page->lista()->filas().empty(); }));
    // The same refused row had its button under today's date, so the date alone takes it away.
    EXPECT_EQ(botonDeFila(page, 0), nullptr) << "no let-through on past days";
    antes = pedidosDelDia();
    // Covers two periods of the refresh, so a timer still running would show up.
    timers.advance(40s);
    test::processEvents();
    EXPECT_EQ(pedidosDelDia(), antes) << "a past day is not reloaded";

    elegirEnCalendario(ingresos_screen::hoy());
    EXPECT_EQ(child<QPushButton>(QStringLiteral("fecha"))->text(), "Hoy");
    // Picking today clears the date instead of storing it, which puts the page back in the state
    // it opened in and starts the refresh again.
    EXPECT_FALSE(page->clave().fecha);
    antes = pedidosDelDia();
    timers.advance(20s);
    EXPECT_TRUE(test::waitUntil([&] { return pedidosDelDia() == antes + 1; }));

    // Leaving the section stops the timer.
    pages()->replaceAll(new QWidget);
    test::processEvents();
    antes = pedidosDelDia();
    // Three periods pass without a request once the page has been replaced.
    timers.advance(60s);
    test::processEvents();
    EXPECT_EQ(pedidosDelDia(), antes);
}

TEST_F(IngresosScreenTest, FiltersFailureAndEmpty) {
    service.on("GET", "/gimnasio/ingresos", Answer::json(500, {{"message", "x"}}));
    auto *page = abrir();
    EXPECT_EQ(page->lista()->mensaje(), "No pudimos cargar los ingresos.");
    // A failed load has no summary, so the counts are hidden rather than shown as zeros.
    EXPECT_FALSE(shown(QStringLiteral("conteos")));
    EXPECT_TRUE(shown(QStringLiteral("fecha"))) << "the chips stay usable";

    // This answer has no "resumen"; the counts then read zero, and the empty list gets its own
    // text, different from the failure's.
    service.on("GET", "/gimnasio/ingresos", Answer::json({{"data", OJson::array()}}));
    QTest::mouseClick(page->findChild<ChipsDeEleccion *>()->chip(QStringLiteral("Rechazados")), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return page->lista()->mensaje() == "No hay ingresos para mostrar."; }));
    EXPECT_EQ(ultimaConsultaDelDia(), "filtro=rechazados");
    EXPECT_EQ(child<QLabel>(QStringLiteral("conteos"))->text(), "0 aprobados · 0 rechazados · 0 a mano");
}

namespace ingresos_screen_test {
// Opens the section as a user who is not an administrator. It derives from another base than the
// tests above, so it brings its own virtual timers.
class IngresosDeEmpleadoTest : public test::SociosPagesDeEmpleado {
protected:
    test::FakeTimers timers;
    // Declared after `timers`, to which it refers, so that it is destroyed first.
    test::FakeTimersScope timersScope{timers};
};
} // namespace ingresos_screen_test

using ingresos_screen_test::IngresosDeEmpleadoTest;

// Counterpart of the administrator's check in the first test, where the same control is shown.
TEST_F(IngresosDeEmpleadoTest, OtherUsersSeeNoSettings) {
    service.on("GET", "/gimnasio/ingresos", Answer::json({{"data", OJson::array()}}));
    auto *page = open(new IngresosScreen);
    settledList(page->lista());
    EXPECT_FALSE(shown(QStringLiteral("configurar")));
}
