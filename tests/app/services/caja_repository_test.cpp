// The cash-register repository against the fake service and a real local database.
#include "app/services/caja_repository_fixture.h"

using namespace caja_repository_test;


// Runs each repository call against a prepared answer and compares the request with exact text, so
// a changed key, order or null shows up. The history is the exception to the device id: it is
// asked for without one.
TEST_F(CajaRepositoryTest, EveryRequestCarriesTheDeviceIdAsTheServiceExpects) {
    service.on("GET", "/caja/actual", Answer::json(cajaAbiertaBody()));
    service.on("POST", "/caja/abrir", Answer::json(cajaAbiertaBody()));
    service.on("POST", "/caja/cerrar", Answer::json(cajaCerradaBody()));
    service.on("POST", "/caja/movimiento", Answer::json({{"id", "m1"}, {"tipo", "retiro"}, {"monto", 50000}}));
    service.on("GET", "/caja/historial",
               Answer::json({{"data", OJson::array()}, {"current_page", 1}, {"last_page", 1}, {"total", 0}}));

    // Writes that can fall back offline carry the id made before their first attempt, first.
    struct Sent {
        std::function<void()> call;
        // Name to keep in the secure store before the call; nullopt removes the entry, so a name
        // from an earlier case cannot leak into this one.
        std::optional<QString> nombreGuardado;
        // When conId is set, body holds just the part after the id, because the id is random and
        // is put in front during the check.
        std::string method, target, body;
        bool conId = false;
    };
    // The three openings cover the device name: absent gives null, "  Mostrador 1 " is trimmed,
    // and a name of spaces alone counts as absent and gives null too.
    const std::vector<Sent> cases = {
        {[&] { test::runSync(repo()->actual()); }, std::nullopt, "GET", "/caja/actual?device_id=dev-1", ""},
        {[&] { test::runSync(repo()->abrir(test::intencion(), 250)); }, std::nullopt, "POST", "/caja/abrir",
         R"("monto_inicial":250,"device_id":"dev-1","nombre_dispositivo":null})", true},
        {[&] { test::runSync(repo()->abrir(test::intencion(), 0)); }, QStringLiteral("  Mostrador 1 "), "POST", "/caja/abrir",
         R"("monto_inicial":0,"device_id":"dev-1","nombre_dispositivo":"Mostrador 1"})", true},
        {[&] { test::runSync(repo()->abrir(test::intencion(), 100)); }, QStringLiteral("   "), "POST", "/caja/abrir",
         R"("monto_inicial":100,"device_id":"dev-1","nombre_dispositivo":null})", true},
        {[&] { test::runSync(repo()->cerrar(598750)); }, std::nullopt, "POST", "/caja/cerrar",
         R"({"monto_final_declarado":598750,"device_id":"dev-1"})"},
        {[&] { test::runSync(repo()->registrarMovimiento(test::intencion(), 50000, "Cambio \"chico\"", "retiro")); }, std::nullopt,
         "POST", "/caja/movimiento", R"("tipo":"retiro","monto":50000,"nota":"Cambio \"chico\"","device_id":"dev-1"})",
         true},
        {[&] { test::runSync(repo()->historial()); }, std::nullopt, "GET", "/caja/historial", ""},
    };
    // Collects the ids already seen, to show that each new intention gets its own. A repeated id
    // would make two separate writes look like one to the service.
    QStringList ids;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.method + " " + c.target + " " + c.body);
        if (c.nombreGuardado)
            fakes.secureStore->values.insert(QStringLiteral("device_nombre"), *c.nombreGuardado);
        else
            fakes.secureStore->values.remove(QStringLiteral("device_nombre"));
        // Clearing first makes the count below belong to this case alone, which also rules out a
        // hidden second request or a retry.
        service.clearRequests();
        c.call();
        ASSERT_EQ(service.requests().size(), 1u);
        const auto r = service.last();
        EXPECT_EQ(r.method, c.method);
        EXPECT_EQ(r.target, c.target);
        // Reads have no body, and the closing sends no id, so their bodies are compared whole.
        if (!c.conId) {
            EXPECT_EQ(r.body, c.body);
            continue;
        }
        const QString id = QString::fromStdString(r.json()["id"].get<std::string>());
        EXPECT_TRUE(test::esUuidV4(id)) << r.body;
        EXPECT_FALSE(ids.contains(id));
        ids << id;
        // Putting the text back together around the received id proves that it is the first key
        // and that nothing else was added.
        EXPECT_EQ(r.body, R"({"id":")" + id.toStdString() + "\"," + c.body);
    }
    // Every write above was answered, so none of them may leave anything to replay.
    EXPECT_TRUE(operaciones().empty());
}

