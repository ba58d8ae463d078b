// The customers repository against the fake service and a real local database.
#include "intencion_de_prueba.h"
#include "fake_timers.h"
#include "local_database_fixture.h"
#include "sent_requests.h"

#include "core/json/json_read.h"
#include "core/offline/sync_service.h"
#include "providers/auth_providers.h"
#include "providers/clientes_providers.h"
#include "core/network/respuesta_ilegible.h"

using test::Answer;
using OJson = nlohmann::ordered_json;

namespace clientes_repository_test {

// The fixed moment for tests that compare times; in a queued payload it reads
// 2026-03-07T09:05:03.000Z.
const QDateTime kAhoraClientes(QDate(2026, 3, 7), QTime(9, 5, 3), Qt::UTC);

// A complete customer as the service answers it. Its version 3 and "monotributista" differ from
// what an offline creation stores, version 1 and "consumidor_final" by default, so a test can tell
// whose copy a row holds.
OJson clienteBody(const std::string &id = "c1", const std::string &nombre = "Lucía Pérez") {
    return {{"id", id},
            {"nombre", nombre},
            {"dni_cuit", "27301112224"},
            {"condicion_iva", "monotributista"},
            {"direccion", nullptr},
            {"telefono", "2615550101"},
            {"email", nullptr},
            {"zona", nullptr},
            {"porcentaje_descuento", 10},
            {"activo", true},
            {"limite_cuenta_corriente", 500000},
            {"version", 3}};
}

// Wraps the data in the paging fields the list answers need. The total is fixed at 1 whatever the
// data holds, so it says nothing about the number of entries.
OJson pagina(OJson data) {
    return {{"data", std::move(data)}, {"current_page", 1}, {"last_page", 1}, {"total", 1}};
}

class ClientesRepositoryTest : public test::LocalDatabaseFixture {
protected:
    // Read from the container on each call, so a test that resets the container gets a repository
    // built with the new overrides.
    std::shared_ptr<ClientesRepository> repo() {
        return container().read(clientes_providers::clientesRepositoryProvider);
    }

    std::vector<LocalCliente> clientesLocales() {
        auto db = database();
        // Ordered by id to make the result stable. Customers created offline have random ids, so
        // tests that mix them with others search by id instead of position.
        return test::runSync(db->select(db->localClientes).orderBy({db->localClientes.id.asc()}).get());
    }
    // Runs a whole synchronisation and waits for it: queued operations are replayed and the
    // service's changes are pulled.
    void sincronizar() { test::runSync(container().read(sync_providers::syncServiceProvider)->sincronizar()); }
};

} // namespace clientes_repository_test

using clientes_repository_test::ClientesRepositoryTest;
using clientes_repository_test::clienteBody;
using clientes_repository_test::pagina;

