// The quote document read back from its PDF, with and without the business logo, and the logo
// download's failures.
#include "screens/presupuestos/presupuesto_pdf.h"

#include "models/presupuesto_model.h"

#include "app_fixture.h"
#include "pdf_reader.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

using test::Answer;

namespace presupuesto_pdf_test {

// Builds a fixed quote as JSON, turns it into a PDF and checks the text, page count and size read
// back from that PDF. quoteJson feeds PresupuestoModel::fromJson, presupuestoPdf draws the model
// with an optional logo, and lineaDelPdf picks single lines out of the extracted text. Tests
// change the JSON before parsing it, so each absent or odd field passes through the same path as a
// served quote. The logo test downloads from the scripted service first and hands the result to
// the PDF step. The last test needs only a model, as it checks the file name alone.
Json quoteJson(int lineas = 2) {
    Json j = Json::parse(R"({
        "id": "p1", "numero": 7, "total": 7200, "subtotal": 8000, "descuento": 800,
        "created_at": "2025-03-01T15:00:00Z", "valido_hasta": "2025-03-31",
        "cliente": {"nombre": "Ana Pérez", "dni_cuit": "30111222", "direccion": "San Martín 10", "telefono": "351555"},
        "observaciones": "Entrega en 48 h",
        "comercio": {"nombre_comercio": "Gimnasio Aconcagua", "cuit": "30712345678", "direccion": "Av. Colón 1",
                     "telefono_contacto": null, "email_contacto": "hola@gym.ar"}})");
    j["items"] = Json::array();
    // Each line is 2 x 2000 = 4000, so the default two lines add up to the stored subtotal of
    // 8000, and 8000 - 800 gives the total of 7200. Another line count leaves those totals as they
    // are. Amounts are in cents: 2000 prints as "$ 20".
    for (int i = 0; i < lineas; ++i)
        j["items"].push_back({{"articulo_id", "a"}, {"articulo", {{"descripcion", "Proteína " + std::to_string(i + 1)}}},
                              {"cantidad", 2}, {"precio_unitario", 2000}, {"subtotal", 4000}});
    return j;
}

QByteArray pngLogo() {
    QImage logo(220, 112, QImage::Format_ARGB32);
    logo.fill(QColor(0xFF, 0x70, 0x0F));
    // The painter is a temporary that ends with this statement, so painting on the image is
    // finished before it is saved below.
    QPainter(&logo).fillRect(20, 20, 80, 72, QColor(0x3D, 0x4F, 0xA8));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    return bytes;
}

// The first laid-out line that starts with `what` (spaces squeezed), or "" when none does.
QString lineaDelPdf(const QString &texto, const QString &what) {
    for (const QString &line : texto.split(u'\n'))
        if (line.simplified().startsWith(what)) return line.simplified();
    return QString();
}

} // namespace presupuesto_pdf_test

using namespace presupuesto_pdf_test;

class PresupuestoPdfTest : public test::AppFixture {};

TEST_F(PresupuestoPdfTest, ReadsBackLinesTotalsAndValidity) {
    const PresupuestoModel p = PresupuestoModel::fromJson(quoteJson());
    const QByteArray pdf = presupuesto_pdf::presupuestoPdf(p, std::nullopt);
    const QStringList paginas = test::pdfText(pdf);
    ASSERT_EQ(paginas.size(), 1);
    test::expectA4(test::pdfPageSizes(pdf).at(0));
    const QString t = paginas.at(0);
    EXPECT_EQ(lineaDelPdf(t, "Gimnasio Aconcagua"), "Gimnasio Aconcagua PRESUPUESTO");
    EXPECT_EQ(lineaDelPdf(t, "CUIT"), "CUIT 30712345678");
    // The number is padded with zeros to six digits: 7 becomes 000007.
    EXPECT_TRUE(t.contains("N° 000007"));
    EXPECT_TRUE(lineaDelPdf(t, "hola@gym.ar").startsWith("hola@gym.ar")); // the e-mail alone, no phone
    // The contact phone is null, so the separator that would join it to the e-mail must not appear
    // either.
    EXPECT_FALSE(t.contains(" · "));
    EXPECT_TRUE(t.contains("Fecha: 01/03/2025"));
    EXPECT_TRUE(t.contains("Válido hasta: 31/03/2025"));
    EXPECT_EQ(lineaDelPdf(t, "DNI/CUIT"), "DNI/CUIT 30111222");
    EXPECT_EQ(lineaDelPdf(t, "Tel."), "Tel. 351555");
    EXPECT_EQ(lineaDelPdf(t, "CANT."), "CANT. DESCRIPCIÓN PRECIO UNIT. SUBTOTAL");
    EXPECT_EQ(lineaDelPdf(t, "2 Proteína 1"), "2 Proteína 1 $ 20 $ 40");
    EXPECT_EQ(lineaDelPdf(t, "2 Proteína 2"), "2 Proteína 2 $ 20 $ 40");
    EXPECT_EQ(lineaDelPdf(t, "Subtotal"), "Subtotal $ 80");
    // Spaces are removed because the gaps around the minus sign in the extracted text are not what
    // is checked: 800 cents must read as -$8.
    EXPECT_EQ(lineaDelPdf(t, "Descuento").remove(u' '), "Descuento-$8");
    EXPECT_EQ(lineaDelPdf(t, "TOTAL"), "TOTAL $ 72");
    EXPECT_TRUE(t.contains("Entrega en 48 h"));
    EXPECT_TRUE(t.contains("Precios válidos hasta el 31/03/2025. Pasada esa fecha pueden cambiar."));
    EXPECT_TRUE(t.contains("Documento no válido como factura."));
    EXPECT_FALSE(t.contains("Página"));
    test::pdfToPng(pdf, "presupuesto-sin-logo");
}

