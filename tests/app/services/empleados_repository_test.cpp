// The requests of the employees and sales-report repositories, byte for byte.
#include "providers/empleados_providers.h"
#include "providers/reportes_providers.h"

#include "app_fixture.h"
#include "core/json/json_read.h"

using test::Answer;

namespace {

// Checks the exact requests of the employees repository and of the sales report call, and how
// their answers are read. The employee built here has the four fields these tests rely on, and its
// id is what shows that an answer was parsed. A test registers an answer, runs the call with
// runSync and inspects service.last(), then often registers a second answer of the wrong shape to
// see it refused. Bodies are compared as text, so key order and explicit nulls count.
nlohmann::ordered_json empleadoDelServicio(const char *id = "e1") {
    return {{"id", id}, {"name", "Ana"}, {"email", "ana@gym.ar"}, {"status", "active"}};
}

} // namespace

// Both repositories come from the same container, so their requests land on the same fake service
// and service.last() serves for either.
class EmpleadosRepositoryTest : public test::AppFixture {
protected:
    std::shared_ptr<EmpleadosRepository> repo() {
        return container().read(empleados_providers::empleadosRepositoryProvider);
    }
    std::shared_ptr<ReportesRepository> reportes() {
        return container().read(reportes_providers::reportesRepositoryProvider);
    }
};

TEST_F(EmpleadosRepositoryTest, ListReadsAPlainArrayInOrder) {
    // The service answers b before a, so a repository that sorted the list would fail the checks
    // on positions 0 and 1.
    service.on("GET", "/empleados",
               Answer::json(nlohmann::ordered_json::array({empleadoDelServicio("b"), empleadoDelServicio("a")})));
    const auto lista = test::runSync(repo()->listar());
    ASSERT_EQ(lista.size(), 2u);
    EXPECT_EQ(lista[0].id, "b");
    EXPECT_EQ(lista[1].id, "a");
    EXPECT_EQ(service.last().method, "GET");
    // The list is not paged: no page parameter is sent.
    EXPECT_EQ(service.last().query, "");

    service.on("GET", "/empleados", Answer::json({{"data", nlohmann::ordered_json::array()}}));
    EXPECT_THROW(test::runSync(repo()->listar()), json_read::TypeError) << "a paging envelope is not the answer";
    // An HTTP failure is an ApiError, while a successful answer of the wrong shape is a
    // json_read::TypeError, so callers can tell them apart.
    service.on("GET", "/empleados", Answer::json(500, {{"message", "x"}}));
    EXPECT_THROW(test::runSync(repo()->listar()), ApiError);
}

TEST_F(EmpleadosRepositoryTest, CreateSendsTheFiveKeysInOrder) {
    service.on("POST", "/empleados", Answer::json(201, empleadoDelServicio("nuevo")));
    // The arguments run commission, email, name, password, role, which is not the order of the
    // body. The password has leading and inner spaces that must arrive untouched, so trimming it
    // would break this test.
    EXPECT_EQ(test::runSync(repo()->crear(15, "ana@gym.ar", "Ana", "  sec ret", "admin_comercio")).id, "nuevo");
    EXPECT_EQ(service.last().body,
              R"({"name":"Ana","email":"ana@gym.ar","password":"  sec ret","role":"admin_comercio","comision_porcentaje":15})");
    // Without a commission the key is still sent, as null.
    test::runSync(repo()->crear(std::nullopt, "b@gym.ar", "Bruno", "123456", "cajero"));
    EXPECT_EQ(service.last().body,
              R"({"name":"Bruno","email":"b@gym.ar","password":"123456","role":"cajero","comision_porcentaje":null})");
}

