// The member import: dry run, review, real import and its texts; the failure texts.
#include "screens/socios/importar_socios_dialog.h"
#include "screens/socios/socios_list_screen.h"
#include "screens/socios/socios_planilla.h"

#include "app/screens/socios/socios_pages_fixture.h"
#include "compuerta_por_turnos.h"
#include "core/json/json_read.h"
#include "core/network/api_client.h"
#include "core/network/api_error.h"
#include "providers/auth_providers.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>

using test::Answer;
using test::OJson;
using Linea = importar_socios_dialog::Linea;

namespace importar_test {

// Runs the member import from picked file to final text against scripted answers. The same
// endpoint is posted twice: first as a dry run whose report fills the review, then as the real
// import once the user confirms. The dialog fixture opens the members list, queues a file and
// reads the dialog through its visible labels and buttons, while a gate holds back the second
// answer when a test needs the import still running. The plain tests at the end check the error
// and report texts without a window. The report built here starts from defaults that the caller's
// extra keys replace.
OJson reporte(int nuevos, OJson extra = OJson::object()) {
    OJson r = {{"nuevos", nuevos}, {"con_servicio", 2},   {"ya_existian", 0}, {"cantidad_errores", 0},
               {"errores", OJson::array()}, {"cantidad_avisos", 0}, {"avisos", OJson::array()}};
    // Keys already present are overwritten and new ones added: {"ya_existian", 3} turns the
    // default 0 into 3.
    r.update(extra);
    return r;
}

} // namespace importar_test

// Starts each test with the members list open and one file waiting in the picker, so a test has
// just to script the upload answer and call importar().
class ImportarSociosDialogTest : public test::SociosPagesFixture {
protected:
    void SetUp() override {
        test::SociosPagesFixture::SetUp();
        // Must be registered before the list screen opens, as opening it reads this address. Tests
        // later compare the number of these reads to see whether the list was asked for again.
        service.on("GET", "/gimnasio/socios", Answer::json(test::paginaDe(OJson::array())));
        lista = open(new SociosListScreen);
        // The picker takes its result from this queue. The content is a bare header row because
        // the reports are scripted and do not depend on it.
        fakes.fileDialogs->nextOpen.push_back(platform::PickedFile{QStringLiteral("socios.csv"), QByteArray("nombre;dni\r\n")});
    }
    // Uses EXPECT because an ASSERT cannot be used in a function that returns a value; after a
    // failed wait the test still goes on with whatever dialog() finds.
    ImportarSociosDialog *importar() {
        socios_planilla::importar(lista);
        EXPECT_TRUE(waitDialog<ImportarSociosDialog>());
        return dialog<ImportarSociosDialog>();
    }
    // Reads just the face the stack is showing, so labels of hidden faces do not leak in. A scroll
    // area gives its labels in turn, a lone label gives its text, and anything else counts as
    // loading.
    QStringList textos(ImportarSociosDialog *d) {
        QStringList out;
        auto *caras = d->findChild<QStackedWidget *>();
        if (auto *area = qobject_cast<QScrollArea *>(caras->currentWidget()))
            for (auto *l : area->widget()->findChildren<QLabel *>()) out << l->text();
        else if (auto *l = qobject_cast<QLabel *>(caras->currentWidget()))
            out << l->text();
        else
            out << "(cargando)";
        return out;
    }
    // Hidden buttons are skipped and disabled ones marked " (apagado)", so one list comparison
    // checks presence, text and state together.
    QStringList botones(ImportarSociosDialog *d) {
        QStringList out;
        for (auto *b : d->findChildren<QPushButton *>())
            if (b->isVisible()) out << b->text() + (b->isEnabled() ? "" : " (apagado)");
        return out;
    }
    // Holds dry runs and real imports alike, in the order sent: index 0 is the dry run and index 1
    // the real import.
    std::vector<test::RecordedRequest> subidas() { return service.requests("POST", "/gimnasio/socios/importar"); }
    SociosListScreen *lista = nullptr;
};

