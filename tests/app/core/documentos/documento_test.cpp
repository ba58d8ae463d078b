// The document helper read back from its PDF: page formats, flowing body with header and footer
// on every page, table rows across pages, QR codes, safe file names, print and share.
#include "core/documentos/documento.h"
#include "core/documentos/impresion.h"
#include "core/documentos/nombre_de_archivo.h"

#include "app_fixture.h"
#include "documento_largo.h"
#include "pdf_reader.h"

#include "core/platform/platform.h"

#include <QImage>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>

using namespace documento;

namespace documento_test {
using test::largo;
} // namespace documento_test

class DocumentoTest : public test::AppFixture {};

TEST_F(DocumentoTest, BodyFlowsOverPagesWithHeaderAndPageNumbers) {
    const QByteArray pdf = documento::pdf(documento_test::largo(90, true), "Rutina");
    const QStringList paginas = test::pdfText(pdf);
    ASSERT_GE(paginas.size(), 3);
    for (int i = 0; i < paginas.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_TRUE(paginas[i].contains("Gimnasio Centro")) << "header on every page";
        EXPECT_TRUE(paginas[i].contains(QStringLiteral("Página %1 de %2").arg(i + 1).arg(paginas.size())));
        EXPECT_TRUE(paginas[i].contains("NOMBRE")) << "heading repeated";
    }
    // Every row once, in order, none cut between pages.
    const QString todo = paginas.join(u'\n');
    // Each search starts where the previous row was found, so a row out of order is not found and
    // stops the test. The second search, from just after the match, catches a row printed twice.
    qsizetype desde = 0;
    for (int i = 1; i <= 90; ++i) {
        // The space after the number closes it; without it, "Fila número 1" would also match rows
        // 10 to 19 and the check for repeats would fail.
        const QString fila = QStringLiteral("Fila número %1 ").arg(i);
        const qsizetype at = todo.indexOf(fila, desde);
        ASSERT_GE(at, 0) << i;
        EXPECT_EQ(todo.indexOf(fila, at + 1), -1) << i;
        desde = at;
    }
    for (const QSizeF &s : test::pdfPageSizes(pdf)) test::expectA4(s);
    test::pdfToPng(pdf, QStringLiteral("documento-paginas"), 60);
}

TEST_F(DocumentoTest, OnePageHasNoPageNumberAndHeadingIsNotRepeatedUnlessAsked) {
    const QStringList una = test::pdfText(documento::pdf(documento_test::largo(3, true), "x"));
    ASSERT_EQ(una.size(), 1);
    EXPECT_FALSE(una[0].contains(QStringLiteral("Página")));

    // 45 rows are enough to reach a second page. Without the repeated heading, "NOMBRE" appears on
    // the first page only, while the page number is still printed.
    const QStringList dos = test::pdfText(documento::pdf(documento_test::largo(45, false), "x"));
    ASSERT_EQ(dos.size(), 2);
    EXPECT_TRUE(dos[0].contains("NOMBRE"));
    EXPECT_FALSE(dos[1].contains("NOMBRE"));
    EXPECT_TRUE(dos[1].contains(QStringLiteral("Página 2 de 2")));
}

TEST_F(DocumentoTest, RollIsOnePageAsLongAsItsContent) {
    const auto ticket = [](int lineas) {
        Documento d;
        d.pagina = Pagina::rollo80mm(8);
        for (int i = 0; i < lineas; ++i) d.cuerpo.push_back(texto(QStringLiteral("Línea %1").arg(i), {10}));
        return documento::pdf(d, "Ticket");
    };
    // The width is the 80 mm of the roll in points, 80 / 25.4 * 72 = 226.77, and must not depend
    // on the content. Only the height grows with the lines, and 841.89, the height of an A4 sheet,
    // is no limit to it.
    const auto corto = test::pdfPageSizes(ticket(5));
    const auto largo = test::pdfPageSizes(ticket(200));
    ASSERT_EQ(corto.size(), 1u);
    ASSERT_EQ(largo.size(), 1u);
    EXPECT_NEAR(corto[0].width(), 226.77, 0.5);
    EXPECT_NEAR(largo[0].width(), 226.77, 0.5);
    EXPECT_GT(largo[0].height(), 841.89) << "longer than any sheet, still one page";
    EXPECT_LT(corto[0].height(), 150);
}

