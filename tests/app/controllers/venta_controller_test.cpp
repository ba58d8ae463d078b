// Recording a sale: the request, the offline sale in the local tables and the queue, and the
// controller with what follows a recorded sale, against the fake service and a real database.
#include "app_fixture.h"
#include "articulo_de_prueba.h"
#include "escrituras_sin_mapa.h"
#include "fake_timers.h"
#include "local_database.h"
#include "signed_in.h"

#include "controllers/caja_controller.h"
#include "controllers/cart_controller.h"
#include "controllers/venta_controller.h"
#include "controllers/venta_en_curso.h"
#include "core/network/api_error.h"
#include "providers/notificaciones_providers.h"
#include "providers/ventas_providers.h"

#include <QRegularExpression>

using test::Answer;
using OJson = nlohmann::ordered_json;
using VentaState = state::AsyncValue<std::optional<VentaModel>>;

namespace venta_test {

// Given to sales by hand so that the request, the local rows and the queue can be compared with
// one known value.
const char *const kId = "5f0c8a8e-3a52-4d8e-9e6c-1b2d3c4d5e6f";

using test::articulo;

// The amounts fit dosLineas: 3 × 1000 + 1 × 250 = 3250. The id is fixed unless a caller passes
// another, so answers to several sales describe the same one.
OJson ventaRegistrada(const std::string &id = kId, qint64 numero = 41) {
    return {{"id", id},
            {"numero", numero},
            {"subtotal", 3250},
            {"descuento", 0},
            {"total", 3250},
            {"forma_pago", "efectivo"},
            {"tipo_comprobante", "X"},
            {"estado", "completada"},
            {"device_id", "dev-1"},
            {"created_at", "2026-03-07T09:05:03Z"},
            {"items", OJson::array()}};
}

// Checks the version digit 4 and the variant digit 8, 9, a or b, and accepts lower case alone. The
// anchors refuse braces or anything else around the id.
bool esUuidV4(const QString &text) {
    static const QRegularExpression uuid(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    return uuid.match(text).hasMatch();
}

class VentaCreacionTest : public test::AppFixture {
protected:
    // Most of these sales go straight through the repository.
    const test::escrituras_sin_mapa::FueraDelMapa porDebajo;
    test::TempDatabaseFile file;
    // The 250 ms are there on purpose: the queued request keeps them while the table drops them,
    // so the two forms can be told apart.
    test::FakeTimers timers{QDateTime(QDate(2026, 3, 7), QTime(9, 5, 3, 250), Qt::UTC)};
    // Comes after the clock it refers to, so that it is destroyed first.
    test::FakeTimersScope timersScope{timers};
    std::vector<state::Override> overrides() override {
        return {test::localDatabaseOverride(file), test::signedInAs(test::user(QStringLiteral("Ana")))};
    }
    // The device id is stored before any sale is made, because it goes into the request and the
    // local row and has to be known to be compared. The two answers serve what the controller
    // reads after a sale.
    void SetUp() override {
        AppFixture::SetUp();
        fakes.secureStore->values.insert(QStringLiteral("device_id"), QStringLiteral("dev-1"));
        service.on("GET", "/caja/actual", Answer::json(404, {{"message", "Sin caja"}}));
        service.on("GET", "/notificaciones", Answer::json({{"total", 0}, {"data", OJson::array()}}));
    }

    // Read from the container at each call, not kept in a field: tests replace the container, and
    // a kept repository would belong to the one before.
    std::shared_ptr<VentasRepository> repo() { return container().read(ventas_providers::ventasRepositoryProvider); }
    std::shared_ptr<AppDatabase> database() { return container().read(sync_providers::appDatabaseProvider); }
    // Reads a whole table and waits for it. The local pointer keeps the database open until the
    // query has finished.
    template <typename T> auto filas(const T &tabla) {
        auto db = database();
        return test::runSync(db->select(tabla).get());
    }
    // Writes the customer straight into the local table, where the offline pricing looks for the
    // discount; the service knows nothing of it.
    void clienteLocal(const QString &id, qint64 porcentaje) {
        auto db = database();
        test::runSync(db->into(db->localClientes)
                          .insert(LocalClientesCompanion::insert(
                              {.id = id, .nombre = QStringLiteral("Cliente"), .porcentajeDescuento = porcentaje})));
    }
    // Two lines worth 3250 together, paid in cash, with no customer and no invoice; what is not
    // named keeps its default, and tests change the fields they are about.
    NuevaVenta dosLineas() {
        return {.formaPago = QStringLiteral("efectivo"),
                .id = QString::fromLatin1(kId),
                .items = {CartItem{articulo("a1", 1000), 3}, CartItem{articulo("a2", 250), 1}}};
    }
    // The request goes out but no answer comes back, which the repository treats as being offline.
    void sinConexion() { service.on("POST", "/ventas", Answer::dropped()); }
};

TEST_F(VentaCreacionTest, TheRequestNamesArticlesAndQuantitiesOnlyInTheServicesOrder) {
    service.on("POST", "/ventas", Answer::json(201, ventaRegistrada()));
    struct Case {
        const char *name;
        NuevaVenta venta;
        std::string cuerpo;
    };
    // Sets each optional part, so the second body shows where the customer and the order id go:
    // after the device and before the items.
    NuevaVenta completa = dosLineas();
    completa.clienteId = QStringLiteral("c/1");
    completa.facturar = true;
    completa.formaPago = QStringLiteral("tarjeta");
    completa.mpOrderId = QStringLiteral("ord-9");
    const std::vector<Case> cases = {
        {"cash, no customer, no invoice", dosLineas(),
         R"({"id":"5f0c8a8e-3a52-4d8e-9e6c-1b2d3c4d5e6f","tipo_comprobante":"X","forma_pago":"efectivo","device_id":"dev-1",)"
         R"("items":[{"articulo_id":"a1","cantidad":3},{"articulo_id":"a2","cantidad":1}]})"},
        {"card charged on a Point terminal, customer, invoice", completa,
         R"({"id":"5f0c8a8e-3a52-4d8e-9e6c-1b2d3c4d5e6f","tipo_comprobante":"F","forma_pago":"tarjeta","device_id":"dev-1",)"
         R"("cliente_id":"c/1","mp_order_id":"ord-9","items":[{"articulo_id":"a1","cantidad":3},{"articulo_id":"a2","cantidad":1}]})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case may send one request; without clearing, the count in the second would include
        // the first.
        service.clearRequests();
        const VentaModel venta = test::runSync(repo()->crear(c.venta));
        EXPECT_EQ(venta.numero, 41);
        EXPECT_FALSE(venta.pendienteSync);
        ASSERT_EQ(service.requests().size(), 1u);
        // Compared as text, not as parsed JSON, so the order of the keys counts, and a price or a
        // null that slipped into the body would fail.
        EXPECT_EQ(service.last().body, c.cuerpo);
    }
    // The answer is written through: the local copy holds the service's sale, not pending.
    auto db = database();
    // The wait allows for a write that ends after crear has returned. Both cases were answered
    // with the same id, so one row also means that the second answer replaced the first instead of
    // adding to it.
    ASSERT_TRUE(test::waitUntil([&] { return filas(db->localVentas).size() == 1; }));
    EXPECT_EQ(filas(db->localVentas)[0].numero, 41);
    EXPECT_FALSE(filas(db->localVentas)[0].pendienteSync);
    EXPECT_TRUE(filas(db->operacionesPendientes).empty());
}

TEST_F(VentaCreacionTest, WithoutAnIdOneIsMadeBeforeTheFirstAttemptAndKeptOffline) {
    NuevaVenta venta = dosLineas();
    // Leaves the choice of the id to the repository.
    venta.id.reset();
    service.on("POST", "/ventas", Answer::dropped());
    const VentaModel guardada = test::runSync(repo()->crear(venta));
    // The id is taken from the body that was really sent; the result, the local row, the operation
    // and its payload are then held against it. An id made again after the failure would let the
    // replay record a second sale.
    const QString enviado = QString::fromStdString(service.last().json()["id"].get<std::string>());
    EXPECT_TRUE(esUuidV4(enviado));
    EXPECT_EQ(guardada.id, enviado);
    auto db = database();
    ASSERT_EQ(filas(db->localVentas).size(), 1u);
    EXPECT_EQ(filas(db->localVentas)[0].id, enviado);
    const auto ops = filas(db->operacionesPendientes);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].entidadLocalId, enviado);
    EXPECT_EQ(QString::fromStdString(OJson::parse(ops[0].payload.toStdString())["id"].get<std::string>()), enviado);
}

// A gateway's 502 (or 504, 408, 429, 500, 503) may follow a sale the service recorded: it is
// queued under the id it was sent with, as an unanswered one is, and the replay records it once.
TEST_F(VentaCreacionTest, AnAnswerThatLeavesTheOutcomeOpenQueuesTheSaleUnderItsId) {
    int n = 0;
    for (const int status : {408, 429, 500, 502, 503, 504}) {
        SCOPED_TRACE(status);
        service.on("POST", "/ventas", Answer::json(status, {{"message", "x"}}));
        NuevaVenta venta = dosLineas();
        // A separate id for each status, so the queued operations can be told apart as they pile
        // up over the loop.
        venta.id = QStringLiteral("venta-%1").arg(status);
        // The call returns a pending sale instead of throwing: for the cashier the sale is done,
        // whatever the service answered.
        const VentaModel guardada = test::runSync(repo()->crear(venta));
        EXPECT_EQ(guardada.id, *venta.id);
        EXPECT_TRUE(guardada.pendienteSync);
        ++n;
        auto db = database();
        const auto ops = filas(db->operacionesPendientes);
        // The queue is not cleared between statuses, so it grows from 1 to 6, and the last entry
        // belongs to the current one.
        ASSERT_EQ(ops.size(), size_t(n));
        EXPECT_EQ(ops.back().entidadLocalId, *venta.id);
        EXPECT_EQ(OJson::parse(ops.back().payload.toStdString())["id"], venta.id->toStdString());
        EXPECT_EQ(OJson::parse(service.last().body)["id"], venta.id->toStdString());
    }
}

TEST_F(VentaCreacionTest, AnOfflineSaleIsPricedFromTheCartWithTheLocalCustomersDiscount) {
    clienteLocal(QStringLiteral("c10"), 10);
    // A discount above 100 % is possible in the local row; the case with it shows that it is cut
    // to the subtotal, 12345, so the total stops at 0 instead of going negative.
    clienteLocal(QStringLiteral("c150"), 150);
    struct Case {
        const char *name;
        std::optional<QString> cliente;
        qint64 descuento, total;
    };
    const std::vector<Case> cases = {
        {"10 %: 1234.5 rounds away from zero", QStringLiteral("c10"), 1235, 11110},
        {"no local row", QStringLiteral("c-otro"), 0, 12345},
        {"no customer", std::nullopt, 0, 12345},
        {"150 %", QStringLiteral("c150"), 12345, 0},
    };
    // With the service out of reach, the amounts have to come from the cart and the local
    // customer.
    sinConexion();
    auto db = database();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one sale id, and each expects exactly one row per table, so the three
        // tables are emptied through a separate connection to the same file. The customers stay.
        test::RawSqliteFile(file.path()).exec(QStringLiteral("DELETE FROM local_ventas; DELETE FROM local_venta_items; "
                                                             "DELETE FROM operaciones_pendientes;"));
        // 3 × 4115 = 12345, an odd subtotal chosen so that 10 % falls on a half: 1234.5 becomes
        // 1235 and leaves 11110. The invoice is asked for to show that the request says "F" while
        // the local row says "X".
        NuevaVenta venta{.clienteId = c.cliente,
                         .facturar = true,
                         .formaPago = QStringLiteral("cuenta_corriente"),
                         .id = QString::fromLatin1(kId),
                         .items = {CartItem{articulo("a1", 4115), 3}}};
        const VentaModel guardada = test::runSync(repo()->crear(venta));
        EXPECT_TRUE(guardada.pendienteSync);
        // The service hands out the number, so a sale it has not recorded has none.
        EXPECT_EQ(guardada.numero, std::nullopt);
        EXPECT_EQ(guardada.id, kId);
        EXPECT_EQ(guardada.subtotal, 12345);
        EXPECT_EQ(guardada.descuento, c.descuento);
        EXPECT_EQ(guardada.total, c.total);
        EXPECT_EQ(guardada.estado, "completada");
        EXPECT_FALSE(guardada.cobradaConMercadoPago);
        // The returned sale does not carry its lines, although they are stored, as the rows read
        // below show.
        EXPECT_EQ(guardada.items, std::nullopt);

        const auto ventas = filas(db->localVentas);
        ASSERT_EQ(ventas.size(), 1u);
        EXPECT_EQ(ventas[0].id, kId);
        // The customer is kept even when there is no local row for it; just the discount falls to
        // 0.
        EXPECT_EQ(ventas[0].clienteId, c.cliente);
        EXPECT_EQ(ventas[0].tipoComprobante, "X"); // whatever the invoice flag
        EXPECT_EQ(ventas[0].formaPago, "cuenta_corriente");
        EXPECT_EQ(ventas[0].subtotal, 12345);
        EXPECT_EQ(ventas[0].descuento, c.descuento);
        EXPECT_EQ(ventas[0].total, c.total);
        EXPECT_EQ(ventas[0].deviceId, QStringLiteral("dev-1"));
        EXPECT_TRUE(ventas[0].pendienteSync);
        const auto lineas = filas(db->localVentaItems);
        ASSERT_EQ(lineas.size(), 1u);
        EXPECT_EQ(lineas[0].ventaId, kId);
        // Each line gets an id of its own, apart from the sale's, which links it through ventaId.
        EXPECT_TRUE(esUuidV4(lineas[0].id));
        EXPECT_EQ(lineas[0].articuloId, "a1");
        EXPECT_EQ(lineas[0].cantidad, 3);
        // The price is copied into the line, so a later change of the article does not alter what
        // was sold.
        EXPECT_EQ(lineas[0].precioUnitario, 4115);
        EXPECT_EQ(lineas[0].subtotal, 12345);

        const auto ops = filas(db->operacionesPendientes);
        ASSERT_EQ(ops.size(), 1u);
        EXPECT_EQ(ops[0].tipoOperacion, "crear_venta");
        EXPECT_EQ(ops[0].entidadLocalId, kId);
        // Sale and operation carry the same moment, so what is replayed later still says when the
        // sale took place.
        EXPECT_EQ(ops[0].ocurridaEn, ventas[0].ocurridaEn);
        EXPECT_EQ(ventas[0].ocurridaEn.toSecsSinceEpoch(), timers.now().toSecsSinceEpoch()); // stored in seconds
        OJson esperado = service.last().json();
        EXPECT_EQ(esperado["tipo_comprobante"], "F");
        // Assigning a new key to an ordered object appends it, so the expected text ends with the
        // time in UTC, milliseconds included, and the rest must equal the sent request key by key.
        esperado["ocurrida_en"] = "2026-03-07T09:05:03.250Z";
        EXPECT_EQ(ops[0].payload.toStdString(), esperado.dump()); // the request as sent, then "ocurrida_en"
    }
}

