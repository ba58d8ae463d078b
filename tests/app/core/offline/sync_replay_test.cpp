// Replay of the queue of operations made without a connection.
#include "compuerta_por_turnos.h"
#include "sync_fixture.h"

#include <gtest/gtest.h>

using test::Answer;
using test::runSync;

namespace sync_replay_test {

// The tests queue offline operations, script the answer to each endpoint and run a sync. They then
// check what was sent and in which order, which operations remain with which state, and whether
// the local rows are still flagged as pending. The service also answers the pull, so a run can go
// on to its end once the replay is done.
class SyncReplay : public test::SyncFixture {
protected:
    void preparar() override {
        SyncFixture::preparar();
        pullAnswers("T1");
    }

    // A local customer, register and sale, each pending, with one queued operation apiece.
    void tresOperaciones() {
        clienteLocal("c1", "Ana", true);
        cajaLocal("k1");
        ventaLocal("v1", 500);
        // The order of these three calls is the order of the replay: customer, register, sale.
        // OutcomeOfEachAnswer relies on it when it takes abrir_caja as the second operation.
        encolar("crear_cliente", "c1", {{"nombre", "Ana"}, {"id", "c1"}, {"ocurrida_en", "2026-03-07T09:05:00Z"}});
        encolar("abrir_caja", "k1", {{"id", "k1"}, {"monto_inicial", 1000}, {"device_id", "dev-1"}});
        encolar("crear_venta", "v1", {{"id", "v1"}, {"tipo_comprobante", "X"}, {"items", OJson::array()}});
    }

    // Starts a run, waits for its first request (answered late), does `entretanto`, then waits
    // for the run to end and answers its failure (none when it completed).
    std::exception_ptr corridaCon(const std::function<void()> &entretanto) {
        struct Fin {
            bool listo = false;
            std::exception_ptr fallo;
        };
        // The state is shared with the callback, so it stays valid even if the wait below gives up
        // before the run ends.
        auto fin = std::make_shared<Fin>();
        async::whenDone(sync()->sincronizar(), [fin](std::exception_ptr e) {
            fin->fallo = e;
            fin->listo = true;
        });
        // Waiting here ensures that the run is already under way when entretanto acts. The check
        // is an EXPECT because an ASSERT can't be used in a function that returns a value.
        EXPECT_TRUE(service.waitForRequests(1));
        entretanto();
        EXPECT_TRUE(test::waitUntil([&] { return fin->listo; }));
        return fin->fallo;
    }

