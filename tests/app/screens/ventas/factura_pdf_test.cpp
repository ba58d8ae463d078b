// The invoice read back from its PDF (pdftotext, zbarimg) on A4 and on the 80 mm ticket, and
// its printing and sharing through the platform fakes.
#include "screens/ventas/factura_arca.h"
#include "screens/ventas/factura_pdf.h"

#include "models/arca_estado.h"
#include "models/venta_model.h"

#include "app_fixture.h"
#include "pdf_reader.h"
#include "signed_in.h"

#include <QRegularExpression>

using test::Answer;

namespace factura_pdf_test {

// The QR test expects exactly this text back from the scanned image.
const QString kQr = QStringLiteral("https://www.arca.gob.ar/fe/qr/?p=eyJ2ZXIiOjEsImN1aXQiOjIwMTIzNDU2Nzg5fQ==");

// A production voucher of letter `letra` for a sale of `total` cents, VAT 21 % contained.
Json comprobanteJson(const char *letra, qint64 total, qint64 neto, qint64 iva) {
    // "tipo" stays 6 whatever the letter, so "COD. 006" is expected on a letter A voucher too: the
    // printed code follows this field and not the letter.
    Json c = Json::parse(R"({"id": "c1", "estado": "autorizado", "tipo": 6, "punto_venta": 3,
        "doc_tipo": 99, "doc_nro": "0", "ambiente": "produccion", "condicion_iva_receptor": 5,
        "numero": 15, "numero_completo": "0003-00000015", "fecha": "2026-03-01",
        "cae": "76123456789012", "cae_vence": "2026-03-11"})");
    c["letra"] = letra;
    c["importe_total"] = total;
    c["importe_neto"] = neto;
    c["importe_iva"] = iva;
    // The outer braces hold the array's elements and the next pair forms the one object in it.
    // With one level fewer, the three key and value pairs would be the elements themselves.
    c["iva_detalle"] = Json::array({{{"alicuota", 21}, {"base", neto}, {"importe", iva}}});
    c["qr_url"] = kQr.toStdString();
    return c;
}

// An issuer with every optional line filled in. The dates are in ISO form here and are expected on
// paper as day/month/year.
ArcaEstado estado() {
    return ArcaEstado::fromJson(Json::parse(R"({"activo": true, "ambiente": "produccion",
        "condicion_iva": "responsable_inscripto", "razon_social": "Gimnasio Centro SRL", "cuit": "30712345678",
        "domicilio": "Av. Siempre Viva 742", "ingresos_brutos": "901-123456-7",
        "inicio_actividades": "2020-05-01"})"));
}

// Supplies the lines and the discount in cents. The totals that the tests expect on paper are
// those of the voucher, so a test has to choose both sides to fit each other.
VentaModel venta(std::vector<VentaItemModel> items, std::optional<qint64> descuento = std::nullopt) {
    VentaModel v;
    v.id = QStringLiteral("v1");
    v.numero = 42;
    v.items = std::move(items);
    v.descuento = descuento;
    return v;
}

// The line total is quantity times unit price in cents: 2 × 150050 gives 300100, printed as "$
// 3.001". The VAT rate matters for letter A, where the prices are shown without tax.
VentaItemModel item(const char *descripcion, qint64 cantidad, qint64 unitario, double iva = 21) {
    return {QStringLiteral("i"), QString::fromUtf8(descripcion), cantidad, unitario, cantidad * unitario, iva};
}

// Joins the pages with form feeds, so one search covers the whole document. The issuer can be
// replaced to try an inactive status.
QString texto(const Json &comprobante, const VentaModel &v, bool ticket = false, ArcaEstado e = estado()) {
    const QByteArray pdf =
        test::runSync(factura_pdf::facturaPdf(ComprobanteArcaModel::fromJson(comprobante), e, v, ticket));
    return test::pdfText(pdf).join(u'\f');
}

// The laid-out line that holds `what` (spaces squeezed), or "" when none does.
QString lineaCon(const QString &texto, const QString &what) {
    // The first matching line wins, so `what` must not occur earlier on the page. That is why the
    // tests look for "TOTAL $": a plain "TOTAL" would already match the "SUBTOTAL" heading.
    // Comparing the whole line also proves that the text and its amounts share a row.
    for (const QString &line : texto.split(u'\n'))
        if (line.simplified().contains(what)) return line.simplified();
    return QString();
}

} // namespace factura_pdf_test

using namespace factura_pdf_test;

