// The cash-register repository without an answer: the local rows and the queue it falls back to.
#include "app/services/caja_repository_fixture.h"

using namespace caja_repository_test;

// With the service away, actual() falls back to the local rows and accepts one only if it matches
// both this device's id and the open state. "otra" fails the first condition and "vieja" the
// second, so a filter that dropped either one would return a register here instead of nullopt.
TEST_F(CajaRepositoryTest, WithoutAnAnswerTheCurrentRegisterIsThisDevicesOpenLocalRow) {
    sinConexion();
    EXPECT_EQ(test::runSync(repo()->actual()), std::nullopt);

    // Rows of other devices and closed rows do not count.
    sembrarCaja("otra", "dev-2", "abierta", false);
    sembrarCaja("vieja", "dev-1", "cerrada", false);
    EXPECT_EQ(test::runSync(repo()->actual()), std::nullopt);

    // Copied from the service by the pull: not pending, no summary, no user.
    sembrarCaja("c1", "dev-1", "abierta", false);
    const auto caja = test::runSync(repo()->actual());
    ASSERT_TRUE(caja.has_value());
    CajaModel esperada;
    esperada.id = "c1";
    esperada.montoInicial = 300000;
    esperada.estado = "abierta";
    esperada.nombreDispositivo = "Caja 2";
    // The seeded row opened one day before kAhoraCaja, and the model takes its opening moment from
    // the row's ocurridaEn, not from the time of the read.
    esperada.abiertaAt = kAhoraCaja.addDays(-1).toLocalTime();
    EXPECT_EQ(*caja, esperada);

}

// Ranking among this device's open rows: pending before copied, then the latest ocurridaEn first.
// Several open rows can coexist locally, so every offline call that needs "the" register has to
// agree on this order.
TEST_F(CajaRepositoryTest, WithSeveralOpenLocalRowsThePendingOneThenTheNewestIsTheCurrentOne) {
    sinConexion();
    // sembrarCaja takes no date, so the rows are inserted directly here to control how old each
    // one is.
    auto sembrar = [&](const QString &id, bool pendiente, int dias) {
        auto db = database();
        test::runSync(db->into(db->localCajas)
                          .insert(LocalCajasCompanion::insert({.id = id,
                                                               .montoInicial = 100,
                                                               .estado = "abierta",
                                                               .deviceId = "dev-1",
                                                               .ocurridaEn = kAhoraCaja.addDays(dias),
                                                               .pendienteSync = pendiente})));
    };
    sembrar("copia-vieja", false, -3);
    sembrar("copia-nueva", false, -2);
    EXPECT_EQ(test::runSync(repo()->actual())->id, "copia-nueva");
    // At five days old this is the oldest row so far, yet it beats the copy from two days ago: the
    // pending flag is compared before the date.
    sembrar("pendiente-vieja", true, -5);
    EXPECT_EQ(test::runSync(repo()->actual())->id, "pendiente-vieja");
    // Both pending rows tie on the flag, so the date decides: four days ago wins over five.
    sembrar("pendiente-nueva", true, -4);
    EXPECT_EQ(test::runSync(repo()->actual())->id, "pendiente-nueva");

    // A movement and a closing without an answer go to that same row.
    const CajaMovimientoModel m = test::runSync(repo()->registrarMovimiento(test::intencion(), 700, "Propina", "ingreso"));
    ASSERT_EQ(movimientosLocales().size(), 1u);
    EXPECT_EQ(movimientosLocales()[0].cajaId, "pendiente-nueva");
    EXPECT_EQ(test::runSync(repo()->cerrar(800)).id, "pendiente-nueva");
    // The closing touched just the row it picked. The other three are still open, and the next one
    // in the ranking, the older pending row, becomes current.
    EXPECT_EQ(test::runSync(repo()->actual())->id, "pendiente-vieja");
}