TEST_F(VentaCreacionTest, AnAnswerOfTheServiceStoresNothingLocally) {
    struct Case {
        const char *name;
        Answer answer;
    };
    const std::vector<Case> cases = {
        {"refused", Answer::json(422, {{"message", "Sin stock"}, {"errors", {{"items", {"Sin stock"}}}}})},
        {"an answer that is not a sale", Answer::json(201, {{"id", kId}})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        service.on("POST", "/ventas", c.answer);
        // Both must reach the caller as an error: a 422 is a firm no, and a 201 that cannot be
        // read as a sale is still an answer. Queueing either would replay something the service
        // has already dealt with.
        EXPECT_ANY_THROW(test::runSync(repo()->crear(dosLineas())));
    }
    auto db = database();
    EXPECT_TRUE(filas(db->localVentas).empty());
    EXPECT_TRUE(filas(db->operacionesPendientes).empty());
}

TEST_F(VentaCreacionTest, TheOfflineRowsAndTheQueuedOperationAreStoredTogetherOrNotAtAll) {
    // The first query creates the tables; the trigger below needs one to attach to.
    filas(database()->localVentas); // the file and its tables exist
    {
        test::RawSqliteFile raw(file.path());
        // Makes the insert into the queue fail while the sale's own tables accept theirs. The
        // block closes this connection before the sale is made.
        raw.exec(QStringLiteral("CREATE TRIGGER cola_llena BEFORE INSERT ON operaciones_pendientes "
                                "BEGIN SELECT RAISE(ABORT, 'cola llena'); END;"));
    }
    sinConexion();
    // The caller sees the failure, because a sale without its operation would stay on the device
    // and not be sent.
    EXPECT_ANY_THROW(test::runSync(repo()->crear(dosLineas())));
    auto db = database();
    // Empty tables prove the rollback: had the rows been written in a transaction of their own,
    // they would still be here.
    EXPECT_TRUE(filas(db->localVentas).empty());
    EXPECT_TRUE(filas(db->localVentaItems).empty());
}

class VentaControllerTest : public VentaCreacionTest {
protected:
    std::shared_ptr<VentaController> controller() {
        return container().read(venta_controller::ventaControllerProvider.notifier());
    }
    // Gives the whole state, not just the sale, because tests need to tell loading, error and "no
    // sale" apart.
    VentaState estado() { return container().read(venta_controller::ventaControllerProvider); }
    std::shared_ptr<CartNotifier> cart() { return container().read(cart_controller::cartProvider.notifier()); }
    // Rings up two lines and starts a charge of them, as the point of sale does.
    NuevaVenta cargarCarrito() {
        cart()->agregar(articulo("a1", 1000));
        cart()->agregar(articulo("a2", 250));
        auto enCurso = container().read(venta_en_curso::ventaEnCursoProvider.notifier());
        // The charge is kept with the sale in progress, so the tests can see whether it is cleared
        // after a good sale or preserved after a failed one.
        enCurso->guardarCobroPoint(QStringLiteral("ord-1"), std::nullopt);
        NuevaVenta venta = dosLineas();
        // Replaces the fixed id by that of the sale in progress, the one the charge was kept
        // under.
        venta.id = enCurso->ventaId();
        return venta;
    }
    size_t pedidos(const char *metodo, const char *ruta) { return service.requests(metodo, ruta).size(); }
};

TEST_F(VentaControllerTest, ARecordedSaleEmptiesTheCartAndRefreshesTheRegisterAndTheNotices) {
    for (bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "offline");
        // A fresh container for each round, so that the cart, the controller's state and the
        // watched notices of the first do not leak into the second.
        resetContainer();
        service.clearRequests();
        service.on("POST", "/ventas", online ? Answer::json(201, ventaRegistrada()) : Answer::dropped());
        EXPECT_FALSE(estado().isLoading());
        EXPECT_EQ(estado().value(), std::nullopt);
        container().read(venta_controller::ventaControllerProvider);
        std::vector<VentaState> vistos;
        // Records the changes from here on; the first is expected to be the loading state of the
        // sale.
        auto sub = container().listen<VentaState>(venta_controller::ventaControllerProvider,
                                                  [&](const VentaState *, const VentaState &s) { vistos.push_back(s); });
        // The bell watches the notices: read once now, again after the sale.
        auto avisos = container().listen<state::AsyncValue<NotificacionesModel>>(
            notificaciones_providers::notificacionesProvider,
            [](const state::AsyncValue<NotificacionesModel> *, const state::AsyncValue<NotificacionesModel> &) {});
        ASSERT_TRUE(test::waitUntil([&] { return pedidos("GET", "/notificaciones") == 1u; }));
        const NuevaVenta venta = cargarCarrito();
        // Nobody watches the point of sale: the controller itself empties what it sold.
        test::runSync(controller()->confirmar(venta));
        ASSERT_GE(vistos.size(), 2u);
        EXPECT_TRUE(vistos[0].isLoading());
        // Loading starts without a value, so a page cannot mistake an earlier sale for the one
        // being sent.
        EXPECT_FALSE(vistos[0].hasValue());
        ASSERT_TRUE(estado().isData());
        ASSERT_TRUE(estado().value().has_value());
        // An offline sale counts as recorded too: it ends in data, not in an error, and differs in
        // being marked pending.
        EXPECT_EQ(estado().value()->pendienteSync, !online);
        EXPECT_TRUE(container().read(cart_controller::cartProvider).empty());
        // Equal to a new object means that the id and the charge are both gone, so the next sale
        // cannot reuse them.
        EXPECT_EQ(container().read(venta_en_curso::ventaEnCursoProvider), VentaEnCurso{});
        EXPECT_GE(pedidos("GET", "/caja/actual"), 1u);
        // One read when the bell began to watch and one after the sale.
        ASSERT_TRUE(test::waitUntil([&] { return pedidos("GET", "/notificaciones") == 2u; }));
        // Takes the sale out of the state, which returns to data with an empty optional, as at the
        // start.
        controller()->limpiar();
        EXPECT_EQ(estado().value(), std::nullopt);
    }
}

