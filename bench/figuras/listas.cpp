// Long lists and page opening, offscreen at 1280x800 against the scripted service: the article
// list over 10 000 local articles (time to the first rows, the longest event-loop stall, the
// memory it took), one search keystroke over them, and the longest stall when Socios,
// Artículos or Ventas is opened a second time. The floors: the same rows in a bare QListView,
// or a page with nothing in it.
#include "figuras/figuras.h"

#include "medicion.h"

#include "fake_platform.h"
#include "fake_service.h"
#include "local_database.h"
#include "run_sync.h"
#include "signed_in.h"

#include "controllers/articulos_controller.h"
#include "core/config/settings.h"
#include "core/navigation/navigator.h"
#include "core/offline/app_database.h"
#include "core/platform/platform.h"
#include "core/theme/app_theme.h"
#include "core/theme/fonts.h"
#include "core/widgets/filas_por_clave.h"
#include "core/widgets/pagina_con_estados.h"
#include "screens/articulos/articulos_list_screen.h"
#include "screens/socios/socios_list_screen.h"
#include "screens/ventas/ventas_list_screen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace figuras_listas {

using OJson = nlohmann::ordered_json;

using medicion::informar;

// Shared by the local rows, the floor list and the wait for the full list, so the three always
// compare the same number of rows.
constexpr int kArticulos = 10000;

// Resident memory at this moment, not the peak; callers subtract two readings.
double memoriaMb() { return medicion::memoriaKb("VmRSS") / 1024.0; }

// Makes rows that differ in every code but repeat words, brands and groups. Item 7 is "Shaker
// 00007" with id art-00007. Shaker is the only word starting with "Sh" and falls on every eighth
// row, 1250 of the 10 000, which gives the search something to narrow to.
std::vector<LocalArticulosCompanion> articulosLocales() {
    static const char *const palabras[] = {"Agua", "Barra", "Proteina", "Creatina", "Toalla", "Guantes", "Bebida", "Shaker"};
    std::vector<LocalArticulosCompanion> filas;
    filas.reserve(kArticulos);
    for (int i = 0; i < kArticulos; ++i) {
        // Padded to five digits so that text order matches number order up to the last row, 09999.
        const QString n = QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
        filas.push_back(LocalArticulosCompanion::insert({.id = "art-" + n,
                                                          .codigoBarras = "779" + n,
                                                          .codigoInterno = "INT-" + n,
                                                          .descripcion = QString("%1 %2").arg(QLatin1String(palabras[i % 8]), n),
                                                          .marca = QString("Marca %1").arg(i % 40),
                                                          .rubro = QString("Rubro %1").arg(i % 12),
                                                          .precioCosto = 1000 + i % 500,
                                                          .precioVenta = 2000 + i % 700,
                                                          .stockActual = i % 30}));
    }
    return filas;
}

OJson pagina(OJson data) {
    // Read before data is moved into the answer; afterwards its size could no longer be relied on.
    // The page says it is the last one, so 50 rows give per_page 50 and total 50.
    const auto total = data.size();
    return {{"data", std::move(data)}, {"current_page", 1}, {"last_page", 1}, {"per_page", total}, {"total", total}};
}

// Stock cycles from 0 to 11 against a minimum of 3, so the page mixes rows below, at and above the
// minimum.
OJson articulosRemotos(int cantidad) {
    OJson data = OJson::array();
    for (int i = 0; i < cantidad; ++i) {
        const std::string id = "a" + std::to_string(i);
        data.push_back({{"id", id}, {"descripcion", "Artículo " + std::to_string(i)}, {"codigo_barras", "779" + id},
                        {"marca", "Villavicencio"}, {"precio_costo", 60000}, {"precio_venta", 100000},
                        {"stock_actual", i % 12}, {"stock_minimo", 3}, {"alicuota_iva", 21}, {"activo", true},
                        {"precio_vigente", 100000}, {"promocion_vigente", false}});
    }
    return pagina(std::move(data));
}

// Every fifth member is inactive, starting with the first: 10 of 50.
OJson sociosRemotos(int cantidad) {
    OJson data = OJson::array();
    for (int i = 0; i < cantidad; ++i)
        data.push_back({{"id", "s" + std::to_string(i)}, {"nombre", "Socia Número " + std::to_string(i)},
                        {"dni", std::to_string(30000000 + i)}, {"activo", i % 5 != 0}});
    return pagina(std::move(data));
}

