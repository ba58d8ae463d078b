// The catalogue's providers: the search text drives the list; detail and movements are cached
// per id until invalidated; none is released when unwatched.
#include "app_fixture.h"
#include "local_database.h"

#include "controllers/articulos_controller.h"
#include "providers/articulos_providers.h"

using test::Answer;
namespace ac = articulos_controller;

namespace {

// The caller picks the row's id, so a test can place the request's own query there and learn from
// the parsed list what the provider asked for.
nlohmann::ordered_json catalogoPage(const std::string &id) {
    return {{"data", {{{"id", id}, {"descripcion", "Agua"}, {"precio_costo", 1}, {"precio_venta", 2}}}},
            {"current_page", 1},
            {"last_page", 1},
            {"total", 1}};
}

} // namespace

// Overriding the local database gives each test its own temporary file, so what one test stores
// there cannot show up in another.
class ArticulosControllerTest : public test::AppFixture {
protected:
    test::TempDatabaseFile file;
    std::vector<state::Override> overrides() override { return {test::localDatabaseOverride(file)}; }

    // Counts are totals since the test began, not steps: a value going from 1 to 2 means one more
    // request, and an unchanged value means the answer came from the cache.
    size_t count(const std::string &method, const std::string &path) { return service.requests(method, path).size(); }
};

TEST_F(ArticulosControllerTest, TheSearchTextDrivesTheList) {
    service.on("GET", "/articulos", [](const test::RecordedRequest &r) {
        return Answer::json(catalogoPage(r.query.empty() ? "todos" : r.query));
    });
    EXPECT_EQ(container().read(ac::articuloFiltersProvider), ArticuloFilters{});
    EXPECT_EQ(test::runSync(container().read(ac::articulosListProvider.future())).data.at(0).id, "todos");

    const auto filters = container().read(ac::articuloFiltersProvider.notifier());
    // Setting the filter is all the test does: the list is not invalidated by hand, yet the next
    // read sends the second request.
    filters->set(filters->state().copyWith(QStringLiteral("agua")));
    EXPECT_EQ(test::runSync(container().read(ac::articulosListProvider.future())).data.at(0).id, "search=agua");
    EXPECT_EQ(count("GET", "/articulos"), 2u);

    // Kept while nothing watches it; an invalidation searches again with the same text.
    container().flush();
    // Flushing and then running the event loop gives the container its chance to release what
    // nobody watches, so the check after it means something.
    test::processEvents();
    EXPECT_TRUE(container().exists(ac::articulosListProvider));
    container().invalidate(ac::articulosListProvider);
    EXPECT_EQ(test::runSync(container().read(ac::articulosListProvider.future())).data.at(0).id, "search=agua");
    EXPECT_EQ(count("GET", "/articulos"), 3u);
    EXPECT_EQ(service.last().query, "search=agua");
}

TEST_F(ArticulosControllerTest, DetailAndMovementsAreCachedPerIdUntilInvalidated) {
    // The id is cut from the path: "/articulos/a2" without its first 11 characters leaves "a2", so
    // each id gets its own article.
    service.on("GET", "^/articulos/a[12]", [](const test::RecordedRequest &r) {
        return Answer::json({{"id", r.path.substr(std::string("/articulos/").size())},
                             {"descripcion", "Agua"},
                             {"precio_costo", 1},
                             {"precio_venta", 2}});
    });
    service.on("GET", "/articulos/a1/movimientos",
               Answer::json({{"data", {{{"id", "m1"}, {"cantidad", 3}, {"motivo", "Compra"}, {"created_at", "2026-03-01T10:00:00Z"}}}}}));

    const auto detail = [&](const QString &id) { return test::runSync(container().read(ac::articuloDetailProvider(id).future())); };
    EXPECT_EQ(detail("a1").id, "a1");
    // The second read of a1 must come from the cache, while a2 has its own entry: three reads, two
    // requests.
    EXPECT_EQ(detail("a1").id, "a1");
    EXPECT_EQ(detail("a2").id, "a2");
    EXPECT_EQ(count("GET", "/articulos/a1"), 1u);
    EXPECT_EQ(count("GET", "/articulos/a2"), 1u);

    // Invalidating works per id: a1 is fetched again and its count becomes 2, while a2 stays at 1.
    container().invalidate(ac::articuloDetailProvider("a1"));
    EXPECT_EQ(detail("a1").id, "a1");
    EXPECT_EQ(count("GET", "/articulos/a1"), 2u);
    EXPECT_EQ(count("GET", "/articulos/a2"), 1u);

    const auto movimientos = [&] { return test::runSync(container().read(ac::articuloMovimientosProvider("a1").future())); };
    EXPECT_EQ(movimientos().at(0).id, "m1");
    EXPECT_EQ(movimientos().size(), 1u);
    EXPECT_EQ(count("GET", "/articulos/a1/movimientos"), 1u);
    container().invalidate(ac::articuloMovimientosProvider("a1"));
    // Called only for the request it causes. The two reads before the invalidation shared one
    // request, so the total is now 2.
    movimientos();
    EXPECT_EQ(count("GET", "/articulos/a1/movimientos"), 2u);
}

TEST_F(ArticulosControllerTest, RepositoryIsMadeAgainWithTheDatabase) {
    const auto first = container().read(articulos_providers::articulosRepositoryProvider);
    EXPECT_EQ(container().read(articulos_providers::articulosRepositoryProvider), first);
    // The repository itself is not invalidated, only the database it is built on. A repository
    // that outlived this would go on working with the old database.
    container().invalidate(sync_providers::appDatabaseProvider);
    container().flush();
    EXPECT_NE(container().read(articulos_providers::articulosRepositoryProvider), first);
}
