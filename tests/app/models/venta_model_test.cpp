// Strict reading of sales, their lines and their tax voucher.
#include "json_cases.h"

#include "models/venta_model.h"

using test::JsonCase;

namespace {

// Used alone by the voucher tests and nested in the sale by validVentaJson, so a change here
// affects both. The amounts are integers that add up, 100000 + 21000 = 121000, and alicuota is a
// JSON number, unlike the text rate on the sale's article.
Json validComprobanteJson() {
    return Json::parse(R"({
        "id": "c1", "estado": "autorizado", "letra": "B", "tipo": 6, "nombre_tipo": "Factura B",
        "punto_venta": 3, "importe_total": 121000, "importe_neto": 100000, "importe_iva": 21000,
        "doc_tipo": 96, "doc_nro": "30111222", "ambiente": "produccion", "condicion_iva_receptor": 5,
        "numero": 15, "numero_completo": "0003-00000015", "fecha": "2026-03-01",
        "cae": "76123456789012", "cae_vence": "2026-03-11T00:00:00.000000Z", "qr_url": "https://arca/qr",
        "error": null, "iva_detalle": [{"alicuota": 21, "base": 100000, "importe": 21000}]})");
}

// The figures agree with each other: 2 units at 80000 make the subtotal of 160000, and a discount
// of 10000 leaves the total of 150000. The voucher's 121000 does not match that total, and the
// sale is still read, so reading does not reconcile the two.
Json validVentaJson() {
    Json v = Json::parse(R"({
        "id": "v1", "numero": 42, "total": 150000, "forma_pago": "efectivo", "tipo_comprobante": "F",
        "estado": "completada", "created_at": "2026-03-01T13:00:00.000000Z", "subtotal": 160000,
        "descuento": 10000, "vendedor": {"name": "Ana"}, "cliente": {"nombre": "Juan"},
        "motivo_anulacion": null, "point_cobro": {"estado": "aprobado"},
        "items": [{"id": "i1", "cantidad": 2, "precio_unitario": 80000, "subtotal": 160000,
                   "articulo": {"descripcion": "Agua", "alicuota_iva": "10.5"}}]})");
    // Nesting the shared voucher under this key is what lets the sale's case table reach into it
    // with pointers such as /comprobante_arca/letra.
    v["comprobante_arca"] = validComprobanteJson();
    return v;
}

} // namespace

TEST(VentaModelJson, ReadsEveryField) {
    const VentaModel v = VentaModel::fromJson(validVentaJson());
    EXPECT_EQ(v.id, "v1");
    EXPECT_EQ(v.numero, 42);
    EXPECT_EQ(v.total, 150000);
    EXPECT_EQ(v.formaPago, "efectivo");
    EXPECT_EQ(v.estado, "completada");
    EXPECT_FALSE(v.estaAnulada());
    // QDateTime equality compares instants, so this holds in whatever time zone the test runs. It
    // would also hold for a value left in UTC, which is why the next check looks at the time spec
    // separately.
    EXPECT_EQ(v.createdAt, QDateTime(QDate(2026, 3, 1), QTime(13, 0), Qt::UTC));
    EXPECT_EQ(v.createdAt->timeSpec(), Qt::LocalTime);
    EXPECT_EQ(v.subtotal, 160000);
    EXPECT_EQ(v.descuento, 10000);
    EXPECT_EQ(v.vendedorNombre, "Ana");
    EXPECT_EQ(v.clienteNombre, "Juan");
    EXPECT_EQ(v.motivoAnulacion, std::nullopt);
    ASSERT_TRUE(v.items.has_value());
    // The rate arrives as the text "10.5" inside articulo and ends up as a number on the line
    // itself, next to the description taken from the same object.
    EXPECT_EQ(*v.items, (std::vector<VentaItemModel>{{"i1", "Agua", 2, 80000, 160000, 10.5}}));
    // The JSON has no key for this, so a sale read from it counts as already synchronised.
    EXPECT_FALSE(v.pendienteSync);
    // This follows from point_cobro having the estado "aprobado"; forma_pago is "efectivo" in the
    // same sale and does not decide it.
    EXPECT_TRUE(v.cobradaConMercadoPago);
    ASSERT_TRUE(v.comprobanteArca.has_value());
    EXPECT_TRUE(v.comprobanteArca->autorizado());
    EXPECT_FALSE(v.comprobanteArca->rechazado());
}

