// Signing out of one business with searches, filters and periods chosen, and signing in to
// another, shows the other business's data unfiltered, and a synchronisation indicator that
// does not carry the first business's failure.
#include "app/screens/pages_fixture.h"
#include "compuerta_por_turnos.h"

#include "core/formato/mes.h"
#include "core/theme/app_theme.h"
#include "core/widgets/chips_de_eleccion.h"
#include "core/widgets/selector_mes.h"
#include "providers/ventas_providers.h"
#include "screens/articulos/articulos_list_screen.h"
#include "screens/home/sync_status_indicator.h"
#include "screens/reportes/reportes_screen.h"
#include "screens/socios/socios_list_screen.h"
#include "screens/ventas/ventas_contenidos.h"
#include "screens/ventas/ventas_list_screen.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace otro_negocio_sin_filtros_test {

using test::Answer;
using test::RecordedRequest;
using OJson = nlohmann::ordered_json;

OJson sesionDelNegocio(const char *token, const char *userId, int tenant, const char *comercio) {
    return {{"token", token},
            {"user",
             {{"id", userId},
              {"name", "Usuario"},
              {"email", "u@gym.com"},
              {"roles", {{{"slug", "admin_comercio"}, {"name", "Administrador"}}}},
              {"tenant", {{"id", tenant}, {"nombre_comercio", comercio}}}}}};
}

bool delNegocioB(const RecordedRequest &r) { return r.header("authorization") == "Bearer tok-b"; }

OJson paginaDelNegocio(OJson data) {
    const auto total = data.size();
    return {{"data", std::move(data)}, {"current_page", 1}, {"last_page", 1}, {"total", total}};
}

// Each business's rows; a search keeps those whose name holds it.
OJson filasDelNegocio(const RecordedRequest &r, const std::vector<std::string> &deA,
                      const std::vector<std::string> &deB, OJson (*fila)(const std::string &)) {
    OJson data = OJson::array();
    const auto &nombres = delNegocioB(r) ? deB : deA;
    const auto pos = r.query.find("search=");
    const std::string buscado = pos == std::string::npos ? "" : r.query.substr(pos + 7, r.query.find('&', pos) - pos - 7);
    for (const auto &n : nombres) {
        std::string bajo = n;
        for (char &c : bajo) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (bajo.find(buscado) != std::string::npos) data.push_back(fila(n));
    }
    return paginaDelNegocio(std::move(data));
}

OJson socioDeNombre(const std::string &n) { return {{"id", "s-" + n}, {"nombre", n}, {"dni", "30123456"}}; }
OJson articuloDeNombre(const std::string &n) {
    return {{"id", "a-" + n},       {"descripcion", n},     {"precio_costo", 600},   {"precio_venta", 1000},
            {"stock_actual", 5},     {"stock_minimo", 1},    {"alicuota_iva", 21},    {"activo", true},
            {"precio_vigente", 1000}, {"promocion_vigente", false}};
}

class OtroNegocioSinFiltros : public test::PagesFixture {
protected:
    void SetUp() override {
        PagesFixture::SetUp();
        AppTheme::light().apply(nav.get());
        service.on("POST", "/logout", Answer::json(OJson::object()));
        service.on("GET", "/notificaciones", Answer::json({{"total", 0}, {"data", OJson::array()}}));
        service.on("GET", "/gimnasio/socios", [](const RecordedRequest &r) {
            return Answer::json(filasDelNegocio(r, {"Ana Perez", "Pablo Gomez"}, {"Bruno Sur", "Carla Sur"},
                                                socioDeNombre));
        });
        service.on("GET", "/articulos", [](const RecordedRequest &r) {
            return Answer::json(filasDelNegocio(r, {"Agua Centro", "Barra Centro"}, {"Toalla Sur"},
                                                articuloDeNombre));
        });
        service.on("GET", "/ventas", Answer::json(paginaDelNegocio(OJson::array())));
        service.on("GET", "/ventas/estadisticas", Answer::json(OJson::object()));
        service.on("GET", "/ventas/estadisticas-mensuales", Answer::json(OJson::array()));
        service.on("GET", "/ventas/productos-mas-vendidos", Answer::json({{"productos", OJson::array()}}));
        service.on("GET", "^/reportes/.*", Answer::json(OJson::array()));
        // The first business's runs fail; the second's first run waits for the test.
        service.on("GET", "/sync/pull", [gate = pullDeB](const RecordedRequest &r) {
            if (!delNegocioB(r)) return Answer::json(500, {{"message", "boom"}});
            gate.esperar();
            return Answer::json({{"server_time", "2026-12-16T12:00:00Z"}});
        });
        settled();
    }
    void TearDown() override {
        pullDeB.abrirTodo();
        nav->replaceAll(new QWidget);
        test::waitUntil([&] { return !container().read(ventas_providers::ventasListProvider).isLoading(); });
        PagesFixture::TearDown();
    }

    void iniciarSesion(const OJson &respuesta) {
        service.on("POST", "/login", Answer::json(respuesta));
        test::runSync(controller()->login(QStringLiteral("u@gym.com"), QStringLiteral("secreta")));
        ASSERT_TRUE(auth().hasValue() && auth().value().has_value());
    }
    // The last request to `path`, with its business's token.
    RecordedRequest ultimo(const std::string &path) const { return service.requests("GET", path).back(); }
    bool llegoPedido(const std::string &path, const std::string &query) {
        return test::waitUntil([&] { return !service.requests("GET", path).empty() && ultimo(path).query == query; });
    }
    SyncStatusIndicator *indicador() const { return pages()->top()->findChild<SyncStatusIndicator *>(); }