TEST_F(DocumentoTest, QrCodeDecodesToItsContentAndTextsKeepTheirAccents) {
    const QString url = QStringLiteral("https://www.arca.gob.ar/fe/qr/?p=eyJ2ZXIiOjEsImZlY2hhIjoiMjAyNi0wMy0wMSJ9");
    Documento d;
    d.pagina = Pagina::a4(32);
    d.cuerpo = {fila({{Ancho::fijo(80), qr(url, 80)},
                      {Ancho::fijo(10), espacio(0)},
                      {Ancho::flexible(), texto("Año, señal, ÑANDÚ · N° 1", {10, true})}},
                     AlinearV::centro)};
    const QByteArray pdf = documento::pdf(d, "qr");
    EXPECT_TRUE(test::pdfText(pdf).value(0).contains(QStringLiteral("Año, señal, ÑANDÚ · N° 1")));
    // At 150 dpi the code of 80 points is about 167 pixels wide, against 80 at 72 dpi, which gives
    // the QR reader more pixels for each module.
    const QStringList pngs = test::pdfToPng(pdf, QStringLiteral("documento-qr"), 150);
    ASSERT_EQ(pngs.size(), 1);
    EXPECT_EQ(test::qrCodesIn(pngs[0]), QStringList{url});
}

TEST_F(DocumentoTest, FramesRulesAndCodesAmongTextsAreDrawnInPlace) {
    const QString url = QStringLiteral("https://www.arca.gob.ar/fe/qr/?p=eyJ2ZXIiOjEsImN1aXQiOjIwMTIzNDU2Nzg5fQ==");
    const QColor rojo(0xE0, 0x20, 0x20), azul(0x20, 0x20, 0xE0);
    Marco marco;
    marco.relleno = QMarginsF(6, 6, 6, 6);
    marco.borde = rojo;
    marco.grosorBorde = 2;
    Documento d;
    d.pagina = Pagina::a4(32);
    d.cuerpo = {texto("Antes", {10}),
                caja(columna({texto("Dentro", {10, true}), texto("Más abajo", {9})}), marco),
                regla(3, azul, 9),
                fila({{Ancho::flexible(), texto("Código", {9})}, {Ancho::fijo(90), qr(url, 90)}}),
                texto("Después", {10})};
    const QByteArray pdf = documento::pdf(d, "marcos");
    EXPECT_TRUE(test::pdfText(pdf).value(0).contains(QStringLiteral("Después")));

    // At 72 dpi one pixel is one point; the body starts at 32, 32 and is 531 wide.
    const QString png = test::pdfToPng(pdf, QStringLiteral("documento-marcos"), 72).value(0);
    // The A4 page is 595.28 points wide, so with margins of 32 the body runs from x = 32 to about
    // 563. The frame's 2-point border then covers x = 32 to 34 on the left and about 561 to 563 on
    // the right, which is why columns 33 and 561 are sampled below.
    const QImage pagina(png);
    ASSERT_FALSE(pagina.isNull());
    // The wide tolerance accepts pixels that the renderer blended with the white around them at
    // the edge of a line, while still telling the red from the blue.
    const auto parecido = [](const QColor &c, const QColor &a) {
        return std::abs(c.red() - a.red()) < 40 && std::abs(c.green() - a.green()) < 40 &&
               std::abs(c.blue() - a.blue()) < 40;
    };
    // Counts the pixels of one column that have the colour, in the top 300 rows only. The frame
    // holds two lines of text and 6 points of padding above and below, so its sides give more than
    // the 20 rows asked for.
    const auto filasDe = [&](int x, const QColor &color) {
        int n = 0;
        for (int y = 0; y < 300; ++y) n += parecido(pagina.pixelColor(x, y), color) ? 1 : 0;
        return n;
    };
    EXPECT_GE(filasDe(33, rojo), 20) << "the frame's left side runs down the body's left edge";
    EXPECT_GE(filasDe(561, rojo), 20) << "and its right side down the right edge";
    // Finds the first row that is blue near both ends of the body, at x = 40 and x = 555, so a
    // short blue mark does not count as the rule. When there is none the value stays -1 and the
    // check below fails.
    int regla = -1;
    for (int y = 32; y < 300 && regla < 0; ++y)
        if (parecido(pagina.pixelColor(40, y), azul) && parecido(pagina.pixelColor(555, y), azul)) regla = y;
    EXPECT_GT(regla, 60) << "the rule crosses the body under the frame";
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(pagina.pixelColor(x, y), QColor(Qt::white)) << "nothing in the margin at " << x << "," << y;
    // Rendered again at a higher resolution for the QR reader: 90 points are only 90 pixels at 72
    // dpi but about 187 at 150.
    const QString grande = test::pdfToPng(pdf, QStringLiteral("documento-marcos-qr"), 150).value(0);
    EXPECT_EQ(test::qrCodesIn(grande), QStringList{url});
}

