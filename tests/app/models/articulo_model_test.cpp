// Strict reading of articles, stock movements and barcode lookup answers.
#include "json_cases.h"

#include "models/movimiento_stock_model.h"
#include "models/producto_lookup_result.h"

#include <QTimeZone>

using test::JsonCase;

namespace {

// A valid article with each optional field filled in. It serves as the base of the case table and
// as the nested article of the lookup answer further down, so a change here reaches all three
// tests. The two promotion dates use different notations, Z and -03:00, so that both are read.
Json validArticuloJson() {
    return Json::parse(R"({
        "id": "a1", "descripcion": "Agua 500 ml", "codigo_barras": "7790001", "codigo_interno": "A-1",
        "marca": "Villa", "rubro": "Bebidas", "imagen_url": "https://cdn/a1.png", "activo": true,
        "precio_costo": 50000, "precio_venta": 100000, "precio_promocional": 80000,
        "promocion_desde": "2026-03-01T00:00:00Z", "promocion_hasta": "2026-03-31T23:59:59-03:00",
        "stock_actual": 12, "stock_minimo": 3, "alicuota_iva": 21, "precio_vigente": 80000,
        "promocion_vigente": true})");
}

} // namespace

TEST(ArticuloModelJson, ReadsEveryField) {
    const ArticuloModel a = ArticuloModel::fromJson(validArticuloJson());
    // The values are given by position, so they must follow the order in which the model declares
    // its members. The end of the promotion moves to another day and month in UTC: 23:59:59 on 31
    // March at -03:00 is three hours later there, 02:59:59 on 1 April.
    ArticuloModel expected{"a1", "Agua 500 ml", "7790001", "Villa", "Bebidas", "https://cdn/a1.png", 50000, 100000,
                           80000, QDateTime(QDate(2026, 3, 1), QTime(0, 0), Qt::UTC),
                           QDateTime(QDate(2026, 4, 1), QTime(2, 59, 59), Qt::UTC), 12, 3, 21.0, 80000, true};
    EXPECT_EQ(a, expected);
    // The comparison above only proves that the instants match. These checks add that the dates
    // stay in UTC and aren't turned into local time.
    EXPECT_EQ(a.promocionDesde->timeSpec(), Qt::UTC);
    EXPECT_EQ(a.promocionHasta->timeSpec(), Qt::UTC); // an offset gives the UTC instant
}