// As in the other case tables, std::nullopt removes a key, nullptr writes null and {} expects a
// refusal. Amounts and quantities must be JSON integers: 1500.0 is refused although it is whole,
// and so is "150000". tipo_comprobante is required here although ReadsEveryField compares no field
// for it.
TEST(VentaModelJson, CaseTable) {
    using C = JsonCase<VentaModel>;
    // Used where comprobante_arca is an array, a text, null or absent: the sale is still read,
    // just without a voucher.
    const auto noVoucher = [](const VentaModel &v) { EXPECT_EQ(v.comprobanteArca, std::nullopt); };
    // The inner lambda captures expected by value because it runs after mp has returned; a
    // reference would dangle by then. The same holds for iva below.
    const auto mp = [](bool expected) { return [expected](const VentaModel &v) { EXPECT_EQ(v.cobradaConMercadoPago, expected); }; };
    // at(0) needs the first line to be there, so this check suits only entries that leave items in
    // place and alter the rate within it.
    const auto iva = [](double expected) {
        return [expected](const VentaModel &v) { EXPECT_EQ(v.items->at(0).alicuotaIva, expected); };
    };
    // Some members fall back instead of failing. A missing or null estado becomes "completada",
    // while an unknown text such as "en_revision" is kept and a number is refused. A rate that is
    // missing, an object or the text "10,5" becomes 21. Dates are stricter: created_at may be
    // absent, but "ayer" is refused rather than dropped. anulada_at is validated in the same way,
    // so "pronto" fails the whole sale, and its valid cases only confirm that the sale was read.
    test::expectJsonCases<VentaModel>(
        validVentaJson(),
        {
            C{"/id", std::nullopt, {}},
            C{"/numero", std::nullopt, {}},
            C{"/numero", nullptr, {}},
            C{"/numero", 42.0, {}},
            C{"/total", 1500.0, {}},
            C{"/total", "150000", {}},
            C{"/forma_pago", std::nullopt, {}},
            C{"/tipo_comprobante", std::nullopt, {}},
            C{"/tipo_comprobante", 1, {}},
            C{"/estado", std::nullopt, [](const VentaModel &v) { EXPECT_EQ(v.estado, "completada"); }},
            C{"/estado", nullptr, [](const VentaModel &v) { EXPECT_EQ(v.estado, "completada"); }},
            C{"/estado", "anulada", [](const VentaModel &v) { EXPECT_TRUE(v.estaAnulada()); }},
            C{"/estado", "en_revision", [](const VentaModel &v) { EXPECT_EQ(v.estado, "en_revision"); }},
            C{"/estado", 1, {}},
            C{"/created_at", std::nullopt, [](const VentaModel &v) { EXPECT_EQ(v.createdAt, std::nullopt); }},
            C{"/created_at", "ayer", {}},
            C{"/created_at", 1700000000, {}},
            C{"/anulada_at", "2026-03-02T10:00:00Z", [](const VentaModel &v) { EXPECT_EQ(v.id, "v1"); }},
            C{"/anulada_at", nullptr, [](const VentaModel &v) { EXPECT_EQ(v.id, "v1"); }},
            C{"/anulada_at", "pronto", {}},
            C{"/subtotal", nullptr, [](const VentaModel &v) { EXPECT_EQ(v.subtotal, std::nullopt); }},
            C{"/subtotal", 1600.5, {}},
            C{"/descuento", "0", {}},
            C{"/vendedor", nullptr, [](const VentaModel &v) { EXPECT_EQ(v.vendedorNombre, std::nullopt); }},
            C{"/vendedor", std::nullopt, [](const VentaModel &v) { EXPECT_EQ(v.vendedorNombre, std::nullopt); }},
            C{"/vendedor/name", 3, {}},
            C{"/cliente", std::nullopt, [](const VentaModel &v) { EXPECT_EQ(v.clienteNombre, std::nullopt); }},
            C{"/cliente", "Juan", {}},
            C{"/motivo_anulacion", "error", [](const VentaModel &v) { EXPECT_EQ(v.motivoAnulacion, "error"); }},
            C{"/motivo_anulacion", false, {}},
            // Lines: none without the key, an empty list for [].
            C{"/items", std::nullopt, [](const VentaModel &v) { EXPECT_EQ(v.items, std::nullopt); }},
            C{"/items", nullptr, [](const VentaModel &v) { EXPECT_EQ(v.items, std::nullopt); }},
            C{"/items", Json::array(), [](const VentaModel &v) { EXPECT_EQ(v.items, std::vector<VentaItemModel>{}); }},
            C{"/items", Json::object(), {}},
            C{"/items/0", "i1", {}},
            C{"/items/0/articulo", std::nullopt, {}},
            C{"/items/0/articulo", nullptr, {}},
            C{"/items/0/articulo/descripcion", std::nullopt, {}},
            C{"/items/0/articulo/alicuota_iva", std::nullopt, iva(21)},
            C{"/items/0/articulo/alicuota_iva", 10.5, iva(10.5)},
            C{"/items/0/articulo/alicuota_iva", "10,5", iva(21)},
            C{"/items/0/articulo/alicuota_iva", Json::object(), iva(21)},
            C{"/items/0/cantidad", 2.0, {}},
            C{"/items/0/precio_unitario", std::nullopt, {}},
            C{"/items/0/subtotal", nullptr, {}},
            C{"/items/0/id", 1, {}},
            // Paid through a Point terminal only when its charge was approved.
            C{"/point_cobro", Json{{"estado", "pendiente"}}, mp(false)},
            C{"/point_cobro", nullptr, mp(false)},
            C{"/point_cobro", std::nullopt, mp(false)},
            C{"/point_cobro/estado", nullptr, mp(false)},
            // The voucher: ignored unless an object, strict when it is one.
            C{"/comprobante_arca", Json::array({validComprobanteJson()}), noVoucher},
            C{"/comprobante_arca", "c1", noVoucher},
            C{"/comprobante_arca", nullptr, noVoucher},
            C{"/comprobante_arca", std::nullopt, noVoucher},
            C{"/comprobante_arca/letra", std::nullopt, {}},
        },
        VentaModel::fromJson);
}

