/*
 * Reads charges through PointCobroModel::fromJson and checks the fields, the optional parts and
 * the refusals. The tests share one full charge from cobroJson(), altered either by cobroWith(),
 * which sets keys, or by erasing keys, since null and absent are separate inputs. The derived
 * cobradoSinVenta() is checked along with the fields it rests on.
 */
#include "models/point_cobro_model.h"

#include "core/json/json_read.h"

#include <gtest/gtest.h>

namespace {

Json cobroJson() {
    return Json::parse(R"({
        "id": "c1", "monto": 150050, "estado": "aprobado", "created_at": "2025-02-03T12:05:00.000000Z",
        "terminal_id": "PAX_A910__SMARTPOS1", "mp_order_id": "ORD01", "mp_payment_id": "123456789",
        "venta": {"id": "v9", "numero": 153, "estado": "anulada"}, "usuario": {"id": "u1", "name": "Ana"}})");
}

// The full charge with the keys of `patch` set to its values (null included).
Json cobroWith(const char *patch) {
    Json j = cobroJson();
    const Json changes = Json::parse(patch);
    // Replacement happens at the top level and does not go deeper: {"venta": {"numero": 3}} puts
    // in a whole new sale, so the id and the "anulada" state of the full charge are gone.
    for (const auto &[key, value] : changes.items()) j[key] = value;
    return j;
}

} // namespace

TEST(PointCobroModelTest, ReadsEveryField) {
    const auto c = PointCobroModel::fromJson(cobroJson());
    EXPECT_EQ(c.id, "c1");
    EXPECT_EQ(c.monto, 150050);
    EXPECT_EQ(c.estado, "aprobado");
    ASSERT_TRUE(c.createdAt);
    // QDateTime compares instants, so this holds in any time zone; the next check is what proves
    // the value was turned into local time.
    EXPECT_EQ(*c.createdAt, QDateTime(QDate(2025, 2, 3), QTime(12, 5), Qt::UTC));
    EXPECT_EQ(c.createdAt->timeSpec(), Qt::LocalTime);
    EXPECT_EQ(c.ventaId, "v9");
    EXPECT_EQ(c.ventaNumero, 153);
    EXPECT_TRUE(c.ventaAnulada);
    EXPECT_EQ(c.usuarioNombre, "Ana");
    EXPECT_EQ(c.mpPaymentId, "123456789");
    EXPECT_FALSE(c.cobradoSinVenta());
}

TEST(PointCobroModelTest, OptionalPartsAndTheChargeWithoutSale) {
    struct Case {
        const char *name;
        const char *patch; // merged into the full charge
        bool sinVenta;
    };
    // A charge counts as taken without a sale when it is approved and no sale id was read. A sale
    // holding just a number therefore still counts, while a rejected charge with no sale does not.
    const Case cases[] = {
        {"venta null", R"({"venta": null})", true},
        {"usuario and optional keys null",
         R"({"venta": null, "usuario": null, "created_at": null, "mp_order_id": null, "mp_payment_id": null})", true},
        {"venta without id", R"({"venta": {"numero": 3}})", true},
        {"rejected without sale", R"({"venta": null, "estado": "rechazado"})", false},
        {"sale not voided", R"({"venta": {"id": "v1", "numero": 1, "estado": "activa"}})", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Json j = cobroWith(c.patch);
        const auto cobro = PointCobroModel::fromJson(j);
        EXPECT_EQ(cobro.cobradoSinVenta(), c.sinVenta);
        // The patches replace the voided sale of the full charge, so the flag must be false in
        // each row.
        EXPECT_FALSE(cobro.ventaAnulada);
        // The row whose sale has a number but no id is kept out of these two checks, since its
        // number is read.
        if (j.at("venta").is_null()) {
            EXPECT_FALSE(cobro.ventaId);
            EXPECT_FALSE(cobro.ventaNumero);
        }
    }
    Json j = cobroJson();
    j.erase("venta");
    j.erase("usuario");
    j.erase("created_at");
    j.erase("mp_order_id");
    j.erase("mp_payment_id");
    const auto bare = PointCobroModel::fromJson(j);
    EXPECT_FALSE(bare.createdAt);
    EXPECT_FALSE(bare.usuarioNombre);
    EXPECT_FALSE(bare.mpPaymentId);
    EXPECT_TRUE(bare.cobradoSinVenta());
}

TEST(PointCobroModelTest, MalformedChargesFail) {
    // Optional does not mean lenient: a sale, user, payment id or date that is present with the
    // wrong form fails the whole charge. An amount of 10.5 is refused, not rounded.
    const char *patches[] = {
        R"({"id": null})",          R"({"id": 5})",
        R"({"monto": 10.5})",       R"({"monto": "100"})",     R"({"monto": null})",
        R"({"estado": null})",      R"({"estado": 1})",
        R"({"terminal_id": null})", R"({"terminal_id": 7})",
        R"({"created_at": "ayer"})", R"({"created_at": 1700000000})",
        R"({"mp_order_id": 5})",    R"({"mp_payment_id": 5})",
        R"({"venta": "v1"})",       R"({"venta": {"id": 9}})", R"({"venta": {"numero": "153"}})",
        R"({"usuario": "Ana"})",    R"({"usuario": {"name": 1}})",
    };
    for (const char *patch : patches) {
        SCOPED_TRACE(patch);
        EXPECT_THROW(PointCobroModel::fromJson(cobroWith(patch)), json_read::TypeError);
    }
    // The same four keys are required to exist, so leaving one out raises the same error type as a
    // wrong value.
    for (const char *required : {"id", "monto", "estado", "terminal_id"}) {
        SCOPED_TRACE(required);
        Json j = cobroJson();
        j.erase(required);
        EXPECT_THROW(PointCobroModel::fromJson(j), json_read::TypeError);
    }
}