TEST_F(VentaControllerTest, ASaleReadsTheRegisterOnceWhetherOrNotAPageShowsIt) {
    using CajaState = state::AsyncValue<std::optional<CajaModel>>;
    for (bool mostrada : {true, false}) {
        SCOPED_TRACE(mostrada ? "shown" : "not shown");
        resetContainer();
        service.clearRequests();
        service.on("POST", "/ventas", Answer::json(201, ventaRegistrada()));
        container().read(venta_controller::ventaControllerProvider);
        // Held outside the block below, as a subscription created inside it would end with it and
        // the register would no longer be shown during the sale.
        std::optional<async::Subscription> caja;
        if (mostrada) {
            caja = container().listen<CajaState>(caja_controller::cajaControllerProvider, [](const CajaState *, const CajaState &) {});
            ASSERT_TRUE(test::waitUntil([&] { return pedidos("GET", "/caja/actual") == 1u; }));
            // Lets the page's own first read settle, so that it is counted before the sale and not
            // after.
            test::processEvents();
        }
        const size_t antes = pedidos("GET", "/caja/actual");
        test::runSync(controller()->confirmar(cargarCarrito()));
        // A second read set off by the sale could still be waiting in the event queue; it has to
        // come out before the counting.
        test::processEvents();
        // Counted as a difference because the shown register has already been read once: from 1 to
        // 2 is one read, the same as for a register nobody shows.
        EXPECT_EQ(pedidos("GET", "/caja/actual") - antes, 1u);
    }
}

