// The terminals page: rows, state changes, the remote register close and its failures.
#include "screens/caja/cerrar_caja_dialog.h"
#include "screens/dispositivos/dispositivo_tile.h"
#include "screens/dispositivos/dispositivos_list_screen.h"

#include "app/screens/caja/caja_pages_fixture.h"
#include "compuerta_por_turnos.h"

#include "controllers/caja_controller.h"
#include "core/widgets/form_dialog.h"
#include "core/widgets/list_tile.h"
#include "core/widgets/pagina_con_estados.h"
#include "providers/dispositivos_providers.h"

#include <QPushButton>

using test::Answer;
using test::OJson;

namespace dispositivos_test {

// Builds one terminal in the shape the service sends. `nombre` is JSON rather than a string so
// that a caller can pass nullptr and get a terminal whose name is null.
OJson dispositivoJson(const char *id, OJson nombre, bool cajaAbierta, OJson desactivado = nullptr,
                      OJson caja = nullptr) {
    OJson d = {{"id", id},
               {"nombre", nombre},
               {"primera_vez_at", "2025-01-10T08:00:00"},
               {"ultima_vez_at", "2025-02-03T19:45:00"},
               {"desactivado_at", desactivado},
               {"tiene_caja_abierta", cajaAbierta}};
    // With no register given the key is left out altogether, not sent as null: "d4" says it has an
    // open register but carries no details of it.
    if (!caja.is_null()) d["caja_abierta"] = caja;
    return d;
}

// The answer to a remote close. `diferencia` is in cents and signed: -1250 is read back by the
// page as "faltan $12.50".
OJson cajaCerradaJson(OJson diferencia) {
    return {{"id", "c9"},          {"monto_inicial", 500000}, {"diferencia", diferencia},
            {"estado", "cerrada"}, {"usuario", nullptr},      {"resumen", nullptr}};
}

} // namespace dispositivos_test

using namespace dispositivos_test;

// Drives the page through its rows: a test opens it with `abrir`, finds a terminal with `fila`,
// presses its button with `accionar` and then works the dialogs. The list lives in the container's
// provider and not in the page, so the tests watch that provider to know when a reload begins or
// ends.
class DispositivosListScreenTest : public test::CajaPagesFixture {
protected:
    void SetUp() override {
        test::CajaPagesFixture::SetUp();
        service.on("GET", "/dispositivos", Answer::json(terminales()));
    }
    // Lets a reload still under way finish before the base class takes its parts down. The
    // `exists` check comes first so that the teardown does not itself read a list that nothing had
    // asked for. The wait's result is dropped: running out of time here fails no test.
    void TearDown() override {
        if (container().exists(dispositivos_providers::dispositivosListProvider))
            test::waitUntil([&] { return !container().read(dispositivos_providers::dispositivosListProvider).isLoading(); });
        test::CajaPagesFixture::TearDown();
    }

    // One terminal per case the rows tell apart: active, deactivated, open register with its
    // summary, and open register with neither name nor summary. The tests refer to them by id, and
    // the first one also relies on this order.
    static OJson terminales() {
        return OJson::array(
            {dispositivoJson("d1", "Mostrador", false),
             dispositivoJson("d2", "Recepción", false, "2025-02-01T10:00:00"),
             dispositivoJson("d3", "Box", true, nullptr,
                             {{"abierta_at", "2025-02-03T09:05:00"}, {"resumen", test::cajaResumenJson(0)}}),
             dispositivoJson("d4", nullptr, true)});
    }