TEST_F(PresupuestoPdfTest, MissingPartsLeaveTheirLinesOutAndLongQuotesNumberPages) {
    Json j = quoteJson(40);
    // Seven digits are more than the padding width, so the number must come out whole and not cut.
    j["numero"] = 1234567;
    j["descuento"] = 0;
    // Observations made only of blanks count as none, so their heading is left out too.
    j["observaciones"] = "  \n ";
    j.erase("cliente");
    j.erase("comercio");
    j.erase("valido_hasta");
    const QStringList paginas = test::pdfText(presupuesto_pdf::presupuestoPdf(PresupuestoModel::fromJson(j), std::nullopt));
    ASSERT_EQ(paginas.size(), 2);
    const QString todo = paginas.join(u'\f');
    EXPECT_TRUE(todo.contains("N° 1234567"));
    // The search is case-sensitive, so the column heading "SUBTOTAL" does not match. The JSON
    // still holds a subtotal; it is the zero discount that drops the line.
    EXPECT_FALSE(todo.contains("Subtotal"));
    EXPECT_FALSE(todo.contains("Descuento"));
    EXPECT_FALSE(todo.contains("Observaciones"));
    EXPECT_FALSE(todo.contains("Cliente"));
    EXPECT_FALSE(todo.contains("CUIT"));
    EXPECT_FALSE(todo.contains("Válido hasta"));
    EXPECT_FALSE(todo.contains("Precios válidos"));
    // The table heading is printed once, on the first page, and is not repeated where the lines
    // continue.
    EXPECT_EQ(paginas.at(0).count("DESCRIPCIÓN"), 1);
    EXPECT_EQ(paginas.at(1).count("DESCRIPCIÓN"), 0);
    EXPECT_TRUE(lineaDelPdf(paginas.at(0), "Documento no válido").endsWith("Página 1 de 2"));
    EXPECT_TRUE(lineaDelPdf(paginas.at(1), "Documento no válido").endsWith("Página 2 de 2"));

    // A discount without a stored subtotal shows the total as the subtotal.
    Json sinSubtotal = quoteJson();
    sinSubtotal.erase("subtotal");
    const QString t = test::pdfText(presupuesto_pdf::presupuestoPdf(PresupuestoModel::fromJson(sinSubtotal), std::nullopt)).at(0);
    EXPECT_EQ(lineaDelPdf(t, "Subtotal"), "Subtotal $ 72");
}

TEST_F(PresupuestoPdfTest, TheLogoIsFetchedWithoutTokenAndAnythingElseLeavesItOut) {
    service.on("GET", "/logo.png", Answer{200, pngLogo().toStdString(), "image/png", {}, {}, false});
    service.on("GET", "/roto", Answer::text(500, "no"));
    service.on("GET", "/texto", Answer::text(200, "esto no es una imagen"));
    const QString base = service.baseUrl();

    const auto logo = test::runSync(presupuesto_pdf::logoDelComercio(base + "/logo.png"));
    ASSERT_TRUE(logo);
    // last() is the most recent request, so this has to be read before the next download replaces
    // it.
    EXPECT_FALSE(service.last().hasHeader("authorization"));
    EXPECT_EQ(test::runSync(presupuesto_pdf::logoDelComercio(base + "/roto")), std::nullopt);
    EXPECT_EQ(test::runSync(presupuesto_pdf::logoDelComercio(std::nullopt)), std::nullopt);
    EXPECT_EQ(test::runSync(presupuesto_pdf::logoDelComercio(QStringLiteral("file:///etc/passwd"))), std::nullopt);
    const size_t pedidos = service.requests().size();
    // The two requests are /logo.png and /roto; the absent address adds none.
    EXPECT_EQ(pedidos, 2u); // the file address was never asked for

    const PresupuestoModel p = PresupuestoModel::fromJson(quoteJson());
    const QByteArray conLogo = presupuesto_pdf::presupuestoPdf(p, logo);
    const QString texto = test::pdfText(conLogo).at(0);
    EXPECT_EQ(lineaDelPdf(texto, "TOTAL"), "TOTAL $ 72");
    test::pdfToPng(conLogo, "presupuesto-con-logo");

    // Bytes that are no picture: the document is made, without a logo.
    const auto noImagen = test::runSync(presupuesto_pdf::logoDelComercio(base + "/texto"));
    // The download hands over whatever bytes a successful answer brings, even plain text. It is
    // presupuestoPdf that finds no picture in them and goes on without one.
    ASSERT_TRUE(noImagen);
    const QByteArray sinLogo = presupuesto_pdf::presupuestoPdf(p, noImagen);
    // Text alone cannot tell whether a logo was drawn, so the sizes are compared as well: the
    // document with the picture must be the larger one.
    EXPECT_EQ(test::pdfText(sinLogo), test::pdfText(presupuesto_pdf::presupuestoPdf(p, std::nullopt)));
    EXPECT_LT(sinLogo.size(), conLogo.size());
}

TEST(PresupuestoArchivoTest, FileNameDropsWhatPathsCannotHold) {
    PresupuestoModel p;
    p.numero = 12;
    EXPECT_EQ(presupuesto_pdf::nombreDeArchivo(p), "Presupuesto 12.pdf");
    // Forbidden characters are dropped, not replaced: "Ana/Pérez" closes up to "AnaPérez", while
    // the blanks around the quotes stay and keep the words apart.
    p.clienteNombre = QStringLiteral("Ana/Pérez: \"VIP\" <norte>|?*\\");
    EXPECT_EQ(presupuesto_pdf::nombreDeArchivo(p), "Presupuesto 12 - AnaPérez VIP norte.pdf");
}
