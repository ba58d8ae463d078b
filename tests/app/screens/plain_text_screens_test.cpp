// Every screen that shows the service's data, fed with names that look like markup: each name
// must show as typed, and no label or tooltip on the page may render rich text.
#include "app/screens/admin_pages_fixture.h"
#include "app/screens/caja/caja_pages_fixture.h"
#include "plain_text_check.h"

#include "core/widgets/pagina_con_estados.h"
#include "providers/auth_providers.h"
#include "screens/caja/caja_historial_screen.h"
#include "screens/caja/caja_screen.h"
#include "screens/empleados/comisiones_screen.h"
#include "screens/empleados/empleado_permisos_screen.h"
#include "screens/empleados/empleados_list_screen.h"
#include "screens/home/home_screen.h"
#include "screens/login/select_business_screen.h"
#include "screens/ventas/articulo_search_field.h"
#include "screens/ventas/cart_list.h"
#include "screens/ventas/cliente_selector_field.h"
#include "screens/ventas/item_cantidad_dialog.h"
#include "screens/ventas/venta_resultado_dialog.h"
#include "screens/reportes/reportes_screen.h"

#include <QLineEdit>
#include <QVBoxLayout>

using test::Answer;
using test::OJson;
using namespace std::chrono_literals;

namespace plain_text_screens {

// The same markup as test::markup, kept as a std::string because the JSON answers are built from
// std::string while the models take QString.
const std::string marca = test::markup.toStdString();

// Puts the markup after a plain word, so conMarca("Agua") gives "Agua ", then the markup. The
// result is a temporary: a caller that passes its c_str() may use the pointer only within that
// same expression.
std::string conMarca(const char *texto) { return std::string(texto) + " " + marca; }

// An article on promotion: its current price of 120000 is below the sale price of 150000 and the
// flag is set, with 4 in stock for the 2 that the cart takes.
ArticuloModel articuloMarcado() {
    ArticuloModel a;
    a.id = QStringLiteral("a1");
    a.descripcion = QStringLiteral("Agua ") + test::markup;
    a.precioVenta = 150000;
    a.precioVigente = 120000;
    a.promocionVigente = true;
    a.stockActual = 4;
    return a;
}

// The point of sale's pieces on one page: the search with its results, the cart in both
// forms and the quantity dialog of a line.
QWidget *puntoDeVenta(test::FakeTimers &timers) {
    // The page starts without a parent, so whoever receives it must take it over. The layout gives
    // the page ownership of each widget added, and the dialog below gets the page as parent, so
    // all of them go when it goes.
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    auto *busqueda = new ArticuloSearchField([](const ArticuloModel &) {});
    column->addWidget(busqueda);
    const std::vector<CartItem> items{{articuloMarcado(), 2}};
    column->addWidget(new CartList(items, {}, {}));
    // Same items and handlers as the list above; only the last argument differs, which switches
    // the form of the cart.
    column->addWidget(new CartList(items, {}, {}, true));
    // Being a child of the page, the dialog can be found with findChild from it, which is how the
    // case's ready check sees whether it is open.
    auto *dialog = new ItemCantidadDialog(articuloMarcado(), std::nullopt, page);
    // Must come before show, because changing the modality of a visible dialog has no effect.
    dialog->setModal(false);
    // Queued, so the dialog opens when events are next processed and not while the page is still
    // being built.
    QMetaObject::invokeMethod(dialog, &QDialog::show, Qt::QueuedConnection);
    // Also queued, with the field as context object: if the field is destroyed first, the call is
    // dropped instead of reaching a dead pointer. The timers are held by reference and must
    // outlive the call.
    QMetaObject::invokeMethod(
        busqueda,
        [busqueda, &timers] {
            // The text goes in before the clock moves. Advancing the fake timers by 350 ms lets a
            // search that waits for a pause in typing go out without a real wait.
            busqueda->campo()->lineEdit()->setText(QStringLiteral("agua"));
            timers.advance(350ms);
        },
        Qt::QueuedConnection);
    return page;
}

// The charge's pieces: the chosen customer and the result of a sale whose invoice ARCA
// refused with its own words.
QWidget *cobro() {
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    ClienteModel cliente;
    cliente.id = QStringLiteral("c1");
    cliente.nombre = QStringLiteral("Ana ") + test::markup;
    column->addWidget(new ClienteSelectorField(cliente, {}));
    // Takes up the spare height, so the customer field stays at the top of the page.
    column->addStretch(1);
    VentaModel venta;
    venta.numero = 7;
    venta.total = 10000;
    // The invoice's error text is the outside text under test here: it carries the markup and
    // reaches the dialog through the sale.
    ComprobanteArcaModel rechazado;
    rechazado.estado = QStringLiteral("rechazado");
    rechazado.error = QStringLiteral("CUIT ") + test::markup;
    venta.comprobanteArca = rechazado;
    // Parented, made non-modal and shown through the event queue for the same reasons as the
    // quantity dialog in puntoDeVenta.
    auto *dialog = new VentaResultadoDialog(venta, {}, page);
    dialog->setModal(false);
    QMetaObject::invokeMethod(dialog, &QDialog::show, Qt::QueuedConnection);
    return page;
}

} // namespace plain_text_screens