    // Returns with the first load over, whether it brought rows, an empty list or an error. It
    // uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    DispositivosListScreen *abrir() {
        auto *s = open(new DispositivosListScreen);
        EXPECT_TRUE(test::waitUntil([&] { return !s->lista()->cargando(); }));
        return s;
    }
    // Searches the rows as they are now and gives nullptr when none has that id. Callers ask again
    // after a reload instead of keeping the tile, since the row they held may no longer be the one
    // on the page.
    static DispositivoTile *fila(DispositivosListScreen *s, const QString &id) {
        for (QWidget *w : s->lista()->filas())
            if (auto *t = dynamic_cast<DispositivoTile *>(w); t && t->dispositivo().id == id) return t;
        return nullptr;
    }
    // Waits for the row of `id` and presses its action.
    void accionar(DispositivosListScreen *s, const QString &id) {
        // Assigned inside the condition below, so the tile clicked is the one found by the last,
        // successful look. Waiting for the button to be enabled matters because Qt drops clicks on
        // a disabled one. A failed ASSERT leaves just this helper; the calling test goes on.
        DispositivoTile *t = nullptr;
        ASSERT_TRUE(test::waitUntil([&] { return (t = fila(s, id)) && t->accion()->isEnabled(); }));
        QTest::mouseClick(t->accion(), Qt::LeftButton);
    }
    // The terminals, this computer's register and the history all settled.
    bool quietos() {
        return !container().read(dispositivos_providers::dispositivosListProvider).isLoading() &&
               !container().read(caja_controller::cajaControllerProvider).isLoading() &&
               !container().read(caja_controller::cajaHistorialProvider).isLoading();
    }
    // Gives an empty string when there is no dialog or it has no such label, so a comparison fails
    // with a readable difference instead of crashing on a null pointer.
    QString preguntaAbierta() const {
        auto *d = dialog<FormDialog>();
        auto *texto = d ? d->findChild<QLabel *>(QStringLiteral("pregunta")) : nullptr;
        return texto ? texto->text() : QString();
    }
};

// The open register decides the action: "Box" and the nameless terminal are active too, yet they
// offer "Cerrar caja" in place of "Desactivar". The date is the last sighting even for
// "Recepción", which was deactivated on 01/02 but shows 03/02.
TEST_F(DispositivosListScreenTest, RowsShowNameStateLastSightingAndOneAction) {
    auto *s = abrir();
    QStringList filas;
    for (QWidget *w : s->lista()->filas()) {
        auto *t = static_cast<DispositivoTile *>(w);
        filas << t->tile()->title() + " | " + t->tile()->subtitle() + " | " + t->accion()->text();
    }
    EXPECT_EQ(filas, (QStringList{"Mostrador | Activo · Última vez: 03/02/2025 | Desactivar",
                                  "Recepción | Desactivado · Última vez: 03/02/2025 | Reactivar",
                                  "Box | Activo · Caja abierta · Última vez: 03/02/2025 | Cerrar caja",
                                  "Sin nombre | Activo · Caja abierta · Última vez: 03/02/2025 | Cerrar caja"}));
    EXPECT_NE(fila(s, "d1")->findChild<QWidget *>("insigniaActivo"), nullptr);
    EXPECT_NE(fila(s, "d2")->findChild<QWidget *>("insigniaDesactivado"), nullptr);
    test::grabToPng(nav.get(), "dispositivos_list");
}

TEST_F(DispositivosListScreenTest, EmptyAndBrokenLists) {
    // Each broken terminal is a good one with a single field spoilt, so the message can come from
    // that field alone. The number 1 is refused as a boolean, not taken as true.
    OJson sinPrimeraVez = dispositivoJson("d1", "Mostrador", false);
    sinPrimeraVez.erase("primera_vez_at");
    OJson cajaNoBooleana = dispositivoJson("d1", "Mostrador", false);
    cajaNoBooleana["tiene_caja_abierta"] = 1;
    OJson fechaMala = dispositivoJson("d1", "Mostrador", false);
    fechaMala["ultima_vez_at"] = "ayer";
    const struct {
        Answer answer;
        QString mensaje;
    } casos[] = {
        {Answer::json(OJson::array()), "Ningún dispositivo abrió caja todavía"},
        {Answer::json(OJson::array({sinPrimeraVez})), "Error: Respuesta inválida: \"primera_vez_at\" debe ser un texto"},
        {Answer::json(OJson::array({cajaNoBooleana})), "Error: Respuesta inválida: \"tiene_caja_abierta\" debe ser verdadero o falso"},
        {Answer::json(OJson::array({fechaMala})), "Error: Respuesta inválida: \"ultima_vez_at\" debe ser una fecha y hora"},
        {Answer::json({{"data", OJson::array()}}), "Error: Respuesta inválida: se esperaba una lista de dispositivos"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensaje.toStdString());
        service.on("GET", "/dispositivos", c.answer);
        // The provider outlives the page, so without this the next page could show the previous
        // case's result. The new answer is registered first, for the reload to find it.
        container().invalidate(dispositivos_providers::dispositivosListProvider);
        auto *s = abrir();
        ASSERT_TRUE(test::waitUntil([&] { return !container().read(dispositivos_providers::dispositivosListProvider).isLoading(); }));
        test::processEvents();
        EXPECT_EQ(s->lista()->mensaje(), c.mensaje);
        // Takes the page away before the next case, so that `abrir` starts from a fresh one and
        // not from a list still showing the last message.
        nav->replaceAll(new QWidget);
        test::processEvents();
    }
}

