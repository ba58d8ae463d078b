// The change log page: filters, paging, stale answers and failures.
#include "screens/registro/registro_cambios_screen.h"

#include "app/screens/admin_pages_fixture.h"
#include "compuerta_por_turnos.h"

#include "core/navigation/app_section.h"
#include "core/widgets/chips_de_eleccion.h"
#include "core/widgets/filas_por_clave.h"

#include <QPushButton>
#include <QUrlQuery>

using test::Answer;
using OJson = nlohmann::ordered_json;

namespace registro_test {

// Exercises the change log page against prepared answers of one route. The helpers here build
// entries and pages of the answer, while the fixture opens the page, waits for it to stop loading
// and flattens rows, closing row and sent queries into plain strings. A test registers its answers
// first, acts, waits for the page to be quiet and then compares those strings. The answers differ
// in author, number of rows or page count, so the visible rows tell which answer the page used.
OJson entrada(OJson autor, const char *entidad, OJson creado = "2025-02-03T09:05:00", OJson sujeto = nullptr) {
    return {{"accion", "creado"},   {"entidad", entidad},       {"cambios", OJson::object()},
            {"user_nombre", autor}, {"sujeto_nombre", sujeto}, {"created_at", creado}};
}

// The total is 99 whatever the entries are, so it can't explain the closing row. That row follows
// the page numbers: page 1 of 2 offers more, page 2 of 2 does not, although far fewer than 99 rows
// are shown.
OJson pagina(OJson entradas, int actual, int ultima) {
    return {{"data", entradas}, {"current_page", actual}, {"last_page", ultima}, {"total", 99}};
}

// "page=2&entidad=venta" -> {"page": "2", "entidad": "venta"}.
QString valor(const std::string &query, const char *clave) {
    return QUrlQuery(QString::fromStdString(query)).queryItemValue(QString::fromUtf8(clave));
}

} // namespace registro_test

using namespace registro_test;

class RegistroCambiosScreenTest : public test::AdminPagesFixture {
protected:
    static constexpr const char *kRuta = "/gimnasio/auditoria";

    // Uses EXPECT because the ASSERT macros return without a value and so can't be used in a
    // function that returns the page.
    RegistroCambiosScreen *abrir() {
        auto *s = open(new RegistroCambiosScreen);
        EXPECT_TRUE(quieta(s));
        return s;
    }
    // The page is also quiet before a load begins, so this is meaningful only once the load has
    // started. The refresh test therefore waits for its request to arrive first.
    static bool quieta(RegistroCambiosScreen *s) {
        return test::waitUntil([&] { return !s->cargando(); });
    }
    static QStringList filas(RegistroCambiosScreen *s) {
        QStringList out;
        for (QWidget *w : s->filas()->filas()) {
            // The cast is unchecked and holds as long as the rows of the list are ListTile
            // objects.
            auto *t = static_cast<ListTile *>(w);
            out << t->title() + " | " + t->subtitle();
        }
        return out;
    }
    // "" when the closing row is hidden, else the text of its button or "spinner".
    QString cierre(RegistroCambiosScreen *s) const {
        auto *boton = s->findChild<QPushButton *>("cargarMas");
        auto *spinner = s->findChild<QWidget *>("cargandoMas");
        // isVisibleTo asks whether the widget would be seen if the page were, so the result does
        // not depend on the page itself being on screen. The spinner wins over the button when
        // both are visible.
        if (!boton->isVisibleTo(s) && !spinner->isVisibleTo(s)) return "";
        return spinner->isVisibleTo(s) ? "spinner" : boton->text();
    }
    void elegir(RegistroCambiosScreen *s, const char *chip) {
        QTest::mouseClick(s->chips()->chip(QString::fromUtf8(chip)), Qt::LeftButton);
    }
    // Gives the raw queries in order of arrival, counted from the last clearRequests.
    std::vector<std::string> consultas() const {
        std::vector<std::string> out;
        for (const auto &r : service.requests("GET", kRuta)) out.push_back(r.query);
        return out;
    }
};