TEST(ArticuloModelJson, CaseTable) {
    using C = JsonCase<ArticuloModel>;
    // Both helpers return a check that holds its expected value by copy, since the check runs
    // after the helper has returned.
    const auto iva = [](double expected) { return [expected](const ArticuloModel &a) { EXPECT_EQ(a.alicuotaIva, expected); }; };
    const auto promo = [](std::optional<qint64> expected) {
        return [expected](const ArticuloModel &a) { EXPECT_EQ(a.precioPromocional, expected); };
    };
    // How strict the reading is depends on the field. Cost and sale price refuse even 1500.0,
    // because a decimal point makes it a JSON float. The promotional price and the stock figures
    // take such numbers and cut them: -1999.9 gives -1999, where rounding down would give -2000.
    // 1e300 is refused because no 64-bit integer can hold it. The tax rate doesn't refuse a wrong
    // type, as the other fields do, but falls back to 21. A missing price in force becomes the
    // sale price, 100000, although the base also has a promotional price of 80000.
    test::expectJsonCases<ArticuloModel>(
        validArticuloJson(),
        {
            C{"/id", std::nullopt, {}},
            C{"/id", 7, {}},
            C{"/descripcion", std::nullopt, {}},
            C{"/descripcion", nullptr, {}},
            C{"/codigo_barras", nullptr, [](const ArticuloModel &a) { EXPECT_EQ(a.codigoBarras, std::nullopt); }},
            C{"/codigo_barras", std::nullopt, [](const ArticuloModel &a) { EXPECT_EQ(a.codigoBarras, std::nullopt); }},
            C{"/codigo_barras", 7790001, {}},
            C{"/marca", false, {}},
            C{"/rubro", Json::array(), {}},
            C{"/imagen_url", 1, {}},
            // Read for their type, not kept.
            C{"/codigo_interno", 5, {}},
            C{"/codigo_interno", nullptr, [](const ArticuloModel &a) { EXPECT_EQ(a.id, "a1"); }},
            C{"/activo", "si", {}},
            C{"/activo", nullptr, [](const ArticuloModel &a) { EXPECT_EQ(a.id, "a1"); }},
            // The two prices: JSON integers only.
            C{"/precio_costo", std::nullopt, {}},
            C{"/precio_costo", 1500.0, {}},
            C{"/precio_venta", 1999.9, {}},
            C{"/precio_venta", "100000", {}},
            C{"/precio_venta", nullptr, {}},
            // Any number, truncated toward zero.
            C{"/precio_promocional", 1999.9, promo(1999)},
            C{"/precio_promocional", -1999.9, promo(-1999)},
            C{"/precio_promocional", nullptr, promo(std::nullopt)},
            C{"/precio_promocional", "1999", {}},
            C{"/precio_promocional", 1e300, {}},
            C{"/stock_actual", 2.7, [](const ArticuloModel &a) { EXPECT_EQ(a.stockActual, 2); }},
            C{"/stock_actual", nullptr, [](const ArticuloModel &a) { EXPECT_EQ(a.stockActual, std::nullopt); }},
            C{"/stock_minimo", std::nullopt, [](const ArticuloModel &a) { EXPECT_EQ(a.stockMinimo, std::nullopt); }},
            C{"/stock_minimo", true, {}},
            // Dates as written: no zone is local time, kept as such.
            C{"/promocion_desde", "2026-03-01T10:30:00",
              [](const ArticuloModel &a) {
                  // The expected value is built in local time too, so the check holds whatever
                  // zone the machine runs in.
                  EXPECT_EQ(a.promocionDesde, QDateTime(QDate(2026, 3, 1), QTime(10, 30), Qt::LocalTime));
                  // On a machine whose zone is UTC the comparison above would also accept a UTC
                  // value, so the spec is checked by itself.
                  EXPECT_EQ(a.promocionDesde->timeSpec(), Qt::LocalTime);
              }},
            C{"/promocion_desde", nullptr, [](const ArticuloModel &a) { EXPECT_EQ(a.promocionDesde, std::nullopt); }},
            C{"/promocion_hasta", "el mes que viene", {}},
            C{"/promocion_hasta", 20260331, {}},
            // The rate: number or text with a point; anything else reads 21.
            C{"/alicuota_iva", 10.5, iva(10.5)},
            C{"/alicuota_iva", "10.5", iva(10.5)},
            C{"/alicuota_iva", "10,5", iva(21)},
            C{"/alicuota_iva", nullptr, iva(21)},
            C{"/alicuota_iva", std::nullopt, iva(21)},
            C{"/alicuota_iva", "nan", iva(21)},
            C{"/alicuota_iva", true, iva(21)},
            // Price in force: the sale price when not given.
            C{"/precio_vigente", std::nullopt, [](const ArticuloModel &a) { EXPECT_EQ(a.precioVigente, 100000); }},
            C{"/precio_vigente", nullptr, [](const ArticuloModel &a) { EXPECT_EQ(a.precioVigente, 100000); }},
            C{"/precio_vigente", 79999.5, [](const ArticuloModel &a) { EXPECT_EQ(a.precioVigente, 79999); }},
            C{"/promocion_vigente", std::nullopt, [](const ArticuloModel &a) { EXPECT_FALSE(a.promocionVigente); }},
            C{"/promocion_vigente", "true", {}},
        },
        ArticuloModel::fromJson);
    // A root that isn't an object has to fail with the type error, before any field is looked up.
    EXPECT_THROW(ArticuloModel::fromJson(Json::array()), json_read::TypeError);
}