// Every seventh sale is cancelled, starting with the first: 8 of 50. Each total is the subtotal
// less the discount, 5000 - 500 = 4500.
OJson ventasRemotas(int cantidad) {
    OJson data = OJson::array();
    for (int i = 0; i < cantidad; ++i)
        data.push_back({{"id", "v" + std::to_string(i)}, {"numero", i + 1}, {"total", 4500}, {"subtotal", 5000},
                        {"descuento", 500}, {"forma_pago", "efectivo"}, {"tipo_comprobante", "ticket"},
                        {"estado", i % 7 ? "completada" : "anulada"}, {"created_at", "2025-03-05T12:07:00Z"},
                        {"vendedor", {{"name", "Ana"}}}, {"items", OJson::array()}});
    return pagina(std::move(data));
}

// The four payment methods add up to the total: 500000 + 450000 + 100000 + 200000 = 1250000. Keep
// that sum when changing one of them.
OJson periodo() {
    return {{"total", 1250000}, {"cantidad", 42}, {"efectivo", 500000}, {"tarjeta", 450000},
            {"cuenta_corriente", 100000}, {"transferencia", 200000}};
}

OJson meses() {
    OJson lista = OJson::array();
    for (int mes = 1; mes <= 6; ++mes)
        lista.push_back({{"anio", 2026}, {"mes", mes}, {"total", 100000 * mes}, {"cantidad", 10 * mes}});
    return lista;
}

// Already in descending order, from 50 units down to 41, with the total at 100000 a unit. The ids
// a0 to a9 are also found in articulosRemotos.
OJson masVendidos() {
    OJson lista = OJson::array();
    for (int i = 0; i < 10; ++i)
        lista.push_back({{"articulo_id", "a" + std::to_string(i)}, {"descripcion", "Artículo " + std::to_string(i)},
                         {"cantidad_vendida", 50 - i}, {"total_vendido", 100000 * (50 - i)}});
    return lista;
}

// The surroundings a screen needs: scripted service, fake platform, temporary database, signed-in
// user and a shown navigator. The constructor puts them in place from the outside in, and the
// destructor takes them down with the pages first, since pages may still use the container.
class Banco {
public:
    Banco() {
        // Set before the container exists, so that whatever looks up the data folder from here on
        // finds the temporary one.
        qputenv("XDG_DATA_HOME", datos_.path().toUtf8());
        fonts::loadApplicationFonts();
        platform::setServices(fakes_.services());
        settings::setApiBaseUrl(QUrl(servicio.baseUrl()));
        UserModel admin = test::user(QStringLiteral("Ana"), {QStringLiteral("admin_comercio")});
        // The overrides replace the session and the database, so no screen needs a login and the
        // rows go to a temporary file.
        contenedor_ = std::make_unique<state::ProviderContainer>(
            std::vector<state::Override>{test::signedInAs(admin), test::localDatabaseOverride(archivo_)});
        alcance_ = std::make_unique<state::ProviderScope>(*contenedor_);
        nav.resize(1280, 800);
        AppTheme::light().apply(&nav);
        nav.show();
        // Lets the empty window show and settle here, so its first paint does not fall into a
        // measurement.
        test::processEvents();
    }
    ~Banco() {
        // The navigator is a member and outlives this body, so its page is swapped for a blank one
        // while the container still works. The events processed next let the old page finish going
        // away.
        nav.replaceAll(new QWidget);
        test::processEvents();
        // The scope was built on the container, so it goes before the container is disposed.
        alcance_.reset();
        contenedor_->dispose();
        test::processEvents();
        platform::setServices({});
    }
    state::ProviderContainer &contenedor() { return *contenedor_; }

    test::FakeService servicio;
    Navigator nav;

private:
    QTemporaryDir datos_;
    test::FakePlatform fakes_;
    test::TempDatabaseFile archivo_;
    std::unique_ptr<state::ProviderContainer> contenedor_;
    std::unique_ptr<state::ProviderScope> alcance_;
};