TEST_F(CajaRepositoryTest, TheDeviceIdIsMadeAndKeptOnFirstUseAndAKeychainFailureStopsTheCall) {
    // Empties the store, the device id included, so the next call has to make one.
    fakes.secureStore->values.clear();
    service.on("GET", "/caja/actual", Answer::json(404, {{"message", "Sin caja"}}));
    EXPECT_EQ(test::runSync(repo()->actual()), std::nullopt);
    const QString id = fakes.secureStore->values.value(QStringLiteral("device_id"));
    ASSERT_FALSE(id.isEmpty());
    // The id in the request is the one that was stored. If they differed, the service would see
    // another device on the next call.
    EXPECT_EQ(service.last().target, "/caja/actual?device_id=" + id.toStdString());

    service.clearRequests();
    // The device id is needed before a request can be built. A failed read therefore ends the call
    // with nothing sent, and since this is not a missing answer, nothing is queued either.
    fakes.secureStore->failReads = true;
    EXPECT_ANY_THROW(test::runSync(repo()->abrir(test::intencion(), 100)));
    EXPECT_TRUE(service.requests().empty());
    EXPECT_TRUE(operaciones().empty());
}

TEST_F(CajaRepositoryTest, CurrentRegisterIsReadFromTheServiceAndA404MeansNone) {
    // A pending local row exists, but an answer of the service wins over it.
    sembrarCaja("local-1", "dev-1", "abierta", true);

    service.on("GET", "/caja/actual", Answer::json(cajaAbiertaBody("c9")));
    // The local row is pending and open, so it would win offline; here the answer is used and
    // carries the service's id, a summary and no pending flag.
    const auto caja = test::runSync(repo()->actual());
    ASSERT_TRUE(caja.has_value());
    EXPECT_EQ(caja->id, "c9");
    EXPECT_FALSE(caja->pendienteSync);
    EXPECT_TRUE(caja->resumen.has_value());

    // Opened offline and not yet replayed: the service does not know it.
    service.on("GET", "/caja/actual", Answer::json(404, {{"message", "No hay caja abierta"}}));
    // A 404 is an answer, so the fallback is not used: the result is nullopt although "local-1" is
    // open and pending in the local table.
    EXPECT_EQ(test::runSync(repo()->actual()), std::nullopt);
}

// A server error must not be hidden behind local data. "local-1" is there to be found, and the
// call still raises the 500.
TEST_F(CajaRepositoryTest, CurrentRegisterFailuresOtherThan404AreRaised) {
    sembrarCaja("local-1", "dev-1", "abierta", true);
    service.on("GET", "/caja/actual", Answer::json(500, {{"message", "Error interno"}}));
    try {
        test::runSync(repo()->actual());
        ADD_FAILURE() << "no error";
    } catch (const ApiError &e) {
        EXPECT_EQ(e.status(), 500);
    }
    // A null body is not read as "no register": that meaning belongs to the 404. Null, an array
    // and an object with missing fields all fail as unreadable.
    for (const OJson &body : {OJson(nullptr), OJson::array(), OJson{{"id", "c1"}, {"estado", "abierta"}}}) {
        SCOPED_TRACE(body.dump());
        service.on("GET", "/caja/actual", Answer::json(body));
        EXPECT_THROW(test::runSync(repo()->actual()), json_read::TypeError);
    }
}

namespace caja_log {
// Where the handler below writes. Qt takes a plain function pointer, which cannot capture a list,
// so the target has to be reachable from outside. The list is not owned; null means messages are
// dropped.
QStringList *lineas = nullptr;
// Receives every Qt message while installed, whatever its level, and keeps the text alone.
void capturar(QtMsgType, const QMessageLogContext &, const QString &texto) {
    if (lineas) lineas->append(texto);
}
} // namespace caja_log