TEST_F(VentaControllerTest, AFailedAttemptCarriesNoSaleAndKeepsTheCartAndTheCharge) {
    // Answers are given in turn: the first sale is recorded, the second refused. The first is
    // needed so that there is an earlier sale that could wrongly show through.
    service.on("POST", "/ventas", std::vector<Answer>{Answer::json(201, ventaRegistrada()),
                                                     Answer::json(422, {{"message", "No"}})});
    NuevaVenta venta = cargarCarrito();
    test::runSync(controller()->confirmar(venta));
    ASSERT_TRUE(estado().value().has_value());
    // The recorded sale emptied the cart and the charge, so both are filled again for the attempt
    // that fails.
    venta = cargarCarrito();
    // A copy from before the attempt, with id and charge, to compare with what is left after it.
    const VentaEnCurso antes = container().read(venta_en_curso::ventaEnCursoProvider);
    service.clearRequests();
    std::vector<VentaState> vistos;
    auto sub = container().listen<VentaState>(venta_controller::ventaControllerProvider,
                                              [&](const VentaState *, const VentaState &s) { vistos.push_back(s); });
    test::runSync(controller()->confirmar(venta));
    // Exactly two changes, loading and error: the failure passes through no state in between that
    // shows a sale.
    ASSERT_EQ(vistos.size(), 2u);
    EXPECT_TRUE(vistos[0].isLoading());
    EXPECT_FALSE(vistos[0].hasValue()); // not even the sale before
    EXPECT_TRUE(estado().isError());
    EXPECT_FALSE(estado().hasValue());
    // Cart and charge stay, so the cashier can try again under the same id without ringing up or
    // charging anew.
    EXPECT_EQ(container().read(cart_controller::cartProvider).size(), 2u);
    EXPECT_EQ(container().read(venta_en_curso::ventaEnCursoProvider), antes);
    // A refused sale changes nothing in the register, so it is not read again.
    EXPECT_EQ(pedidos("GET", "/caja/actual"), 0u);
}

