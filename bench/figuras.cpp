// Every figure of the performance work beside its floor, in one run (not a timed test):
// printing memory and stall per page, PDF build against drawing directly with QPdfWriter, the
// longest event-loop stall during a pull of 10 000 records, and the last key of an article
// search against one request. See bench/README.md.
#include "datos.h"
#include "medicion.h"

#include "fake_platform.h"
#include "fake_service.h"
#include "local_database.h"
#include "run_sync.h"

#include "controllers/articulos_controller.h"
#include "core/config/settings.h"
#include "core/documentos/documento.h"
#include "core/offline/sync_service.h"
#include "core/platform/platform.h"
#include "models/arca_estado.h"
#include "models/venta_model.h"
#include "screens/ventas/factura_pdf.h"

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <mutex>

namespace {

using medicion::informar;
using OJson = nlohmann::ordered_json;

// ---- documents

ComprobanteArcaModel comprobante(qint64 total) {
    // Everything but the amounts is fixed. Those are derived from `total` below, so that they
    // agree with each other.
    Json c = Json::parse(R"({"id": "c1", "estado": "autorizado", "tipo": 6, "punto_venta": 3, "letra": "B",
        "doc_tipo": 99, "doc_nro": "0", "ambiente": "produccion", "condicion_iva_receptor": 5,
        "numero": 15, "numero_completo": "0003-00000015", "fecha": "2026-03-01",
        "cae": "76123456789012", "cae_vence": "2026-03-11",
        "qr_url": "https://www.arca.gob.ar/fe/qr/?p=eyJ2ZXIiOjEsImN1aXQiOjIwMTIzNDU2Nzg5fQ=="})");
    c["importe_total"] = total;
    // Takes a 21 % tax out of a total that includes it, in whole units: 123456 gives a net of
    // 12345600 / 121 = 102029, rounded down.
    c["importe_neto"] = total * 100 / 121;
    // The tax is the remainder and not a second division, so net and tax add up to the total
    // whatever the rounding: 102029 + 21427 = 123456.
    c["importe_iva"] = total - total * 100 / 121;
    c["iva_detalle"] = Json::array({{{"alicuota", 21}, {"base", total * 100 / 121}, {"importe", total - total * 100 / 121}}});
    return ComprobanteArcaModel::fromJson(c);
}

// The name, tax number, address and gross income number appear again as literals in pisoFactura,
// which draws the same header. A change here belongs there too.
ArcaEstado emisor() {
    return ArcaEstado::fromJson(Json::parse(R"({"activo": true, "ambiente": "produccion",
        "condicion_iva": "responsable_inscripto", "razon_social": "Gimnasio Centro SRL", "cuit": "30712345678",
        "domicilio": "Av. Siempre Viva 742", "ingresos_brutos": "901-123456-7",
        "inicio_actividades": "2020-05-01"})"));
}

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

