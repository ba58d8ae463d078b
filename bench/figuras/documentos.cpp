// Documents: printing a long invoice to a PDF printer (memory and stall per page) and building
// the invoice PDFs against the same texts drawn straight with QPdfWriter.
#include "figuras/figuras.h"
#include "figuras/piso_factura.h"

#include "medicion.h"
#include "datos.h"

#include "run_sync.h"

#include "core/documentos/documento.h"
#include "models/arca_estado.h"
#include "models/venta_model.h"
#include "screens/ventas/factura_pdf.h"

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

namespace figuras_documentos {

using medicion::informar;

// Builds an authorised invoice whose net and tax add up to the total. The net is cut down to a
// whole number and the tax is what remains, so no rounding is lost: 123456 gives 12345600 / 121 =
// 102029 net and 21427 tax. The single iva_detalle entry repeats both values and has to follow any
// change to them.
ComprobanteArcaModel comprobante(qint64 total) {
    Json c = Json::parse(R"({"id": "c1", "estado": "autorizado", "tipo": 6, "punto_venta": 3, "letra": "B",
        "doc_tipo": 99, "doc_nro": "0", "ambiente": "produccion", "condicion_iva_receptor": 5,
        "numero": 15, "numero_completo": "0003-00000015", "fecha": "2026-03-01",
        "cae": "76123456789012", "cae_vence": "2026-03-11",
        "qr_url": "https://www.arca.gob.ar/fe/qr/?p=eyJ2ZXIiOjEsImN1aXQiOjIwMTIzNDU2Nzg5fQ=="})");
    c["importe_total"] = total;
    c["importe_neto"] = total * 100 / 121;
    c["importe_iva"] = total - total * 100 / 121;
    c["iva_detalle"] = Json::array({{{"alicuota", 21}, {"base", total * 100 / 121}, {"importe", total - total * 100 / 121}}});
    return ComprobanteArcaModel::fromJson(c);
}

ArcaEstado emisor() {
    return ArcaEstado::fromJson(Json::parse(R"({"activo": true, "ambiente": "produccion",
        "condicion_iva": "responsable_inscripto", "razon_social": "Gimnasio Centro SRL", "cuit": "30712345678",
        "domicilio": "Av. Siempre Viva 742", "ingresos_brutos": "901-123456-7",
        "inicio_actividades": "2020-05-01"})"));
}

// Quantities cycle through 1, 2, 3 and each price differs by one, so the rows are not all the same
// text. Row 4 has quantity 2 at 150004 and a subtotal of 300008.
VentaModel venta(int lineas) {
    VentaModel v;
    v.id = QStringLiteral("v1");
    v.numero = 42;
    std::vector<VentaItemModel> items;
    for (int i = 0; i < lineas; ++i)
        items.push_back({QStringLiteral("i%1").arg(i), datos::descripcion(i), 1 + i % 3, 150000 + i,
                           (1 + i % 3) * (150000 + i), 21});
    v.items = std::move(items);
    return v;
}

// Counts page objects in the raw bytes. The newline or space after "/Page" keeps the "/Type
// /Pages" tree node out of the count.
int paginasDe(const QByteArray &pdf) { return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page ")); }

} // namespace figuras_documentos

// Measures each format twice on the same data: the app's own builder first, then the direct
// drawing. The builder has to run first because its page count sets how many rows the floor puts
// on a page.
void figuras::pdf() {
    using namespace figuras_documentos;
    medicion::titulo("Armado de PDF (igual contenido dibujado directo con QPdfWriter)");
    documento::cargarFuentes();
    for (const bool ticket : {false, true}) {
        const int lineas = ticket ? 60 : 200;
        const VentaModel v = venta(lineas);
        const ComprobanteArcaModel c = comprobante(123456);
        const ArcaEstado e = emisor();
        QByteArray hecho;
        // Each run overwrites hecho, so the page count and the size below come from the last one.
        const double armado = medicion::mejorDe(5, [&] { hecho = test::runSync(factura_pdf::facturaPdf(c, e, v, ticket)); });
        const int paginas = std::max(1, paginasDe(hecho));
        // Rounded up so the floor breaks into as many pages as the built invoice: 200 rows over 6
        // pages give 205 / 6 = 34 each. A ticket is one long page and takes all its rows. The
        // minimum of 1 above keeps this from dividing by zero.
        const int filasPorPagina = ticket ? lineas : (lineas + paginas - 1) / paginas;
        QByteArray piso;
        const double directo = medicion::mejorDe(5, [&] { piso = piso_factura::dibujar(c, e, v, ticket, filasPorPagina); });
        const std::string nombre = ticket ? "factura ticket 80 mm, 60 líneas" : "factura A4, 200 líneas";
        informar(nombre + " (ms)", armado, "ms", "piso " + std::to_string(int(directo)) + " ms", true);
        // The only line here with a limit: 30 ms against a floor of 20 ms is 1.5 and passes.
        informar(nombre + " / piso", armado / directo, "x", "<= 2", armado / directo <= 2);
        informar(nombre + " tamaño / piso", double(hecho.size()) / piso.size(), "x", "(informativo)", true);
    }
}

void figuras::impresion() {
    using namespace figuras_documentos;
    medicion::titulo("Impresión en una impresora PDF a 1200 ppp");
    const VentaModel v = venta(700);
    // The document is built before the clock and the memory baseline, so the figures cover only
    // the painting.
    const documento::Documento d = factura_pdf::facturaDocumento(comprobante(123456), emisor(), v, false);
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("impreso.pdf")));
    printer.setFullPage(true);
    // VmHWM is the peak of the whole process. Unless it is reset here, it could still hold the
    // peak of an earlier group, so the memory line is printed only when the reset worked.
    const bool pico = medicion::reiniciarPico();
    const long antes = medicion::memoriaKb("VmRSS");
    QElapsedTimer t;
    t.start();
    documento::pintar(d, printer, QStringLiteral("Factura"));
    const double ms = t.nsecsElapsed() / 1e6;
    const long crecimiento = medicion::memoriaKb("VmHWM") - antes;
    QFile f(printer.outputFileName());
    f.open(QIODevice::ReadOnly);
    const int paginas = std::max(1, paginasDe(f.readAll()));
    informar("páginas impresas", paginas, "", "", true);
    if (pico)
        informar("memoria pico por encima de la inicial (MB)", crecimiento / 1024.0, "MB", "<= 100", crecimiento < 100 * 1024);
    // The mean over the pages, not the worst one: 1500 ms for 20 pages is 75.
    informar("traba por página (ms)", ms / paginas, "ms", "<= 100", ms / paginas <= 100);
}