class FacturaPdfTest : public test::AppFixture {};

TEST_F(FacturaPdfTest, LetterAPrintsNetPricesAndVatRows) {
    const QString a4 = texto(comprobanteJson("A", 12100, 10000, 2100), venta({item("Agua mineral", 1, 12100)}));
    EXPECT_EQ(lineaCon(a4, "Agua mineral"), "1 Agua mineral $ 100 $ 100");
    EXPECT_TRUE(a4.contains("P. UNIT. S/IVA"));
    EXPECT_TRUE(a4.contains("SUBTOTAL S/IVA"));
    EXPECT_EQ(lineaCon(a4, "Importe neto gravado"), "Importe neto gravado $ 100");
    EXPECT_EQ(lineaCon(a4, "IVA 21%"), "IVA 21% $ 21");
    EXPECT_EQ(lineaCon(a4, "TOTAL $"), "TOTAL $ 121");
    EXPECT_FALSE(a4.contains("Bonificación"));
    EXPECT_FALSE(a4.contains("27.743"));
    EXPECT_TRUE(a4.contains(QStringLiteral("N° 0003-00000015")));
    EXPECT_TRUE(a4.contains("CAE: 76123456789012"));
    EXPECT_TRUE(a4.contains("Vencimiento del CAE: 11/03/2026"));
    EXPECT_TRUE(a4.contains("Fecha: 01/03/2026"));
    EXPECT_TRUE(a4.contains("COD. 006"));
    EXPECT_FALSE(a4.contains("COMPROBANTE DE PRUEBA"));

    // The ticket keeps the stored prices on its lines, the net and VAT in its totals.
    const QString ticket =
        texto(comprobanteJson("A", 12100, 10000, 2100), venta({item("Agua mineral", 1, 12100)}), true);
    EXPECT_EQ(lineaCon(ticket, " x "), "1 x $ 121 $ 121");
    EXPECT_EQ(lineaCon(ticket, "Importe neto gravado"), "Importe neto gravado $ 100");
    EXPECT_EQ(lineaCon(ticket, "IVA 21%"), "IVA 21% $ 21");
}

TEST_F(FacturaPdfTest, LetterADiscountShowsAsBonificacion) {
    // Two lines of $ 121 each (net $ 100 each), invoiced for a net of $ 180 after a discount.
    Json c = comprobanteJson("A", 21780, 18000, 3780);
    const VentaModel v = venta({item("Clase", 2, 12100)}, 2420);
    // The row is the net of the lines less the net of the voucher: 20000 - 18000 = 2000 cents, so
    // "-$ 20". The sale's discount of 2420 is the same amount with VAT, as 2420 / 1.21 = 2000.
    EXPECT_EQ(lineaCon(texto(c, v), "Bonificación"), "Bonificación -$ 20");

    // The sale still has its discount, but the voucher's net now equals the lines' net of 20000.
    // The row must vanish, so it follows that difference and not the discount field.
    c["importe_neto"] = 20000;
    EXPECT_FALSE(texto(c, v).contains("Bonificación")) << "no row when the lines add up to the net";
}

TEST_F(FacturaPdfTest, OtherLettersShowDiscountAndTheTransparencyLine) {
    // The lines and the discount add up to the voucher: 2000000 + 300100 - 30000 = 2270100 cents,
    // or "$ 22.701". Amounts use a dot for thousands and a comma for decimals, and whole amounts
    // drop the decimals.
    const VentaModel v = venta({item("Cuota mensual", 1, 2000000), item("Toalla", 2, 150050)}, 30000);
    const QString b = texto(comprobanteJson("B", 2270100, 1876116, 393984), v);
    EXPECT_EQ(lineaCon(b, "Cuota mensual"), "1 Cuota mensual $ 20.000 $ 20.000");
    EXPECT_EQ(lineaCon(b, "Toalla"), "2 Toalla $ 1.500,50 $ 3.001");
    EXPECT_TRUE(b.contains("P. UNIT.") && !b.contains("S/IVA"));
    EXPECT_EQ(lineaCon(b, "Descuento"), "Descuento -$ 300");
    EXPECT_EQ(lineaCon(b, "TOTAL $"), "TOTAL $ 22.701");
    // Spaces and line breaks are squeezed first, because the long sentence may wrap on the page.
    EXPECT_TRUE(b.simplified().contains(
        QStringLiteral("Régimen de Transparencia Fiscal al Consumidor (Ley 27.743) - IVA contenido: $ 3.939,84")));
    EXPECT_FALSE(b.contains("Importe neto gravado"));
    // Checks the order of the blocks by position. indexOf gives -1 for missing text, which would
    // pass a "less than" check, but the expectations above already require each of these texts.
    const QString enOrden = b.simplified();
    EXPECT_LT(enOrden.indexOf("Descuento"), enOrden.indexOf("TOTAL $"));
    EXPECT_LT(enOrden.indexOf("TOTAL $"), enOrden.indexOf("27.743"));

    // Letter C carries no VAT, so the net equals the total and there is no contained tax to state.
    // The sale's discount is still shown.
    const QString c = texto(comprobanteJson("C", 2270100, 2270100, 0), v);
    EXPECT_EQ(lineaCon(c, "Descuento"), "Descuento -$ 300");
    EXPECT_FALSE(c.contains("27.743"));
}