// When the POST gets no answer, abrir() makes the period itself: it returns a pending model,
// stores the same data as a local row and queues an operation under the same id.
TEST_F(CajaRepositoryTest, OpeningWithoutAnAnswerStoresAPendingPeriodAndQueuesIt) {
    // The clock stands still at kAhoraCaja, so the model, the row and the queued text can be
    // compared with exact times. The scope has to outlive the calls under test.
    test::FakeTimers timers(kAhoraCaja);
    test::FakeTimersScope scope(timers);
    service.on("POST", "/caja/abrir", Answer::dropped());

    const CajaModel sinNombre = test::runSync(repo()->abrir(test::intencion(), 250000));
    EXPECT_TRUE(test::esUuidV4(sinNombre.id)) << sinNombre.id.toStdString();
    CajaModel esperada;
    // The id is random, so its form is checked first and its value then copied into the
    // expectation; the other fields are compared with fixed values.
    esperada.id = sinNombre.id;
    esperada.montoInicial = 250000;
    esperada.estado = "abierta";
    esperada.abiertaAt = kAhoraCaja.toLocalTime();
    esperada.pendienteSync = true;
    EXPECT_EQ(sinNombre, esperada);

    // The stored device name is trimmed before use: " Mostrador 2 " becomes "Mostrador 2" in the
    // model and in the queued payload.
    fakes.secureStore->values.insert(QStringLiteral("device_nombre"), QStringLiteral(" Mostrador 2 "));
    const CajaModel conNombre = test::runSync(repo()->abrir(test::intencion(), 0));
    EXPECT_EQ(conNombre.nombreDispositivo, "Mostrador 2");

    const auto filas = cajasLocales();
    // A second opening while one is still pending is not refused locally. Both are kept, and the
    // service decides when they are replayed.
    ASSERT_EQ(filas.size(), 2u);
    // Random ids give no predictable row order, so the row is looked up by id.
    const LocalCaja &fila = filas[0].id == sinNombre.id ? filas[0] : filas[1];
    // The values are positional: the three empty ones after the opening amount are closing
    // figures, the empty one after the device is its name, and the empty one before the final
    // pending flag is the closing time.
    EXPECT_EQ(fila, (LocalCaja{sinNombre.id, 250000, std::nullopt, std::nullopt, std::nullopt, "abierta", "dev-1",
                               std::nullopt, kAhoraCaja, std::nullopt, true}));

    const auto ops = operaciones();
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].tipoOperacion, "abrir_caja");
    EXPECT_EQ(ops[0].entidadLocalId, sinNombre.id);
    EXPECT_EQ(ops[0].ocurridaEn, kAhoraCaja);
    EXPECT_EQ(ops[0].estado, "pendiente");
    // Compared as text, which pins key order and time format too. Without a stored name the queued
    // payload leaves nombre_dispositivo out, whereas the direct request sends it as null.
    EXPECT_EQ(ops[0].payload.toStdString(), R"({"id":")" + sinNombre.id.toStdString() +
                                                R"(","monto_inicial":250000,"device_id":"dev-1",)"
                                                R"("ocurrida_en":"2026-03-07T09:05:03.000Z"})");
    EXPECT_EQ(ops[1].entidadLocalId, conNombre.id);
    // An opening amount of zero is a real value and stays in the payload.
    EXPECT_EQ(ops[1].payload.toStdString(), R"({"id":")" + conNombre.id.toStdString() +
                                                R"(","monto_inicial":0,"device_id":"dev-1",)"
                                                R"("nombre_dispositivo":"Mostrador 2",)"
                                                R"("ocurrida_en":"2026-03-07T09:05:03.000Z"})");

}