TEST_F(ImportarSociosDialogTest, DryRunReviewRealImportAndDone) {
    test::CompuertaPorTurnos real;
    // The final 1 is the zero-based turn that is held: the dry run is answered at once, and the
    // real import waits until abrir().
    service.on("POST", "/gimnasio/socios/importar",
               real.retenerEnTurno({Answer::json(importar_test::reporte(5, {{"ya_existian", 3},
                                                                            {"cantidad_avisos", 1},
                                                                            {"avisos", {{{"fila", 4}, {"motivo", "Sin servicio"}}}}})),
                                    Answer::json(importar_test::reporte(5))},
                                   1));
    auto *d = importar();
    ASSERT_TRUE(test::waitUntil([&] { return d->reporte().has_value(); }));
    EXPECT_EQ(d->titulo()->text(), "Importar socios");
    // The figures come from the scripted report: 5 new, the default 2 with a service, 3 already
    // there and one notice for row 4.
    EXPECT_EQ(textos(d), (QStringList{"Se van a cargar 5 socios nuevos.", "Con servicio vigente: 2",
                                      "Ya estaban cargados, no se tocan: 3",
                                      "El vencimiento que trae la planilla no genera ventas ni entra en la caja.",
                                      "Se cargan con una aclaración (1)", "Fila 4: Sin servicio"}));
    EXPECT_EQ(botones(d), (QStringList{"Cancelar", "Importar 5 socios"}));
    ASSERT_EQ(subidas().size(), 1u);
    EXPECT_EQ(subidas()[0].parts[0].filename, "socios.csv");
    // The second form part tells the two uploads apart: "1" asks for the dry run, "0" further down
    // for the real import.
    EXPECT_EQ(subidas()[0].parts[1].content, "1");
    test::grabToPng(d, "importar_socios_revision");

    click("importar");
    ASSERT_TRUE(test::waitUntil([&] { return d->importando(); }));
    EXPECT_EQ(botones(d), (QStringList{"Cancelar (apagado)", "Importar 5 socios (apagado)"}));
    QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("importar")), Qt::LeftButton); // sends nothing more
    // Escape and close() are the two other ways out of a dialog; both have to be ignored while the
    // import runs.
    QTest::keyClick(d, Qt::Key_Escape);
    d->close();
    EXPECT_TRUE(d->isVisible()) << "the real import cannot be left";
    // Counted before the import ends: the list may be read again as soon as it does.
    const size_t listas = service.requests("GET", "/gimnasio/socios").size();
    real.abrir();

    ASSERT_TRUE(test::waitUntil([&] { return d->hecho(); }));
    // One dry run plus one real import. The extra click on the disabled button would have made it
    // three.
    ASSERT_EQ(subidas().size(), 2u);
    EXPECT_EQ(subidas()[1].parts[1].content, "0");
    EXPECT_EQ(d->titulo()->text(), "Importación terminada");
    EXPECT_EQ(textos(d), (QStringList{"Socios nuevos: 5", "Con servicio vigente: 2"}));
    EXPECT_EQ(botones(d), (QStringList{"Listo"}));
    // The button keeps its object name when its text becomes "Listo"; pressing it now closes the
    // dialog instead of sending.
    click("importar");
    ASSERT_TRUE(waitNoDialog());
    EXPECT_TRUE(test::waitUntil([&] { return service.requests("GET", "/gimnasio/socios").size() > listas; }))
        << "a finished import asks for the members list again";
}

TEST_F(ImportarSociosDialogTest, NothingNewLeavesOnlyCancelAndCancelSendsNothingMore) {
    // Zero new members leaves nothing to confirm, so the import button is hidden rather than
    // disabled.
    service.on("POST", "/gimnasio/socios/importar", Answer::json(importar_test::reporte(0)));
    auto *d = importar();
    ASSERT_TRUE(test::waitUntil([&] { return d->reporte().has_value(); }));
    EXPECT_EQ(botones(d), (QStringList{"Cancelar"}));
    const size_t listas = service.requests("GET", "/gimnasio/socios").size();
    click("cancelar");
    ASSERT_TRUE(waitNoDialog());
    // Lets pending events run first, so that a late upload or list read would show up in the
    // counts below.
    test::processEvents();
    EXPECT_EQ(subidas().size(), 1u);
    EXPECT_EQ(service.requests("GET", "/gimnasio/socios").size(), listas);
}

