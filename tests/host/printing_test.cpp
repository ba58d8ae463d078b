// Printing paints the document straight onto the printer: a long document printed to a PDF
// printer keeps its pages, its format and its text, embeds no picture of a page, and costs a few
// megabytes whatever the printer's resolution.
#include "plugins/pdf_printer.h"

#include "core/documentos/documento.h"
#include "documento_largo.h"
#include "pdf_reader.h"
#include "run_sync.h"

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace printing_test {

using namespace documento;

// A two-line document on an 80 mm roll, whose page is much narrower and shorter than the A4 set on
// the printer.
Documento ticket() {
    Documento d;
    d.pagina = Pagina::rollo80mm(8);
    d.cuerpo = {texto("Ticket de prueba", {12, true}), texto("Total $ 1.500,00")};
    return d;
}

// Nothing is awaited: the painting is finished when the body reaches co_return, which is there to
// make the function a coroutine returning the Task that printing expects.
platform::Task<void> pintarLargo(QPagedPaintDevice *destino) {
    pintar(test::largo(400), *destino, QStringLiteral("Largo"));
    co_return;
}

platform::Task<void> pintarTicket(QPagedPaintDevice *destino) {
    pintar(ticket(), *destino, QStringLiteral("Ticket"));
    co_return;
}

// Kilobytes of the process's peak resident memory.
long picoKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    // The line looks like "VmHWM:   12345 kB": mid(6) drops the label, trimmed() the padding, and
    // the first word left is the number, 12345.
    for (const QByteArray &linea : f.readAll().split('\n'))
        if (linea.startsWith("VmHWM:")) return linea.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Starts measuring the peak afresh; false where the system does not allow it.
bool reiniciarPico() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    // On Linux, writing 5 to this file sets the peak back to the current resident size. Without
    // it, a higher peak from earlier work in the same process would hide what the printing uses.
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

// Prints to a PDF file and returns its bytes, or an empty array if the file cannot be opened.
// runSync waits for the printing task to end, so the file is read only after the painting.
QByteArray imprimirEnPdf(const platform::Printing::PaintPages &pintarEn, QTemporaryDir &dir) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("impreso.pdf")));
    printer.setPageSize(QPageSize(QPageSize::A4)); // what a dialog would propose
    test::runSync(host::plugins::printOn(printer, pintarEn));
    QFile f(printer.outputFileName());
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

} // namespace printing_test

TEST(Printing, ALongDocumentReachesThePrinterAsVectorPagesInAFewMegabytes) {
    using namespace printing_test;
    QTemporaryDir dir;
    // The reset comes before the first reading, so that both readings belong to the same
    // measurement.
    const bool medirPico = reiniciarPico();
    const long antes = picoKb();
    const QByteArray impreso = imprimirEnPdf([](QPagedPaintDevice &d) { return pintarLargo(&d); }, dir);
    const long despues = picoKb();

    const auto paginas = test::pdfPageSizes(impreso);
    // The reference PDF is made after the second memory reading, so its own cost is not counted as
    // printing.
    const auto esperadas = test::pdfPageSizes(pdf(test::largo(400), QStringLiteral("Largo")));
    // Makes sure the sample really is long; with few pages the size and memory limits would prove
    // little.
    ASSERT_GE(esperadas.size(), 10u);
    EXPECT_EQ(paginas.size(), esperadas.size()) << "the same pages as the document's own PDF";
    for (const QSizeF &p : paginas) test::expectA4(p);
    const QStringList textos = test::pdfText(impreso);
    // Fatal, because front() and back() below need a list that is not empty.
    ASSERT_EQ(size_t(textos.size()), paginas.size());
    EXPECT_TRUE(textos.front().contains(QStringLiteral("Juan Pérez"))) << "text stays text";
    EXPECT_TRUE(textos.back().contains(QStringLiteral("Fila número 400")));
    // arg() replaces both %1 marks with the same number, so with 12 pages the last one must read
    // "Página 12 de 12".
    EXPECT_TRUE(textos.back().contains(QStringLiteral("Página %1 de %1").arg(paginas.size())));
    EXPECT_EQ(test::pdfImageCount(impreso), 0) << "no page is sent as a picture";
    EXPECT_LT(impreso.size(), 2 * 1024 * 1024) << "a 1200 dpi bitmap page alone would be far larger";
    if (medirPico) EXPECT_LT(despues - antes, 100 * 1024) << "peak memory grew by " << (despues - antes) << " KB";
}

TEST(Printing, ATicketKeepsItsOwnWidthOnAPrinterSetToA4) {
    using namespace printing_test;
    QTemporaryDir dir;
    const QByteArray impreso = imprimirEnPdf([](QPagedPaintDevice &d) { return pintarTicket(&d); }, dir);
    const auto paginas = test::pdfPageSizes(impreso);
    ASSERT_EQ(paginas.size(), 1u);
    // 80 mm in PDF points is 80 / 25.4 * 72 = 226.77.
    EXPECT_NEAR(paginas[0].width(), 226.77, 0.5);
    // An A4 page is about 842 points high, so this shows that the height also comes from the
    // ticket.
    EXPECT_LT(paginas[0].height(), 200);
    EXPECT_TRUE(test::pdfText(impreso).value(0).contains(QStringLiteral("Total $ 1.500,00")));
}