TEST_F(DispositivosListScreenTest, DeactivateAndReactivateSendNoBodyThenReload) {
    // Holds each POST until the test opens its turn: "d1" takes turn 1 and "d2" turn 2. That gives
    // the test a stretch of time in which the request is surely unfinished. The handler's copy
    // answers to the same gate the test opens.
    test::CompuertaPorTurnos compuerta;
    int turno = 0;
    service.on("POST", "^/dispositivos/d[12]/(des|re)activar$", [compuerta, &turno](const test::RecordedRequest &) {
        compuerta.esperar(++turno);
        return Answer::empty();
    });
    auto *s = abrir();
    for (const char *caso : {"d1:/dispositivos/d1/desactivar", "d2:/dispositivos/d2/reactivar"}) {
        // Splits at the first colon: "d1:/dispositivos/d1/desactivar" gives the id "d1" and the
        // path after it.
        const QString id = QString::fromUtf8(caso).section(':', 0, 0);
        const std::string ruta = QString::fromUtf8(caso).section(':', 1).toStdString();
        SCOPED_TRACE(ruta);
        // Forgets the GET of the opening and of the previous round, so the counts below belong to
        // this press.
        service.clearRequests();
        accionar(s, id);
        ASSERT_TRUE(test::waitUntil([&] { return service.requests("POST", ruta).size() == 1; }));
        EXPECT_FALSE(fila(s, id)->accion()->isEnabled()) << "no second press while the request runs";
        // Pressed while the first request is still held; the count after the reload shows that it
        // sent nothing more.
        QTest::mouseClick(fila(s, id)->accion(), Qt::LeftButton);
        compuerta.abrir();
        ASSERT_TRUE(test::waitUntil([&] { return !service.requests("GET", "/dispositivos").empty(); }));
        EXPECT_EQ(service.requests("POST", ruta).size(), 1u);
        EXPECT_EQ(service.requests("POST", ruta).front().body, "");
        // The row has to be usable again before the next round starts, which also means the reload
        // has ended.
        EXPECT_TRUE(test::waitUntil([&] { return fila(s, id) && fila(s, id)->accion()->isEnabled(); }));
    }
    EXPECT_TRUE(messages().isEmpty());
}

// A refusal changed nothing, so nothing is read again; a cut after sending may have changed the
// terminal, and whether the page reads it again depends on how far the request got.
TEST_F(DispositivosListScreenTest, FailedWritesSayWhyAndARefusalDoesNotReload) {
    auto *s = abrir();
    // The refusal goes first: a reload set off by the cut request cannot then fall within its
    // check that nothing was read.
    const struct {
        const char *id;
        const char *metodo, *ruta;
        Answer answer;
        QString mensaje;
        bool rechazo;
    } casos[] = {
        {"d1", "POST", "/dispositivos/d1/desactivar", Answer::json(422, {{"message", "No se puede."}}),
         "No se pudo actualizar: No se puede.", true},
        {"d2", "POST", "/dispositivos/d2/reactivar", Answer::dropped(),
         "No se pudo actualizar: Ocurrió un error. Intentá de nuevo.", false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.ruta);
        service.on(c.metodo, c.ruta, c.answer);
        service.clearRequests();
        accionar(s, c.id);
        EXPECT_TRUE(waitForMessage(c.mensaje));
        // Waiting for the button means the failed write has been fully handled, so the check on
        // GET requests is not made too early.
        EXPECT_TRUE(test::waitUntil([&] { return fila(s, c.id) && fila(s, c.id)->accion()->isEnabled(); }));
        if (c.rechazo) EXPECT_TRUE(service.requests("GET", "/dispositivos").empty());
    }
}

