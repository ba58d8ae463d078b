// The push of the article changes left in the change queue of schema version 1.
#include "sync_fixture.h"

#include <gtest/gtest.h>

using test::Answer;
using test::runSync;

namespace sync_push_test {

// The tests write rows straight into the change queue, script how the service answers and run a
// sync. They then compare three results: the requests the service saw, the rows left in the queue
// and the pendienteSync flag of the articles.
class SyncPush : public test::SyncFixture {
protected:
    void preparar() override {
        SyncFixture::preparar();
        pullAnswers("T1");
    }

    // The change queue has no writer in the application: rows come from an older installation.
    void cambio(const char *tabla, const char *entidad, const QString &payload) {
        // The values are bound in the order of the column list, so tabla, entidad and payload must
        // keep this order.
        db::SqlCommand insert{QStringLiteral("INSERT INTO sync_queue_items (tabla, entidad_id, payload) VALUES (?, ?, ?)"),
                              {QString::fromLatin1(tabla), QString::fromLatin1(entidad), payload}};
        runSync(db()->transaction([insert](db::Transaction &tx) {
            return tx.run<qint64>([&](db::SqliteConnection &c) { return c.execute(insert); });
        }));
    }

    void articuloPendiente(const char *id) {
        auto d = db();
        runSync(d->into(d->localArticulos)
                    .insert(LocalArticulosCompanion::insert(
                        {.id = id, .descripcion = "x", .precioCosto = 1, .precioVenta = 2, .pendienteSync = true})));
    }

    bool pendiente(const char *id) {
        auto d = db();
        return runSync(d->select(d->localArticulos).where(d->localArticulos.id.equals(id)).get()).at(0).pendienteSync;
    }

    QStringList cola() {
        QStringList out;
        auto d = db();
        // Each row is reduced to its table and entity, so a change of c1 in clientes reads
        // "clientes:c1". The query names no order.
        for (const auto &r : runSync(d->select(d->syncQueueItems).get())) out << r.tabla + ":" + r.entidadId;
        return out;
    }
};

TEST_F(SyncPush, NothingToSendNoRequest) {
    sincronizar();
    // A queued row of another table doesn't count as something to send, and the run leaves it
    // where it was.
    cambio("clientes", "c1", R"({"id":"c1"})");
    sincronizar();
    EXPECT_TRUE(service.requests("POST", "/sync/push").empty());
    // One pull for each of the two runs: having nothing to push doesn't stop the pull.
    EXPECT_EQ(service.requests("GET", "/sync/pull").size(), 2u);
    EXPECT_EQ(cola(), QStringList{"clientes:c1"});
}

TEST_F(SyncPush, SendsTheArticleChangesInRowOrderThenClearsWhatWentOut) {
    articuloPendiente("a1");
    articuloPendiente("a2");
    articuloPendiente("a3");
    cambio("articulos", "a2", R"({"id":"a2","precio_venta":2500,"descripcion":"Agua"})");
    cambio("clientes", "c1", R"({"id":"c1"})");
    cambio("articulos", "a1", R"({"id":"a1","activo":false})");
    cambio("otra", "a3", R"({"id":"a3"})"); // a3 keeps a change queued: it stays pending
    cambio("articulos", "a3", R"({"id":"a3","stock":1.5})");
    service.on("POST", "/sync/push", Answer::json(200, {{"ok", true}}));

    sincronizar();

    const auto pushes = service.requests("POST", "/sync/push");
    ASSERT_EQ(pushes.size(), 1u);
    // The articles go out as a2, a1, a3, the order in which they were queued and not that of their
    // ids. The text is compared whole, so each payload must also keep its own key order, such as
    // precio_venta before descripcion in a2.
    EXPECT_EQ(pushes[0].body, R"({"device_id":"dev-1","changes":{"articulos":[)"
                              R"({"id":"a2","precio_venta":2500,"descripcion":"Agua"},)"
                              R"({"id":"a1","activo":false},{"id":"a3","stock":1.5}]}})");
    EXPECT_EQ(pushes[0].header("authorization"), "Bearer tok-1");
    EXPECT_EQ(cola(), (QStringList{"clientes:c1", "otra:a3"}));
    EXPECT_FALSE(pendiente("a1"));
    EXPECT_FALSE(pendiente("a2"));
    EXPECT_TRUE(pendiente("a3"));
    EXPECT_EQ(service.requests().back().path, "/sync/pull") << "the pull comes after the push";
}

TEST_F(SyncPush, AFailureEndsTheRunAndKeepsTheRows) {
    struct {
        const char *payload;
        Answer answer;
        std::string mensaje;
    } casos[] = {
        {R"({"id":"a1"})", Answer::json(422, {{"message", "no"}}), "Error del servidor (422)"},
        {R"({"id":"a1"})", Answer::dropped(), "No se pudo conectar con el servidor"},
        {R"(["a1"])", Answer::json(200, OJson::object()), "El cambio pendiente 1 no es un objeto JSON"},
    };
    for (const auto &caso : casos) {
        // Each case needs a fresh scenario, because the row of the case before stays queued after
        // its failure.
        nuevoEscenario();
        articuloPendiente("a1");
        cambio("articulos", "a1", QString::fromLatin1(caso.payload));
        service.on("POST", "/sync/push", caso.answer);
        EXPECT_EQ(falloDeLaCorrida(), caso.mensaje);
        EXPECT_EQ(cola(), QStringList{"articulos:a1"});
        EXPECT_TRUE(pendiente("a1"));
        // A failed push ends the run before the pull.
        EXPECT_TRUE(service.requests("GET", "/sync/pull").empty());
    }
}

} // namespace sync_push_test