    // Any name other than "clientes" and "cajas" reads local_ventas. The row must exist, since
    // at(0) throws on an empty result.
    bool pendiente(const char *tabla, const QString &id) {
        auto d = db();
        if (QLatin1String(tabla) == "clientes")
            return runSync(d->select(d->localClientes).where(d->localClientes.id.equals(id)).get()).at(0).pendienteSync;
        if (QLatin1String(tabla) == "cajas")
            return runSync(d->select(d->localCajas).where(d->localCajas.id.equals(id)).get()).at(0).pendienteSync;
        return runSync(d->select(d->localVentas).where(d->localVentas.id.equals(id)).get()).at(0).pendienteSync;
    }
};

// One row of the table in OutcomeOfEachAnswer: how the service answers abrir_caja, and the state
// that this must leave behind. The operations before and after it are accepted whenever they are
// sent.
struct Caso {
    const char *nombre;
    Answer segunda;                     // the answer to the second operation
    bool terceraEnviada;                // the third operation reaches the service
    const char *estadoSegunda;          // "" when the row is gone
    qint64 intentosSegunda;
    // A null pointer here means that the column must be NULL, which differs from an empty text.
    const char *errorSegunda;           // ultimo_error of the second row
    const char *errorDeLaCorrida;       // "" when the run succeeds
};

TEST_F(SyncReplay, OutcomeOfEachAnswer) {
    // The answers fall into three groups. 422 and 409 mark the operation as fallida and the pass
    // goes on. A dropped connection stops the pass without counting an attempt or failing the run.
    // 500, 401 and 429 stop it too, but they count one attempt, store the error and make the run
    // fail.
    const Caso casos[] = {
        {"422 fails the row for good", Answer::json(422, {{"message", "Caja ya abierta"}, {"code", 7}}), true,
         "fallida", 1, R"({"code":7,"message":"Caja ya abierta"})", ""},
        {"422 with a text body", Answer::text(422, "no se puede"), true, "fallida", 1, "no se puede", ""},
        {"409 without a body", Answer::empty(409), true, "fallida", 1, "Error del servidor (409)", ""},
        {"no answer stops the pass quietly", Answer::dropped(), false, "pendiente", 0, nullptr, ""},
        {"500 keeps the row pending", Answer::json(500, {{"message", "boom"}}), false, "pendiente", 1,
         R"({"message":"boom"})", "Error del servidor (500)"},
        {"401 keeps the row pending", Answer::json(401, {{"message", "Unauthenticated."}}), false, "pendiente", 1,
         R"({"message":"Unauthenticated."})", "Error del servidor (401)"},
        {"429 keeps the row pending", Answer::empty(429), false, "pendiente", 1, "Error del servidor (429)",
         "Error del servidor (429)"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        nuevoEscenario();
        tresOperaciones();
        service.on("POST", "/clientes", Answer::json(201, {{"id", "c1"}}));
        service.on("POST", "/caja/abrir", caso.segunda);
        service.on("POST", "/ventas", Answer::json(201, {{"id", "v1"}}));

        EXPECT_EQ(falloDeLaCorrida(), caso.errorDeLaCorrida);

        std::vector<std::string> esperados{"POST /clientes", "POST /caja/abrir"};
        if (caso.terceraEnviada) esperados.push_back("POST /ventas");
        EXPECT_EQ(replayed(), esperados);
        // This holds even for 500, 401 and 429: the pull is still made, although the run ends with
        // an error.
        EXPECT_EQ(service.requests("GET", "/sync/pull").size(), 1u) << "push and pull run after the replay";

        auto filas = operaciones();
        // An accepted operation leaves the queue. When the sale was sent, just abrir_caja remains;
        // when the pass stopped at abrir_caja, the sale is still there behind it, which makes two.
        ASSERT_EQ(filas.size(), caso.terceraEnviada ? 1u : 2u);
        EXPECT_EQ(filas[0].tipoOperacion, "abrir_caja");
        EXPECT_EQ(filas[0].estado, caso.estadoSegunda);
        EXPECT_EQ(filas[0].intentos, caso.intentosSegunda);
        if (caso.errorSegunda)
            EXPECT_EQ(filas[0].ultimoError, QString::fromUtf8(caso.errorSegunda));
        else
            EXPECT_EQ(filas[0].ultimoError, std::nullopt);
        // An operation that the pass didn't reach must look as if no run had taken place:
        // pendiente, with no attempts.
        if (!caso.terceraEnviada) {
            EXPECT_EQ(filas[1].tipoOperacion, "crear_venta");
            EXPECT_EQ(filas[1].estado, "pendiente");
            EXPECT_EQ(filas[1].intentos, 0);
        }
        EXPECT_FALSE(pendiente("clientes", "c1")) << "accepted: flag cleared";
        EXPECT_TRUE(pendiente("cajas", "k1")) << "not accepted: flag kept";
        EXPECT_EQ(pendiente("ventas", "v1"), !caso.terceraEnviada);

        // The next run: a failed row is never sent again; a pending one is sent first.
        service.clearRequests();
        // This answer has to take the place of caso.segunda, or the retry would get the same
        // refusal again.
        service.on("POST", "/caja/abrir", Answer::json(201, {{"id", "k1"}}));
        sincronizar();
        // In the fallida cases the customer and the sale have already gone out, so nothing is left
        // to send. In the others the queue resumes at abrir_caja and then reaches the sale.
        if (QLatin1String(caso.estadoSegunda) == "fallida")
            EXPECT_EQ(replayed(), std::vector<std::string>{});
        else
            EXPECT_EQ(replayed(), (std::vector<std::string>{"POST /caja/abrir", "POST /ventas"}));
    }
}

TEST_F(SyncReplay, PostsEachPayloadUnchangedWithTheTokenInQueueOrder) {
    // One register: opened, two movements, closed, all offline.
    const OJson abrir = {{"id", "k1"}, {"monto_inicial", 150000}, {"device_id", "dev-1"},
                         {"nombre_dispositivo", "Caja 1"}, {"ocurrida_en", "2026-03-07T09:00:00Z"}};
    // The non-ASCII note here, and the fraction and the empty note in the next movement, are
    // values that a decode and re-encode on the way could alter.
    const OJson mov1 = {{"id", "m1"}, {"tipo", "ingreso"}, {"monto", 2500}, {"nota", "cambio ñandú"},
                        {"device_id", "dev-1"}, {"ocurrida_en", "2026-03-07T09:10:00Z"}};
    const OJson mov2 = {{"id", "m2"}, {"tipo", "retiro"}, {"monto", 1000.5}, {"nota", ""},
                        {"device_id", "dev-1"}, {"ocurrida_en", "2026-03-07T09:20:00Z"}};
    // This payload carries no id; the register is named just by the entity id given to encolar.
    const OJson cerrar = {{"monto_final_declarado", 151500}, {"device_id", "dev-1"},
                          {"ocurrida_en", "2026-03-07T18:00:00Z"}};
    encolar("abrir_caja", "k1", abrir);
    encolar("registrar_movimiento", "m1", mov1);
    encolar("registrar_movimiento", "m2", mov2);
    encolar("cerrar_caja", "k1", cerrar);
    // One pattern answers the three register paths, so the path of each request has to be checked
    // separately below.
    service.on("POST", "^/caja/.*", Answer::json(200, OJson::object()));

    sincronizar();

    std::vector<std::string> bodies, paths;
    for (const auto &r : service.requests()) {
        // The pull is part of the same run but not of the replay, so it is left out of both lists.
        if (r.path == "/sync/pull") continue;
        paths.push_back(r.path);
        bodies.push_back(r.body);
        EXPECT_EQ(r.header("authorization"), "Bearer tok-1");
        EXPECT_EQ(r.header("content-type"), "application/json");
    }
    EXPECT_EQ(paths, (std::vector<std::string>{"/caja/abrir", "/caja/movimiento", "/caja/movimiento", "/caja/cerrar"}));
    // The bodies are compared as text with the dump of what was queued, so a change in key order
    // or number format would fail as well.
    EXPECT_EQ(bodies, (std::vector<std::string>{abrir.dump(), mov1.dump(), mov2.dump(), cerrar.dump()}));
    // No local register or movement row was created in this test, and the accepted operations
    // still leave the queue.
    EXPECT_TRUE(operaciones().empty());
}

TEST_F(SyncReplay, AcceptedOperationsClearTheFlagOfTheirOwnRowOnly) {
    tresOperaciones();
    // Another pending register; "cerrar_caja" for a register with no local row changes nothing.
    cajaLocal("k2");
    // Its entity id matches no register, so the request is sent and accepted but there is no flag
    // to clear.
    encolar("cerrar_caja", "sin-fila", {{"monto_final_declarado", 0}, {"device_id", "dev-1"}});
    service.on("POST", "^/.*", Answer::json(201, OJson::object()));

    sincronizar();

    EXPECT_EQ(replayed(),
              (std::vector<std::string>{"POST /clientes", "POST /caja/abrir", "POST /ventas", "POST /caja/cerrar"}));
    EXPECT_TRUE(operaciones().empty());
    EXPECT_FALSE(pendiente("clientes", "c1"));
    EXPECT_FALSE(pendiente("cajas", "k1"));
    EXPECT_FALSE(pendiente("ventas", "v1"));
    // k2 has no operation in the queue. Its flag would be lost if an accepted abrir_caja or
    // cerrar_caja cleared more than its own row.
    EXPECT_TRUE(pendiente("cajas", "k2"));
}

TEST_F(SyncReplay, AnOperationQueuedDuringThePassWaitsForTheNextRun) {
    encolar("crear_cliente", "c1", {{"id", "c1"}, {"nombre", "Ana"}});
    test::CompuertaPorTurnos envio;
    // The answer is held back until envio.abrir(), which keeps the first request open while the
    // test changes the queue.
    service.on("POST", "/clientes", envio.retener(Answer::json(201, OJson::object())));

    // A null exception_ptr converts to false, so this asserts that the run completed without
    // failing.
    ASSERT_FALSE(corridaCon([&] {
        encolar("crear_cliente", "c2", {{"id", "c2"}, {"nombre", "Beto"}});
        envio.abrir();
    }));

    // Just one POST: c2 was queued before the first answer arrived, yet the pass didn't pick it
    // up.
    EXPECT_EQ(replayed(), std::vector<std::string>{"POST /clientes"});
    auto filas = operaciones();
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0].entidadLocalId, "c2");
    EXPECT_EQ(filas[0].estado, "pendiente");
}