TEST_F(DocumentoTest, EmojiAreLeftOutOfTheTextWithoutGapsOrBoxes) {
    Documento d;
    d.pagina = Pagina::a4(32);
    // Covers the forms an emoji can take: a single character, several joined by U+200D, a flag
    // made of two regional letters, and one followed by the selector U+FE0F. All the parts have to
    // go, and so does one of the two spaces left around each, while the plain sign ✓ stays.
    d.cuerpo = {texto(QString::fromUtf8("Ana \U0001F4AA López \U0001F468\u200D\U0001F469\u200D\U0001F467 Gómez "
                                        "\U0001F1E6\U0001F1F7"),
                      {12}),
                texto(QString::fromUtf8("\U0001F3CB\uFE0F Socia ✓"), {12})};
    const QByteArray pdf = documento::pdf(d, "emoji");
    const QString texto = test::pdfText(pdf).value(0);
    EXPECT_TRUE(texto.contains(QStringLiteral("Ana López Gómez"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Socia ✓"))) << texto.toStdString();
    EXPECT_FALSE(pdf.contains("NotoColorEmoji")) << "no colour emoji font in the document";
}

TEST_F(DocumentoTest, PicturesAreScaledIntoTheirBoxAndFontsEmbedded) {
    // The picture has the same 2 to 1 proportion as its 88 x 44 box, so it fills the box
    // completely and the pixels checked below do not fall on empty bands.
    QImage foto(3000, 1500, QImage::Format_RGB32);
    foto.fill(QColor(0xE0, 0x50, 0x5F));
    Documento d;
    d.pagina = Pagina::a4(32);
    d.cuerpo = {fila({{Ancho::fijo(96), imagen(foto, QSizeF(88, 44))},
                      {Ancho::flexible(), texto("Sentadilla", {11, true})}},
                     AlinearV::centro),
                imagen(foto, QSizeF(88, 44))};
    const QByteArray pdf = documento::pdf(d, "fotos");
    const auto rojo = [](const QColor &c) {
        return std::abs(c.red() - 0xE0) < 4 && std::abs(c.green() - 0x50) < 4 && std::abs(c.blue() - 0x5F) < 4;
    };
    EXPECT_LT(pdf.size(), 200 * 1024) << "a large picture is stored at the size it is printed";
    const QStringList fuentes = test::pdfEmbeddedFonts(pdf);
    EXPECT_TRUE(fuentes.contains("PTSans-Bold")) << fuentes.join(", ").toStdString();

    // At 72 dpi one pixel is one point: the picture fills 88 x 44 at the top left of the body.
    const QImage pagina(test::pdfToPng(pdf, QStringLiteral("documento-fotos"), 72).value(0));
    ASSERT_FALSE(pagina.isNull());
    // This is the centre of the first picture, which covers x from 32 to 120 and y from 32 to 76.
    // The next check, at x = 124, is 4 points past its right side but still inside the 96-point
    // column.
    EXPECT_TRUE(rojo(pagina.pixelColor(32 + 44, 32 + 22)));
    EXPECT_FALSE(rojo(pagina.pixelColor(32 + 92, 32 + 22))) << "no wider than its box";
    // The second picture, alone in the body, follows right under the first: 44 high each.
    EXPECT_TRUE(rojo(pagina.pixelColor(32 + 44, 32 + 66)));
    // The second picture covers y from 76 to 120: its centre is at 32 + 66 = 98, and this point,
    // at 124, lies 4 below its end.
    EXPECT_FALSE(rojo(pagina.pixelColor(32 + 44, 32 + 92))) << "no taller than its box";
}

TEST(NombreDeArchivo, KeepsOnlyASafeBaseName) {
    // Forbidden characters are removed and nothing is put in their place, so "A/B: C" becomes "AB
    // C". A single dot stays, but a pair of dots goes: "Factura ...pdf" loses two of its three and
    // keeps the one before the extension. Control characters such as line breaks, tabs and 0x7f
    // are dropped too, while accents and inner spaces are kept.
    const std::pair<const char *, const char *> casos[] = {
        {"Factura B 0003-00000015.pdf", "Factura B 0003-00000015.pdf"},
        {"Presupuesto 7 - Juan Pérez.pdf", "Presupuesto 7 - Juan Pérez.pdf"},
        {"Presupuesto 7 - A/B: C.pdf", "Presupuesto 7 - AB C.pdf"},
        {"../../etc/passwd.pdf", "etcpasswd.pdf"},
        {"Factura ...pdf", "Factura .pdf"},
        {"a\\b*c?d\"e<f>g|h'i`j.pdf", "abcdefghij.pdf"},
        {"línea\nnueva\ttab\x7f.pdf", "líneanuevatab.pdf"},
        {"Factura B .pdf", "Factura B .pdf"},
    };
    for (const auto &[entrada, salida] : casos)
        EXPECT_EQ(documento::nombreDeArchivo(QString::fromUtf8(entrada)), QString::fromUtf8(salida)) << entrada;
}

TEST_F(DocumentoTest, PrintKeepsTheDocumentsFormatAndShareUsesASafeName) {
    // The lambda captures nothing, which matters for a coroutine: captures live in the lambda
    // object and not in the coroutine's frame, so they could be gone when it resumes.
    const auto construir = []() -> async::Task<Documento> {
        Documento d;
        d.pagina = Pagina::rollo80mm(8);
        d.cuerpo = {texto("Ticket")};
        co_return d;
    };
    EXPECT_TRUE(test::runSync(documento::imprimir("Factura C 0001/2.pdf", construir)));
    ASSERT_EQ(fakes.printing->printed.size(), 1u);
    EXPECT_EQ(fakes.printing->printed[0].name, "Factura C 00012.pdf");
    const auto tamanos = test::pdfPageSizes(fakes.printing->printed[0].pdf);
    ASSERT_EQ(tamanos.size(), 1u);
    EXPECT_NEAR(tamanos[0].width(), 226.77, 0.5) << "the dialog's A4 is ignored";

    // Sharing takes bytes that are already made, unlike printing, which builds the document
    // itself, so a stub of a PDF is enough to check the name.
    EXPECT_TRUE(test::runSync(documento::compartir("%PDF", "Presupuesto 3 - \"Gym\" <SRL>.pdf")));
    ASSERT_EQ(fakes.printing->shared.size(), 1u);
    EXPECT_EQ(fakes.printing->shared[0].name, "Presupuesto 3 - Gym SRL.pdf");

    // This comes last because it takes the services away from the platform. Printing without them
    // must throw, not merely return false.
    platform::setServices({});
    EXPECT_THROW(test::runSync(documento::imprimir("x", construir)), platform::PlatformError);
}

namespace documento_test {

// Tells the test that the document's construction has started. It outlives a single test run, so
// the test resets it before printing.
bool construido = false;

// Nothing suspends between setting the flag and returning the document, so the event loop gets no
// turn while the rows are being built, and that time cannot add to the count.
async::Task<Documento> construirLargo() {
    construido = true;
    co_return largo(120, true);
}

} // namespace documento_test

TEST_F(DocumentoTest, PrintingALongDocumentGivesTheEventLoopTurnsBetweenPages) {
    documento_test::construido = false;
    int turnosMientrasImprime = 0;
    // A timer with interval 0 fires on each pass of the event loop, so its ticks measure how often
    // printing lets the loop run. Only ticks after construction began and before the finished
    // print arrives are counted. If all pages were drawn in one go, the count would stay below the
    // number of pages less one.
    QTimer turno;
    turno.setInterval(0);
    QObject::connect(&turno, &QTimer::timeout, [&] {
        if (documento_test::construido && fakes.printing->printed.empty()) ++turnosMientrasImprime;
    });
    turno.start();
    EXPECT_TRUE(test::runSync(documento::imprimir("Largo.pdf", documento_test::construirLargo)));
    turno.stop();
    ASSERT_EQ(fakes.printing->printed.size(), 1u);
    const QByteArray impreso = fakes.printing->printed[0].pdf;
    const QStringList paginas = test::pdfText(impreso);
    ASSERT_GE(paginas.size(), 4);
    EXPECT_GE(turnosMientrasImprime, paginas.size() - 1) << "one turn at least between two pages";
    // Printed page by page, it is the same document as its PDF.
    EXPECT_EQ(paginas, test::pdfText(documento::pdf(documento_test::largo(120, true), "Largo")));
    // No images in the output means the pages were printed as real text and not as pictures of
    // themselves.
    EXPECT_EQ(test::pdfImageCount(impreso), 0);
}
