// The pull: the service's changes merged into the mirrored tables.
#include "sync_fixture.h"

#include <gtest/gtest.h>

using test::Answer;
using test::runSync;

namespace sync_pull_test {

using OJson = nlohmann::ordered_json;

OJson articulo(const char *id, OJson extra = OJson::object()) {
    OJson a = {{"id", id}, {"descripcion", std::string("Art ") + id}, {"precio_costo", 1000}, {"precio_venta", 2000}};
    for (auto &[k, v] : extra.items()) a[k] = v;
    return a;
}

OJson con(OJson o, const char *key, OJson value) {
    o[key] = std::move(value);
    return o;
}

OJson cliente(const char *id, const char *nombre) { return {{"id", id}, {"nombre", nombre}}; }

OJson caja(const char *id) {
    return {{"id", id}, {"monto_inicial", 5000}, {"estado", "abierta"}, {"created_at", "2026-03-07T09:00:00Z"}};
}

OJson movimiento(const char *id, const char *tipo) {
    return {{"id", id}, {"caja_id", "k1"}, {"tipo", tipo}, {"monto", 700}, {"created_at", "2026-03-07T10:00:00Z"}};
}

OJson venta(const char *id) {
    return {{"id", id},      {"forma_pago", "efectivo"}, {"tipo_comprobante", "X"},
            {"subtotal", 900}, {"descuento", 0},           {"total", 900},
            {"created_at", "2026-03-07T11:00:00Z"}};
}

OJson item(const char *id, const char *ventaId) {
    return {{"id", id}, {"venta_id", ventaId}, {"articulo_id", "a1"}, {"cantidad", 3}, {"precio_unitario", 300},
            {"subtotal", 900}};
}

class SyncPull : public test::SyncFixture {
protected:
    std::optional<QString> lastPullAt() {
        auto d = db();
        auto row = runSync(d->select(d->syncMeta).where(d->syncMeta.clave.equals("last_pull_at")).getSingleOrNull());
        if (!row) return std::nullopt;
        return row->valor;
    }
    template <typename T> auto rows(const T &table) { return runSync(db()->select(table).get()); }

};

TEST_F(SyncPull, SinceIsTheLastServerTimeSentBackExactly) {
    const QString t1 = QStringLiteral("2026-03-07T12:00:00.123456+00:00");
    pullAnswers(t1);
    sincronizar();
    ASSERT_EQ(service.requests().size(), 1u);
    EXPECT_EQ(service.requests()[0].query, "") << "no since before the first pull";
    EXPECT_EQ(lastPullAt(), t1);

    pullAnswers(QStringLiteral("2026-03-07T12:02:00+00:00"));
    sincronizar();
    const auto second = service.requests().at(1);
    EXPECT_EQ(second.query, "since=2026-03-07T12%3A00%3A00.123456%2B00%3A00") << "the plus sign is encoded";
    EXPECT_EQ(decodedQuery(second, "since"), t1);
    EXPECT_EQ(second.header("authorization"), "Bearer tok-1");
    EXPECT_EQ(lastPullAt(), "2026-03-07T12:02:00+00:00");
}

TEST_F(SyncPull, AnAnswerWithoutChangesStillStoresTheServerTime) {
    for (auto changes : {std::optional<OJson>(), std::optional<OJson>(nullptr),
                         std::optional<OJson>(OJson{{"articulos", nullptr}, {"ventas", OJson::array()}})}) {
        nuevoEscenario();
        pullAnswers("T9", changes);
        sincronizar();
        EXPECT_EQ(lastPullAt(), "T9");
        EXPECT_TRUE(rows(db()->localArticulos).empty());
    }
}

TEST_F(SyncPull, MapsEveryColumnOfEveryTable) {
    pullAnswers("T1", OJson{
        {"articulos", {articulo("a1", {{"codigo_barras", "779001"}, {"codigo_interno", "INT-1"}, {"marca", "Ena"},
                                       {"rubro", "Bebidas"}, {"imagen_url", "https://x/a.png"},
                                       {"precio_promocional", 1999.9}, {"promocion_desde", "2026-03-01"},
                                       {"promocion_hasta", "2026-03-31T23:59:59-03:00"}, {"activo", false},
                                       {"version", 4}}),
                       articulo("a2", {{"precio_promocional", -5.7}, {"activo", nullptr}})}},
        {"clientes", {{{"id", "c1"}, {"nombre", "Ana"}, {"dni_cuit", "20-1"}, {"condicion_iva", "monotributo"},
                       {"direccion", "Calle 1"}, {"telefono", "11"}, {"email", "a@b.c"}, {"zona", "Norte"},
                       {"porcentaje_descuento", 10}, {"activo", false}, {"limite_cuenta_corriente", 50000.75},
                       {"version", 3}},
                      cliente("c2", "Beto")}},
        {"cajas", {{{"id", "k1"}, {"monto_inicial", 5000}, {"monto_final_declarado", 7000},
                    {"monto_final_calculado", 7100}, {"diferencia", -100}, {"estado", "cerrada"},
                    {"device_id", "dev-9"}, {"nombre_dispositivo", "Caja 9"},
                    {"created_at", "2026-03-07T09:00:00.000000Z"}, {"cerrada_at", "2026-03-07T18:00:00Z"}},
                   caja("k2")}},
        {"caja_movimientos", {movimiento("m1", "ingreso"), movimiento("m2", "venta")}},
        {"ventas", {{{"id", "v1"}, {"numero", 42}, {"cliente_id", "c1"}, {"forma_pago", "tarjeta"},
                     {"tipo_comprobante", "F"}, {"subtotal", 1000}, {"descuento", 100}, {"total", 900},
                     {"device_id", "dev-9"}, {"created_at", "2026-03-07 11:00:00"}},
                    venta("v2")}},
        {"venta_items", {item("i1", "v1")}}});
    sincronizar();

    auto utc = [](int d, int h, int m, int s) { return QDateTime(QDate(2026, 3, d), QTime(h, m, s), Qt::UTC); };
    auto articulos = rows(db()->localArticulos);
    ASSERT_EQ(articulos.size(), 2u);
    EXPECT_EQ(articulos[0], (LocalArticulo{"a1", "779001", "INT-1", "Art a1", "Ena", "Bebidas", "https://x/a.png", 1000,
                                           2000, 1999, QDate(2026, 3, 1).startOfDay(),
                                           QDateTime(QDate(2026, 4, 1), QTime(2, 59, 59), Qt::UTC), false,
                                           std::nullopt, 4, false}));
    EXPECT_EQ(articulos[1], (LocalArticulo{"a2", std::nullopt, std::nullopt, "Art a2", std::nullopt, std::nullopt,
                                           std::nullopt, 1000, 2000, -5, std::nullopt, std::nullopt, true,
                                           std::nullopt, 1, false}))
        << "a fraction truncated toward zero; null activo gives true, no version gives 1";

    auto clientes = rows(db()->localClientes);
    ASSERT_EQ(clientes.size(), 2u);
    EXPECT_EQ(clientes[0], (LocalCliente{"c1", "Ana", "20-1", "monotributo", "Calle 1", "11", "a@b.c", "Norte", 10,
                                         false, 50000, 3, false}));
    EXPECT_EQ(clientes[1], (LocalCliente{"c2", "Beto", std::nullopt, "consumidor_final", std::nullopt, std::nullopt,
                                         std::nullopt, std::nullopt, 0, true, std::nullopt, 1, false}));

    auto cajas = rows(db()->localCajas);
    ASSERT_EQ(cajas.size(), 2u);
    EXPECT_EQ(cajas[0], (LocalCaja{"k1", 5000, 7000, 7100, -100, "cerrada", "dev-9", "Caja 9", utc(7, 9, 0, 0),
                                   utc(7, 18, 0, 0), false}));
    EXPECT_EQ(cajas[1], (LocalCaja{"k2", 5000, std::nullopt, std::nullopt, std::nullopt, "abierta", "", std::nullopt,
                                   utc(7, 9, 0, 0), std::nullopt, false}));

    auto movimientos = rows(db()->localCajaMovimientos);
    ASSERT_EQ(movimientos.size(), 1u) << "movements of kind \"venta\" are never stored";
    EXPECT_EQ(movimientos[0], (LocalCajaMovimiento{"m1", "k1", "ingreso", 700, "", utc(7, 10, 0, 0), false}));

    auto ventas = rows(db()->localVentas);
    ASSERT_EQ(ventas.size(), 2u);
    EXPECT_EQ(ventas[0], (LocalVenta{"v1", 42, "c1", "tarjeta", "F", 1000, 100, 900, "dev-9",
                                     QDateTime(QDate(2026, 3, 7), QTime(11, 0)), false}));
    EXPECT_EQ(ventas[1].numero, std::nullopt);
    EXPECT_EQ(ventas[1].deviceId, std::nullopt);

    auto items = rows(db()->localVentaItems);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0], (LocalVentaItem{"i1", "v1", "a1", 3, 300, 900}));
}