TEST_F(CajaRepositoryTest, APeriodOpenedOfflineIsTheCurrentOneWhileTheServiceIsAway) {
    service.on("POST", "/caja/abrir", Answer::dropped());
    fakes.secureStore->values.insert(QStringLiteral("device_nombre"), QStringLiteral("Mostrador 2"));
    const CajaModel abierta = test::runSync(repo()->abrir(test::intencion(), 1000));
    // The opening above was never confirmed, so with this GET dropped as well the local row is the
    // only place actual() can find the register.
    service.on("GET", "/caja/actual", Answer::dropped());
    const auto actual = test::runSync(repo()->actual());
    ASSERT_TRUE(actual.has_value());
    EXPECT_EQ(actual->id, abierta.id);
    EXPECT_TRUE(actual->pendienteSync);
    EXPECT_EQ(actual->nombreDispositivo, "Mostrador 2");
    // A local row carries no summary, so the model's resumen stays empty until the service
    // answers.
    EXPECT_EQ(actual->resumen, std::nullopt);
}

// The offline path is for a missing answer alone. A refusal or an unreadable body means the
// service did reply, and queueing the write then would send it a second time.
TEST_F(CajaRepositoryTest, AnErrorAnswerOrAnUnreadableOneStoresNothingLocally) {
    // An open row gives the closing and the movement something they could wrongly change; without
    // it the final checks on the tables would prove less.
    sembrarCaja("c1", "dev-1", "abierta", false);
    const std::vector<std::pair<std::string, std::function<void()>>> calls = {
        {"/caja/abrir", [&] { test::runSync(repo()->abrir(test::intencion(), 100)); }},
        {"/caja/cerrar", [&] { test::runSync(repo()->cerrar(100)); }},
        {"/caja/movimiento", [&] { test::runSync(repo()->registrarMovimiento(test::intencion(), 100, "x", "ingreso")); }},
    };
    for (const auto &[path, call] : calls) {
        SCOPED_TRACE(path);
        service.on("POST", path, Answer::json(422, {{"message", "Ya hay una caja abierta"}}));
        // EXPECT_THROW cannot look at the status, so the exception is caught by hand; ADD_FAILURE
        // is reached only when the call returns normally.
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const ApiError &e) {
            EXPECT_EQ(e.status(), 422);
        }
        // Registering the same path again replaces the 422. This body is valid JSON but lacks the
        // fields of the model, so the parser raises TypeError.
        service.on("POST", path, Answer::json({{"ok", true}}));
        EXPECT_THROW(call(), json_read::TypeError);
    }
    EXPECT_TRUE(operaciones().empty());
    EXPECT_TRUE(movimientosLocales().empty());
    ASSERT_EQ(cajasLocales().size(), 1u);
    EXPECT_EQ(cajasLocales()[0].estado, "abierta");
}

// The local row and the payload use different sign rules: a withdrawal of 50000 is stored as
// -50000 but queued as 50000 with tipo "retiro". Sending the stored value would change what the
// service receives.
TEST_F(CajaRepositoryTest, AMovementWithoutAnAnswerIsStoredSignedAndQueuedWithThePositiveAmount) {
    test::FakeTimers timers(kAhoraCaja);
    test::FakeTimersScope scope(timers);
    sembrarCaja("c1", "dev-1", "abierta", false);
    // Another device's open register sits next to ours to show that movements go to "c1" and not
    // to just any open row.
    sembrarCaja("otra", "dev-2", "abierta", false);
    sinConexion();

    const CajaMovimientoModel retiro = test::runSync(repo()->registrarMovimiento(test::intencion(), 50000, "Pago proveedor", "retiro"));
    const CajaMovimientoModel ingreso = test::runSync(repo()->registrarMovimiento(test::intencion(), 2500, "Cambio", "ingreso"));
    EXPECT_TRUE(test::esUuidV4(retiro.id));
    EXPECT_NE(retiro.id, ingreso.id);

    auto movimientos = movimientosLocales();
    ASSERT_EQ(movimientos.size(), 2u);
    // Sorting by signed amount gives a fixed order to compare, -50000 before 2500, without relying
    // on how the rows come back.
    std::sort(movimientos.begin(), movimientos.end(), [](const auto &a, const auto &b) { return a.monto < b.monto; });
    EXPECT_EQ(movimientos[0], (LocalCajaMovimiento{retiro.id, "c1", "retiro", -50000, "Pago proveedor", kAhoraCaja, true}));
    EXPECT_EQ(movimientos[1], (LocalCajaMovimiento{ingreso.id, "c1", "ingreso", 2500, "Cambio", kAhoraCaja, true}));

    const auto ops = operaciones();
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].tipoOperacion, "registrar_movimiento");
    EXPECT_EQ(ops[0].entidadLocalId, retiro.id);
    // The payload names the device but no register; the link to "c1" exists in the local row
    // alone.
    EXPECT_EQ(ops[0].payload.toStdString(), R"({"id":")" + retiro.id.toStdString() +
                                                R"(","tipo":"retiro","monto":50000,"nota":"Pago proveedor",)"
                                                R"("device_id":"dev-1","ocurrida_en":"2026-03-07T09:05:03.000Z"})");
}