TEST_F(ImportarSociosDialogTest, AFailedRealImportReplacesTheReportWithTheError) {
    // The answers are used in order: the dry run succeeds and the real import gets the 422.
    service.on("POST", "/gimnasio/socios/importar",
               std::vector<Answer>{Answer::json(importar_test::reporte(1)),
                                   Answer::json(422, {{"message", "No"}, {"errors", {{"archivo", {"La planilla está vacía."}}}}})});
    auto *d = importar();
    ASSERT_TRUE(test::waitUntil([&] { return d->reporte().has_value(); }));
    EXPECT_EQ(botones(d), (QStringList{"Cancelar", "Importar 1 socio"}));
    click("importar");
    ASSERT_TRUE(test::waitUntil([&] { return d->error().has_value(); }));
    // The error listed under "archivo" is shown in preference to the general message "No".
    EXPECT_EQ(textos(d), (QStringList{"La planilla está vacía."}));
    EXPECT_EQ(botones(d), (QStringList{"Cancelar"}));
}

namespace importar_test {
// The same pages with a client that waits 300 ms for an answer.
class ImportacionLentaTest : public ImportarSociosDialogTest {
protected:
    std::vector<state::Override> overrides() override {
        std::vector<state::Override> o = ImportarSociosDialogTest::overrides();
        // Added after the inherited overrides so that the rest of the fixture's setup stays in
        // force. The 300 ms is the second value; the 5 seconds before it is a separate limit.
        o.push_back(auth_providers::apiClientProvider.overrideWith([](state::Ref) {
            return std::make_shared<ApiClient>(ApiClient::Timeouts{std::chrono::seconds(5), std::chrono::milliseconds(300)});
        }));
        return o;
    }
};
} // namespace importar_test

using importar_test::ImportacionLentaTest;

TEST_F(ImportacionLentaTest, ARealImportAnsweredAfterTheTimeOutIsUnknownAndReloadsTheList) {
    test::CompuertaPorTurnos real;
    // The dry run must answer within the 300 ms, so just turn 1 is held; it stays shut until after
    // the error has been checked.
    service.on("POST", "/gimnasio/socios/importar",
               real.retenerEnTurno({Answer::json(importar_test::reporte(2)), Answer::json(importar_test::reporte(2))}, 1));
    auto *d = importar();
    ASSERT_TRUE(test::waitUntil([&] { return d->reporte().has_value(); }));
    // Counted before the import is sent, because the reload may come as soon as the time-out does.
    const size_t listas = service.requests("GET", "/gimnasio/socios").size();
    click("importar");
    ASSERT_TRUE(test::waitUntil([&] { return d->error().has_value(); }, std::chrono::seconds(5)));
    EXPECT_EQ(textos(d), QStringList{importar_socios_dialog::importacionIncierta});
    // A refused connection means nothing was loaded, so its text must differ from the one for an
    // unknown outcome.
    EXPECT_NE(*d->error(), importar_socios_dialog::mensajeDe(std::make_exception_ptr(ApiError(QStringLiteral("refused")))));
    EXPECT_EQ(botones(d), (QStringList{"Cancelar"}));
    // The members may have been loaded although no answer arrived, so the list on screen can be
    // out of date.
    EXPECT_TRUE(test::waitUntil([&] { return service.requests("GET", "/gimnasio/socios").size() > listas; }))
        << "the members list is read again";
    test::grabToPng(d, "importar_socios_incierta");
    real.abrir();
    click("cancelar");
    ASSERT_TRUE(waitNoDialog());
    // Still the dry run and one real import: an unknown outcome is not retried, which could load
    // the file twice.
    EXPECT_EQ(subidas().size(), 2u);
}

