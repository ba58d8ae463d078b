// The members list: rows, the debounced search, the actions for users who may change members,
// and the spreadsheet actions.
#include "screens/socios/socio_detail_screen.h"
#include "screens/socios/socio_form_screen.h"
#include "screens/socios/socio_tile.h"
#include "screens/socios/socios_list_screen.h"
#include "screens/socios/socios_planilla.h"

#include "app/screens/socios/socios_pages_fixture.h"
#include "fake_timers.h"
#include "plain_text_check.h"

#include <QAction>
#include <QMenu>

using test::Answer;
using test::OJson;

// Before each test the list route gets one page with three members: s1 has tags in its name and a
// health alert, s2 is inactive with an expired certificate, s3 has an empty name. Tests that index
// rows depend on this order.
class SociosListScreenTest : public test::SociosPagesFixture {
protected:
    void SetUp() override {
        test::SociosPagesFixture::SetUp();
        // The lower-case name makes the initial "B" checked below prove that the initial is
        // upper-cased.
        OJson inactivo = test::socioJson("s2", "bruno díaz", "28999111");
        inactivo["activo"] = false;
        inactivo["apto_vencido"] = true;
        OJson alerta = test::socioJson("s1", "Ana <b>x</b>", "30123456");
        alerta["alerta_salud"] = true;
        service.on("GET", "/gimnasio/socios",
                   Answer::json(test::paginaDe({alerta, inactivo, test::socioJson("s3", "", "1")})));
    }
    // EXPECT is used because an ASSERT macro can't return from a function that yields a value. If
    // the list doesn't settle, the test fails but still receives the screen.
    SociosListScreen *abrir() {
        auto *s = open(new SociosListScreen);
        EXPECT_TRUE(settledList(s->lista()));
        return s;
    }
    // Holds the request of the first load as well as the searches, so a test that counts searches
    // takes a starting count first.
    std::vector<test::RecordedRequest> busquedas() { return service.requests("GET", "/gimnasio/socios"); }
};

TEST_F(SociosListScreenTest, RowsShowInitialDniStateAndHealthMarks) {
    auto *s = abrir();
    // The JSON of s1 and s3 has no "activo" key, and their rows show no state: just an explicit
    // false adds "Inactivo". The empty name of s3 leaves its side of the separator blank.
    EXPECT_EQ(filas(s->lista()), (QStringList{"Ana <b>x</b> | DNI 30123456", "bruno díaz | DNI 28999111 · Inactivo", " | DNI 1"}));
    const auto filasMostradas = s->lista()->filas();
    // Fatal on purpose, since the lines below index three rows.
    ASSERT_EQ(filasMostradas.size(), 3u);
    EXPECT_EQ(filasMostradas[0]->findChild<QWidget *>("inicial")->accessibleName(), "A");
    EXPECT_EQ(filasMostradas[1]->findChild<QWidget *>("inicial")->accessibleName(), "B");
    EXPECT_EQ(filasMostradas[2]->findChild<QWidget *>("inicial")->accessibleName(), "?");
    ASSERT_NE(filasMostradas[0]->findChild<QWidget *>("alertaSalud"), nullptr);
    EXPECT_EQ(filasMostradas[0]->findChild<QWidget *>("alertaSalud")->toolTip(), "Tiene una alerta de salud");
    // findChild gives null when the row has no such widget, so a member without the flag must have
    // no mark at all, not an empty one.
    EXPECT_EQ(filasMostradas[0]->findChild<QWidget *>("aptoVencido"), nullptr);
    EXPECT_EQ(filasMostradas[1]->findChild<QWidget *>("aptoVencido")->toolTip(), "Apto médico vencido");
    EXPECT_EQ(busquedas().front().query, "page=1");
    // The tags in the name of s1 give this check something to find if a label were to interpret
    // them.
    EXPECT_EQ(test::richTextRendered(s), QStringList());
    test::grabToPng(nav.get(), "socios_list");
}