// A sign-out and a sign-in to another business while an operation is on its way: nothing more
// of this business's queue goes out with the other session's token.
TEST_F(SyncReplay, ARunStopsBeforeItsNextRequestWhenTheSessionChanges) {
    encolar("crear_cliente", "c1", {{"id", "c1"}, {"nombre", "Ana"}});
    encolar("crear_cliente", "c2", {{"id", "c2"}, {"nombre", "Beto"}});
    test::CompuertaPorTurnos envio;
    service.on("POST", "/clientes", envio.retener(Answer::json(201, OJson::object())));

    // The session changes while the first request waits for its answer. The gate opens last, so
    // the run finds the new token before it can turn to c2.
    const std::exception_ptr failure = corridaCon([&] {
        auto client = container().read(auth_providers::apiClientProvider);
        client->setToken(std::nullopt);
        client->setToken(QStringLiteral("tok-otro-negocio"));
        envio.abrir();
    });
    ASSERT_TRUE(failure);
    // An exception_ptr hides its type, so it is rethrown for EXPECT_THROW to check it.
    EXPECT_THROW(std::rethrow_exception(failure), SesionCambiadaError);

    // The first was accepted under its own session; the second waits for it, untouched.
    EXPECT_EQ(replayed(), std::vector<std::string>{"POST /clientes"});
    // This goes over the requests of every kind, so a pull sent with the new token would fail here
    // too.
    for (const auto &r : service.requests()) EXPECT_EQ(r.header("authorization"), "Bearer tok-1");
    auto filas = operaciones();
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0].entidadLocalId, "c2");
    EXPECT_EQ(filas[0].intentos, 0);

    // Its next run, under one session, sends it.
    service.on("POST", "/clientes", Answer::json(201, OJson::object()));
    sincronizar();
    EXPECT_TRUE(operaciones().empty());
}