TEST_F(RegistroCambiosScreenTest, ChipsRowsAndNextPages) {
    // Answering by the page asked for, rather than from a fixed sequence, lets the same handler
    // serve the repeated first pages in the chip loop below.
    service.on("GET", kRuta, [](const test::RecordedRequest &r) {
        const QString page = valor(r.query, "page");
        if (page == "1")
            return Answer::json(pagina({entrada("Ana", "servicio", "2025-02-03T09:05:00", "Pase libre"),
                                        entrada(nullptr, "tablet", nullptr)},
                                       1, 2));
        return Answer::json(pagina({entrada("Bruno", "articulo", "2025-01-30T18:00:00")}, 2, 2));
    });
    auto *s = abrir();
    QStringList chips;
    // An asterisk marks the checked chip, so one comparison covers the labels, their order and the
    // selection.
    for (QPushButton *b : s->chips()->findChildren<QPushButton *>()) chips << b->text() + (b->isChecked() ? "*" : "");
    EXPECT_EQ(chips, (QStringList{"Todos*", "Socios", "Fichas", "Asignaciones", "Servicios", "Artículos", "Ventas",
                                  "Empleados", "Ingresos a mano", "Configuración", "Tablets"}));
    // The unfiltered log sends no "entidad" key at all, not an empty one.
    EXPECT_EQ(consultas(), (std::vector<std::string>{"page=1"}));
    // The second entry has neither author nor date: the author becomes "Sistema" and the date
    // leaves nothing after its separator, hence the two spaces. The subject, when there is one,
    // takes a line of its own before the sentence.
    EXPECT_EQ(filas(s), (QStringList{"Ana · 03/02/2025 09:05 | Pase libre\nCreó el servicio",
                                     "Sistema ·  | Activó el modo ingreso"}));
    EXPECT_EQ(cierre(s), "Cargar más");
    test::grabToPng(nav.get(), "registro_cambios");

    click("cargarMas");
    ASSERT_TRUE(quieta(s));
    EXPECT_EQ(consultas().back(), "page=2");
    // The next page is added to the two rows already there: 2 + 1 = 3.
    EXPECT_EQ(filas(s).size(), 3);
    EXPECT_EQ(filas(s).back(), "Bruno · 30/01/2025 18:00 | Creó el artículo");
    EXPECT_EQ(cierre(s), "") << "the last page hides the closing row";

    // A chip, even the one already chosen, empties the list and asks for the first page.
    for (const char *chip : {"Ventas", "Ventas", "Todos"}) {
        SCOPED_TRACE(chip);
        // Clearing the record on each round makes the count of one exact, so the second press of
        // "Ventas" has to send a request of its own.
        service.clearRequests();
        elegir(s, chip);
        ASSERT_TRUE(quieta(s));
        ASSERT_EQ(consultas().size(), 1u);
        EXPECT_EQ(valor(consultas()[0], "page"), "1");
        EXPECT_EQ(valor(consultas()[0], "entidad"), QString(chip) == "Ventas" ? "venta" : "");
        EXPECT_EQ(filas(s).size(), 2) << "the list starts over";
        EXPECT_TRUE(s->chips()->chip(chip)->isChecked());
    }
}

TEST_F(RegistroCambiosScreenTest, AnAnswerToAnOlderRequestIsDropped) {
    test::CompuertaPorTurnos compuerta;
    service.on("GET", kRuta, [compuerta](const test::RecordedRequest &r) {
        if (valor(r.query, "entidad") == "venta") {
            // The author's name repeats the filter, so the row shows which of the two requests it
            // came from.
            OJson anulada = entrada("Ventas", "venta");
            anulada["accion"] = "anulada";
            anulada["cambios"] = {{"numero", 42}, {"motivo", "Error de carga"}};
            return Answer::json(pagina({anulada}, 1, 1));
        }
        // The unfiltered request waits here, while the "venta" branch has already returned above.
        // That is how the later request overtakes the earlier one.
        compuerta.esperar(1);
        return Answer::json(pagina({entrada("Todos", "socio"), entrada("Todos", "ficha")}, 1, 3));
    });
    auto *s = open(new RegistroCambiosScreen);
    // The first request must have reached the service before the chip is pressed, or there would
    // be no older answer to drop.
    ASSERT_TRUE(service.waitForRequests(1));
    EXPECT_NE(shown("cargando"), nullptr);
    elegir(s, "Ventas");
    // The page becomes quiet although the first request is still held: loading follows the newest
    // request only.
    ASSERT_TRUE(quieta(s));
    // The held answer for "Todos" arrives after the one for "Ventas".
    compuerta.abrir();
    // A dropped answer changes nothing on screen, so the counter is the only sign that it has
    // arrived. Checking the rows earlier would pass even if the late answer were about to replace
    // them.
    ASSERT_TRUE(test::waitUntil([&] { return s->descartadas() == 1; }));
    test::processEvents();
    EXPECT_EQ(filas(s), (QStringList{"Ventas · 03/02/2025 09:05 | Anuló la venta #42: Error de carga"}));
    // The dropped answer was page 1 of 3 and would have brought back "Cargar más".
    EXPECT_EQ(cierre(s), "");
    EXPECT_TRUE(s->chips()->chip("Ventas")->isChecked());
}