// A local movement needs a register to belong to. With the one local row closed there is none, so
// the row is skipped, but the operation is still queued under the returned id and the movement is
// not lost.
TEST_F(CajaRepositoryTest, AMovementWithoutAnAnswerOrAnOpenLocalRowIsOnlyQueued) {
    sembrarCaja("vieja", "dev-1", "cerrada", false);
    sinConexion();
    const CajaMovimientoModel m = test::runSync(repo()->registrarMovimiento(test::intencion(), 700, "Propina", "ingreso"));
    EXPECT_TRUE(movimientosLocales().empty());
    const auto ops = operaciones();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].entidadLocalId, m.id);
    EXPECT_EQ(ops[0].tipoOperacion, "registrar_movimiento");
}

// An offline closing rewrites the existing row: state, declared amount, closing time and the
// pending flag change, while the opening data and the device name stay.
TEST_F(CajaRepositoryTest, ClosingWithoutAnAnswerClosesTheLocalRowAndQueuesTheClosing) {
    test::FakeTimers timers(kAhoraCaja);
    test::FakeTimersScope scope(timers);
    sembrarCaja("c1", "dev-1", "abierta", false);
    sembrarCaja("otra", "dev-2", "abierta", false);
    sinConexion();

    const CajaModel cerrada = test::runSync(repo()->cerrar(598750));
    CajaModel esperada;
    esperada.id = "c1";
    esperada.montoInicial = 300000;
    esperada.estado = "cerrada";
    esperada.montoFinalDeclarado = 598750;
    esperada.cerradaAt = kAhoraCaja.toLocalTime();
    esperada.nombreDispositivo = "Caja 2";
    esperada.pendienteSync = true;
    EXPECT_EQ(cerrada, esperada);

    for (const LocalCaja &fila : cajasLocales()) {
        SCOPED_TRACE(fila.id.toStdString());
        if (fila.id == "otra") {
            EXPECT_EQ(fila.estado, "abierta");
            continue;
        }
        // The two empty values after the declared 598750 stay empty offline: the repository stores
        // what was counted and works out no difference. Opening and closing times are one day
        // apart, as seeded.
        EXPECT_EQ(fila, (LocalCaja{"c1", 300000, 598750, std::nullopt, std::nullopt, "cerrada", "dev-1",
                                   QStringLiteral("Caja 2"), kAhoraCaja.addDays(-1), kAhoraCaja, true}));
    }
    const auto ops = operaciones();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].tipoOperacion, "cerrar_caja");
    EXPECT_EQ(ops[0].entidadLocalId, "c1");
    // A closing carries no id of its own. It points at the register through caja_id, which is also
    // the operation's entidadLocalId.
    EXPECT_EQ(ops[0].payload.toStdString(),
              R"({"caja_id":"c1","monto_final_declarado":598750,"device_id":"dev-1","ocurrida_en":"2026-03-07T09:05:03.000Z"})");

    // Closed: no open register any more.
    EXPECT_EQ(test::runSync(repo()->actual()), std::nullopt);
}