// Null for a page without such a widget, as the blank floor page; segundaApertura relies on that.
PaginaConEstados *paginaDe(QWidget *pantalla) { return pantalla->findChild<PaginaConEstados *>(); }

bool conFilas(QWidget *pantalla) {
    PaginaConEstados *p = pantalla ? paginaDe(pantalla) : nullptr;
    return p && !p->filas().empty();
}

// The floor of a long list: the same number of one-line rows in a bare QListView.
void pisoDeLista(double &tiempo, double &bloqueo, double &memoria) {
    medicion::MedidorDeTrabas medidor;
    // The baseline comes before the texts are built, so the floor's memory includes the strings
    // and the model as well as the view.
    const double antes = memoriaMb();
    medidor.empezar();
    QStringList textos;
    for (int i = 0; i < kArticulos; ++i) textos << QStringLiteral("Artículo %1 · $20.00  Stock: %2").arg(i).arg(i % 30);
    auto *modelo = new QStringListModel(textos);
    auto *vista = new QListView;
    // Lets the view take one row's size for all of them instead of measuring 10 000.
    vista->setUniformItemSizes(true);
    vista->setModel(modelo);
    vista->resize(1000, 600);
    vista->show();
    if (!QTest::qWaitForWindowExposed(vista)) std::printf("la lista del piso no se mostró\n");
    test::processEvents();
    tiempo = medidor.transcurrido();
    bloqueo = medidor.terminar();
    // Read while the view and the model still exist; after the deletes the difference would no
    // longer show what they took.
    memoria = memoriaMb() - antes;
    // The view goes first because it still points at the model.
    delete vista;
    delete modelo;
}

// Opens the page twice; answers the longest stall of the second opening until its rows show.
double segundaApertura(Banco &banco, const std::function<QWidget *()> &crear) {
    // The first round pays for what is loaded only once, and its stall is dropped; only the second
    // is returned.
    for (int vez = 0; vez < 2; ++vez) {
        medicion::MedidorDeTrabas medidor;
        medidor.empezar();
        // The page is built inside the measurement, so the cost of its constructor counts towards
        // the stall.
        QWidget *pantalla = crear();
        banco.nav.replaceAll(pantalla);
        // A page with no PaginaConEstados is ready at once, which lets the blank floor page use
        // this same path; the others must show at least one row.
        test::waitUntil([&] { return !paginaDe(pantalla) || conFilas(pantalla); }, std::chrono::seconds(30));
        test::processEvents();
        const double bloqueo = medidor.terminar();
        if (vez == 1) return bloqueo;
        // Removes the first page, so the second round starts from a blank window and builds a new
        // one.
        banco.nav.replaceAll(new QWidget);
        test::processEvents();
    }
    // Not reached, as the second round returns above; it is here because the function must return
    // a value.
    return 0;
}

} // namespace figuras_listas

