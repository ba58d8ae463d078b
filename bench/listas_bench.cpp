// Long lists and page opening, offscreen at 1280x800 against the scripted service: the article
// list over 10 000 local articles (time to the first rows, the longest event-loop stall, the
// memory it took), one search keystroke over them, and the longest stall when Socios,
// Artículos or Ventas is opened a second time. Each figure is printed beside its floor: the
// same rows in a bare QListView, or a page with nothing in it.
//
//   build/bench/listas_bench            (QT_QPA_PLATFORM=offscreen is set when missing)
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

using OJson = nlohmann::ordered_json;

namespace {

// Shared by the bare list, the inserted rows and the count the screen must reach before the clock
// is read, so the figure and its floor cover equally many rows.
constexpr int kArticulos = 10000;

// The longest time the event loop went without running a zero-interval timer.
class MedidorDeBloqueos {
public:
    // A zero interval fires whenever the event loop gets round to it, so the gap between two calls
    // of marcar() is the time other work held the loop. The lambda keeps `this`, so the object has
    // to stay where it was built.
    MedidorDeBloqueos() {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { marcar(); });
    }
    // The first gap is counted from this call, so work done right after it, before control returns
    // to the loop, counts as a stall too.
    void empezar() {
        reloj_.start();
        ultimo_ = 0;
        maximo_ = 0;
        timer_.start();
    }
    // Keeps the largest gap in nanoseconds: marks at 3, 4 and 40 ms leave a maximum of 36 ms.
    void marcar() {
        const qint64 ahora = reloj_.nsecsElapsed();
        maximo_ = std::max(maximo_, ahora - ultimo_);
        ultimo_ = ahora;
    }
    // The extra mark closes the gap still open. Without it, a block that lasts until this call,
    // with no timer event after it, would go unseen.
    double terminar() {
        marcar();
        timer_.stop();
        return double(maximo_) / 1e6;
    }
    double transcurrido() const { return double(reloj_.nsecsElapsed()) / 1e6; }

private:
    QTimer timer_;
    QElapsedTimer reloj_;
    qint64 ultimo_ = 0;
    qint64 maximo_ = 0;
};

// Resident memory in MB: a line "VmRSS:   51200 kB" loses its 6-character label, is trimmed and
// split to 51200, and gives 50. Where the file cannot be opened or has no such line the answer is
// 0, so a growth computed from two such readings is 0 too.
double memoriaMb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray &linea : f.readAll().split('\n'))
        if (linea.startsWith("VmRSS:")) return linea.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// The limit is only printed as text; nothing here compares the value with it.
void fila(const char *cifra, double valor, const char *unidad, double piso, const char *limite) {
    std::printf("%-44s %9.1f %-3s  floor %8.1f   %s\n", cifra, valor, unidad, piso, limite);
}