// The floor: the same lines drawn straight with QPdfWriter and QPainter::drawText, the same
// rows per page, each text laid out by Qt once.
QByteArray pisoFactura(const VentaModel &v, bool ticket, int filasPorPagina) {
    // `items` must be set, as venta() leaves it. It is dereferenced without a check.
    const std::vector<VentaItemModel> &items = *v.items;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the painter first and the writer after it. Ending them is what
        // completes the PDF, so the buffer is read only after the block.
        QPdfWriter writer(&buffer);
        // 7200 dots per inch is 100 per point. With the painter scaled by 100, one unit below is
        // one point, and positions still keep a hundredth of it.
        writer.setResolution(7200);
        // In points: 226.77 is the 80 mm of a ticket roll, and 595.28 by 841.89 is an A4 sheet.
        const double ancho = ticket ? 226.77 : 595.28;
        // A ticket is a single page as long as its lines need: 60 lines give 120 + 840 = 960
        // points.
        const double alto = ticket ? 120 + 14.0 * items.size() : 841.89;
        writer.setPageLayout(QPageLayout(QPageSize(QSizeF(ancho, alto), QPageSize::Point, QString(), QPageSize::ExactMatch),
                                         QPageLayout::Portrait, QMarginsF()));
        QPainter p(&writer);
        p.scale(100, 100);
        QFont normal(QStringLiteral("PT Sans"));
        // Pixel sizes go through the painter's scale like everything else, so 10 here means 10
        // points on paper, independent of the resolution.
        normal.setPixelSize(ticket ? 8 : 10);
        QFont negrita = normal;
        negrita.setBold(true);
        // Moves the caller's `y` past what it draws: four bold lines of 14 and four normal ones of
        // 12, so from 20 to 124, where the first row goes.
        const auto encabezado = [&](double &y) {
            p.setFont(negrita);
            for (const char *t : {"Gimnasio Centro SRL", "FACTURA", "B", "N° 0003-00000015"})
                p.drawText(QRectF(20, y, ancho - 40, 14), Qt::AlignLeft, QString::fromUtf8(t)), y += 14;
            p.setFont(normal);
            for (const char *t : {"CUIT: 30712345678", "Av. Siempre Viva 742", "Fecha: 01/03/2026", "IIBB: 901-123456-7"})
                p.drawText(QRectF(20, y, ancho - 40, 12), Qt::AlignLeft, QString::fromUtf8(t)), y += 12;
        };
        double y = 20;
        if (!ticket) encabezado(y);
        for (size_t i = 0; i < items.size(); ++i) {
            // Breaks before the first row of each later page. `i > 0` avoids an empty first page,
            // and `filasPorPagina` must not be zero for A4. With 40 rows per page, breaks come at
            // rows 40, 80 and so on.
            if (!ticket && i > 0 && i % filasPorPagina == 0) {
                p.setFont(normal);
                p.drawText(QRectF(20, alto - 40, ancho - 40, 12), Qt::AlignLeft, QStringLiteral("CAE: 76123456789012"));
                writer.newPage();
                y = 20;
                // A new page starts with `y` back at the top and repeats the header, which also
                // leaves `y` where the rows begin.
                encabezado(y);
            }
            const auto &it = items[i];
            p.setFont(normal);
            // The columns share the width between the margins: 10 % quantity, 50 % description and
            // 20 % each for price and subtotal.
            const double w = ancho - 40;
            p.drawText(QRectF(20, y, w * 0.1, 14), Qt::AlignLeft, QString::number(it.cantidad));
            p.drawText(QRectF(20 + w * 0.1, y, w * 0.5, 14), Qt::AlignLeft | Qt::TextWordWrap, it.descripcion);
            p.drawText(QRectF(20 + w * 0.6, y, w * 0.2, 14), Qt::AlignRight, QStringLiteral("$ %1").arg(it.precioUnitario / 100));
            p.drawText(QRectF(20 + w * 0.8, y, w * 0.2, 14), Qt::AlignRight, QStringLiteral("$ %1").arg(it.subtotal / 100));
            y += 14;
        }
        // A fixed text, since the floor is about the cost of laying out and drawing and not about
        // the sum.
        p.drawText(QRectF(20, y + 10, ancho - 40, 14), Qt::AlignRight, QStringLiteral("TOTAL $ 123.456,00"));
    }
    return buffer.data();
}