TEST_F(SyncPull, PendingRowsAreNeverReplacedOthersAreWhole) {
    auto d = db();
    clienteLocal("c1", "Ana local", true);
    clienteLocal("c2", "Beto local", false);
    clienteLocal("c3", "Solo local", false);
    runSync(d->into(d->localArticulos)
                .insert(LocalArticulosCompanion::insert(
                    {.id = "a1", .descripcion = "x", .precioCosto = 1, .precioVenta = 2, .stockActual = 12})));
    ventaLocal("v1", 1);
    pullAnswers("T1", OJson{{"clientes", {cliente("c1", "Ana servidor"), cliente("c2", "Beto servidor")}},
                            {"articulos", {articulo("a1")}},
                            {"ventas", {venta("v1")}},
                            {"venta_items", {item("i1", "v1")}}});
    sincronizar();

    auto nombres = [&] {
        QStringList out;
        const auto &t = d->localClientes;
        for (const auto &c : runSync(d->select(t).orderBy({t.id.asc()}).get())) out << c.nombre;
        return out;
    };
    EXPECT_EQ(nombres(), (QStringList{"Ana local", "Beto servidor", "Solo local"}));
    auto articulos = rows(db()->localArticulos);
    EXPECT_EQ(articulos.at(0).stockActual, std::nullopt) << "a replaced article has no stock";
    EXPECT_EQ(rows(db()->localVentas).at(0).subtotal, 1) << "the pending sale is kept";
    EXPECT_EQ(rows(db()->localVentaItems).size(), 1u) << "its lines are taken all the same";

    // Once the replay has cleared the flag, the next pull replaces the row.
    runSync(d->update(d->localClientes).where(d->localClientes.id.equals("c1")).write({.pendienteSync = false}));
    sincronizar();
    EXPECT_EQ(nombres(), (QStringList{"Ana servidor", "Beto servidor", "Solo local"}));
}