TEST_F(SociosListScreenTest, TypingSearchesOnce300msAfterTheLastKeyAndClearingSendsNoSearch) {
    test::FakeTimers timers;
    // Put in place before the screen opens, so that the test's advance calls, and not the real
    // clock, decide when the search delay ends.
    test::FakeTimersScope scope(timers);
    abrir();
    const size_t antes = busquedas().size();
    type("buscar", "  ana ");
    timers.advance(std::chrono::milliseconds(299));
    // Lets pending events run first, so that a search sent too early would have its chance to show
    // up in the count. The 299 ms and the 1 ms below test the limit of 300 ms from both sides.
    test::processEvents();
    EXPECT_EQ(busquedas().size(), antes);
    timers.advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(test::waitUntil([&] { return busquedas().size() == antes + 1; }));
    // The typed "  ana " reaches the service without its outer blanks, and the search starts at
    // page 1.
    EXPECT_EQ(busquedas().back().query, "page=1&search=ana");

    child<AppTextField>("buscar")->lineEdit()->clear();
    timers.advance(std::chrono::milliseconds(300));
    ASSERT_TRUE(test::waitUntil([&] { return busquedas().size() == antes + 2; }));
    // An empty field leaves the search parameter out altogether instead of sending it without a
    // value.
    EXPECT_EQ(busquedas().back().query, "page=1");
}

TEST_F(SociosListScreenTest, TappingARowOpensTheMemberRecord) {
    auto *s = abrir();
    // Both answers are scripted before the click, so they are ready when the record page opens.
    service.on("GET", "/gimnasio/socios/s2", Answer::json(test::socioJson("s2", "bruno díaz")));
    service.on("GET", "/gimnasio/socios/s2/membresias", Answer::json(OJson::array()));
    // Index 1 is s2, the second member of the scripted page.
    auto *tile = s->lista()->filas()[1]->findChild<ListTile *>();
    QTest::mouseClick(tile, Qt::LeftButton);
    ASSERT_TRUE(waitForTop<SocioDetailScreen>());
    EXPECT_EQ(top<SocioDetailScreen>()->socioId(), "s2");
}

TEST_F(SociosListScreenTest, AnAdministratorHasTheSpreadsheetMenuAndTheNewMemberButton) {
    auto *s = abrir();
    ASSERT_NE(button("planilla"), nullptr);
    QStringList entradas;
    for (QAction *a : s->menuPlanilla()->actions()) entradas << a->text();
    // Comparing whole lists checks the order of the entries too.
    EXPECT_EQ(entradas, (QStringList{"Importar desde Excel", "Descargar planilla de ejemplo", "Exportar socios"}));
    click("nuevoSocio");
    EXPECT_TRUE(waitForTop<SocioFormScreen>());
}

// A plain TEST, as the template is built without a screen, a user or the service.
TEST(SociosPlanilla, TheTemplateIsUtf8WithABomAndCrLfAfterBothLines) {
    const QByteArray bytes = socios_planilla::plantilla();
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    // mid(3) skips the three BOM bytes. Splitting on LF leaves the CR at the end of each line and
    // an empty third piece after the last LF.
    const QList<QByteArray> lineas = bytes.mid(3).split('\n');
    ASSERT_EQ(lineas.size(), 3) << "two lines, each ended by CR LF";
    EXPECT_EQ(lineas[0], "nombre;dni;telefono;email;direccion;fecha_nacimiento;servicio;vence;observaciones\r");
    // Drops the trailing CR, which would otherwise be the content of the ninth column, expected to
    // be empty. The header has nine columns too.
    const QList<QByteArray> muestra = lineas[1].chopped(1).split(';');
    ASSERT_EQ(muestra.size(), 9);
    EXPECT_EQ(muestra[1].size(), 8);
    EXPECT_EQ(muestra[5], "10/05/1990");
    EXPECT_EQ(muestra[6], "Pase libre mensual");
    EXPECT_EQ(muestra[7], "30/11/2026");
    EXPECT_EQ(muestra[8], "");
    EXPECT_TRUE(lineas[2].isEmpty());
}