// Counts page objects in the raw bytes. The newline or space after the word keeps "/Type /Pages",
// the page tree, out of the count. It can give 0 if the objects are written in another way, so
// callers raise it to at least 1.
int paginasDe(const QByteArray &pdf) { return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page ")); }

void figurasDePdf() {
    medicion::titulo("Armado de PDF (igual contenido dibujado directo con QPdfWriter)");
    // Called ahead of both timed parts, so that loading fonts is not charged to the first build
    // and the floor can use the same family.
    documento::cargarFuentes();
    for (const bool ticket : {false, true}) {
        const int lineas = ticket ? 60 : 200;
        const VentaModel v = venta(lineas);
        const ComprobanteArcaModel c = comprobante(123456);
        const ArcaEstado e = emisor();
        QByteArray hecho;
        // Each build overwrites `hecho`, so the last one is what the page count and the size below
        // refer to.
        const double armado = medicion::mejorDe(5, [&] { hecho = test::runSync(factura_pdf::facturaPdf(c, e, v, ticket)); });
        const int paginas = std::max(1, paginasDe(hecho));
        // Rounds up so the floor needs no more pages than the real document: 200 lines over 6
        // pages give 205 / 6 = 34 rows. A ticket takes all its lines on one page.
        const int filasPorPagina = ticket ? lineas : (lineas + paginas - 1) / paginas;
        QByteArray piso;
        // Measured in the same way as the real build, the best of five, so that the ratio compares
        // like with like.
        const double directo = medicion::mejorDe(5, [&] { piso = pisoFactura(v, ticket, filasPorPagina); });
        const std::string nombre = ticket ? "factura ticket 80 mm, 60 líneas" : "factura A4, 200 líneas";
        informar(nombre + " (ms)", armado, "ms", "piso " + std::to_string(int(directo)) + " ms", true);
        // This ratio is the figure with a limit. The absolute time depends on the machine and the
        // size is only for information, so both are reported as met.
        informar(nombre + " / piso", armado / directo, "x", "<= 2", armado / directo <= 2);
        informar(nombre + " tamaño / piso", double(hecho.size()) / piso.size(), "x", "(informativo)", true);
    }
}

// ---- printing

void figurasDeImpresion() {
    medicion::titulo("Impresión en una impresora PDF a 1200 ppp");
    const VentaModel v = venta(700);
    // The document is built before the baseline is read, so its own memory and time stay out of
    // the printing figures.
    const documento::Documento d = factura_pdf::facturaDocumento(comprobante(123456), emisor(), v, false);
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    // Printing to a PDF file goes through QPrinter without needing a device, and the file lets the
    // pages be counted afterwards.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("impreso.pdf")));
    printer.setFullPage(true);
    // VmHWM is the highest value since the process began or since the last reset. If it can't be
    // reset, it may hold an earlier peak, so the memory figure is left out.
    const bool pico = medicion::reiniciarPico();
    // Current memory just before painting. The growth is the later peak minus this, so what the
    // process already held doesn't count.
    const long antes = medicion::memoriaKb("VmRSS");
    QElapsedTimer t;
    t.start();
    documento::pintar(d, printer, QStringLiteral("Factura"));
    const double ms = t.nsecsElapsed() / 1e6;
    // Read before the printed file is loaded for counting, as that would add the whole file to the
    // peak.
    const long crecimiento = medicion::memoriaKb("VmHWM") - antes;
    QFile f(printer.outputFileName());
    f.open(QIODevice::ReadOnly);
    const int paginas = std::max(1, paginasDe(f.readAll()));
    informar("páginas impresas", paginas, "", "", true);
    if (pico)
        informar("memoria pico por encima de la inicial (MB)", crecimiento / 1024.0, "MB", "<= 100", crecimiento < 100 * 1024);
    // The mean per page and not the longest page: painting is one call, so 2000 ms over 40 pages
    // gives 50.
    informar("traba por página (ms)", ms / paginas, "ms", "<= 100", ms / paginas <= 100);
}

// ---- pull

struct Servicio {
    test::FakePlatform fakes;
    test::FakeService service;
    Servicio() {
        // Replaces the platform services of the whole process, and the destructor clears them. Two
        // of these objects must not overlap, as the first to go would take the services from the
        // other.
        platform::setServices(fakes.services());
        settings::setApiBaseUrl(QUrl(service.baseUrl()));
        fakes.secureStore->values.insert(QStringLiteral("device_id"), QStringLiteral("dev-1"));
    }
    ~Servicio() { platform::setServices({}); }
};

void figuraDelPull() {
    medicion::titulo("Pull de 10 000 registros");
    // Declared first so that it goes last: the client and the sync service made below are gone
    // before the platform services are cleared.
    Servicio s;
    OJson body = {{"changes", {{"articulos", datos::articulos(10000)}}}, {"server_time", "2026-03-07T12:00:00+00:00"}};
    // The answer is made before the clock starts, so putting together 10 000 records is not part
    // of the pull.
    s.service.on("GET", "/sync/pull", test::Answer::json(body));
    QTemporaryDir dir;
    auto db = std::make_shared<AppDatabase>(db::LazyConnection{[p = dir.filePath("tornelo.sqlite")] { return p; }});
    // Opens the lazy database ahead of the measurement, so that creating its tables doesn't count
    // as a stall of the pull.
    test::runSync(db->select(db->syncMeta).get());
    auto client = std::make_shared<ApiClient>();
    client->setToken(QStringLiteral("tok"));
    auto sync = std::make_shared<SyncService>(db, client);
    medicion::MedidorDeTrabas trabas;
    // Begins right before the pull and ends right after it, so the longest stall can't come from
    // the preparation.
    trabas.empezar();
    QElapsedTimer t;
    t.start();
    // The pull is awaited with the event loop running, which the stall figure needs: a loop that
    // is not turning has no gaps to measure.
    test::runSync(sync->sincronizar(), std::chrono::minutes(2));
    const double total = t.nsecsElapsed() / 1e6;
    const double traba = trabas.terminar();
    informar("pull completo (ms)", total, "ms", "(informativo)", true);
    informar("traba más larga del bucle de eventos (ms)", traba, "ms", "< 50", traba < 50);
    db->close();
}

// ---- article search

// A service whose search is a LIKE scan over 10 000 articles, one at a time (as a service
// with one database connection works).
class Catalogo {
public:
    Catalogo() {
        sqlite3_open(":memory:", &db_);
        sqlite3_exec(db_, "CREATE TABLE a(id TEXT, descripcion TEXT, codigo TEXT)", nullptr, nullptr, nullptr);
        // One transaction around all the inserts, instead of one for each of the 10 000 rows.
        sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db_, "INSERT INTO a VALUES(?,?,?)", -1, &st, nullptr);
        for (int i = 0; i < 10000; ++i) {
            const std::string id = "art-" + std::to_string(i), d = datos::descripcion(i).toStdString(),
                              c = "779" + std::to_string(1000000000 + i);
            // SQLITE_TRANSIENT makes SQLite keep its own copy, since the strings end with this
            // turn of the loop.
            sqlite3_bind_text(st, 1, id.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, d.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 3, c.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(st);
            // Makes the statement ready for the next row. Without it, SQLite refuses new bindings
            // after a step.
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    }
    ~Catalogo() { sqlite3_close(db_); }

    test::Answer buscar(const test::RecordedRequest &r) {
        // Held for the whole scan, so overlapping requests queue. If a search for an earlier
        // prefix is still running, the one for the last key waits for it, and that wait shows in
        // the measured ratio.
        std::lock_guard lock(mutex_);
        const auto igual = r.query.find("search=");
        // Skips the seven characters of "search=". Without the parameter the text is empty and the
        // pattern becomes "%%", which matches every article.
        const std::string texto = igual == std::string::npos ? "" : r.query.substr(igual + 7);
        sqlite3_stmt *st = nullptr;
        // ?1 stands in both conditions, so a single binding serves the description and the code.
        sqlite3_prepare_v2(db_, "SELECT id, descripcion FROM a WHERE descripcion LIKE ?1 OR codigo LIKE ?1 ORDER BY descripcion",
                           -1, &st, nullptr);
        const std::string patron = "%" + texto + "%";
        sqlite3_bind_text(st, 1, patron.c_str(), -1, SQLITE_TRANSIENT);
        OJson data = OJson::array();
        // Only the first 50 rows are kept, but the loop still steps through all matches, so a
        // broad search costs more than a narrow one.
        while (sqlite3_step(st) == SQLITE_ROW)
            if (data.size() < 50)
                data.push_back({{"id", reinterpret_cast<const char *>(sqlite3_column_text(st, 0))},
                                {"descripcion", reinterpret_cast<const char *>(sqlite3_column_text(st, 1))},
                                {"precio_costo", 100},
                                {"precio_venta", 150}});
        sqlite3_finalize(st);
        return test::Answer::json(OJson{{"data", data}, {"current_page", 1}, {"last_page", 1}, {"total", data.size()}});
    }

private:
    sqlite3 *db_ = nullptr;
    std::mutex mutex_;
};

void figuraDeBusqueda() {
    medicion::titulo("Búsqueda de artículos tecla por tecla (10 000 artículos)");
    Servicio s;
    Catalogo catalogo;
    s.service.on("GET", "/articulos", [&catalogo](const test::RecordedRequest &r) { return catalogo.buscar(r); });
    test::TempDatabaseFile file;
    state::ProviderContainer container({test::localDatabaseOverride(file)});
    namespace ac = articulos_controller;

    // Shared by the listener and the two phases below. An empty text means that answers are not
    // being timed, and `respuesta` is -1 while one is awaited.
    QString ultimoTexto;
    QElapsedTimer desde;
    double respuesta = -1;
    // The subscription has to live through both phases, as this listener is the only place where
    // `respuesta` gets its time.
    auto sub = container.listen<state::AsyncValue<PaginatedResponse<ArticuloModel>>>(ac::articulosListProvider,
                                [&](const state::AsyncValue<PaginatedResponse<ArticuloModel>> *, const state::AsyncValue<PaginatedResponse<ArticuloModel>> &v) {
                                    // Takes only the first data after each reset. Loading states
                                    // are passed over, and later data can't overwrite a time
                                    // already noted.
                                    if (v.isData() && respuesta < 0 && !ultimoTexto.isEmpty())
                                        respuesta = desde.nsecsElapsed() / 1e6;
                                });
    const auto filtros = container.read(ac::articuloFiltersProvider.notifier());
    const auto buscar = [&](const QString &texto) {
        filtros->set(filtros->state().copyWith(texto));
    };
    // One request alone: the best of five, each waited for.
    double una = 1e300;
    // Each text differs from the one before, so the filter changes every time. Waiting for the
    // answer before the next keeps the requests from queuing behind each other.
    for (const char *texto : {"prote", "agua", "barra", "toalla", "shaker"}) {
        ultimoTexto = QString::fromLatin1(texto);
        respuesta = -1;
        desde.start();
        buscar(ultimoTexto);
        test::waitUntil([&] { return respuesta >= 0; }, std::chrono::seconds(30));
        una = std::min(una, respuesta);
    }
    // Typed: a key every 40 ms; the time from the last key to its answer.
    const QString palabra = QStringLiteral("sabor 4");
    // Turns the timing off for the early keys: with an empty text the listener ignores their
    // answers.
    ultimoTexto.clear();
    for (int i = 1; i <= palabra.size(); ++i) {
        const bool ultima = i == palabra.size();
        // The timing is armed before the last key is sent, so the request itself is included. The
        // six keys before it are spaced over about 240 ms.
        if (ultima) {
            ultimoTexto = palabra;
            respuesta = -1;
            desde.start();
        }
        buscar(palabra.left(i));
        // The condition is never true, so this waits the full 40 ms. Unlike a plain sleep, it lets
        // the events of the earlier keys be handled between strokes.
        if (!ultima) test::waitUntil([] { return false; }, std::chrono::milliseconds(40));
    }
    test::waitUntil([&] { return respuesta >= 0; }, std::chrono::seconds(30));
    informar("una búsqueda sola (ms)", una, "ms", "(piso)", true);
    informar("última tecla hasta su respuesta (ms)", respuesta, "ms", "(informativo)", true);
    // Searches left over from earlier keys would raise this ratio, since the catalogue serves one
    // at a time. With 20 ms for a search alone, the last key may take up to 30.
    informar("última tecla / una búsqueda", respuesta / una, "x", "<= 1.5", respuesta / una <= 1.5);
}

} // namespace

int main(int argc, char **argv) {
    // Has to come before QApplication, which chooses its platform plugin when constructed. A value
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("%-52s %10s %-4s  %-26s %s\n", "figura", "valor", "", "piso", "");
    figurasDeImpresion();
    figurasDePdf();
    figuraDelPull();
    figuraDeBusqueda();
    // The exit code is 0 whatever the figures say. Whether a limit was met appears only in the
    // printed table.
    return 0;
}