TEST_F(FacturaPdfTest, ReceiverDocumentAndConditionLine) {
    // Every case carries the same document number, so the first and last show that the type
    // decides whether it is printed. Type 80 gives "CUIT", 96 gives "DNI", and 99 leaves only the
    // condition. With 86 the words "Consumidor final" take the place of the document, ahead of the
    // condition.
    const struct {
        int docTipo, condicion;
        const char *linea;
    } casos[] = {
        {99, 5, "Consumidor Final"},
        {80, 1, "CUIT 20123456789 · IVA Responsable Inscripto"},
        {96, 5, "DNI 20123456789 · Consumidor Final"},
        {86, 6, "Consumidor final · Responsable Monotributo"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.docTipo);
        Json c = comprobanteJson("B", 100, 83, 17);
        c["doc_tipo"] = caso.docTipo;
        // Given as a number here, while the base voucher holds a text; the model has to accept
        // both. The value does not fit in 32 bits.
        c["doc_nro"] = 20123456789;
        c["condicion_iva_receptor"] = caso.condicion;
        VentaModel v = venta({});
        v.clienteNombre = QStringLiteral("Juan Pérez");
        const QString t = texto(c, v);
        const QString nombre = lineaCon(t, "Juan Pérez");
        EXPECT_FALSE(nombre.isEmpty());
        EXPECT_EQ(t.split(u'\n').at(t.split(u'\n').indexOf(QRegularExpression(".*Juan Pérez.*")) + 1).simplified(),
                  QString::fromUtf8(caso.linea));
    }
    EXPECT_TRUE(texto(comprobanteJson("B", 100, 83, 17), venta({})).contains("Consumidor final"))
        << "a sale without customer";
}

TEST_F(FacturaPdfTest, MissingNumberIssuerValuesAndRates) {
    Json c = comprobanteJson("A", 11050, 10000, 1050);
    c.erase("numero_completo");
    // A rate with a fraction: 11050 / 1.105 = 10000 net, leaving 1050 of tax. It is printed as
    // "10,5%" and "$ 10,50", with decimal commas and two decimals once there are cents.
    c["iva_detalle"] = Json::array({{{"alicuota", 10.5}, {"base", 10000}, {"importe", 1050}}});
    const QString t = texto(c, venta({item("Pan", 1, 11050, 10.5)}));
    EXPECT_TRUE(t.contains(QStringLiteral("N° -")));
    EXPECT_EQ(lineaCon(t, "IVA 10,5%"), "IVA 10,5% $ 10,50");
    EXPECT_TRUE(t.contains("Gimnasio Centro SRL"));
    EXPECT_TRUE(t.contains("Av. Siempre Viva 742"));
    EXPECT_TRUE(t.contains("IVA Responsable Inscripto"));
    EXPECT_TRUE(t.contains("CUIT: 30712345678"));
    EXPECT_TRUE(t.contains("Ingresos Brutos: 901-123456-7"));
    EXPECT_TRUE(t.contains("Inicio de actividades: 01/05/2020"));

    // An inactive status prints the issuer's lines empty and leaves the optional ones out.
    const QString vacio = texto(c, venta({}), false, ArcaEstado::inactivo());
    EXPECT_TRUE(vacio.contains("CUIT:"));
    EXPECT_FALSE(vacio.contains("Ingresos Brutos") || vacio.contains("Inicio de actividades"));
}