TEST_F(CajaRepositoryTest, FailuresOfTheCurrentRegisterAreLoggedWithoutTheAnswersValues) {
    QStringList lineas;
    // Set before the handler is installed, so no message is missed in between.
    caja_log::lineas = &lineas;
    auto *anterior = qInstallMessageHandler(caja_log::capturar);
    OJson conDatos = cajaAbiertaBody();
    conDatos["usuario"] = {{"name", "Ana Secreta"}, {"email", "ana@privado.com"}};
    // A string where a number is expected makes the parse fail, and its unusual digits are easy to
    // search for in the log.
    conDatos["monto_inicial"] = "123456789";
    // The error body carries the same personal values next to its message, so the test can tell
    // whether the log takes the message alone or the whole body.
    OJson error = conDatos;
    error["message"] = "Error interno";
    service.on("GET", "/caja/actual", Answer::json(500, error));
    EXPECT_THROW(test::runSync(repo()->actual()), ApiError);
    service.on("GET", "/caja/actual", Answer::json(conDatos));
    EXPECT_THROW(test::runSync(repo()->actual()), json_read::TypeError);
    // The checks so far do not leave the test on failure, so the previous handler is put back in
    // either case. This has to happen before the list goes out of scope, or later messages would
    // be written to a dead object.
    qInstallMessageHandler(anterior);
    caja_log::lineas = nullptr;

    const QString todo = lineas.join(u'\n');
    EXPECT_TRUE(todo.contains("CajaRepository.actual() falló con estado 500 - Error interno")) << todo.toStdString();
    EXPECT_TRUE(todo.contains("CajaRepository.actual() falló parseando la respuesta: ")) << todo.toStdString();
    EXPECT_TRUE(todo.contains("monto_inicial")) << "the keys name what came";
    // The last value is the device name that the fixture's answer contains: even harmless values
    // stay out of the log, which may show keys but not what they hold.
    for (const char *valor : {"Ana Secreta", "ana@privado.com", "123456789", "Mostrador 1"})
        EXPECT_FALSE(todo.contains(QString::fromUtf8(valor))) << valor << " in " << todo.toStdString();
}


// The call asks for one page and hands back the paging numbers as received: two periods here,
// although the service reports three pages and 41 in total.
TEST_F(CajaRepositoryTest, HistoryIsTheFirstPageAsSentWithoutOfflinePath) {
    OJson abierta = cajaAbiertaBody("c2");
    // Null for the user and the summary is valid in a list entry and gives empty fields, not a
    // parse error.
    abierta["usuario"] = nullptr;
    abierta["resumen"] = nullptr;
    service.on("GET", "/caja/historial",
               Answer::json({{"data", {abierta, cajaCerradaBody()}}, {"current_page", 1}, {"last_page", 3}, {"total", 41}}));
    const auto page = test::runSync(repo()->historial());
    ASSERT_EQ(page.data.size(), 2u);
    EXPECT_EQ(page.data[0].id, "c2");
    EXPECT_EQ(page.data[0].usuarioNombre, std::nullopt);
    EXPECT_EQ(page.data[1].diferencia, -1250);
    EXPECT_EQ(page.lastPage, 3);

    // One entry without its required fields fails the whole page; it is not skipped.
    service.on("GET", "/caja/historial", Answer::json({{"data", {{{"id", "c1"}}}}, {"current_page", 1}, {"last_page", 1}, {"total", 1}}));
    EXPECT_THROW(test::runSync(repo()->historial()), json_read::TypeError);
    // An open local row would give a fallback something to show. The error still reaches the
    // caller, so the history has no offline form.
    sembrarCaja("c3", "dev-1", "abierta", false);
    service.on("GET", "/caja/historial", Answer::dropped());
    try {
        test::runSync(repo()->historial());
        ADD_FAILURE() << "no error";
    } catch (const ApiError &e) {
        // No response at all, as opposed to an error status: callers can tell the two apart
        // through hasResponse().
        EXPECT_FALSE(e.hasResponse());
    }
}