TEST_F(VentaCreacionTest, TheSaleInProgressKeepsItsIdUntilTheCartIsEmptied) {
    auto enCurso = container().read(venta_en_curso::ventaEnCursoProvider.notifier());
    auto cart = container().read(cart_controller::cartProvider.notifier());
    cart->agregar(articulo("a1", 100));
    const QString id = enCurso->ventaId();
    EXPECT_TRUE(esUuidV4(id));
    // The first call makes the id and later ones return it, which lets repeated attempts name the
    // same sale.
    EXPECT_EQ(enCurso->ventaId(), id);
    // The reference "manual" is kept but counts neither as an approved charge nor as an order id
    // to send; the real one below replaces it and is sent.
    enCurso->guardarCobroPoint(QStringLiteral("manual"), std::nullopt);
    EXPECT_FALSE(container().read(venta_en_curso::ventaEnCursoProvider).cobroPointAprobado());
    EXPECT_EQ(container().read(venta_en_curso::ventaEnCursoProvider).mpOrderIdParaEnviar(), std::nullopt);
    enCurso->guardarCobroPoint(QStringLiteral("ord-1"), std::nullopt);
    EXPECT_EQ(container().read(venta_en_curso::ventaEnCursoProvider).mpOrderIdParaEnviar(), QStringLiteral("ord-1"));
    cart->agregar(articulo("a2", 100));
    // The second article goes in before the first comes out, so the cart is not empty at any
    // moment in between.
    cart->quitar(QStringLiteral("a1"));
    EXPECT_EQ(enCurso->ventaId(), id); // lines change, the sale stays
    // Quantity 0 takes out the last line. The cart is then empty, and this ends the sale in
    // progress without any call to it.
    cart->actualizarCantidad(QStringLiteral("a2"), 0);
    EXPECT_EQ(container().read(venta_en_curso::ventaEnCursoProvider), VentaEnCurso{});
    // The next id is a new one; keeping the old would make the service take the next sale for the
    // one before.
    EXPECT_NE(enCurso->ventaId(), id);
}

} // namespace venta_test