TEST_F(SociosListScreenTest, TemplateAndExportAreSavedWhereTheUserChooses) {
    auto *s = abrir();
    socios_planilla::descargarPlanilla(s);
    ASSERT_TRUE(waitForMessage("Guardado en /tmp/planilla_socios.csv"));
    ASSERT_EQ(fakes.fileDialogs->saveCalls.size(), 1u);
    EXPECT_EQ(fakes.fileDialogs->saveCalls[0].title, "Guardar planilla de ejemplo");
    // The saved bytes must equal the template exactly, BOM and line ends included.
    EXPECT_EQ(fakes.fileDialogs->saveCalls[0].bytes, socios_planilla::plantilla());

    service.on("GET", "/gimnasio/socios/exportar", Answer::text(200, "nombre;dni\r\nAna;1\r\n", "text/csv"));
    socios_planilla::exportar(s);
    ASSERT_TRUE(waitForMessage("Guardado en /tmp/socios.csv"));
    EXPECT_EQ(fakes.fileDialogs->saveCalls[1].title, "Guardar socios");
    EXPECT_EQ(fakes.fileDialogs->saveCalls[1].bytes, QByteArray("nombre;dni\r\nAna;1\r\n"));

    fakes.fileDialogs->cancelSave = true;
    socios_planilla::exportar(s);
    // Waiting for the third dialog makes sure the cancelled export already has its good answer
    // before the route is changed to fail.
    ASSERT_TRUE(test::waitUntil([&] { return fakes.fileDialogs->saveCalls.size() == 3; }));
    service.on("GET", "/gimnasio/socios/exportar", Answer::json(500, {{"message", "x"}}));
    socios_planilla::exportar(s);
    EXPECT_TRUE(waitForMessage("No se pudo exportar. Revisá la conexión."));
    // Three calls are the template, the export and the cancelled export. The failed one must stop
    // before the dialog.
    EXPECT_EQ(fakes.fileDialogs->saveCalls.size(), 3u) << "a cancelled save shows nothing; a failed export saves nothing";
}

TEST_F(SociosListScreenTest, CancellingTheOpenFileDialogUploadsNothing) {
    auto *s = abrir();
    socios_planilla::importar(s);
    ASSERT_TRUE(test::waitUntil([&] { return fakes.fileDialogs->openCalls.size() == 1; }));
    EXPECT_EQ(fakes.fileDialogs->openCalls[0].second, (QStringList{"xlsx", "csv"}));
    // Runs what is still queued after the dialog, so that an upload would be seen by the check
    // below.
    test::processEvents();
    EXPECT_TRUE(service.requests("POST", "/gimnasio/socios/importar").empty());
}

class SociosListSinPermisoTest : public test::SociosPagesDeEmpleado {
protected:
    // The user is built from permisos when overrides() calls usuario(), so the constructor fills
    // it before SetUp runs.
    SociosListSinPermisoTest() { permisos = {QStringLiteral("ingresar_ventas")}; }
};

TEST_F(SociosListSinPermisoTest, WithoutModificarSociosThereIsNoMenuNorNewMemberButton) {
    // This fixture doesn't inherit the three scripted members, so the test supplies its own list,
    // here an empty one.
    service.on("GET", "/gimnasio/socios", Answer::json(test::paginaDe(OJson::array())));
    auto *s = open(new SociosListScreen);
    ASSERT_TRUE(settledList(s->lista()));
    EXPECT_EQ(s->lista()->mensaje(), "No hay socios para mostrar.");
    EXPECT_EQ(button("planilla"), nullptr);
    EXPECT_EQ(button("nuevoSocio"), nullptr);
}