TEST_F(RegistroCambiosScreenTest, FailuresOfFirstAndLaterPages) {
    // The answers are used in order, one for each request below: a failed first load, page 1, a
    // lost connection, page 2, and an array where a page object is expected, which counts as a
    // failed refresh. Adding a request to the test shifts the ones after it.
    std::vector<Answer> respuestas{Answer::json(500, {{"message", "x"}}), Answer::json(pagina({entrada("Ana", "socio")}, 1, 3)),
                                   Answer::dropped(), Answer::json(pagina({entrada("Bruno", "socio")}, 2, 3)),
                                   Answer::json(OJson::array())};
    service.on("GET", kRuta, respuestas);
    auto *s = abrir();
    EXPECT_EQ(shown<QLabel>("mensaje")->text(), "No pudimos cargar el registro.");
    ASSERT_NE(shown("reintentar"), nullptr);
    EXPECT_TRUE(messages().isEmpty()) << "a failed load shows no floating message";
    test::grabToPng(nav.get(), "registro_cambios_error");

    click("reintentar");
    ASSERT_TRUE(quieta(s));
    EXPECT_EQ(filas(s).size(), 1);
    click("cargarMas");
    ASSERT_TRUE(quieta(s));
    EXPECT_EQ(filas(s).size(), 1) << "the entries already shown stay";
    // The same button serves both purposes; after a failure only its text changes, and pressing it
    // asks for the missing page again.
    EXPECT_EQ(cierre(s), "Reintentar");
    click("cargarMas");
    ASSERT_TRUE(quieta(s));
    EXPECT_EQ(filas(s).size(), 2);
    EXPECT_EQ(cierre(s), "Cargar más");

    // A failed refresh keeps the entries as they were.
    pressF5();
    // The page is still quiet from the previous step, so waiting for the fifth request ensures
    // that the refresh is really under way before quieta is asked.
    ASSERT_TRUE(test::waitUntil([&] { return consultas().size() == 5; }));
    ASSERT_TRUE(quieta(s));
    EXPECT_EQ(filas(s).size(), 2);
    EXPECT_EQ(cierre(s), "Reintentar");
    const auto q = consultas();
    // The dropped connection is recorded too. Page 2 appears twice because the page number does
    // not advance on a failure, and the refresh goes back to page 1.
    EXPECT_EQ(q, (std::vector<std::string>{"page=1", "page=1", "page=2", "page=2", "page=1"}));
}

TEST_F(RegistroCambiosScreenTest, EmptyLogAndTheSection) {
    service.on("GET", kRuta, Answer::json(pagina(OJson::array(), 1, 1)));
    // The page is reached through the section's own builder, so the test also proves that this
    // user is offered the section and that it builds the right page.
    const auto sections = app_section::buildAppSections(test::user("Ana", {"admin_comercio"}));
    const auto it = std::find_if(sections.begin(), sections.end(),
                                 [](const auto &r) { return r.section == AppSection::registro; });
    ASSERT_NE(it, sections.end());
    auto *s = dynamic_cast<RegistroCambiosScreen *>(open(it->builder()));
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(quieta(s));
    EXPECT_EQ(shown<QLabel>("mensaje")->text(), "Todavía no hay cambios.");
    // An empty log is a valid answer, so unlike a failure it offers no retry.
    EXPECT_EQ(shown("reintentar"), nullptr);
}