TEST_F(SyncReplay, FailuresThatEndTheRunLeaveTheRowPending) {
    struct {
        const char *tipo;
        QString payload;
        std::string mensaje;
    } casos[] = {
        {"borrar_todo", R"({"id":"x"})", "Tipo de operación offline desconocido: borrar_todo"},
        {"crear_cliente", R"([1,2])", "La operación offline 1 (crear_cliente) no es un objeto JSON"},
        {"crear_cliente", R"({"id":)", "La operación offline 1 (crear_cliente) no es un objeto JSON"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.tipo);
        nuevoEscenario();
        auto d = db();
        // The row is inserted directly because the payload must be stored as raw text; encolar is
        // given JSON values elsewhere, and the broken text isn't one.
        runSync(d->into(d->operacionesPendientes)
                    .insert(OperacionesPendientesCompanion::insert({.tipoOperacion = QString::fromLatin1(caso.tipo),
                                                                    .entidadLocalId = "x",
                                                                    .payload = caso.payload,
                                                                    .ocurridaEn = QDateTime::currentDateTimeUtc()})));
        // A valid operation behind the bad one shows that the run ends there instead of skipping
        // to the next.
        encolar("crear_cliente", "c2", {{"id", "c2"}});
        service.on("POST", "/clientes", Answer::json(201, OJson::object()));

        EXPECT_EQ(falloDeLaCorrida(), caso.mensaje);
        EXPECT_TRUE(service.requests().empty()) << "nothing sent, no push, no pull";
        auto filas = operaciones();
        ASSERT_EQ(filas.size(), 2u);
        EXPECT_EQ(filas[0].estado, "pendiente");
        // No attempt is counted, because the operation failed before a request was made.
        EXPECT_EQ(filas[0].intentos, 0);
    }
}

TEST_F(SyncReplay, AnEmptyQueueSendsNothingAndTheRunGoesOn) {
    sincronizar();
    // The single request is the pull, so an empty queue costs no call of its own.
    ASSERT_EQ(service.requests().size(), 1u);
    EXPECT_EQ(service.requests()[0].path, "/sync/pull");
}

} // namespace sync_replay_test