void figuras::listaLocal() {
    using namespace figuras_listas;
    medicion::titulo("Lista de 10 000 artículos locales (piso: las mismas filas en un QListView)");
    double pisoTiempo = 0, pisoBloqueo = 0, pisoMemoria = 0;
    // Measured before the bench exists, so the floor carries none of the app's fonts, theme or
    // database.
    pisoDeLista(pisoTiempo, pisoBloqueo, pisoMemoria);

    Banco banco;
    auto db = banco.contenedor().read(sync_providers::appDatabaseProvider);
    const auto filas = articulosLocales();
    // The batch refers to filas and db in this scope, which is sound because runSync waits here
    // for it to end. The long limit leaves room for 10 000 inserts, none of which are timed.
    test::runSync(db->batch([&](db::Batch &b) { b.insertAll(db->localArticulos, filas); }), std::chrono::minutes(2));
    banco.servicio.stop(); // no answer: the list reads the local copy

    medicion::MedidorDeTrabas medidor;
    const double antes = memoriaMb();
    medidor.empezar();
    auto *pantalla = new ArticulosListScreen;
    banco.nav.push(pantalla);
    // Waits for the full count and not just some rows. The list widget is looked up only after
    // conFilas has found rows.
    const bool listo = test::waitUntil(
        [&] { return conFilas(pantalla) && pantalla->findChild<FilasPorClave *>()->cantidad() == kArticulos; },
        std::chrono::seconds(120));
    const double tiempo = medidor.transcurrido();
    const double bloqueo = medidor.terminar();
    const double memoria = memoriaMb() - antes;
    if (!listo) std::printf("los 10 000 artículos locales no se mostraron\n");
    // Writes a floor with one decimal: 12.34 becomes "piso 12.3 ms".
    const auto piso = [](double valor, const char *unidad) {
        return "piso " + QString::number(valor, 'f', 1).toStdString() + " " + unidad;
    };
    // No limit on the time itself; the line fails only if the rows never came. The two below also
    // need listo, so a list that stayed empty cannot pass for being quick.
    informar("tiempo hasta las filas (ms)", tiempo, "ms", piso(pisoTiempo, "ms"), listo);
    informar("traba más larga (ms)", bloqueo, "ms", "< 100; " + piso(pisoBloqueo, "ms"), listo && bloqueo < 100);
    informar("memoria que tomó (MB)", memoria, "MB", "< 50; " + piso(pisoMemoria, "MB"), listo && memoria < 50);

    // One keystroke: "S" narrows the 10 000, then "Sh" to the shakers.
    auto *buscar = pantalla->findChild<QLineEdit *>(QStringLiteral("buscar"));
    auto *lista = pantalla->findChild<FilasPorClave *>();
    // The second letter is added to the first, so it starts from the list that "S" already
    // narrowed.
    for (const char tecla : {'S', 'h'}) {
        // The count before the key is what the wait compares with: the keystroke is done when the
        // number of rows changes. If it stays the same for 10 seconds, the line fails.
        const qsizetype antesDeLaTecla = lista->cantidad();
        // The same meter is started again for each key, so each stall stands alone.
        medidor.empezar();
        QTest::keyClick(buscar, tecla);
        const bool cambio = test::waitUntil([&] { return lista->cantidad() != antesDeLaTecla; }, std::chrono::seconds(10));
        const double bloqueoTecla = medidor.terminar();
        const std::string nombre = "tecla de búsqueda, " + std::to_string(antesDeLaTecla) + " → " +
                                   std::to_string(lista->cantidad()) + " filas: traba (ms)";
        informar(nombre, bloqueoTecla, "ms", "< 100", cambio && bloqueoTecla < 100);
    }
}

void figuras::reaperturas() {
    using namespace figuras_listas;
    medicion::titulo("Página abierta por segunda vez: traba más larga (piso: una página vacía)");
    Banco banco;
    // Every answer is in place before the first page opens. The sales page gets its statistics and
    // the ARCA state besides its list.
    banco.servicio.on("GET", "/articulos", test::Answer::json(articulosRemotos(50)));
    banco.servicio.on("GET", "/socios", test::Answer::json(sociosRemotos(50)));
    banco.servicio.on("GET", "/ventas", test::Answer::json(ventasRemotas(50)));
    banco.servicio.on("GET", "/ventas/estadisticas",
                      test::Answer::json({{"hoy", periodo()}, {"semana", periodo()}, {"mes", periodo()}, {"anio", periodo()}}));
    banco.servicio.on("GET", "/ventas/estadisticas-mensuales", test::Answer::json({{"meses", meses()}}));
    banco.servicio.on("GET", "/ventas/productos-mas-vendidos", test::Answer::json({{"productos", masVendidos()}}));
    banco.servicio.on("GET", "/arca/estado", test::Answer::json({{"activo", false}}));

    // The blank page goes through the same two openings as the real ones, so the floor includes
    // the cost of the navigator and the event loop.
    const double vacia = segundaApertura(banco, [] { return new QWidget; });
    const std::string piso = "< 50; piso " + QString::number(vacia, 'f', 1).toStdString() + " ms";
    // Functions and not widgets, because each page has to be built afresh for both openings.
    const std::vector<std::pair<std::string, std::function<QWidget *()>>> paginas = {
        {"Socios", [] { return new SociosListScreen; }},
        {"Artículos", [] { return new ArticulosListScreen; }},
        {"Ventas", [] { return new VentasListScreen; }}};
    for (const auto &[nombre, crear] : paginas) {
        const double traba = segundaApertura(banco, crear);
        informar(nombre + " (ms)", traba, "ms", piso, traba < 50);
    }
}
