// The sales providers: selections drive the list and the best sellers; the detail is cached per
// id; everything is kept for the run and recomputed only when invalidated.
#include "app_fixture.h"
#include "local_database.h"

#include "providers/ventas_providers.h"

using test::Answer;
namespace vp = ventas_providers;

namespace {

// Only the id varies, because the tests tell sales apart by it.
nlohmann::ordered_json ventaJson(const std::string &id) {
    return {{"id", id}, {"numero", 1}, {"total", 100}, {"forma_pago", "efectivo"}, {"tipo_comprobante", "X"}};
}

} // namespace

class VentasProvidersTest : public test::AppFixture {
protected:
    // Each test gets its own temporary database file, since the fixture is built anew for each
    // one; overrides() passes it to the container.
    test::TempDatabaseFile file;
    std::vector<state::Override> overrides() override { return {test::localDatabaseOverride(file)}; }

    void SetUp() override {
        test::AppFixture::SetUp();
        service.on("GET", "/ventas", Answer::json({{"data", {ventaJson("v1")}}, {"current_page", 1}, {"last_page", 1}, {"total", 1}}));
        // The pattern matches ids that begin with "v" and so leaves "/ventas/estadisticas" and the
        // other fixed paths to their own answers. The handler cuts the prefix off, so "/ventas/v2"
        // answers with the id "v2".
        service.on("GET", "^/ventas/v.+", [](const test::RecordedRequest &r) {
            return Answer::json(ventaJson(r.path.substr(std::string("/ventas/").size())));
        });
        service.on("GET", "/ventas/productos-mas-vendidos", Answer::json({{"productos", nlohmann::ordered_json::array()}}));
        service.on("GET", "/ventas/estadisticas-mensuales", Answer::json({{"meses", nlohmann::ordered_json::array()}}));
        // The figures are all zero and shared by the four periods, because the tests count
        // requests and do not look at amounts.
        nlohmann::ordered_json periodo = {{"total", 0}, {"cantidad", 0}, {"efectivo", 0}, {"tarjeta", 0}, {"cuenta_corriente", 0}};
        service.on("GET", "/ventas/estadisticas",
                   Answer::json({{"hoy", periodo}, {"semana", periodo}, {"mes", periodo}, {"anio", periodo}}));
    }

    // Queries come in the order of the requests, so comparing the whole vector checks their
    // number, order and parameters at once.
    std::vector<std::string> queries(const std::string &path) {
        std::vector<std::string> out;
        for (const auto &r : service.requests("GET", path)) out.push_back(r.query);
        return out;
    }
};

// Setting the filter makes the list stale, and the next read asks again. Without a filter the
// "estado" parameter is left out altogether.
TEST_F(VentasProvidersTest, TheStateFilterDrivesTheList) {
    EXPECT_EQ(container().read(vp::ventaFiltroEstadoProvider), std::nullopt);
    test::runSync(container().read(vp::ventasListProvider.future()));
    container().read(vp::ventaFiltroEstadoProvider.notifier())->set(QStringLiteral("anulada"));
    EXPECT_EQ(test::runSync(container().read(vp::ventasListProvider.future())).data.at(0).id, "v1");
    container().read(vp::ventaFiltroEstadoProvider.notifier())->set(std::nullopt);
    test::runSync(container().read(vp::ventasListProvider.future()));
    // The third request repeats the first: the unfiltered list is not remembered while a filter is
    // set.
    EXPECT_EQ(queries("/ventas"), (std::vector<std::string>{"page=1", "estado=anulada&page=1", "page=1"}));
}

TEST_F(VentasProvidersTest, ThePeriodDrivesTheBestSellersWithoutCachingPerPeriod) {
    EXPECT_EQ(container().read(vp::productoRankingPeriodoProvider), "mes");
    const auto read = [&] { test::runSync(container().read(vp::productosMasVendidosProvider.future())); };
    read();
    container().read(vp::productoRankingPeriodoProvider.notifier())->set("anio");
    read();
    container().read(vp::productoRankingPeriodoProvider.notifier())->set("mes");
    read();
    // "mes" is asked for twice because only the result of the current period is kept, not one for
    // each period.
    EXPECT_EQ(queries("/ventas/productos-mas-vendidos"),
              (std::vector<std::string>{"periodo=mes", "periodo=anio", "periodo=mes"}));
}

TEST_F(VentasProvidersTest, KeptUntilInvalidatedAndDetailCachedPerId) {
    const auto detail = [&](const QString &id) { return test::runSync(container().read(vp::ventaDetailProvider(id).future())); };
    EXPECT_EQ(detail("v1").id, "v1");
    EXPECT_EQ(detail("v2").id, "v2");
    EXPECT_EQ(detail("v1").id, "v1"); // the cached record
    // Three reads of two ids, and a single request for "v1" so far.
    EXPECT_EQ(service.requests("GET", "/ventas/v1").size(), 1u);
    // Invalidating one id leaves the others cached: after both are read again "v1" has two
    // requests and "v2" still one.
    container().invalidate(vp::ventaDetailProvider("v1"));
    detail("v1");
    detail("v2");
    EXPECT_EQ(service.requests("GET", "/ventas/v1").size(), 2u);
    EXPECT_EQ(service.requests("GET", "/ventas/v2").size(), 1u);

    // Unwatched providers stay; the repository is read, not watched, by the list.
    test::runSync(container().read(vp::ventasListProvider.future()));
    // Flushing and running events gives the container its chance to drop providers that nobody
    // listens to; both must still exist afterwards.
    container().flush();
    test::processEvents();
    EXPECT_TRUE(container().exists(vp::ventasListProvider));
    EXPECT_TRUE(container().exists(vp::ventaDetailProvider("v1")));
    // If the list watched its repository, this would make it stale and the next read would send a
    // second request.
    container().invalidate(vp::ventasRepositoryProvider);
    test::runSync(container().read(vp::ventasListProvider.future()));
    EXPECT_EQ(service.requests("GET", "/ventas").size(), 1u);
}

TEST_F(VentasProvidersTest, StatisticsAreComputedOnceUntilInvalidated) {
    // A generic lambda, because each provider has its own type. The counts are absolute, 1 after
    // two reads and 2 after the invalidation, so a path may be used only once within the test.
    const auto twiceThenInvalidated = [&](auto provider, const std::string &path) {
        SCOPED_TRACE(path);
        test::runSync(container().read(provider.future()));
        test::runSync(container().read(provider.future()));
        EXPECT_EQ(service.requests("GET", path).size(), 1u);
        container().invalidate(provider);
        test::runSync(container().read(provider.future()));
        EXPECT_EQ(service.requests("GET", path).size(), 2u);
    };
    twiceThenInvalidated(vp::ventasEstadisticasProvider, "/ventas/estadisticas");
    twiceThenInvalidated(vp::ventasEstadisticasMensualesProvider, "/ventas/estadisticas-mensuales");
    twiceThenInvalidated(vp::productosMasVendidosProvider, "/ventas/productos-mas-vendidos");
}