TEST_F(SyncPull, ABrokenRuleFailsTheRunKeepingEarlierTablesAndTheOldServerTime) {
    pullAnswers("T0");
    sincronizar();
    OJson sinFecha = venta("v1");
    sinFecha.erase("created_at");
    ASSERT_FALSE(sinFecha.contains("created_at"));
    pullAnswers("T1", OJson{{"articulos", {articulo("a1")}},
                            {"clientes", {cliente("c1", "Ana")}},
                            {"cajas", {caja("k1")}},
                            {"caja_movimientos", {movimiento("m1", "ingreso")}},
                            {"ventas", {venta("v0"), sinFecha}},
                            {"venta_items", {item("i1", "v1")}}});

    EXPECT_EQ(falloDeLaCorrida(), "Respuesta inválida: \"created_at\" debe ser un texto");
    EXPECT_EQ(rows(db()->localArticulos).size(), 1u);
    EXPECT_EQ(rows(db()->localClientes).size(), 1u);
    EXPECT_EQ(rows(db()->localCajas).size(), 1u);
    EXPECT_EQ(rows(db()->localCajaMovimientos).size(), 1u);
    EXPECT_TRUE(rows(db()->localVentas).empty()) << "nothing of the failing list";
    EXPECT_TRUE(rows(db()->localVentaItems).empty());
    EXPECT_EQ(lastPullAt(), "T0");
}

TEST_F(SyncPull, RulesThatFailTheRun) {
    struct {
        const char *nombre;
        OJson changes;
        std::string mensaje;
    } casos[] = {
        {"an integer rule refuses 1500.0", {{"articulos", {articulo("a1"), articulo("a2", {{"precio_costo", 1500.0}})}}},
         "Respuesta inválida: \"precio_costo\" debe ser un entero"},
        {"a text given as a number", {{"clientes", {{{"id", 7}, {"nombre", "Ana"}}}}},
         "Respuesta inválida: \"id\" debe ser un texto"},
        {"a date that does not parse", {{"cajas", {con(caja("k1"), "created_at", "ayer")}}},
         "Respuesta inválida: \"created_at\" debe ser una fecha"},
        {"a boolean given as a number", {{"articulos", {articulo("a1", {{"activo", 1}})}}},
         "Respuesta inválida: \"activo\" debe ser verdadero o falso"},
        {"a record that is not an object", {{"venta_items", {"i1"}}}, "Respuesta inválida: se esperaba un objeto"},
        {"a list that is not a list", {{"ventas", {{"id", "v1"}}}}, "Respuesta inválida: \"ventas\" debe ser una lista"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        nuevoEscenario();
        pullAnswers("T1", caso.changes);
        EXPECT_EQ(falloDeLaCorrida(), caso.mensaje);
        EXPECT_TRUE(rows(db()->localArticulos).empty());
        EXPECT_EQ(lastPullAt(), std::nullopt);
    }
}

TEST_F(SyncPull, MalformedAnswersFailTheRun) {
    struct {
        Answer answer;
        std::string mensaje;
    } casos[] = {
        {Answer::json(OJson::array()), "Respuesta inválida: se esperaba un objeto"},
        {Answer::json(OJson{{"changes", OJson::object()}}), "Respuesta inválida: \"server_time\" debe ser un texto"},
        {Answer::json(OJson{{"server_time", 17}}), "Respuesta inválida: \"server_time\" debe ser un texto"},
        {Answer::json(OJson{{"changes", "x"}, {"server_time", "T"}}), "Respuesta inválida: \"changes\" debe ser un objeto"},
        {Answer::json(500, OJson::object()), "Error del servidor (500)"},
        {Answer::dropped(), "No se pudo conectar con el servidor"},
    };
    for (const auto &caso : casos) {
        nuevoEscenario();
        service.on("GET", "/sync/pull", caso.answer);
        EXPECT_EQ(falloDeLaCorrida(), caso.mensaje);
        EXPECT_EQ(lastPullAt(), std::nullopt);
    }
}

} // namespace sync_pull_test