TEST_F(DispositivosListScreenTest, RemoteCloseAsksTwiceThenReloadsInOrderAndTellsTheDifference) {
    service.on("GET", "/caja/actual", Answer::json(404, test::sinCajaJson()));
    service.on("GET", "/caja/historial",
               Answer::json({{"data", OJson::array()}, {"current_page", 1}, {"last_page", 1}, {"total", 0}}));
    auto *s = abrir();
    // The terminals page is the one open, so these reads bring the other two providers to life.
    // Their first loads must end before the listeners are added, or they would be recorded as
    // reloads.
    container().read(caja_controller::cajaControllerProvider);
    container().read(caja_controller::cajaHistorialProvider);
    ASSERT_TRUE(test::waitUntil([&] { return quietos(); }));
    // Each reload shows as a new loading state: the order of those is the order of invalidation.
    QStringList recargas;
    // The three handles stay in local variables so that the subscriptions last for both cases of
    // the test.
    auto a = container().listen<state::AsyncValue<std::vector<DispositivoModel>>>(
        dispositivos_providers::dispositivosListProvider, [&](auto *, const auto &v) {
            if (v.isLoading()) recargas << "dispositivos";
        });
    auto b = container().listen<state::AsyncValue<std::optional<CajaModel>>>(
        caja_controller::cajaControllerProvider, [&](auto *, const auto &v) {
            if (v.isLoading()) recargas << "caja";
        });
    auto c = container().listen<state::AsyncValue<PaginatedResponse<CajaModel>>>(
        caja_controller::cajaHistorialProvider, [&](auto *, const auto &v) {
            if (v.isLoading()) recargas << "historial";
        });

    // "d3" has a name, an opening time and a summary, and all three reach the dialogs. "d4" has
    // none of them, so the question says "este dispositivo" without a date and the expected total
    // gives way to a notice.
    const struct {
        const char *id;
        OJson diferencia;
        QString pregunta, esperado, mensaje;
    } casos[] = {
        {"d3", 0,
         "Vas a cerrar la caja abierta en Box desde el 03/02/2025 a las 09:05.\n\nUsalo cuando ese equipo ya no está "
         "disponible. Si todavía se usa, conviene cerrarla desde ahí.",
         "Efectivo esperado: $9700.00", "Caja de Box cerrada: sin diferencia."},
        {"d4", -1250,
         "Vas a cerrar la caja abierta en este dispositivo.\n\nUsalo cuando ese equipo ya no está disponible. Si "
         "todavía se usa, conviene cerrarla desde ahí.",
         "Sin conexión: el total esperado se calcula al sincronizar.",
         "Caja de este dispositivo cerrada: faltan $12.50."},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.id);
        const std::string ruta = std::string("/dispositivos/") + caso.id + "/cerrar-caja";
        service.on("POST", ruta, Answer::json(cajaCerradaJson(caso.diferencia)));
        recargas.clear();
        accionar(s, caso.id);
        ASSERT_TRUE(waitDialog<FormDialog>());
        EXPECT_EQ(dialog<FormDialog>()->windowTitle(), "Cerrar caja de otro equipo");
        EXPECT_EQ(preguntaAbierta(), caso.pregunta);
        clickShown("continuar");
        ASSERT_TRUE(waitDialog<CerrarCajaDialog>());
        EXPECT_EQ(shown<QLabel>("esperado")->text(), caso.esperado) << "the terminal's own summary";
        // A decimal comma and one decimal digit: "1234,5" is 1234.50, sent as 123450 cents.
        typeShown("montoFinal", "1234,5");
        clickShown("cerrar");
        ASSERT_TRUE(waitForMessage(caso.mensaje));
        EXPECT_EQ(service.requests("POST", ruta).back().body, R"({"monto_final_declarado":123450})");
        // The result is not checked, so that on a timeout the comparison below still prints which
        // reloads did come and in what order.
        test::waitUntil([&] { return recargas.size() >= 3; });
        EXPECT_EQ(recargas, (QStringList{"dispositivos", "caja", "historial"}));
        // A load still running would otherwise leak into the next case, whose record is cleared
        // just before its press.
        ASSERT_TRUE(test::waitUntil([&] { return quietos(); }));
    }
}