class PlainTextScreensTest : public test::CajaPagesFixture {};

using plain_text_screens::conMarca;
using plain_text_screens::marca;

// The answers are scripted once and serve all the pages. Each case then gets a fresh container and
// its own page, waits until the data are visible, and only then looks for rich text; checking
// earlier could pass on a page that is still empty.
TEST_F(PlainTextScreensTest, EveryScreenShowsOutsideTextAsTyped) {
    // The signed-in user's own name, email and business name carry the markup too, so pages that
    // show only the user are covered.
    UserModel admin = test::administradorDeCaja();
    admin.name = QStringLiteral("Ana ") + test::markup;
    admin.email = QStringLiteral("ana") + test::markup + QStringLiteral("@gym.ar");
    admin.nombreComercio = QStringLiteral("Gym ") + test::markup;

    OJson articulo = {{"id", "a1"},           {"descripcion", conMarca("Agua")}, {"precio_costo", 500},
                      {"precio_venta", 150000}, {"precio_vigente", 120000},       {"promocion_vigente", true},
                      {"stock_actual", 4}};
    service.on("GET", "/articulos", Answer::json({{"data", OJson::array({articulo})}, {"current_page", 1}, {"last_page", 1}, {"total", 1}}));
    OJson caja = test::cajaAbiertaJson();
    caja["nombre_dispositivo"] = conMarca("Mostrador");
    caja["usuario"] = {{"name", conMarca("Ana")}};
    service.on("GET", "/caja/actual", Answer::json(caja));
    // Copied after the markup was put in, so both entries of the history carry it. The id must
    // differ from that of the open one, and the total of 2 is what the history case waits for.
    OJson cerrada = caja;
    cerrada["id"] = "c0";
    cerrada["estado"] = "cerrada";
    cerrada["diferencia"] = -1250;
    service.on("GET", "/caja/historial",
               Answer::json({{"data", OJson::array({caja, cerrada})}, {"current_page", 1}, {"last_page", 1}, {"total", 2}}));
    service.on("GET", "/empleados",
               Answer::json(OJson::array({test::empleadoJson("e2", conMarca("Bruno").c_str(), "active", {"cajero"}, 10)})));
    service.on("GET", "/empleados/comisiones",
               Answer::json({{"desde", "2024-02-01"},
                             {"hasta", "2024-02-29"},
                             {"empleados",
                              OJson::array({{{"user_id", "e2"}, {"name", conMarca("Bruno")}, {"comision_porcentaje", 10},
                                {"cantidad_ventas", 1}, {"total_vendido", 1000}, {"comision_calculada", 100}}})}}));
    // Written as a pattern, so one answer with a single row serves whichever report the screen
    // asks for.
    service.on("GET", "^/reportes/.*",
               Answer::json(OJson::array({{{"etiqueta", conMarca("Bebidas")}, {"cantidad", 1}, {"total_vendido", 100}}})));
    // Dumped and parsed again to turn the fixture's object into the Json type that
    // EmpleadoModel::fromJson is given.
    const Json empleado = Json::parse(test::empleadoJson("e2", conMarca("Bruno").c_str()).dump());

    // Each page, and when its service data are on it (besides the signed-in user's names).
    struct Case {
        // Names the case in failure traces and in the file name of its screenshot.
        const char *name;
        // Empty when nobody is signed in, as when the business is still to be chosen.
        std::optional<UserModel> user;
        // A factory and not a widget, because the page may be built only after the container has
        // been reset for its case.
        std::function<QWidget *()> page;
        // Polled until it returns true, so it has to cope with a page whose data have not arrived.
        std::function<bool(QWidget *)> ready;
    };
    // Builds a check that exactly count widgets with that object name are visible; hidden ones add
    // 0. The name is kept as a bare pointer, which holds because the callers pass string literals.
    const auto shownNamed = [](const char *name, int count) {
        return [name, count](QWidget *page) {
            int n = 0;
            for (QWidget *w : page->findChildren<QWidget *>(QString::fromLatin1(name))) n += w->isVisible();
            return n == count;
        };
    };
    // Builds a check on the number of rows; a page without a PaginaConEstados counts as not ready.
    const auto rows = [](int count) {
        return [count](QWidget *page) {
            auto *pagina = page->findChild<PaginaConEstados *>();
            return pagina && int(pagina->filas().size()) == count;
        };
    };
    const auto markupShown = [](QWidget *page) { return test::showsText(page, test::markup); };
    const std::vector<Case> cases = {
        {"punto_de_venta", admin, [&] { return plain_text_screens::puntoDeVenta(timers); },
         [](QWidget *page) {
             auto *busqueda = page->findChild<ArticuloSearchField *>();
             return busqueda && busqueda->resultados().size() == 1 && page->findChild<QDialog *>()->isVisible();
         }},
        {"cobro", admin, [] { return plain_text_screens::cobro(); },
         [](QWidget *page) { return page->findChild<QDialog *>()->isVisible(); }},
        {"caja", admin, [] { return new CajaScreen; }, shownNamed("resumenCard", 1)},
        {"caja_historial", admin, [] { return new CajaHistorialScreen; }, shownNamed("cajaHistorialItem", 2)},
        {"empleados", admin, [] { return new EmpleadosListScreen; }, rows(1)},
        {"empleado_permisos", admin, [&] { return new EmpleadoPermisosScreen(EmpleadoModel::fromJson(empleado)); },
         markupShown},
        {"comisiones", admin, [] { return new ComisionesScreen; }, rows(1)},
        {"reportes", admin, [] { return new ReportesScreen; }, rows(1)},
        {"inicio", admin, [] { return new HomeScreen; }, markupShown},
        {"elegir_negocio", std::nullopt,
         [&] {
             // The pending choice has to be in the container before the screen is built. It is set
             // inside the factory because the reset at the start of each case would discard
             // anything set earlier.
             container()
                 .read(auth_providers::pendingTenantSelectionProvider.notifier())
                 ->set(PendingPasswordSelection{QStringLiteral("ana@gym.ar"), QStringLiteral("x"),
                                                {TenantOption{QStringLiteral("t1"), QStringLiteral("Sede ") + test::markup}}});
             return new SelectBusinessScreen;
         },
         markupShown},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters: first the user, then the new container, and only then the page, which
        // thus never sees the container of the case before.
        usuario = c.user;
        resetContainer();
        settled();
        QWidget *page = c.page();
        pages()->replaceAll(page);
        pages()->window()->show();
        // The names reached the page...
        ASSERT_TRUE(test::waitUntil([&] { return c.ready(page); }));
        // Searches the whole window, not just the page, as does the rich text check below.
        EXPECT_TRUE(test::showsText(pages()->window(), test::markup));
        // Lets events still pending run, so that widgets they create or change are checked as
        // well.
        test::processEvents();
        // ...and nothing on it reads them as markup.
        EXPECT_EQ(test::richTextRendered(pages()->window()), QStringList());
        test::grabToPng(pages()->window(), QStringLiteral("texto_plano_") + QString::fromLatin1(c.name));
    }
}