TEST_F(CajaRepositoryTest, AnswersOfTheServiceAreWrittenThroughToTheLocalTables) {
    // This device's period: the answer names no device, the row gets this one's id.
    OJson abierta = cajaAbiertaBody("c1");
    service.on("POST", "/caja/abrir", Answer::json(abierta));
    test::runSync(repo()->abrir(test::intencion(), 500000));
    ASSERT_EQ(cajasLocales().size(), 1u);
    // The opening time comes from the answer, not from the local clock, and the final false marks
    // the row as a confirmed copy.
    EXPECT_EQ(cajasLocales()[0], (LocalCaja{"c1", 500000, std::nullopt, std::nullopt, std::nullopt, "abierta", "dev-1",
                                            QStringLiteral("Mostrador 1"),
                                            QDateTime(QDate(2026, 3, 7), QTime(8, 0), Qt::UTC), std::nullopt, false}));

    // The service already sends the withdrawal signed, so -50000 is stored unchanged rather than
    // negated again. The null note becomes an empty string in the row.
    service.on("POST", "/caja/movimiento",
               Answer::json({{"id", "m1"}, {"caja_id", "c1"}, {"tipo", "retiro"}, {"monto", -50000}, {"nota", nullptr},
                             {"created_at", "2026-03-07T09:00:00Z"}}));
    test::runSync(repo()->registrarMovimiento(test::intencion(), 50000, "Pago", "retiro"));
    EXPECT_EQ(movimientosLocales(),
              (std::vector<LocalCajaMovimiento>{{"m1", "c1", "retiro", -50000, "",
                                                 QDateTime(QDate(2026, 3, 7), QTime(9, 0), Qt::UTC), false}}));

    service.on("POST", "/caja/cerrar", Answer::json(cajaCerradaBody()));
    test::runSync(repo()->cerrar(598750));
    // Still one row: the closing answer updated the stored period and did not add another.
    ASSERT_EQ(cajasLocales().size(), 1u);
    EXPECT_EQ(cajasLocales()[0].estado, "cerrada");
    EXPECT_EQ(cajasLocales()[0].diferencia, -1250);

    // The history's periods, of any device; a row pending here is left as it is.
    sembrarCaja("c7", "dev-1", "abierta", true);
    OJson otra = cajaAbiertaBody("c5");
    otra["device_id"] = "dev-2";
    // A closed period under the id of a row that is open and pending here. Had it been written,
    // the state below would read "cerrada" and the unsent local change would be lost.
    OJson pendienteAqui = cajaCerradaBody();
    pendienteAqui["id"] = "c7";
    service.on("GET", "/caja/historial",
               Answer::json({{"data", {otra, pendienteAqui}}, {"current_page", 1}, {"last_page", 1}, {"total", 2}}));
    test::runSync(repo()->historial());
    std::map<QString, LocalCaja> porId;
    for (const auto &fila : cajasLocales()) porId.emplace(fila.id, fila);
    // "c1" from the calls above, "c5" from the history and the seeded "c7".
    ASSERT_EQ(porId.size(), 3u);
    EXPECT_EQ(porId.at("c5").deviceId, "dev-2");
    EXPECT_EQ(porId.at("c7").estado, "abierta");
    EXPECT_TRUE(porId.at("c7").pendienteSync);

    // An answer the local row cannot take (no "created_at") is still the call's result.
    OJson sinFecha = cajaAbiertaBody("c9");
    sinFecha.erase("created_at");
    service.on("GET", "/caja/actual", Answer::json(sinFecha));
    // Failing to store a copy does not spoil the read: the caller gets "c9", and the table keeps
    // its three rows.
    EXPECT_EQ(test::runSync(repo()->actual())->id, "c9");
    EXPECT_EQ(cajasLocales().size(), 3u);
    EXPECT_TRUE(operaciones().empty());
}