TEST_F(DispositivosListScreenTest, CancellingEitherDialogSendsNothingAndFailuresKeepTheList) {
    auto *s = abrir();
    // The number after "@" tells which of the two dialogs to cancel: "cancelar@1" stops at the
    // question, "cancelar@2" goes on to the amount and cancels there. Both dialogs name their
    // button "cancelar".
    for (const char *boton : {"cancelar@1", "cancelar@2"}) {
        SCOPED_TRACE(boton);
        accionar(s, "d3");
        ASSERT_TRUE(waitDialog<FormDialog>());
        if (QByteArray(boton).endsWith("2")) {
            clickShown("continuar");
            ASSERT_TRUE(waitDialog<CerrarCajaDialog>());
        }
        clickShown("cancelar");
        ASSERT_TRUE(waitNoDialog());
        EXPECT_TRUE(test::waitUntil([&] { return fila(s, "d3")->accion()->isEnabled(); }));
    }
    // Looks at both rounds at once, as the requests have not been cleared since the page opened.
    EXPECT_TRUE(service.requests("POST", "/dispositivos/d3/cerrar-caja").empty());

    service.on("POST", "/dispositivos/d3/cerrar-caja", Answer::json(422, {{"message", "La caja ya estaba cerrada."}}));
    service.clearRequests();
    accionar(s, "d3");
    ASSERT_TRUE(waitDialog<FormDialog>());
    clickShown("continuar");
    ASSERT_TRUE(waitDialog<CerrarCajaDialog>());
    typeShown("montoFinal", "0");
    clickShown("cerrar");
    EXPECT_TRUE(waitForMessage("No se pudo actualizar: La caja ya estaba cerrada."));
    EXPECT_TRUE(service.requests("GET", "/dispositivos").empty()) << "a failed close invalidates nothing";
    EXPECT_EQ(fila(s, "d3")->accion()->text(), "Cerrar caja");
}

TEST_F(DispositivosListScreenTest, ClosingThePageMidCloseStillReloadsButShowsNothing) {
    test::CompuertaPorTurnos compuerta;
    service.on("POST", "/dispositivos/d3/cerrar-caja", [compuerta](const test::RecordedRequest &) {
        compuerta.esperar(1);
        return Answer::json(cajaCerradaJson(150000));
    });
    auto *s = abrir();
    accionar(s, "d3");
    ASSERT_TRUE(waitDialog<FormDialog>());
    clickShown("continuar");
    ASSERT_TRUE(waitDialog<CerrarCajaDialog>());
    typeShown("montoFinal", "10");
    clickShown("cerrar");
    // The page may go away only once the request has reached the service; leaving earlier would
    // test a close that was perhaps not sent.
    ASSERT_TRUE(test::waitUntil([&] { return !service.requests("POST", "/dispositivos/d3/cerrar-caja").empty(); }));
    nav->replaceAll(new QWidget);
    test::processEvents();
    bool recargada = false;
    // Subscribed while the answer is still held, so the reload cannot be missed. `|=` keeps the
    // flag set when the loading state gives way to the data.
    auto sub = container().listen<state::AsyncValue<std::vector<DispositivoModel>>>(
        dispositivos_providers::dispositivosListProvider, [&](auto *, const auto &v) { recargada |= v.isLoading(); });
    compuerta.abrir();
    EXPECT_TRUE(test::waitUntil([&] { return recargada; })) << "the providers are invalidated after all";
    test::processEvents();
    EXPECT_TRUE(messages().isEmpty());
}

// Cents to words: the sign picks "faltan" or "sobran" and the amount is shown without it, so -1
// reads "faltan $0.01" and 5 reads "sobran $0.05". A missing difference reads the same as zero.
TEST(DispositivoTexts, DifferenceResults) {
    const struct {
        std::optional<qint64> diferencia;
        const char *texto;
    } casos[] = {{std::nullopt, "sin diferencia"}, {0, "sin diferencia"},       {-1, "faltan $0.01"},
                 {-1250, "faltan $12.50"},        {150000, "sobran $1500.00"}, {5, "sobran $0.05"}};
    for (const auto &c : casos) EXPECT_EQ(dispositivo_tile::resultadoDeDiferencia(c.diferencia), c.texto);
}