TEST_F(FacturaPdfTest, QrCodeOnlyWhenTheServiceGaveOne) {
    Json c = comprobanteJson("B", 12100, 10000, 2100);
    const VentaModel v = venta({item("Agua", 1, 12100)});
    for (const bool ticket : {false, true}) {
        SCOPED_TRACE(ticket ? "ticket" : "A4");
        const QByteArray con =
            test::runSync(factura_pdf::facturaPdf(ComprobanteArcaModel::fromJson(c), estado(), v, ticket));
        // Compares with a list of one, so the page must hold exactly one readable code with the
        // full text. value(0) gives an empty value if no page was rendered, which fails the check
        // without a crash.
        EXPECT_EQ(test::qrCodesIn(test::pdfToPng(con, QStringLiteral("factura-qr"), 150).value(0)), QStringList{kQr});

        Json sinQr = c;
        sinQr.erase("qr_url");
        const QByteArray sin =
            test::runSync(factura_pdf::facturaPdf(ComprobanteArcaModel::fromJson(sinQr), estado(), v, ticket));
        EXPECT_TRUE(test::qrCodesIn(test::pdfToPng(sin, QStringLiteral("factura-sin-qr"), 150).value(0)).isEmpty());
        // The authorisation text must be on the paper even when there is no code to scan.
        EXPECT_TRUE(test::pdfText(sin).value(0).contains("Comprobante autorizado por ARCA"));
    }
}

TEST_F(FacturaPdfTest, TestVoucherBannerOnEveryA4PageAndOnceOnTheTicket) {
    Json c = comprobanteJson("B", 12100, 10000, 2100);
    c["ambiente"] = "homologacion";
    std::vector<VentaItemModel> items;
    // Seventy lines are enough to go past one A4 page. The temporary UTF-8 bytes live until the
    // end of the statement, by which time item() has copied them into a QString.
    for (int i = 1; i <= 70; ++i) items.push_back(item(QStringLiteral("Artículo %1").arg(i).toUtf8().constData(), 1, 100));
    const QByteArray a4 =
        test::runSync(factura_pdf::facturaPdf(ComprobanteArcaModel::fromJson(c), estado(), venta(items)));
    const QStringList paginas = test::pdfText(a4);
    // Without at least two pages, the loop below would prove nothing about banner, footer and
    // heading being repeated.
    ASSERT_GE(paginas.size(), 2);
    for (const QString &p : paginas) {
        EXPECT_TRUE(p.contains(QStringLiteral("COMPROBANTE DE PRUEBA (homologación) - SIN VALIDEZ FISCAL")));
        EXPECT_TRUE(p.contains("CAE: 76123456789012")) << "footer on every page";
        EXPECT_TRUE(p.contains("CANT.")) << "table heading on every page";
    }
    EXPECT_TRUE(paginas.last().contains("TOTAL"));
    for (const QSizeF &s : test::pdfPageSizes(a4)) test::expectA4(s);

    const QByteArray ticket =
        test::runSync(factura_pdf::facturaPdf(ComprobanteArcaModel::fromJson(c), estado(), venta(items), true));
    const QStringList rollo = test::pdfText(ticket);
    // The same seventy lines stay on a single page here: the ticket grows in length and does not
    // break, so the banner is due once.
    ASSERT_EQ(rollo.size(), 1);
    EXPECT_EQ(rollo[0].count(QStringLiteral("COMPROBANTE DE PRUEBA")), 1);
    // 80 mm in PDF points: 80 / 25.4 × 72 = 226.77.
    EXPECT_NEAR(test::pdfPageSizes(ticket).at(0).width(), 226.77, 0.5);
}

// Compares no text; it only requires that both layouts render to at least one image, with long
// descriptions, a discount, a named customer and the test banner all on one voucher.
TEST_F(FacturaPdfTest, RenderedForALook) {
    Json c = comprobanteJson("B", 2270100, 1876116, 393984);
    c["ambiente"] = "homologacion";
    VentaModel v = venta({item("Cuota mensual musculación", 1, 2000000), item("Toalla de microfibra", 2, 150050),
                          item("Agua mineral sin gas 500 ml", 3, 12100)},
                         30000);
    v.clienteNombre = QStringLiteral("Juan Pérez");
    c["doc_tipo"] = 96;
    c["doc_nro"] = "30111222";
    const ComprobanteArcaModel comprobante = ComprobanteArcaModel::fromJson(c);
    EXPECT_FALSE(test::pdfToPng(test::runSync(factura_pdf::facturaPdf(comprobante, estado(), v)),
                                QStringLiteral("factura-a4"))
                     .isEmpty());
    EXPECT_FALSE(test::pdfToPng(test::runSync(factura_pdf::facturaPdf(comprobante, estado(), v, true)),
                                QStringLiteral("factura-ticket"), 150)
                     .isEmpty());
}

