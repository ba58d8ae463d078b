// A detail page opened and closed before its data arrives leaves nothing behind: opening and
// closing it 200 times while the service holds its answers, then letting the answers come,
// leaves the number of live objects and of top-level widgets where one opening left them.
#include "app/screens/admin_pages_fixture.h"
#include "compuerta_por_turnos.h"
#include "objetos_vivos.h"

#include "providers/arca_providers.h"
#include "screens/clientes/cliente_detail_screen.h"
#include "screens/compras/compra_detail_screen.h"
#include "screens/notificaciones/stock_faltante_screen.h"
#include "screens/perfil/arca_screen.h"
#include "screens/presupuestos/presupuesto_detail_screen.h"
#include "screens/proveedores/proveedor_detail_screen.h"
#include "screens/remitos/remito_detail_screen.h"
#include "screens/socios/socio_detail_screen.h"
#include "screens/socios/socio_ingresos_screen.h"
#include "screens/articulos/articulo_detail_screen.h"
#include "screens/ventas/venta_detail_screen.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <ostream>

namespace detalle_cerrado_test {

using test::Answer;

struct PaginaDeDetalle {
    const char *nombre;
    std::string rutas; // what the page asks for, as a pattern of paths
    std::function<QWidget *(const QString &id)> abrir;
    // Forgets what the page read that is not kept per id (nothing for most pages).
    std::function<void(state::ProviderContainer &)> olvidar = [](state::ProviderContainer &) {};
};

void PrintTo(const PaginaDeDetalle &p, std::ostream *os) { *os << p.nombre; }

const PaginaDeDetalle kPaginas[] = {
    {"cliente", "^/clientes/.*", [](const QString &id) { return new ClienteDetailScreen(id); }},
    {"facturacion", "^/arca.*", [](const QString &) { return new ArcaScreen; },
     [](state::ProviderContainer &c) {
         c.invalidate(arca_providers::arcaConfiguracionProvider);
         c.invalidate(arca_providers::arcaEstadoProvider);
     }},
    {"articulo", "^/articulos/.*", [](const QString &id) { return new ArticuloDetailScreen(id); }},
    {"proveedor", "^/proveedores/.*", [](const QString &id) { return new ProveedorDetailScreen(id); }},
    {"stock_faltante", "^/articulos/.*", [](const QString &) { return new StockFaltanteScreen; }},
    {"ingresos_del_socio", "^/gimnasio/.*",
     [](const QString &id) {
         SocioModel socio;
         socio.id = id;
         socio.nombre = QStringLiteral("Ana");
         return new SocioIngresosScreen(socio);
     }},
    {"socio", "^/gimnasio/.*", [](const QString &id) { return new SocioDetailScreen(id); }},
    {"venta", "^/ventas/.*", [](const QString &id) { return new VentaDetailScreen(id); }},
    {"presupuesto", "^/presupuestos/.*", [](const QString &id) { return new PresupuestoDetailScreen(id); }},
    {"compra", "^/compras/.*", [](const QString &id) { return new CompraDetailScreen(id); }},
    {"remito", "^/remitos/.*", [](const QString &id) { return new RemitoDetailScreen(id); }},
};

class DetalleCerrado : public test::AdminPagesFixture, public ::testing::WithParamInterface<PaginaDeDetalle> {
protected:
    void SetUp() override {
        AdminPagesFixture::SetUp();
        nav->push(new QWidget); // the page below the detail pages
        nav->show();
        test::processEvents();
        // Every answer of the page waits for the turn the test is in.
        service.on("GET", GetParam().rutas,
                   [gate = compuerta, turno = turno, recibidas = recibidas,
                    respondidas = respondidas](const test::RecordedRequest &) {
                       ++*recibidas;
                       gate.esperar(turno->load());
                       ++*respondidas;
                       return Answer::json(500, {{"message", "caído"}});
                   });
    }
    void TearDown() override {
        compuerta.abrirTodo();
        AdminPagesFixture::TearDown();
    }

    // Opens the page for `id` and closes it at once, `veces` times.
    void abrirYCerrar(const QString &id, int veces) {
        for (int i = 0; i < veces; ++i) {
            nav->push(GetParam().abrir(id));
            test::processEvents(1);
            ASSERT_TRUE(nav->pop());
            test::processEvents(1);
        }
    }
    // Lets the held answers of this turn come and waits until the count of objects settles.
    void responder(const test::ObjetosVivos &objetos) {
        compuerta.abrir();
        ASSERT_TRUE(test::waitUntil([&] { return *recibidas > 0 && *respondidas == *recibidas; },
                                    std::chrono::seconds(20)));
        qint64 antes = -1;
        int quietas = 0;
        test::waitUntil([&] {
            test::processEvents();
            const qint64 ahora = objetos.vivos();
            quietas = ahora == antes ? quietas + 1 : 0;
            antes = ahora;
            return quietas >= 5;
        });
    }

    test::CompuertaPorTurnos compuerta;
    std::shared_ptr<std::atomic<int>> turno = std::make_shared<std::atomic<int>>(1);
    std::shared_ptr<std::atomic<int>> recibidas = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<int>> respondidas = std::make_shared<std::atomic<int>>(0);
};

TEST_P(DetalleCerrado, OpeningAndClosing200TimesBeforeTheDataLeavesTheLiveObjectsFlat) {
    test::ObjetosVivos objetos;
    // A first round makes what the page makes once for the run (styles, fonts, connections).
    abrirYCerrar(QStringLiteral("primero"), 8);
    responder(objetos);
    const qint64 base = objetos.vivos();
    const qsizetype ventanas = test::ObjetosVivos::ventanas();

    *turno = 2;
    GetParam().olvidar(container());
    abrirYCerrar(QStringLiteral("segundo"), 200);
    responder(objetos);

    // The answers that reach no page are read on later turns: the count comes down to the base.
    EXPECT_TRUE(test::waitUntil([&] { return objetos.vivos() - base < 200; }, std::chrono::seconds(10)))
        << objetos.vivos() - base << " objects left behind by 200 closed pages";
    EXPECT_EQ(test::ObjetosVivos::ventanas(), ventanas) << "hidden windows left behind";
}

INSTANTIATE_TEST_SUITE_P(Paginas, DetalleCerrado, ::testing::ValuesIn(kPaginas),
                         [](const ::testing::TestParamInfo<PaginaDeDetalle> &info) { return std::string(info.param.nombre); });

} // namespace detalle_cerrado_test