TEST_F(EmpleadosRepositoryTest, EachUpdateSendsOneKeyToTheEmployeesPath) {
    // One pattern answers for the whole table, whose last row uses another path.
    service.on("PUT", "^/empleados/.*", Answer::json(empleadoDelServicio()));
    struct Caso {
        // The call is wrapped in a function so that its request starts inside the loop, next to
        // the checks that read it back.
        std::function<async::Task<EmpleadoModel>()> llamar;
        std::string path, body;
    };
    // A commission of 0 and no commission are different requests, 0 and null. Likewise, an empty
    // permission list is sent as [] and not left out, so it can clear what was granted.
    const Caso casos[] = {
        {[&] { return repo()->cambiarRole("e1", "admin_comercio"); }, "/empleados/e1", R"({"role":"admin_comercio"})"},
        {[&] { return repo()->cambiarEstado("e1", "suspended"); }, "/empleados/e1", R"({"status":"suspended"})"},
        {[&] { return repo()->cambiarComision("e1", 0); }, "/empleados/e1", R"({"comision_porcentaje":0})"},
        {[&] { return repo()->cambiarComision("e1", std::nullopt); }, "/empleados/e1",
         R"({"comision_porcentaje":null})"},
        {[&] { return repo()->cambiarPermisos("e1", {}); }, "/empleados/e1", R"({"permisos":[]})"},
        {[&] { return repo()->cambiarPermisos("e1", {"modificar_clientes", "ver_reportes"}); }, "/empleados/e1",
         R"({"permisos":["modificar_clientes","ver_reportes"]})"},
        // The id is one path segment.
        {[&] { return repo()->cambiarRole("a/b?c", "cajero"); }, "/empleados/a%2Fb%3Fc", R"({"role":"cajero"})"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(test::runSync(c.llamar()).id, "e1");
        const auto r = service.last();
        EXPECT_EQ(r.method, "PUT");
        EXPECT_EQ(r.target, c.path);
        EXPECT_EQ(r.body, c.body);
    }
    // An update reads the employee it gets back, so an answer holding nothing but the id is
    // refused.
    service.on("PUT", "^/empleados/.*", Answer::json({{"id", "e1"}}));
    EXPECT_THROW(test::runSync(repo()->cambiarRole("e1", "cajero")), json_read::TypeError);
}

TEST_F(EmpleadosRepositoryTest, CommissionsAskForTheDaysAsDates) {
    // Days travel as year-month-day with no time or zone. 2024 is a leap year, so February 29 is a
    // valid QDate and has to arrive as the last day asked for. An empty employee list is a valid
    // answer.
    service.on("GET", "/empleados/comisiones",
               Answer::json({{"desde", "2024-02-01"}, {"hasta", "2024-02-29"}, {"empleados", nlohmann::json::array()}}));
    const auto r = test::runSync(repo()->comisiones(QDate(2024, 2, 1), QDate(2024, 2, 29)));
    EXPECT_TRUE(r.empleados.empty());
    EXPECT_EQ(service.last().query, "desde=2024-02-01&hasta=2024-02-29");
}

TEST_F(EmpleadosRepositoryTest, SalesReportUsesTheGroupingsPath) {
    // The grouping picks the end of the path, zona giving ventas-por-zona, so the pattern covers
    // both groupings used here. A null ganancia must not stop the row from being read.
    service.on("GET", "^/reportes/.*",
               Answer::json(nlohmann::ordered_json::array(
                   {{{"etiqueta", "Norte"}, {"cantidad", 1}, {"total_vendido", 500}, {"ganancia", nullptr}}})));
    const auto filas = test::runSync(reportes()->ventasPor(TipoReporte::zona, QDate(2024, 2, 1), QDate(2024, 2, 29)));
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0].etiqueta, "Norte");
    EXPECT_EQ(service.last().target, "/reportes/ventas-por-zona?desde=2024-02-01&hasta=2024-02-29");

    // The report is a plain array, so rows wrapped in an object are refused.
    service.on("GET", "^/reportes/.*", Answer::json({{"filas", nlohmann::json::array()}}));
    EXPECT_THROW(test::runSync(reportes()->ventasPor(TipoReporte::marca, QDate(2024, 1, 1), QDate(2024, 1, 31))),
                 json_read::TypeError);
}