TEST_F(ClientesRepositoryTest, EachOperationSendsItsRequest) {
    service.on("GET", "^/clientes$", Answer::json(pagina(OJson::array())));
    service.on("GET", "^/clientes/[^/]+$", Answer::json(clienteBody()));
    // The one-segment pattern above cannot match a decoded path with an extra slash, so this id
    // needs its own entry. On the wire the slash is still escaped, as "a%2Fb", which keeps it part
    // of the id.
    service.on("GET", "/clientes/a/b", Answer::json(clienteBody())); // the path as the service decodes it
    service.on("POST", "/clientes", Answer::json(201, clienteBody()));
    service.on("PUT", "^/clientes/[^/]+$", Answer::json(clienteBody()));
    service.on("GET", "^/clientes/.+/cuenta-corriente$",
               Answer::json({{"saldo", 0}, {"limite", nullptr}, {"movimientos", pagina(OJson::array())}}));
    service.on("GET", "^/clientes/.+/estadisticas$",
               Answer::json({{"hoy", {{"total", 0}, {"cantidad", 0}}},
                             {"mes", {{"total", 0}, {"cantidad", 0}}},
                             {"anio", {{"total", 0}, {"cantidad", 0}}}}));
    service.on("GET", "^/clientes/.+/ventas$", Answer::json(pagina(OJson::array())));
    service.on("POST", "^/clientes/.+/pagos$", Answer::json(201, {{"saldo", 1500}}));

    // Null clears the credit limit and false switches the customer off. Both have to appear in the
    // request, because a key left out could not say so.
    const OJson edicion = {{"nombre", "Lucía"}, {"condicion_iva", "exento"}, {"limite_cuenta_corriente", nullptr},
                           {"activo", false}};
    // A missing and an empty search both ask for the plain list. In the third case "&" becomes %26
    // and "+" becomes %2B: unescaped, the first would end the parameter and the second could be
    // read as a space. The id of a payment is new on each call, hence the "*" in its place.
    const std::vector<test::SentRequest> cases = {
        {[&] { test::runSync(repo()->listar()); }, "GET", "/clientes", ""},
        {[&] { test::runSync(repo()->listar(QString())); }, "GET", "/clientes", ""},
        {[&] { test::runSync(repo()->listar(QStringLiteral("Pérez & hijos+1/2"))); }, "GET",
         "/clientes?search=P%C3%A9rez%20%26%20hijos%2B1%2F2", ""},
        {[&] { test::runSync(repo()->ver(QStringLiteral("a/b"))); }, "GET", "/clientes/a%2Fb", ""},
        {[&] { test::runSync(repo()->actualizar(QStringLiteral("c1"), edicion)); }, "PUT", "/clientes/c1",
         R"({"nombre":"Lucía","condicion_iva":"exento","limite_cuenta_corriente":null,"activo":false})"},
        {[&] { test::runSync(repo()->cuentaCorriente(QStringLiteral("c1"))); }, "GET", "/clientes/c1/cuenta-corriente",
         ""},
        {[&] { test::runSync(repo()->estadisticas(QStringLiteral("c1"))); }, "GET", "/clientes/c1/estadisticas", ""},
        {[&] { test::runSync(repo()->ventas(QStringLiteral("c1"))); }, "GET", "/clientes/c1/ventas", ""},
        {[&] { EXPECT_EQ(test::runSync(repo()->registrarPago(test::intencion(), "c1", "transferencia", 2550, std::nullopt)), 1500); },
         "POST", "/clientes/c1/pagos", R"({"id":"*","monto":2550,"forma_pago":"transferencia","nota":null,"device_id":"dev-1"})"},
        {[&] { test::runSync(repo()->registrarPago(test::intencion(), "c1", "efectivo", 100, QStringLiteral("Recibo \"7\""))); }, "POST",
         "/clientes/c1/pagos", R"({"id":"*","monto":100,"forma_pago":"efectivo","nota":"Recibo \"7\"","device_id":"dev-1"})"},
    };
    // A fatal failure inside the helper ends the helper alone; this wrapper makes it stop the test
    // as well.
    ASSERT_NO_FATAL_FAILURE(test::expectEachSends(service, cases));

    // The creation sends the body as it is with the id made before the attempt after its keys.
    service.clearRequests();
    // The model returned is the service's: its id is "c1", not the one made for the request. The
    // made id counts only when no answer comes.
    const ClienteModel creado = test::runSync(repo()->crear({{"nombre", "Juan"}, {"condicion_iva", "consumidor_final"}}));
    EXPECT_EQ(creado.id, "c1") << "the service's answer";
    const std::string id = service.last().json()["id"];
    EXPECT_TRUE(test::esUuidV4(QString::fromStdString(id)));
    // Here the id is the last key, while register openings, movements and payments put it first.
    // The text comparison holds both layouts in place.
    EXPECT_EQ(service.last().body, R"({"nombre":"Juan","condicion_iva":"consumidor_final","id":")" + id + "\"}");
    EXPECT_TRUE(operaciones().empty());
}