TEST(ComprobanteArcaModelJson, CaseTable) {
    // The untouched voucher is checked first, so the cases further down can be read as departures
    // from these values.
    const ComprobanteArcaModel c = ComprobanteArcaModel::fromJson(validComprobanteJson());
    EXPECT_EQ(c.nombreTipo, "Factura B");
    EXPECT_EQ(c.tipo, 6);
    EXPECT_EQ(c.importeTotal, 121000);
    EXPECT_EQ(c.importeNeto, 100000);
    EXPECT_EQ(c.importeIva, 21000);
    EXPECT_EQ(c.docTipo, 96);
    EXPECT_EQ(c.docNro, "30111222");
    EXPECT_EQ(c.ambiente, "produccion");
    EXPECT_EQ(c.numeroCompleto, "0003-00000015");
    // fecha is a bare date while cae_vence carries a time and a Z, yet both end up as a plain
    // QDate.
    EXPECT_EQ(c.fecha, QDate(2026, 3, 1));
    EXPECT_EQ(c.cae, "76123456789012");
    EXPECT_EQ(c.caeVence, QDate(2026, 3, 11)); // the written date, no zone shift
    EXPECT_EQ(c.qrUrl, "https://arca/qr");
    EXPECT_EQ(c.error, std::nullopt);
    // The rate is a floating-point number while base and importe are integers, which is why the
    // table refuses a base of 1.5 but the rate is written 21.0 here.
    EXPECT_EQ(c.ivaDetalle, (std::vector<ComprobanteArcaModel::IvaDetalle>{{21.0, 100000, 21000}}));

    using C = JsonCase<ComprobanteArcaModel>;
    // All three predicates are checked each time because none is simply the negation of another:
    // the estado "otro" makes all three false. A missing estado counts as pending.
    const auto estado = [](bool pendiente, bool autorizado, bool rechazado) {
        return [=](const ComprobanteArcaModel &m) {
            EXPECT_EQ(m.pendiente(), pendiente);
            EXPECT_EQ(m.autorizado(), autorizado);
            EXPECT_EQ(m.rechazado(), rechazado);
        };
    };
    // A voucher without ambiente counts as a test one, because the missing value is read as
    // "homologacion"; only an explicit "produccion" in these cases gives false.
    const auto prueba = [](bool expected) {
        return [expected](const ComprobanteArcaModel &m) { EXPECT_EQ(m.esPrueba(), expected); };
    };
    // Identity and main amounts are strict, while the rest has defaults: a missing doc_nro becomes
    // "0", a missing doc_tipo 99 and a null importe_iva 0. doc_nro may also be a number, so
    // 20123456789 becomes the text "20123456789". Unlike a sale's created_at, a badly written date
    // such as "2026-3-1" or "01/03/2026" yields no date instead of a refusal, though a numeric
    // fecha is still refused. Without nombre_tipo the name is still "Factura B", with letra "B"
    // and tipo 6 left in place.
    test::expectJsonCases<ComprobanteArcaModel>(
        validComprobanteJson(),
        {
            C{"/estado", std::nullopt, estado(true, false, false)},
            C{"/estado", "pendiente", estado(true, false, false)},
            C{"/estado", "rechazado", estado(false, false, true)},
            C{"/estado", "otro", estado(false, false, false)},
            C{"/ambiente", "produccion", prueba(false)},
            C{"/ambiente", "homologacion", prueba(true)},
            C{"/ambiente", std::nullopt, prueba(true)},
            C{"/cae_vence", "2026-03-01T00:00:00.000000Z",
              [](const ComprobanteArcaModel &m) { EXPECT_EQ(m.caeVence, QDate(2026, 3, 1)); }},
            C{"/nombre_tipo", std::nullopt, [](const ComprobanteArcaModel &m) { EXPECT_EQ(m.nombreTipo, "Factura B"); }},
            C{"/doc_nro", 20123456789, [](const ComprobanteArcaModel &m) { EXPECT_EQ(m.docNro, "20123456789"); }},
            C{"/doc_nro", std::nullopt, [](const ComprobanteArcaModel &m) { EXPECT_EQ(m.docNro, "0"); }},
            C{"/doc_tipo", std::nullopt, [](const ComprobanteArcaModel &m) { EXPECT_EQ(m.docTipo, 99); }},
            C{"/importe_iva", nullptr, [](const ComprobanteArcaModel &m) { EXPECT_EQ(m.importeIva, 0); }},
            C{"/ambiente", std::nullopt, [](const ComprobanteArcaModel &m) { EXPECT_EQ(m.ambiente, "homologacion"); }},
            C{"/condicion_iva_receptor", std::nullopt,
              [](const ComprobanteArcaModel &m) { EXPECT_EQ(m.condicionIvaReceptor, 5); }},
            C{"/cae_vence", "2026-3-1", [](const ComprobanteArcaModel &m) { EXPECT_EQ(m.caeVence, std::nullopt); }},
            C{"/fecha", "01/03/2026", [](const ComprobanteArcaModel &m) { EXPECT_EQ(m.fecha, std::nullopt); }},
            C{"/fecha", 20260301, {}},
            C{"/iva_detalle", std::nullopt, [](const ComprobanteArcaModel &m) { EXPECT_TRUE(m.ivaDetalle.empty()); }},
            C{"/iva_detalle/0/base", 1.5, {}},
            C{"/iva_detalle/0/alicuota", "21", {}},
            C{"/id", std::nullopt, {}},
            C{"/letra", std::nullopt, {}},
            C{"/tipo", "6", {}},
            C{"/punto_venta", std::nullopt, {}},
            C{"/punto_venta", "3", {}},
            C{"/numero", "15", {}},
            C{"/importe_total", 1210.0, {}},
            C{"/importe_neto", std::nullopt, {}},
        },
        ComprobanteArcaModel::fromJson);
}