// Online opening, then an offline opening that the service refuses on replay: the offline read
// and close still find one register, the one the service holds.
TEST_F(CajaRepositoryTest, ARefusedOfflineOpeningAfterAnOnlineOneLeavesTheOnlineRegisterCurrent) {
    container().read(auth_providers::apiClientProvider)->setToken(QStringLiteral("tok-1"));
    service.on("POST", "/caja/abrir", Answer::json(cajaAbiertaBody("c1")));
    // This answered opening leaves "c1" in the local table as a confirmed copy.
    test::runSync(repo()->abrir(test::intencion(), 500000));

    service.on("POST", "/caja/abrir", Answer::dropped());
    // The dropped answer adds a second open row, now pending. By the offline ranking it comes
    // before "c1" for as long as it stays open and pending.
    const CajaModel local = test::runSync(repo()->abrir(test::intencion(), 1000));
    EXPECT_TRUE(local.pendienteSync);

    // The replay is refused; the pull brings the service's copy of c1.
    service.on("POST", "/caja/abrir", Answer::json(422, {{"message", "Ya hay una caja abierta"}}));
    // The pulled copy names its device. That keeps it among the rows this device may pick as its
    // current register.
    OJson c1 = cajaAbiertaBody("c1");
    c1["device_id"] = "dev-1";
    service.on("GET", "/sync/pull",
               Answer::json({{"changes", {{"cajas", {c1}}}}, {"server_time", "2026-03-07T10:00:00Z"}}));
    test::runSync(container().read(sync_providers::syncServiceProvider)->sincronizar());
    ASSERT_EQ(operaciones().size(), 1u);
    // The refused operation stays in the queue as "fallida" instead of being deleted or left
    // waiting as "pendiente".
    EXPECT_EQ(operaciones()[0].estado, "fallida");

    service.on("GET", "/caja/actual", Answer::dropped());
    service.on("POST", "/caja/cerrar", Answer::dropped());
    const auto actual = test::runSync(repo()->actual());
    ASSERT_TRUE(actual.has_value());
    // If the refused opening still counted as open and pending, it would rank first and be
    // returned here in place of "c1".
    EXPECT_EQ(actual->id, "c1");
    EXPECT_EQ(test::runSync(repo()->cerrar(500000)).id, "c1");
    // Closing "c1" leaves nothing open, so the refused opening does not come back as current
    // either.
    EXPECT_EQ(test::runSync(repo()->actual()), std::nullopt);
}

// A receive time-out is no proof the write was not recorded: the replay sends the same id, so
// the service sees one write twice, never two writes.
TEST_F(CajaRepositoryTest, AWriteWhoseAnswerIsLostIsReplayedWithTheSameId) {
    // The client gives up after 300 ms while the answers below take 1500 ms. The request does
    // reach the service, but its answer comes too late, which the repository treats like no
    // answer.
    masOverrides = {auth_providers::apiClientProvider.overrideWith([](state::Ref) {
        return std::make_shared<ApiClient>(ApiClient::Timeouts{std::chrono::seconds(5), std::chrono::milliseconds(300)});
    })};
    // The override takes effect in a new container, so this has to come before the token is set
    // and the repository is read.
    resetContainer();
    container().read(auth_providers::apiClientProvider)->setToken(QStringLiteral("tok-1"));
    // Gives the movement an open register to be stored under.
    sembrarCaja("c1", "dev-1", "abierta", false);
    const auto tarde = std::chrono::milliseconds(1500);
    service.on("POST", "/caja/abrir", Answer::json(cajaAbiertaBody("x")).after(tarde));
    service.on("POST", "/caja/movimiento", Answer::json({{"id", "m"}, {"tipo", "ingreso"}, {"monto", 5}}).after(tarde));
    const CajaModel abierta = test::runSync(repo()->abrir(test::intencion(), 1000));
    const CajaMovimientoModel movimiento = test::runSync(repo()->registrarMovimiento(test::intencion(), 5, "x", "ingreso"));
    EXPECT_TRUE(abierta.pendienteSync);

    // The same answers without the delay, so that the replay can finish. Their ids differ from the
    // ones sent; the test looks at the requests alone.
    service.on("POST", "/caja/abrir", Answer::json(cajaAbiertaBody("x")));
    service.on("POST", "/caja/movimiento", Answer::json({{"id", "m"}, {"tipo", "ingreso"}, {"monto", 5}}));
    service.on("GET", "/sync/pull", Answer::json({{"server_time", "2026-03-07T10:00:00Z"}}));
    test::runSync(container().read(sync_providers::syncServiceProvider)->sincronizar());
    // An empty queue shows that both replays were accepted and removed.
    EXPECT_TRUE(operaciones().empty());

    for (const auto &[path, id] : {std::pair{"/caja/abrir", abierta.id}, std::pair{"/caja/movimiento", movimiento.id}}) {
        SCOPED_TRACE(path);
        const auto enviados = service.requests("POST", path);
        // Two requests for each path, the late one and its replay. Both carry the id the caller
        // already holds, which is how the service can recognise the second as a repeat.
        ASSERT_EQ(enviados.size(), 2u);
        EXPECT_EQ(enviados[0].json()["id"], id.toStdString());
        EXPECT_EQ(enviados[1].json()["id"], id.toStdString());
    }
}