class FacturaArcaTest : public test::AppFixture {
protected:
    // These tests go through the container, which reads the issuer's status from the scripted
    // service, so they run with a signed-in user. The tests of the PDF alone pass the status in
    // directly.
    std::vector<state::Override> overrides() override { return {test::signedInAs(test::user("Ana"))}; }
};

TEST_F(FacturaArcaTest, PrintsAndSharesUnderTheVouchersFileName) {
    service.on("GET", "/arca/estado",
               Answer::json({{"activo", true}, {"razon_social", "Gimnasio Centro SRL"}, {"cuit", "30712345678"}}));
    VentaModel v = venta({item("Agua", 1, 12100)});
    v.comprobanteArca = ComprobanteArcaModel::fromJson(comprobanteJson("B", 12100, 10000, 2100));

    // The last argument asks for the ticket, confirmed by the 80 mm width below. The shared copy
    // further down is A4, yet both have the same file name.
    test::runSync(factura_arca::imprimirFactura(container(), v, true));
    ASSERT_EQ(fakes.printing->printed.size(), 1u);
    EXPECT_EQ(fakes.printing->printed[0].name, "Factura B 0003-00000015.pdf");
    EXPECT_NEAR(test::pdfPageSizes(fakes.printing->printed[0].pdf).at(0).width(), 226.77, 0.5);
    EXPECT_TRUE(test::pdfText(fakes.printing->printed[0].pdf).value(0).contains("Gimnasio Centro SRL"));

    test::runSync(factura_arca::compartirFactura(container(), v));
    ASSERT_EQ(fakes.printing->shared.size(), 1u);
    EXPECT_EQ(fakes.printing->shared[0].name, "Factura B 0003-00000015.pdf");
    test::expectA4(test::pdfPageSizes(fakes.printing->shared[0].pdf).at(0));

    // File names from the service's texts.
    const struct {
        std::optional<const char *> nombreTipo, numero;
        const char *archivo;
    } nombres[] = {
        {std::nullopt, std::nullopt, "Factura B .pdf"},
        {"Nota de Crédito B", "0003/00000016", "Nota de Crédito B 000300000016.pdf"},
        {"../Factura \"B\"", "0003-00000017", "Factura B 0003-00000017.pdf"},
    };
    for (const auto &n : nombres) {
        Json c = comprobanteJson("B", 12100, 10000, 2100);
        // Erasing a key that is not there does nothing, so the same line serves the base voucher,
        // which has no "nombre_tipo".
        if (n.nombreTipo) c["nombre_tipo"] = *n.nombreTipo; else c.erase("nombre_tipo");
        if (n.numero) c["numero_completo"] = *n.numero; else c.erase("numero_completo");
        v.comprobanteArca = ComprobanteArcaModel::fromJson(c);
        test::runSync(factura_arca::compartirFactura(container(), v));
        // The shared list keeps growing through the test, so the latest entry belongs to this
        // case.
        EXPECT_EQ(fakes.printing->shared.back().name, QString::fromUtf8(n.archivo));
    }

    // A sale without a voucher is refused with an exception that runSync passes on to the caller.
    // The printed count is still 1, so nothing reached the printer before the throw.
    v.comprobanteArca.reset();
    EXPECT_THROW(test::runSync(factura_arca::imprimirFactura(container(), v)), std::invalid_argument);
    EXPECT_THROW(test::runSync(factura_arca::compartirFactura(container(), v)), std::invalid_argument);
    EXPECT_EQ(fakes.printing->printed.size(), 1u);
}

// A failed status read must not block the paper: the CAE comes from the voucher already held by
// the sale, and only the issuer's lines depend on the status.
TEST_F(FacturaArcaTest, UnreadableStatusStillPrintsWithEmptyIssuer) {
    service.on("GET", "/arca/estado", Answer::json(500, {{"message", "caído"}}));
    VentaModel v = venta({item("Agua", 1, 12100)});
    v.comprobanteArca = ComprobanteArcaModel::fromJson(comprobanteJson("C", 12100, 12100, 0));
    test::runSync(factura_arca::imprimirFactura(container(), v));
    ASSERT_EQ(fakes.printing->printed.size(), 1u);
    EXPECT_TRUE(test::pdfText(fakes.printing->printed[0].pdf).value(0).contains("CAE: 76123456789012"));
}