    test::CompuertaPorTurnos pullDeB;
};

TEST_F(OtroNegocioSinFiltros, TheNextBusinessSeesItsOwnDataWithNoSearchFilterOrPeriodOfTheFirst) {
    iniciarSesion(sesionDelNegocio("tok-a", "ua", 1, "Gym Centro"));

    // Business A: a member search, an article search, the voided sales with this year's best
    // sellers, and the report by zone two months back.
    auto *socios = open(new SociosListScreen);
    ASSERT_TRUE(test::waitUntil([&] { return test::filasDeLista(socios->lista()).size() == 2; }));
    type("buscar", "perez");
    ASSERT_TRUE(llegoPedido("/gimnasio/socios", "page=1&search=perez"));
    ASSERT_TRUE(test::waitUntil([&] { return test::filasDeLista(socios->lista()).size() == 1; }));
    ASSERT_TRUE(test::waitUntil([&] { return indicador() && indicador()->toolTip().startsWith("Error al sincronizar"); }));

    open(new ArticulosListScreen);
    QTest::keyClicks(child<QLineEdit>("buscar"), "agua");
    ASSERT_TRUE(llegoPedido("/articulos", "search=agua"));

    auto *ventas = open(new VentasListScreen);
    ASSERT_TRUE(test::waitUntil([&] { return !service.requests("GET", "/ventas").empty(); }));
    QTest::mouseClick(ventas->operaciones()->chips()->chip("Anuladas"), Qt::LeftButton);
    QTest::mouseClick(ventas->productos()->chips()->chip("Este año"), Qt::LeftButton);
    ASSERT_TRUE(llegoPedido("/ventas", "estado=anulada&page=1"));
    ASSERT_TRUE(llegoPedido("/ventas/productos-mas-vendidos", "periodo=anio"));

    auto *reportes = open(new ReportesScreen);
    click("zona");
    click("mesAnterior");
    click("mesAnterior");
    const QDate mesElegido = mes::anterior(mes::anterior(mes::actual()));
    ASSERT_TRUE(test::waitUntil([&] { return reportes->selector()->titulo() == mes::titulo(mesElegido); }));

    test::runSync(controller()->logout());
    test::processEvents();
    nav->replaceAll(new QWidget); // the sign-in page the section pages went back to
    test::processEvents();

    // Business B, another user.
    service.clearRequests();
    iniciarSesion(sesionDelNegocio("tok-b", "ub", 2, "Gym Sur"));

    socios = open(new SociosListScreen);
    ASSERT_TRUE(test::waitUntil([&] { return test::filasDeLista(socios->lista()).size() == 2; }));
    EXPECT_EQ(test::filasDeLista(socios->lista()), (QStringList{"Bruno Sur | DNI 30123456", "Carla Sur | DNI 30123456"}));
    EXPECT_EQ(child<AppTextField>("buscar")->text(), "");
    for (const auto &r : service.requests("GET", "/gimnasio/socios")) {
        EXPECT_EQ(r.query, "page=1");
        EXPECT_TRUE(delNegocioB(r));
    }
    // The indicator starts over: no failure of A while B's first run is under way.
    ASSERT_NE(indicador(), nullptr);
    EXPECT_FALSE(indicador()->toolTip().contains("Error")) << indicador()->toolTip().toStdString();
    ASSERT_TRUE(test::waitUntil([&] { return !service.requests("GET", "/sync/pull").empty(); }));
    EXPECT_TRUE(test::waitUntil([&] { return indicador()->toolTip() == "Sincronizando..."; }))
        << indicador()->toolTip().toStdString();
    test::grabToPng(nav.get(), "otro_negocio_socios");
    pullDeB.abrir();
    EXPECT_TRUE(test::waitUntil([&] { return indicador()->toolTip() == "Sincronizado"; }));

    auto *articulos = open(new ArticulosListScreen);
    EXPECT_EQ(child<QLineEdit>("buscar")->text(), "");
    ASSERT_TRUE(llegoPedido("/articulos", ""));
    ASSERT_TRUE(test::waitUntil([&] { return !articulos->pagina()->filas().empty(); }));
    EXPECT_EQ(articulos->pagina()->filas().size(), 1u);

    ventas = open(new VentasListScreen);
    ASSERT_TRUE(llegoPedido("/ventas", "page=1"));
    ASSERT_TRUE(llegoPedido("/ventas/productos-mas-vendidos", "periodo=mes"));
    EXPECT_TRUE(ventas->operaciones()->chips()->chip("Todas")->isChecked());
    EXPECT_TRUE(ventas->productos()->chips()->chip("Este mes")->isChecked());

    reportes = open(new ReportesScreen);
    EXPECT_EQ(reportes->selector()->titulo(), mes::titulo(mes::actual()));
    EXPECT_TRUE(reportes->segmento(TipoReporte::rubro)->isChecked());
    ASSERT_TRUE(test::waitUntil([&] {
        for (const auto &r : service.requests())
            if (r.path == "/reportes/ventas-por-rubro") return true;
        return false;
    }));
    for (const auto &r : service.requests()) {
        EXPECT_NE(r.path, "/reportes/ventas-por-zona") << "the grouping of the first business";
        if (r.path.rfind("/reportes/", 0) == 0) {
            EXPECT_EQ(r.query, "desde=" + mes::fechaIso(mes::actual()).toStdString() + "&hasta=" +
                                   mes::fechaIso(mes::ultimoDia(mes::actual())).toStdString());
        }
    }
}

} // namespace otro_negocio_sin_filtros_test