// Each of the eight words heads 1 250 articles. Ignoring case, only Guantes and Shaker contain an
// "s" (2 500 rows) and only Shaker contains "sh" (1 250), so the two keys typed later can each
// change the row count. Changing the words can break that wait.
std::vector<LocalArticulosCompanion> articulosLocales() {
    static const char *const palabras[] = {"Agua", "Barra", "Proteina", "Creatina", "Toalla", "Guantes", "Bebida", "Shaker"};
    std::vector<LocalArticulosCompanion> filas;
    filas.reserve(kArticulos);
    for (int i = 0; i < kArticulos; ++i) {
        // Padded to five digits, so index 7 becomes "00007" and the ids sort as text in the same
        // order as the numbers.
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

// Wraps a list as the only page of a paginated answer, with per_page equal to the total.
OJson pagina(OJson data) {
    // The size is read before `data` is moved into the answer; afterwards the array could no
    // longer be counted.
    const auto total = data.size();
    return {{"data", std::move(data)}, {"current_page", 1}, {"last_page", 1}, {"per_page", total}, {"total", total}};
}

// The stock runs from 0 to 11 against a minimum of 3, so the rows include stocks below, at and
// above the minimum.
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

// Every fifth member, starting with the first, is inactive: 10 of the 50 that are asked for.
OJson sociosRemotos(int cantidad) {
    OJson data = OJson::array();
    for (int i = 0; i < cantidad; ++i)
        data.push_back({{"id", "s" + std::to_string(i)}, {"nombre", "Socia Número " + std::to_string(i)},
                        {"dni", std::to_string(30000000 + i)}, {"activo", i % 5 != 0}});
    return pagina(std::move(data));
}

// Indices divisible by 7 are "anulada": 0, 7 and so on up to 49, which is 8 of 50. The amounts
// agree with each other: 5000 less 500 is 4500.
OJson ventasRemotas(int cantidad) {
    OJson data = OJson::array();
    for (int i = 0; i < cantidad; ++i)
        data.push_back({{"id", "v" + std::to_string(i)}, {"numero", i + 1}, {"total", 4500}, {"subtotal", 5000},
                        {"descuento", 500}, {"forma_pago", "efectivo"}, {"tipo_comprobante", "ticket"},
                        {"estado", i % 7 ? "completada" : "anulada"}, {"created_at", "2025-03-05T12:07:00Z"},
                        {"vendedor", {{"name", "Ana"}}}, {"items", OJson::array()}});
    return pagina(std::move(data));
}

OJson periodo() {
    return {{"total", 0}, {"cantidad", 0}, {"efectivo", 0}, {"tarjeta", 0}, {"cuenta_corriente", 0}};
}

// A signed-in application with its window, its service and its own local database. The members are
// destroyed in reverse order of declaration, so `nav` outlives the container, which is why the
// destructor empties it by hand.
class Banco {
public:
    Banco() {
        // Redirects the user data directory to a temporary one before any of the application's own
        // setup below runs.
        qputenv("XDG_DATA_HOME", datos_.path().toUtf8());
        fonts::loadApplicationFonts();
        platform::setServices(fakes_.services());
        settings::setApiBaseUrl(QUrl(servicio.baseUrl()));
        UserModel admin = test::user(QStringLiteral("Ana"), {QStringLiteral("admin_comercio")});
        // The overrides go in when the container is built, so the first read of a provider already
        // sees the signed-in user and the temporary database.
        contenedor_ = std::make_unique<state::ProviderContainer>(
            std::vector<state::Override>{test::signedInAs(admin), test::localDatabaseOverride(archivo_)});
        alcance_ = std::make_unique<state::ProviderScope>(*contenedor_);
        nav.resize(1280, 800);
        AppTheme::light().apply(&nav);
        nav.show();
        test::processEvents();
    }
    ~Banco() {
        // The screens go first, while the scope and the container they were opened under still
        // exist. Events are then processed so that work left over from them runs before the scope
        // ends.
        nav.replaceAll(new QWidget);
        test::processEvents();
        alcance_.reset();
        // Disposed after its scope and before the platform fakes are taken away; the events
        // processed next cover what the disposal leaves pending.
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

// Null when the screen holds no such page, which segundaApertura() takes to mean there are no rows
// to wait for.
PaginaConEstados *paginaDe(QWidget *pantalla) { return pantalla->findChild<PaginaConEstados *>(); }

// False for a null screen, for one without a page and for a page whose rows have not arrived, so
// it can be polled from the moment the screen is created.
bool conFilas(QWidget *pantalla) {
    PaginaConEstados *p = pantalla ? paginaDe(pantalla) : nullptr;
    return p && !p->filas().empty();
}

// The floor of a long list: the same number of one-line rows in a bare QListView.
void pisoDeLista(double &tiempo, double &bloqueo, double &memoria) {
    MedidorDeBloqueos medidor;
    // Read before the texts are built, so the strings count towards the floor's memory as well as
    // the view.
    const double antes = memoriaMb();
    medidor.empezar();
    QStringList textos;
    for (int i = 0; i < kArticulos; ++i) textos << QStringLiteral("Artículo %1 · $20.00  Stock: %2").arg(i).arg(i % 30);
    auto *modelo = new QStringListModel(textos);
    auto *vista = new QListView;
    // Lets the view measure one item and reuse its size, instead of measuring all 10 000.
    vista->setUniformItemSizes(true);
    vista->setModel(modelo);
    vista->resize(1000, 600);
    vista->show();
    QTest::qWaitForWindowExposed(vista);
    test::processEvents();
    // Read before the memory file is parsed, so that work is not in the time.
    tiempo = medidor.transcurrido();
    bloqueo = medidor.terminar();
    // Taken while the view and the model are still alive; after the deletes it would no longer
    // show what they hold.
    memoria = memoriaMb() - antes;
    // setModel() does not take ownership, so both are deleted here, the view before the model it
    // shows.
    delete vista;
    delete modelo;
}

void listaDeArticulosLocales() {
    double pisoTiempo = 0, pisoBloqueo = 0, pisoMemoria = 0;
    // The floor is measured before the application, its database and its rows exist, so none of
    // them weighs on it.
    pisoDeLista(pisoTiempo, pisoBloqueo, pisoMemoria);

    Banco banco;
    auto db = banco.contenedor().read(sync_providers::appDatabaseProvider);
    const auto filas = articulosLocales();
    // One batch for all the rows, finished before the measurement starts.
    test::runSync(db->batch([&](db::Batch &b) { b.insertAll(db->localArticulos, filas); }), std::chrono::minutes(2));
    banco.servicio.stop(); // no answer: the list reads the local copy

    MedidorDeBloqueos medidor;
    // The inserted rows are already in memory here, so the growth is that of the screen and what
    // it loads.
    const double antes = memoriaMb();
    medidor.empezar();
    auto *pantalla = new ArticulosListScreen;
    banco.nav.push(pantalla);
    // Waits for the full count and not just the first rows. conFilas() comes first in the
    // condition, so the row model is looked up only once the page has rows.
    const bool listo = test::waitUntil(
        [&] { return conFilas(pantalla) && pantalla->findChild<FilasPorClave *>()->cantidad() == kArticulos; },
        std::chrono::seconds(120));
    const double tiempo = medidor.transcurrido();
    const double bloqueo = medidor.terminar();
    const double memoria = memoriaMb() - antes;
    // A timeout is reported but does not stop the run; the figures printed below it then cover the
    // whole wait.
    if (!listo) std::printf("the 10 000 local articles were not shown\n");
    fila("10 000 local articles: time to rows (ms)", tiempo, "ms", pisoTiempo, "");
    fila("10 000 local articles: longest stall (ms)", bloqueo, "ms", pisoBloqueo, "limit 100 ms");
    fila("10 000 local articles: memory growth (MB)", memoria, "MB", pisoMemoria, "limit 50 MB");

    // One keystroke: "S" narrows the 10 000, then "Sh" to the shakers.
    auto *buscar = pantalla->findChild<QLineEdit *>(QStringLiteral("buscar"));
    auto *lista = pantalla->findChild<FilasPorClave *>();
    // Each key has its own measurement and its own starting count. The wait ends as soon as the
    // count differs, so a key that changes nothing costs the full 10 s.
    for (const char tecla : {'S', 'h'}) {
        const qsizetype antesDeLaTecla = lista->cantidad();
        medidor.empezar();
        QTest::keyClick(buscar, tecla);
        test::waitUntil([&] { return lista->cantidad() != antesDeLaTecla; }, std::chrono::seconds(10));
        const double bloqueoTecla = medidor.terminar();
        std::printf("%-44s %9.1f ms   (%lld → %lld rows; limit 100 ms)\n", "search keystroke: longest stall",
                    bloqueoTecla, qint64(antesDeLaTecla), qint64(lista->cantidad()));
    }
}

// Opens the page twice; answers the longest stall of the second opening until its rows show.
double segundaApertura(Banco &banco, const std::function<QWidget *()> &crear) {
    // The first opening pays for whatever is done only once, and its figure is dropped; the second
    // is the answer.
    for (int vez = 0; vez < 2; ++vez) {
        MedidorDeBloqueos medidor;
        medidor.empezar();
        // The meter is already running, so the constructor of the screen counts as part of the
        // opening.
        QWidget *pantalla = crear();
        banco.nav.replaceAll(pantalla);
        // A bare QWidget has no page and is ready at once, which is what lets the same function
        // measure the empty floor.
        test::waitUntil([&] { return !paginaDe(pantalla) || conFilas(pantalla); }, std::chrono::seconds(30));
        test::processEvents();
        const double bloqueo = medidor.terminar();
        if (vez == 1) return bloqueo;
        // An empty widget replaces the screen between the two passes, so the second opening starts
        // from another page.
        banco.nav.replaceAll(new QWidget);
        test::processEvents();
    }
    return 0;
}

void reaperturas() {
    Banco banco;
    // All the answers are in place before a screen opens, so no opening depends on an unanswered
    // path. The lists are short, 50 rows each.
    banco.servicio.on("GET", "/articulos", test::Answer::json(articulosRemotos(50)));
    banco.servicio.on("GET", "/socios", test::Answer::json(sociosRemotos(50)));
    banco.servicio.on("GET", "/ventas", test::Answer::json(ventasRemotas(50)));
    banco.servicio.on("GET", "/ventas/estadisticas",
                      test::Answer::json({{"hoy", periodo()}, {"semana", periodo()}, {"mes", periodo()}, {"anio", periodo()}}));
    banco.servicio.on("GET", "/ventas/estadisticas-mensuales", test::Answer::json({{"meses", OJson::array()}}));
    banco.servicio.on("GET", "/ventas/productos-mas-vendidos", test::Answer::json({{"productos", OJson::array()}}));
    banco.servicio.on("GET", "/arca/estado", test::Answer::json({{"activo", false}}));

    // The empty page is measured once and serves as the floor of all three screens.
    const double vacia = segundaApertura(banco, [] { return new QWidget; });
    fila("Socios opened again: longest stall", segundaApertura(banco, [] { return new SociosListScreen; }), "ms", vacia,
         "limit 50 ms");
    fila("Artículos opened again: longest stall", segundaApertura(banco, [] { return new ArticulosListScreen; }), "ms",
         vacia, "limit 50 ms");
    fila("Ventas opened again: longest stall", segundaApertura(banco, [] { return new VentasListScreen; }), "ms", vacia,
         "limit 50 ms");
}

} // namespace

int main(int argc, char **argv) {
    // Set before QApplication is built, because Qt chooses its platform plugin in that
    // constructor. A value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("%-44s %13s  %14s   %s\n", "figure", "value", "floor", "target");
    // Each function builds and tears down its own application, so the stopped service of the first
    // does not reach the second. The exit code is 0 whatever the figures are.
    listaDeArticulosLocales();
    reaperturas();
    return 0;
}