// An unreadable balance gets its own error type, unlike the TypeError of the other calls, because
// the payment may already be recorded and must not look like one that was refused.
TEST_F(ClientesRepositoryTest, APaymentAnswerWithoutAnIntegerBalanceFailsAfterThePaymentWasSent) {
    // The balance has to be a JSON integer: neither the string "15.00" nor the number 15.0 is
    // converted, even though the second has no fraction.
    for (const OJson &answer : {OJson::object(), OJson{{"saldo", "15.00"}}, OJson{{"saldo", 15.0}}, OJson::array()}) {
        SCOPED_TRACE(answer.dump());
        service.on("POST", "/clientes/c1/pagos", Answer::json(201, answer));
        service.clearRequests();
        EXPECT_THROW(test::runSync(repo()->registrarPago(test::intencion(), "c1", "efectivo", 100, std::nullopt)), RespuestaIlegible)
            << "recorded all the same";
        // One POST for each call: the unreadable answer does not trigger a second attempt, which
        // could charge the customer twice.
        EXPECT_EQ(service.requests("POST", "/clientes/c1/pagos").size(), 1u);
    }
    // Without an answer, nothing is stored and the failure reaches the caller.
    service.on("POST", "/clientes/c1/pagos", Answer::dropped());
    // Payments have no offline path. A dropped answer is raised to the caller and the queue stays
    // empty, unlike the creation of a customer.
    try {
        test::runSync(repo()->registrarPago(test::intencion(), "c1", "efectivo", 100, std::nullopt));
        ADD_FAILURE() << "no error";
    } catch (const ApiError &e) {
        EXPECT_FALSE(e.hasResponse());
    }
    EXPECT_TRUE(operaciones().empty());
}

TEST_F(ClientesRepositoryTest, QuickCreationWithoutAnAnswerStoresAPendingCustomerAndQueuesIt) {
    // Stops the clock so that the operation's time and the ocurrida_en text are known in advance.
    test::FakeTimers timers(clientes_repository_test::kAhoraClientes);
    test::FakeTimersScope scope(timers);
    service.on("POST", "/clientes", Answer::dropped());

    const ClienteModel creado = test::runSync(repo()->crear({{"nombre", "Juan Gómez"}, {"condicion_iva", "consumidor_final"}}));
    EXPECT_TRUE(test::esUuidV4(creado.id)) << creado.id.toStdString();
    // The body gives the name and the tax condition alone. The rest takes its defaults: no contact
    // data, discount 0, active, no credit limit.
    EXPECT_EQ(creado, (ClienteModel{creado.id, "Juan Gómez", std::nullopt, "consumidor_final", std::nullopt,
                                    std::nullopt, std::nullopt, std::nullopt, 0, true, std::nullopt}));
    // The id is made before the request goes out, so the attempt, the local row and the queued
    // operation all share it.
    EXPECT_EQ(service.last().json()["id"], creado.id.toStdString()) << "the attempt carried the same id";

    // The last two values are version 1, the starting number of a customer made here, and true for
    // pending.
    EXPECT_EQ(clientesLocales(), (std::vector<LocalCliente>{{creado.id, "Juan Gómez", std::nullopt, "consumidor_final",
                                                             std::nullopt, std::nullopt, std::nullopt, std::nullopt, 0,
                                                             true, std::nullopt, 1, true}}));
    const auto ops = operaciones();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].tipoOperacion, "crear_cliente");
    EXPECT_EQ(ops[0].entidadLocalId, creado.id);
    EXPECT_EQ(ops[0].ocurridaEn, clientes_repository_test::kAhoraClientes);
    EXPECT_EQ(ops[0].estado, "pendiente");
    // The queued payload is the caller's body followed by the id and the time. The direct attempt
    // sends the id but no ocurrida_en.
    EXPECT_EQ(ops[0].payload.toStdString(), R"({"nombre":"Juan Gómez","condicion_iva":"consumidor_final","id":")" +
                                                creado.id.toStdString() +
                                                R"(","ocurrida_en":"2026-03-07T09:05:03.000Z"})");

    // A full body keeps its order; the row takes its values; missing condition and discount
    // take their defaults.
    const OJson completo = {{"telefono", "261 555"}, {"nombre", "Ana"}, {"limite_cuenta_corriente", 250000},
                            {"porcentaje_descuento", nullptr}, {"zona", "Norte"}, {"email", nullptr}};
    const ClienteModel ana = test::runSync(repo()->crear(completo));
    EXPECT_EQ(ana.condicionIva, "consumidor_final");
    EXPECT_EQ(ana.telefono, "261 555");
    EXPECT_EQ(ana.limiteCuentaCorriente, 250000);
    const auto filas = clientesLocales();
    const LocalCliente &fila = filas[0].id == ana.id ? filas[0] : filas[1];
    // The explicit null for the discount is stored as 0, and the missing tax condition as
    // "consumidor_final".
    EXPECT_EQ(fila, (LocalCliente{ana.id, "Ana", std::nullopt, "consumidor_final", std::nullopt,
                                  QStringLiteral("261 555"), std::nullopt, QStringLiteral("Norte"), 0, true, 250000, 1,
                                  true}));
    // Defaults fill the local row but not the payload: the null discount is queued as null and the
    // missing condicion_iva is not added. The service gets what the caller wrote.
    EXPECT_EQ(operaciones()[1].payload.toStdString(),
              R"({"telefono":"261 555","nombre":"Ana","limite_cuenta_corriente":250000,"porcentaje_descuento":null,)"
              R"("zona":"Norte","email":null,"id":")" + ana.id.toStdString() +
                  R"(","ocurrida_en":"2026-03-07T09:05:03.000Z"})");
}