TEST(MovimientoStockModelJson, CaseTable) {
    using C = JsonCase<MovimientoStockModel>;
    const Json valid = Json::parse(R"({"id": "m1", "cantidad": -3, "motivo": "Ajuste manual", "nota": "rotura",
        "usuario": {"name": "Ana"}, "created_at": "2026-03-01T15:00:00.000000Z"})");
    // The user arrives as a nested object, and only its name is kept, flattened into
    // usuarioNombre. The quantity carries a sign, so -3 must come through as it is.
    const MovimientoStockModel m = MovimientoStockModel::fromJson(valid);
    EXPECT_EQ(m, (MovimientoStockModel{"m1", -3, "Ajuste manual", "rotura", "Ana",
                                       QDateTime(QDate(2026, 3, 1), QTime(15, 0), Qt::UTC)}));
    // Unlike the promotion dates of an article, the moment of a movement is turned into local
    // time. The comparison above can't show this, because it matches the 15:00 UTC instant in
    // either form.
    EXPECT_EQ(m.createdAt.timeSpec(), Qt::LocalTime);

    // One check for three ways of having no user name: the user is null, the user is absent, or
    // the user is there with a null name.
    const auto sinUsuario = [](const MovimientoStockModel &mv) { EXPECT_EQ(mv.usuarioNombre, std::nullopt); };
    // A missing user or note is fine, but a wrong type is not: "Ana" in place of the user object
    // is refused instead of being taken as the name. The date is required here, so both a missing
    // one and an unreadable one refuse the whole movement, and a quantity of 1.0 fails for being a
    // float.
    test::expectJsonCases<MovimientoStockModel>(valid,
                                                {
                                                    C{"/usuario", nullptr, sinUsuario},
                                                    C{"/usuario", std::nullopt, sinUsuario},
                                                    C{"/usuario/name", nullptr, sinUsuario},
                                                    C{"/usuario", "Ana", {}},
                                                    C{"/nota", nullptr, [](const MovimientoStockModel &mv) {
                                                          EXPECT_EQ(mv.nota, std::nullopt);
                                                      }},
                                                    C{"/motivo", std::nullopt, {}},
                                                    C{"/motivo", nullptr, {}},
                                                    C{"/cantidad", 1.0, {}},
                                                    C{"/id", 1, {}},
                                                    C{"/created_at", std::nullopt, {}},
                                                    C{"/created_at", "ayer", {}},
                                                },
                                                MovimientoStockModel::fromJson);
}

TEST(ProductoLookupResultJson, OwnArticleOrSuggestion) {
    // An answer takes one of two shapes. With the origin "comercio" it carries a full article
    // under articulo, and with the outside origin used below it carries a few loose fields under
    // sugerencia.
    Json propio;
    propio["origen"] = "comercio";
    propio["articulo"] = validArticuloJson();
    const auto r1 = ProductoLookupResult::fromJson(propio);
    EXPECT_TRUE(r1.esArticuloPropio());
    EXPECT_EQ(r1.articulo->id, "a1");
    // The article has its own description, "Agua 500 ml", but it isn't copied up into the result.
    // The loose fields stay empty for an own article, so callers must read them from articulo.
    EXPECT_EQ(r1.descripcion, std::nullopt);

    const Json externo = Json::parse(
        R"({"origen": "openfoodfacts", "sugerencia": {"descripcion": "Agua", "marca": null, "imagen_url": "https://off/a.png"}})");
    const auto r2 = ProductoLookupResult::fromJson(externo);
    EXPECT_FALSE(r2.esArticuloPropio());
    // For a suggestion it is the other way round: there is no article, and the loose fields are
    // filled. The null brand inside the suggestion is accepted and stays empty.
    EXPECT_EQ(r2, (ProductoLookupResult{"openfoodfacts", std::nullopt, "Agua", std::nullopt, "https://off/a.png"}));

    using C = JsonCase<ProductoLookupResult>;
    // The origin decides which part is required, so this answer fails without its article. The
    // nested article is held to the article's own rules: a sale price of 1.5 inside it refuses the
    // whole answer.
    test::expectJsonCases<ProductoLookupResult>(propio,
                                                {
                                                    C{"/origen", std::nullopt, {}},
                                                    C{"/articulo", std::nullopt, {}},
                                                    C{"/articulo", "a1", {}},
                                                    C{"/articulo/precio_venta", 1.5, {}},
                                                },
                                                ProductoLookupResult::fromJson);
    // The suggestion itself can be neither missing nor null for this origin, even though a field
    // within it may be null. A field of the wrong type, such as a numeric brand, refuses the
    // answer as well.
    test::expectJsonCases<ProductoLookupResult>(externo,
                                                {
                                                    C{"/sugerencia", std::nullopt, {}},
                                                    C{"/sugerencia", nullptr, {}},
                                                    C{"/sugerencia/marca", 5, {}},
                                                    C{"/origen", 1, {}},
                                                },
                                                ProductoLookupResult::fromJson);
}
