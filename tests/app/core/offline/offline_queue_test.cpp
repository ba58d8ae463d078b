// The writer of the queue of operations made without a connection, and the live count.
#include "sync_fixture.h"

#include <gtest/gtest.h>

using test::runSync;

namespace offline_queue_test {

class OfflineQueue : public test::SyncFixture {};

TEST_F(OfflineQueue, InsertsOneRowWithThePayloadInItsKeyOrder) {
    const QDateTime cuando(QDate(2026, 3, 7), QTime(9, 5, 3), Qt::UTC);
    OJson payload = OJson::object();
    payload["tipo_comprobante"] = "X";
    payload["id"] = "v1";
    payload["monto"] = 1500.0;
    payload["nota"] = "ñandú \"citado\"";
    payload["items"] = {{{"articulo_id", "a1"}, {"cantidad", 2}}};
    runSync(offline_queue::encolarOperacion(
        *db(), {.entidadLocalId = "v1", .ocurridaEn = cuando, .payload = payload, .tipoOperacion = "crear_venta"}));

    auto filas = operaciones();
    ASSERT_EQ(filas.size(), 1u);
    const auto &fila = filas[0];
    EXPECT_EQ(fila.id, 1);
    EXPECT_EQ(fila.tipoOperacion, "crear_venta");
    EXPECT_EQ(fila.entidadLocalId, "v1");
    EXPECT_EQ(fila.payload.toStdString(),
              R"({"tipo_comprobante":"X","id":"v1","monto":1500.0,"nota":"ñandú \"citado\"",)"
              R"("items":[{"articulo_id":"a1","cantidad":2}]})");
    EXPECT_EQ(fila.ocurridaEn, cuando);
    EXPECT_LE(qAbs(fila.creadaEn.secsTo(QDateTime::currentDateTimeUtc())), 5);
    EXPECT_EQ(fila.intentos, 0);
    EXPECT_EQ(fila.ultimoError, std::nullopt);
    EXPECT_EQ(fila.estado, "pendiente");
}

TEST_F(OfflineQueue, APayloadThatCannotBeWrittenFailsAndWritesNothing) {
    const std::string invalidUtf8("\xff\xfe", 2);
    for (const OJson &payload : {OJson::array(), OJson("x"), OJson{{"nota", invalidUtf8}}}) {
        EXPECT_ANY_THROW(runSync(offline_queue::encolarOperacion(
            *db(), {.entidadLocalId = "x", .ocurridaEn = QDateTime::currentDateTimeUtc(), .payload = payload,
                    .tipoOperacion = "crear_cliente"})))
            << payload.dump(-1, ' ', false, OJson::error_handler_t::replace);
    }
    EXPECT_TRUE(operaciones().empty());
}

TEST_F(OfflineQueue, InsideATransactionTheRowGoesWithTheLocalRowsOrNotAtAll) {
    const offline_queue::Operacion op{.entidadLocalId = "c1",
                                      .ocurridaEn = QDateTime::currentDateTimeUtc(),
                                      .payload = OJson{{"id", "c1"}, {"nombre", "Ana"}},
                                      .tipoOperacion = "crear_cliente"};
    auto d = db();
    runSync(d->transaction([op](db::Transaction &tx) {
        tx.into(LocalClientesTable::definition())
            .insert(LocalClientesCompanion::insert({.id = "c1", .nombre = "Ana", .pendienteSync = true}));
        offline_queue::encolarOperacion(tx, op);
    }));
    EXPECT_THROW(runSync(d->transaction([op](db::Transaction &tx) {
                     offline_queue::encolarOperacion(tx, op);
                     // The same customer again: the key clashes, so the queued row goes too.
                     tx.into(LocalClientesTable::definition())
                         .insert(LocalClientesCompanion::insert({.id = "c1", .nombre = "Ana"}));
                 })),
                 db::SqliteError);
    auto filas = operaciones();
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0].payload, R"({"id":"c1","nombre":"Ana"})");
}

TEST_F(OfflineQueue, TheCountFollowsEveryPendingRow) {
    std::vector<qint64> counts;
    auto sub = container().listen<state::AsyncValue<qint64>>(
        sync_providers::operacionesPendientesCountProvider,
        [&](const state::AsyncValue<qint64> *, const state::AsyncValue<qint64> &next) {
            if (next.hasValue() && (counts.empty() || counts.back() != next.value())) counts.push_back(next.value());
        });
    ASSERT_TRUE(test::waitUntil([&] { return counts.size() == 1; }));
    EXPECT_EQ(counts, std::vector<qint64>{0});

    encolar("crear_cliente", "c1", {{"id", "c1"}});
    ASSERT_TRUE(test::waitUntil([&] { return counts.back() == 1; }));
    encolar("crear_cliente", "c2", {{"id", "c2"}});
    ASSERT_TRUE(test::waitUntil([&] { return counts.back() == 2; }));

    auto d = db();
    const auto &t = d->operacionesPendientes;
    runSync(d->update(t).where(t.entidadLocalId.equals("c1")).write({.estado = "fallida"}));
    ASSERT_TRUE(test::waitUntil([&] { return counts.back() == 1; })) << "a failed operation is not counted";
    runSync(d->deleteFrom(t).where(t.entidadLocalId.equals("c2")).go());
    ASSERT_TRUE(test::waitUntil([&] { return counts.back() == 0; }));
    EXPECT_EQ(counts, (std::vector<qint64>{0, 1, 2, 1, 0}));
}

} // namespace offline_queue_test