TEST_F(CajaRepositoryTest, ClosingWithoutAnAnswerOrAnOpenLocalRowStillQueuesTheClosing) {
    sinConexion();
    const CajaModel cerrada = test::runSync(repo()->cerrar(0));
    // With no row to close, the returned model has an empty id and a zero opening amount, but it
    // still reports the closing as done and pending.
    EXPECT_EQ(cerrada.id, "");
    EXPECT_EQ(cerrada.montoInicial, 0);
    EXPECT_EQ(cerrada.estado, "cerrada");
    EXPECT_EQ(cerrada.montoFinalDeclarado, 0);
    EXPECT_TRUE(cerrada.pendienteSync);
    EXPECT_EQ(cerrada.nombreDispositivo, std::nullopt);
    EXPECT_TRUE(cajasLocales().empty());
    const auto ops = operaciones();
    ASSERT_EQ(ops.size(), 1u);
    // There is no register id to file the operation under, so a fresh UUID takes its place.
    EXPECT_TRUE(test::esUuidV4(ops[0].entidadLocalId));
    // The clock is not faked here, so the time cannot be compared as text. The ordered JSON type
    // keeps the keys as written, which still lets the test check their order and that caja_id is
    // absent.
    const OJson payload = OJson::parse(ops[0].payload.toStdString());
    std::vector<std::string> keys;
    for (const auto &item : payload.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"monto_final_declarado", "device_id", "ocurrida_en"}));
    EXPECT_TRUE(payload["ocurrida_en"].get<std::string>().ends_with("Z"));
}

TEST_F(CajaRepositoryTest, AQueuedClosingNamesThePeriodShownEvenWithoutALocalRow) {
    sinConexion();
    // The second argument names the period on screen. It reaches the payload as caja_id even
    // though no local row has that id; without it, as in the test before, the key would be
    // missing.
    test::runSync(repo()->cerrar(1500, QStringLiteral("k-servicio")));
    const auto ops = operaciones();
    ASSERT_EQ(ops.size(), 1u);
    const OJson payload = OJson::parse(ops[0].payload.toStdString());
    EXPECT_EQ(payload["caja_id"], "k-servicio");
    EXPECT_EQ(payload["monto_final_declarado"], 1500);
}

TEST_F(CajaRepositoryTest, TheLocalRowsAndTheQueuedOperationAreStoredTogetherOrNotAtAll) {
    // Seeding first also creates the database file and its tables, which the raw connection below
    // needs for its trigger.
    sembrarCaja("c1", "dev-1", "abierta", false);
    {
        test::RawSqliteFile raw(file.path());
        // RAISE(ABORT) undoes just the failing insert and leaves an open transaction alive. A row
        // written earlier in that transaction disappears only if the repository rolls it back,
        // which is what this test checks.
        raw.exec(QStringLiteral("CREATE TRIGGER cola_llena BEFORE INSERT ON operaciones_pendientes "
                                "BEGIN SELECT RAISE(ABORT, 'cola llena'); END;"));
    }
    sinConexion();
    EXPECT_ANY_THROW(test::runSync(repo()->abrir(test::intencion(), 100)));
    EXPECT_ANY_THROW(test::runSync(repo()->registrarMovimiento(test::intencion(), 100, "x", "retiro")));
    EXPECT_ANY_THROW(test::runSync(repo()->cerrar(100)));
    // Each of the three calls would leave its own trace if it were half stored: a second register,
    // a movement, or "c1" closed and pending.
    const auto filas = cajasLocales();
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0].estado, "abierta");
    EXPECT_FALSE(filas[0].pendienteSync);
    EXPECT_TRUE(movimientosLocales().empty());
    EXPECT_TRUE(operaciones().empty());
}