TEST_F(ClientesRepositoryTest, AnErrorAnswerAnUnreadableOneOrABadBodyStoresNothing) {
    service.on("POST", "/clientes", Answer::json(422, {{"message", "El nombre es obligatorio"}}));
    try {
        test::runSync(repo()->crear({{"nombre", ""}}));
        ADD_FAILURE() << "no error";
    } catch (const ApiError &e) {
        EXPECT_EQ(e.status(), 422);
    }
    // A success status with an incomplete customer counts as unreadable, not as missing, so it
    // does not lead to the offline path.
    service.on("POST", "/clientes", Answer::json(201, {{"id", "c1"}, {"nombre", "Juan"}}));
    EXPECT_THROW(test::runSync(repo()->crear({{"nombre", "Juan"}})), json_read::TypeError);

    // Offline, a body the local row cannot take fails before anything is written.
    service.on("POST", "/clientes", Answer::dropped());
    // In turn: no name, a name that is a number, a discount with a fraction and a phone that is a
    // number. Each would break the local row, so the call fails and no operation is queued either.
    for (const OJson &body : {OJson{{"condicion_iva", "exento"}}, OJson{{"nombre", 5}},
                              OJson{{"nombre", "Juan"}, {"porcentaje_descuento", 10.5}},
                              OJson{{"nombre", "Juan"}, {"telefono", 261}}}) {
        SCOPED_TRACE(body.dump());
        EXPECT_THROW(test::runSync(repo()->crear(body)), json_read::TypeError);
    }
    EXPECT_TRUE(clientesLocales().empty());
    EXPECT_TRUE(operaciones().empty());
}

TEST_F(ClientesRepositoryTest, TheLocalRowAndTheQueuedOperationAreStoredTogetherOrNotAtAll) {
    EXPECT_TRUE(clientesLocales().empty()); // the file exists, with its tables
    {
        test::RawSqliteFile raw(file.path());
        // The trigger makes the queue insert fail. ABORT undoes that statement alone, so the
        // customer row goes away only if the repository wrote both in one transaction and rolls it
        // back.
        raw.exec(QStringLiteral("CREATE TRIGGER cola_llena BEFORE INSERT ON operaciones_pendientes "
                                "BEGIN SELECT RAISE(ABORT, 'cola llena'); END;"));
    }
    // The service is stopped altogether, so the creation takes the offline path and reaches the
    // blocked queue.
    service.stop();
    // The caller gets an exception and no model: returning the customer would promise a creation
    // that was stored nowhere.
    EXPECT_ANY_THROW(test::runSync(repo()->crear({{"nombre", "Juan"}})));
    EXPECT_TRUE(clientesLocales().empty());
    EXPECT_TRUE(operaciones().empty());
}