TEST(ImportarSociosTextos, OnlyARequestThatMayHaveReachedTheServiceHasAnUnknownOutcome) {
    using importar_socios_dialog::resultadoIncierto;
    EXPECT_TRUE(resultadoIncierto(std::make_exception_ptr(ApiError::enviadoSinRespuesta(QStringLiteral("receive time-out after 15000 ms")))));
    EXPECT_FALSE(resultadoIncierto(std::make_exception_ptr(ApiError(QStringLiteral("connect time-out after 8000 ms")))));
    // A 502 comes from a gateway, and the service behind it may already have done the work; a 422
    // is the service's own refusal, so its outcome is known.
    EXPECT_TRUE(resultadoIncierto(std::make_exception_ptr(ApiError(ApiResponse{502, Json(nullptr), {}}))));
    EXPECT_FALSE(resultadoIncierto(std::make_exception_ptr(ApiError(ApiResponse{422, Json(nullptr), {}}))));
    EXPECT_FALSE(resultadoIncierto(std::make_exception_ptr(json_read::TypeError("x"))));
}

TEST(ImportarSociosTextos, FailureTexts) {
    const QString leer = QStringLiteral("No pudimos leer la planilla. Revisá la conexión y probá de nuevo.");
    const auto respuesta = [](int status, OJson body) {
        return std::make_exception_ptr(ApiError(ApiResponse{status, Json(body), {}}));
    };
    EXPECT_EQ(importar_socios_dialog::mensajeDe(std::make_exception_ptr(ApiError(QStringLiteral("refused")))), leer);
    EXPECT_EQ(importar_socios_dialog::mensajeDe(std::make_exception_ptr(json_read::TypeError("x"))), leer);
    // The order of choice is the "archivo" error, then the general message, then a fixed text.
    // Errors under another key are passed over, so "B" gives way to "M".
    EXPECT_EQ(importar_socios_dialog::mensajeDe(respuesta(422, {{"message", "M"}, {"errors", {{"archivo", {"A"}}}}})), "A");
    EXPECT_EQ(importar_socios_dialog::mensajeDe(respuesta(422, {{"message", "M"}, {"errors", {{"otro", {"B"}}}}})), "M");
    EXPECT_EQ(importar_socios_dialog::mensajeDe(respuesta(500, nullptr)), "Ocurrió un error. Intentá de nuevo.");
}

TEST(ImportarSociosTextos, GroupsListTheReportedRowsAndHowManyMore) {
    ImportacionSociosModel r;
    r.nuevos = 1;
    r.cantidadErrores = 30;
    // Rows start at 2, so the twenty errors are rows 2 to 21. The total is set to 30 separately,
    // as when a report lists fewer rows than it counts.
    for (int i = 0; i < 20; ++i) r.errores.push_back({i + 2, QStringLiteral("Falta el DNI.")});
    const auto lineas = importar_socios_dialog::lineasDelReporte(r, false);
    // Three summary lines, the group title at index 3, the twenty rows at 4 to 23 and the closing
    // line at 24, which gives 30 - 20 = 10 more.
    ASSERT_EQ(lineas.size(), 2u + 1u + 1u + 20u + 1u);
    EXPECT_EQ(lineas[0].texto, "Se van a cargar 1 socios nuevos.");
    EXPECT_EQ(lineas[3], (Linea{"No se cargan (30)", Linea::Estilo::tituloError}));
    EXPECT_EQ(lineas[4].texto, "Fila 2: Falta el DNI.");
    EXPECT_EQ(lineas.back().texto, "Y 10 más.");
    EXPECT_EQ(importar_socios_dialog::textoDeImportar(1), "Importar 1 socio");
    EXPECT_EQ(importar_socios_dialog::textoDeImportar(5), "Importar 5 socios");
}

TEST_F(ImportarSociosDialogTest, AFileOverTheSizeLimitIsRefusedWithAMessageBeforeAnyDialog) {
    // Drops the small file queued by SetUp, which would otherwise be picked first.
    fakes.fileDialogs->nextOpen.clear();
    // One byte over the limit, the smallest size that must be refused.
    fakes.fileDialogs->nextOpen.push_back(
        platform::PickedFile{QStringLiteral("socios.csv"), QByteArray(platform::kMaxPickedFileBytes + 1, ';')});
    socios_planilla::importar(lista);
    ASSERT_TRUE(waitForMessage(platform::pickedFileTooLarge));
    // The check comes before the dialog is created, so there is neither a window nor a dry run to
    // undo.
    EXPECT_EQ(dialog<ImportarSociosDialog>(), nullptr);
    EXPECT_TRUE(subidas().empty());
}