TEST_F(ClientesRepositoryTest, AnswersOfTheServiceAreWrittenThroughLeavingPendingRowsAlone) {
    service.on("POST", "/clientes", Answer::dropped());
    const ClienteModel pendiente = test::runSync(repo()->crear({{"nombre", "Pendiente"}}));

    // The same id as the pending row under another name. If the list overwrote pending rows, the
    // name would change to "Del servicio" and the flag would be lost.
    OJson otroPendiente = clienteBody(pendiente.id.toStdString(), "Del servicio");
    service.on("GET", "/clientes", Answer::json(pagina({clienteBody("c1"), otroPendiente})));
    test::runSync(repo()->listar());
    service.on("GET", "/clientes/c2", Answer::json(clienteBody("c2", "Ver")));
    test::runSync(repo()->ver("c2"));
    service.on("POST", "/clientes", Answer::json(201, clienteBody("c3", "Nuevo")));
    test::runSync(repo()->crear({{"nombre", "Nuevo"}}));
    OJson editado = clienteBody("c1", "Editado");
    // "c1" was first stored from the list with a limit of 500000. The null here has to erase that
    // value, not leave the old one in place.
    editado["limite_cuenta_corriente"] = nullptr;
    service.on("PUT", "/clientes/c1", Answer::json(editado));
    test::runSync(repo()->actualizar("c1", {{"nombre", "Editado"}}));

    const auto filas = clientesLocales();
    // "c1", "c2", "c3" and the pending one: the edit updated its row and did not add a fifth.
    ASSERT_EQ(filas.size(), 4u);
    std::map<QString, LocalCliente> porId;
    for (const auto &f : filas) porId.emplace(f.id, f);
    // The edited copy keeps the service's version 3 and is not pending.
    EXPECT_EQ(porId.at("c1"), (LocalCliente{"c1", "Editado", QStringLiteral("27301112224"), "monotributista",
                                            std::nullopt, QStringLiteral("2615550101"), std::nullopt, std::nullopt, 10,
                                            true, std::nullopt, 3, false}));
    EXPECT_EQ(porId.at("c2").nombre, "Ver");
    EXPECT_EQ(porId.at("c3").nombre, "Nuevo");
    EXPECT_EQ(porId.at(pendiente.id).nombre, "Pendiente");
    EXPECT_TRUE(porId.at(pendiente.id).pendienteSync);
}

// A receive time-out is no proof the customer was not created: the replay sends the same id
// and the same payload, so the service sees one customer.
TEST_F(ClientesRepositoryTest, ACreationWhoseAnswerIsLostIsReplayedWithTheSameId) {
    // A limit of 300 ms against an answer that takes 1500 ms: the service receives the creation,
    // but the client stops waiting and goes offline with it.
    masOverrides = {auth_providers::apiClientProvider.overrideWith([](state::Ref) {
        return std::make_shared<ApiClient>(ApiClient::Timeouts{std::chrono::seconds(5), std::chrono::milliseconds(300)});
    })};
    // Needed before anything is read from the container, so that the short time-out is in use.
    resetContainer();
    container().read(auth_providers::apiClientProvider)->setToken(QStringLiteral("tok-1"));
    service.on("POST", "/clientes", Answer::json(201, clienteBody("x")).after(std::chrono::milliseconds(1500)));
    const ClienteModel creado = test::runSync(repo()->crear({{"nombre", "Juan"}, {"condicion_iva", "consumidor_final"}}));
    ASSERT_EQ(operaciones().size(), 1u);
    // Kept now because the operation is gone from the queue once the replay succeeds.
    const std::string encolado = operaciones()[0].payload.toStdString();

    // The service's copy under the id made here. The replay and the pull both return it, so they
    // meet the pending row instead of adding a second customer.
    OJson aceptado = clienteBody(creado.id.toStdString(), "Juan");
    service.on("POST", "/clientes", Answer::json(201, aceptado));
    service.on("GET", "/sync/pull",
               Answer::json({{"changes", {{"clientes", {aceptado}}}}, {"server_time", "2026-03-07T10:00:00Z"}}));
    sincronizar();
    EXPECT_TRUE(operaciones().empty());

    const auto enviados = service.requests("POST", "/clientes");
    ASSERT_EQ(enviados.size(), 2u);
    // Just the id is compared for the first request, because its body lacks the ocurrida_en that
    // the queued payload has.
    EXPECT_EQ(enviados[0].json()["id"], creado.id.toStdString());
    EXPECT_EQ(enviados[1].body, encolado) << "the replay posts the queued payload unchanged";
    // The local row is now the service's copy.
    const auto filas = clientesLocales();
    // The pending row was replaced in place, so one customer remains.
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_FALSE(filas[0].pendienteSync);
    // Created as "consumidor_final" with version 1, the row now shows the service's
    // "monotributista" and version 3. Once the replay is accepted, the service's values win over
    // the local ones.
    EXPECT_EQ(filas[0].condicionIva, "monotributista");
    EXPECT_EQ(filas[0].version, 3);
}
