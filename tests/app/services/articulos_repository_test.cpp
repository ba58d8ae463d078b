// The catalogue repository against the fake service and a real local database.
#include "intencion_de_prueba.h"
#include "app_fixture.h"
#include "fake_timers.h"
#include "local_database.h"
#include "sent_requests.h"

#include "core/network/api_endpoints.h"
#include "providers/articulos_providers.h"
#include "core/network/respuesta_ilegible.h"

#include <map>

using test::Answer;

namespace {

// These four fields are enough for an article to be parsed; a body with the id alone is refused
// further down.
nlohmann::ordered_json articuloBody(const std::string &id, const std::string &descripcion) {
    return {{"id", id}, {"descripcion", descripcion}, {"precio_costo", 500}, {"precio_venta", 1000}};
}

// The page numbers are fixed, whatever the items. A last page of 4 also tells this answer from a
// local search, which reports 1.
nlohmann::ordered_json articulosPage(const nlohmann::ordered_json &items) {
    return {{"data", items}, {"current_page", 1}, {"last_page", 4}, {"total", 60}};
}

// The ids are sorted, so comparisons check which rows came back and not their order. Expected
// lists must be written in sorted order too.
QStringList articuloIds(const PaginatedResponse<ArticuloModel> &page) {
    QStringList ids;
    for (const auto &a : page.data) ids << a.id;
    ids.sort();
    return ids;
}

} // namespace

// Runs the repository over a database in a temporary file, put in place through a provider
// override. Repository and seeding helpers both go through the container, so rows seeded here are
// the ones an offline search reads.
class ArticulosRepositoryTest : public test::AppFixture {
protected:
    test::TempDatabaseFile file;
    std::vector<state::Override> overrides() override { return {test::localDatabaseOverride(file)}; }

    std::shared_ptr<ArticulosRepository> repo() {
        return container().read(articulos_providers::articulosRepositoryProvider);
    }
    std::shared_ptr<AppDatabase> database() { return container().read(sync_providers::appDatabaseProvider); }

    // Writes straight to the table, past the repository, so a row can exist locally that the
    // service never sent.
    void seedLocal(const LocalArticulosCompanion::Insert &row) {
        auto db = database();
        test::runSync(db->into(db->localArticulos).insert(LocalArticulosCompanion::insert(row)));
    }
    // Each row has one trait the searches rely on: a1 a barcode, a2 an internal code and the
    // inactive flag, a3 a literal percent sign and a stock of 4.
    void seedCatalogue() {
        seedLocal({.id = "a1", .codigoBarras = std::optional<QString>("7790001"), .descripcion = "Agua mineral",
                   .precioCosto = 500, .precioVenta = 1000});
        seedLocal({.id = "a2", .codigoInterno = std::optional<QString>("INT-77"), .descripcion = "Barra proteica",
                   .precioCosto = 800, .precioVenta = 1500, .activo = false});
        seedLocal({.id = "a3", .descripcion = "Toalla 100% algodón", .precioCosto = 2000, .precioVenta = 4000,
                   .stockActual = std::optional<qint64>(4)});
    }
};

TEST_F(ArticulosRepositoryTest, EveryRequestIsSentAsTheServiceExpects) {
    service.on("GET", "/articulos", Answer::json(articulosPage(nlohmann::ordered_json::array())));
    service.on("GET", "^/articulos/.+", Answer::json(articuloBody("a/1", "Agua")));
    service.on("POST", "/articulos", Answer::json(articuloBody("a1", "Agua")));
    service.on("PUT", "^/articulos/.*", Answer::json(articuloBody("a/1", "Agua")));
    service.on("POST", "^/articulos/.*/ajustar-stock", Answer::json({}));
    service.on("POST", "/articulos/actualizar-precios-masivo", Answer::json({{"actualizados", 7}}));

    // Keys keep the order of insertion, which the expected bodies repeat as text.
    nlohmann::ordered_json form;
    form["descripcion"] = "Agua";
    form["precio_venta"] = 1000;
    // Each case pairs a call with the method, target and body it must send. A missing search and
    // an empty one both leave the parameter out. Creating and updating send the form as it is,
    // while the calls that take an intent also send an "id". A brand or category that is not given
    // goes out as null and is not dropped.
    const std::vector<test::SentRequest> cases = {
        {[&] { test::runSync(repo()->listar(std::nullopt)); }, "GET", "/articulos", ""},
        {[&] { test::runSync(repo()->listar(QString())); }, "GET", "/articulos", ""},
        // Sent as typed: neither trimmed nor dropped when blank.
        {[&] { test::runSync(repo()->listar(QStringLiteral(" agua+gas "))); }, "GET",
         "/articulos?search=%20agua%2Bgas%20", ""},
        {[&] { test::runSync(repo()->ver("a/1")); }, "GET", "/articulos/a%2F1", ""},
        {[&] { test::runSync(repo()->crear(form)); }, "POST", "/articulos", R"({"descripcion":"Agua","precio_venta":1000})"},
        {[&] { test::runSync(repo()->actualizar("a/1", form)); }, "PUT", "/articulos/a%2F1",
         R"({"descripcion":"Agua","precio_venta":1000})"},
        {[&] { test::runSync(repo()->ajustarStock(test::intencion(), "a1", -3, "rotura")); }, "POST", "/articulos/a1/ajustar-stock",
         R"({"id":"*","cantidad":-3,"nota":"rotura"})"},
        {[&] { test::runSync(repo()->actualizarPreciosMasivo(test::intencion(), "precio_venta", std::nullopt, std::nullopt, "porcentaje", 10)); },
         "POST", "/articulos/actualizar-precios-masivo",
         R"({"id":"*","marca":null,"rubro":null,"campo":"precio_venta","tipo":"porcentaje","valor":10})"},
        {[&] { test::runSync(repo()->actualizarPreciosMasivo(test::intencion(), "precio_costo", QStringLiteral("Villa"), QStringLiteral("Bebidas"), "monto", -5000)); },
         "POST", "/articulos/actualizar-precios-masivo",
         R"({"id":"*","marca":"Villa","rubro":"Bebidas","campo":"precio_costo","tipo":"monto","valor":-5000})"},
    };
    test::expectEachSends(service, cases);
}

TEST_F(ArticulosRepositoryTest, AnswersAreParsedStrictly) {
    service.on("GET", "/articulos", Answer::json(articulosPage({articuloBody("a1", "Agua"), articuloBody("a2", "Soda")})));
    const auto page = test::runSync(repo()->listar(std::nullopt));
    EXPECT_EQ(articuloIds(page), (QStringList{"a1", "a2"}));
    EXPECT_EQ(page.currentPage, 1);
    EXPECT_EQ(page.lastPage, 4);

    service.on("GET", "/articulos/a1", Answer::json(articuloBody("a1", "Agua")));
    EXPECT_EQ(test::runSync(repo()->ver("a1")).descripcion, "Agua");

    // Movements come inside "data"; a bare array is refused below.
    service.on("GET", "/articulos/a1/movimientos",
               Answer::json({{"data",
                              {{{"id", "m2"}, {"cantidad", 5}, {"motivo", "Compra"}, {"created_at", "2026-03-02T10:00:00Z"}},
                               {{"id", "m1"}, {"cantidad", -1}, {"motivo", "Venta"}, {"created_at", "2026-03-01T10:00:00Z"}}}}}));
    const auto movimientos = test::runSync(repo()->movimientos("a1"));
    ASSERT_EQ(movimientos.size(), 2u);
    EXPECT_EQ(movimientos[0].id, "m2"); // in the order received
    EXPECT_EQ(movimientos[1].cantidad, -1);

    service.on("POST", "/articulos/importar",
               Answer::json({{"actualizados", 12}, {"no_encontrados", {"779001", "X-2", "X-3"}}}));
    // The space in the file name checks that it survives the multipart upload unchanged.
    const QByteArray csv("codigo;precio\n779001;1500\n");
    const auto imported = test::runSync(repo()->importar(csv, "lista precios.csv"));
    // The file has a single row, yet 12 is expected: the counts come from the answer and are not
    // worked out from the file.
    EXPECT_EQ(imported, (ArticulosImportResult{12, {"779001", "X-2", "X-3"}}));
    const auto upload = service.last();
    // Must hold before the first part is indexed.
    ASSERT_EQ(upload.parts.size(), 1u);
    EXPECT_EQ(upload.parts[0].name, "archivo");
    EXPECT_EQ(upload.parts[0].filename, "lista precios.csv");
    EXPECT_EQ(upload.parts[0].content, csv.toStdString());

    // Zero updated articles is a valid result, not a failure.
    service.on("POST", "/articulos/actualizar-precios-masivo", Answer::json({{"actualizados", 0}}));
    EXPECT_EQ(test::runSync(repo()->actualizarPreciosMasivo(test::intencion(), "precio_venta", std::nullopt, std::nullopt, "porcentaje", 5)), 0);

    // Malformed answers fail the operation; nothing partial comes back.
    const std::vector<std::tuple<std::string, std::string, nlohmann::ordered_json, std::function<void()>>> malformed = {
        {"GET", "/articulos", {{"data", {articuloBody("a1", "Agua")}}}, [&] { test::runSync(repo()->listar(std::nullopt)); }},
        {"GET", "/articulos", articulosPage({{{"id", "a9"}}}), [&] { test::runSync(repo()->listar(std::nullopt)); }},
        {"GET", "/articulos/a1", {{"id", "a1"}}, [&] { test::runSync(repo()->ver("a1")); }},
        {"GET", "/articulos/a1/movimientos", nlohmann::ordered_json::array(), [&] { test::runSync(repo()->movimientos("a1")); }},
        {"GET", "/articulos/a1/movimientos", {{"data", {"m1"}}}, [&] { test::runSync(repo()->movimientos("a1")); }},
        {"POST", "/articulos/importar", {{"actualizados", 1}}, [&] { test::runSync(repo()->importar(csv, "a.csv")); }},
        {"POST", "/articulos/importar", {{"actualizados", 1}, {"no_encontrados", {1}}}, [&] { test::runSync(repo()->importar(csv, "a.csv")); }},
        {"POST", "/articulos/importar", {{"actualizados", 1.0}, {"no_encontrados", nlohmann::ordered_json::array()}}, [&] { test::runSync(repo()->importar(csv, "a.csv")); }},
    };
    // Registering a route again replaces its earlier answer, so each row sets its own just before
    // the call. The rows cover a page without page numbers, an article with only an id, movements
    // outside "data" or given as text, and import answers with a missing list, a numeric code, or
    // 1.0 where an integer is required.
    for (const auto &[method, path, body, call] : malformed) {
        SCOPED_TRACE(body.dump());
        service.on(method, path, Answer::json(body));
        EXPECT_THROW(call(), json_read::TypeError);
    }
    // A price change answered 2xx was recorded, even when its answer cannot be read.
    service.on("POST", "/articulos/actualizar-precios-masivo", Answer::json({{"ok", true}}));
    // The exception differs from the TypeError of the cases above, so a caller can tell a change
    // that was probably made from a plain unreadable answer.
    EXPECT_THROW(test::runSync(repo()->actualizarPreciosMasivo(test::intencion(), "precio_venta", std::nullopt,
                                                               std::nullopt, "porcentaje", 5)),
                 RespuestaIlegible);
}

TEST_F(ArticulosRepositoryTest, ExportGivesTheBytesUnchanged) {
    // The two hex bytes are "ñ" in UTF-8. The ";" right after them matters: a character from 0 to
    // 9 or a to f there would be read as part of the escape.
    const std::string csv = "descripcion;precio\nAgua \xc3\xb1;1000\n";
    service.on("GET", "/articulos/exportar", Answer::text(200, csv, "text/csv"));
    EXPECT_EQ(test::runSync(repo()->exportar()).toStdString(), csv);
    // An empty 200 is an empty export and not an error.
    service.on("GET", "/articulos/exportar", Answer::empty(200));
    EXPECT_TRUE(test::runSync(repo()->exportar()).isEmpty());
    // Without the exception, the JSON of the refusal would be handed over as if it were the
    // exported file.
    service.on("GET", "/articulos/exportar", Answer::json(403, {{"message", "No"}}));
    EXPECT_THROW(test::runSync(repo()->exportar()), ApiError);
}

TEST_F(ArticulosRepositoryTest, SearchWithoutAnAnswerReadsTheLocalCopy) {
    seedCatalogue();
    service.on("GET", "/articulos", Answer::dropped());
    // The wildcard cases are chosen to give a false match if the text went into LIKE unescaped:
    // "a_ua" would find "Agua" and "779%1" would find the barcode 7790001. "%" finds a3 alone, the
    // one row that contains it. "0001" shows that a barcode matches on a part, and "a" occurs in
    // all three descriptions.
    const std::vector<std::pair<std::optional<QString>, QStringList>> cases = {
        {std::nullopt, {"a1", "a2", "a3"}},
        {QString(), {"a1", "a2", "a3"}},
        {QStringLiteral("   "), {"a1", "a2", "a3"}}, // blank: every row
        {QStringLiteral(" AGUA "), {"a1"}},           // trimmed, case-insensitive
        {QStringLiteral("0001"), {"a1"}},             // barcode
        {QStringLiteral("int-77"), {"a2"}},           // internal code; inactive rows included
        {QStringLiteral("a"), {"a1", "a2", "a3"}},
        {QStringLiteral("100%"), {"a3"}},
        {QStringLiteral("zzz"), {}},
        // "%", "_" and "\\" typed by the user match only themselves.
        {QStringLiteral("%"), {"a3"}},
        {QStringLiteral("_"), {}},
        {QStringLiteral("a_ua"), {}},
        {QStringLiteral("779%1"), {}},
        {QStringLiteral("\\"), {}},
    };
    for (const auto &[search, ids] : cases) {
        SCOPED_TRACE(search.value_or("<none>").toStdString());
        const auto page = test::runSync(repo()->listar(search));
        EXPECT_EQ(articuloIds(page), ids);
        // A local search gives all its matches as a single page.
        EXPECT_EQ(page.currentPage, 1);
        EXPECT_EQ(page.lastPage, 1);
        for (const auto &a : page.data) {
            // The seeds set neither value: the tax rate comes out as 21, while the minimum stock
            // stays absent and does not become 0.
            EXPECT_EQ(a.alicuotaIva, 21.0);
            EXPECT_EQ(a.stockMinimo, std::nullopt);
        }
    }
    // The local row as it is.
    const auto toalla = test::runSync(repo()->listar(QStringLiteral("Toalla"))).data.at(0);
    // The values are positional and must follow the order ArticuloModel takes them in. With no
    // promotion, the price in force near the end equals the sale price, 4000.
    EXPECT_EQ(toalla, (ArticuloModel{"a3", "Toalla 100% algodón", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                     2000, 4000, std::nullopt, std::nullopt, std::nullopt, 4, std::nullopt, 21.0, 4000,
                                     false}));

    // A refused connection counts as no answer as well.
    service.stop();
    EXPECT_EQ(articuloIds(test::runSync(repo()->listar(QStringLiteral("barra")))), QStringList{"a2"});
}

TEST_F(ArticulosRepositoryTest, SearchWithAnErrorAnswerDoesNotFallBack) {
    // The seeded "Agua mineral" matches the search below, so a wrong fall-back would return a row
    // instead of throwing.
    seedCatalogue();
    service.on("GET", "/articulos", Answer::json(500, {{"message", "Error"}}));
    try {
        test::runSync(repo()->listar(QStringLiteral("agua")));
        // Reached only if the call returns; without it a missing exception would let the test
        // pass.
        ADD_FAILURE() << "no error";
    } catch (const ApiError &e) {
        EXPECT_EQ(e.status(), 500);
    }
    // A 200 that cannot be read is still an answer: the parse error comes out and the local rows
    // are not used.
    service.on("GET", "/articulos", Answer::json({{"data", "nada"}}));
    EXPECT_THROW(test::runSync(repo()->listar(QStringLiteral("agua"))), json_read::TypeError);
}

TEST_F(ArticulosRepositoryTest, LocalPromotionIsInForceBetweenItsBoundsInclusive) {
    // A fixed instant lets a bound be exactly equal to the current time, which a running clock
    // could not guarantee.
    const QDateTime now(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC);
    test::FakeTimers timers(now);
    // The fake clock has to be in place before the search, because being in force is judged
    // against the current time.
    test::FakeTimersScope scope(timers);
    // An absent bound leaves that side open; the last member is the expected outcome.
    struct Promo {
        QString id;
        std::optional<QDateTime> desde, hasta;
        bool vigente;
    };
    // With the clock at 12:00, a promotion ending 3600 seconds later runs until 13:00 and is in
    // force, while one that ended a day earlier is not. The last two rows put the start and then
    // the end exactly at 12:00, and both count as in force.
    const std::vector<Promo> promos = {
        {"p-sin-fechas", std::nullopt, std::nullopt, true},
        {"p-vencida-ayer", std::nullopt, now.addDays(-1), false},
        {"p-vence-hoy", std::nullopt, now.addSecs(3600), true},
        {"p-empieza-manana", now.addDays(1), std::nullopt, false},
        {"p-empieza-ahora", now, now.addDays(1), true},
        {"p-termina-ahora", now.addDays(-1), now, true},
    };
    // The word "promo" in each description lets one search fetch them all, and 800 against 1000
    // shows in the price whether the promotion applied.
    for (const auto &p : promos)
        seedLocal({.id = p.id, .descripcion = "promo " + p.id, .precioCosto = 100, .precioVenta = 1000,
                   .precioPromocional = std::optional<qint64>(800), .promocionDesde = p.desde, .promocionHasta = p.hasta});
    // Has an end date still to come but no promotional price: dates alone do not make a promotion,
    // so 1000 is expected.
    seedLocal({.id = "sin-promo", .descripcion = "promo ninguna", .precioCosto = 100, .precioVenta = 1000,
               .promocionHasta = std::optional<QDateTime>(now.addDays(1))});

    service.on("GET", "/articulos", Answer::dropped());
    const auto page = test::runSync(repo()->listar(QStringLiteral("promo")));
    // Six promotions plus the row without one make 7. A missing row would otherwise go unnoticed,
    // as the loop only checks those returned.
    ASSERT_EQ(page.data.size(), promos.size() + 1);
    for (const auto &a : page.data) {
        SCOPED_TRACE(a.id.toStdString());
        const auto it = std::find_if(promos.begin(), promos.end(), [&](const Promo &p) { return p.id == a.id; });
        // "sin-promo" is not in the list, so the search gives end() and the row is expected not to
        // be in force. The first test must stay first, as end() cannot be dereferenced.
        const bool vigente = it != promos.end() && it->vigente;
        EXPECT_EQ(a.promocionVigente, vigente);
        EXPECT_EQ(a.precioVigente, vigente ? 800 : 1000);
    }
}

// "." and ".." would be resolved as dot segments: ".." reached GET /articulos.
TEST_F(ArticulosRepositoryTest, DotSegmentCodesAreRefusedBeforeAnyRequest) {
    // Both routes would answer well, so a code that slipped through would show up as a missing
    // exception and a recorded request.
    service.on("GET", "/articulos", Answer::json(articulosPage(nlohmann::ordered_json::array())));
    service.on("GET", "^/articulos/.*", Answer::json({{"origen", "comercio"}, {"articulo", articuloBody("a1", "Agua")}}));
    for (const QString &code : {QStringLiteral(".."), QStringLiteral(".")}) {
        SCOPED_TRACE(code.toStdString());
        EXPECT_THROW(test::runSync(repo()->buscarPorCodigo(code)), ApiEndpoints::InvalidIdError);
        EXPECT_THROW(test::runSync(repo()->ver(code)), ApiEndpoints::InvalidIdError);
    }
    // The exception alone would not show that it was thrown before sending; the empty log does.
    EXPECT_TRUE(service.requests().empty());

    // Three dots are no dot segment: they reach the service as they are.
    EXPECT_TRUE(test::runSync(repo()->buscarPorCodigo("...")).has_value());
    EXPECT_EQ(service.last().target, "/articulos/buscar-codigo/...");
}

TEST_F(ArticulosRepositoryTest, BarcodeLookupTurnsOnly404IntoNone) {
    nlohmann::ordered_json propio = {{"origen", "comercio"}, {"articulo", articuloBody("a1", "Agua")}};
    service.on("GET", "^/articulos/buscar-codigo/.*", Answer::json(propio));
    // The space and the slash are escaped, so the code stays one path segment: "779%200%2F1".
    const auto found = test::runSync(repo()->buscarPorCodigo("779 0/1"));
    ASSERT_TRUE(found.has_value());
    EXPECT_TRUE(found->esArticuloPropio());
    EXPECT_EQ(service.last().target, "/articulos/buscar-codigo/779%200%2F1");

    // Each registration below replaces the answer for the same pattern.
    service.on("GET", "^/articulos/buscar-codigo/.*", Answer::json(404, {{"message", "No encontrado"}}));
    EXPECT_EQ(test::runSync(repo()->buscarPorCodigo("000")), std::nullopt);

    // Also a refusal of the code, but not a 404, so it must not read as "no such article".
    service.on("GET", "^/articulos/buscar-codigo/.*", Answer::json(422, {{"message", "Código inválido"}}));
    EXPECT_THROW(test::runSync(repo()->buscarPorCodigo("000")), ApiError);
    // An origin without its article is an unreadable answer, not an empty result.
    service.on("GET", "^/articulos/buscar-codigo/.*", Answer::json({{"origen", "comercio"}}));
    EXPECT_THROW(test::runSync(repo()->buscarPorCodigo("000")), json_read::TypeError);
    // A cut connection says nothing about whether the code exists, so it throws; hasResponse() is
    // what sets it apart from an error status.
    service.on("GET", "^/articulos/buscar-codigo/.*", Answer::dropped());
    try {
        test::runSync(repo()->buscarPorCodigo("000"));
        ADD_FAILURE() << "no error";
    } catch (const ApiError &e) {
        EXPECT_FALSE(e.hasResponse());
    }
}

// What the service answered is what a later search without a connection finds.
TEST_F(ArticulosRepositoryTest, AnswersOfTheServiceAreWrittenThroughForTheOfflineSearch) {
    // This row has no pending change, so the service's description may replace it.
    seedLocal({.id = "a1", .descripcion = "Agua vieja", .precioCosto = 1, .precioVenta = 2});
    // Marked as pending, so the local text must outlive the different one the service sends for
    // the same id.
    seedLocal({.id = "a9", .descripcion = "Agua pendiente", .precioCosto = 1, .precioVenta = 2, .pendienteSync = true});
    nlohmann::ordered_json pendiente = articuloBody("a9", "Agua del servicio");
    nlohmann::ordered_json versionIlegible = articuloBody("a7", "Agua de versión ilegible"); // the row cannot take it
    // A text where the row needs a number: the article can be listed but not stored.
    versionIlegible["version"] = "dos";
    service.on("GET", "/articulos",
               Answer::json(articulosPage({articuloBody("a1", "Agua mineral"), pendiente, versionIlegible})));
    // All three come back, a7 included: a row that cannot be stored neither fails the search nor
    // keeps a1 from being written.
    EXPECT_EQ(test::runSync(repo()->listar(QStringLiteral("agua"))).data.size(), 3u);
    service.on("POST", "/articulos", Answer::json(articuloBody("a2", "Agua saborizada")));
    // Creating stores the article of the answer as well; a2 is never listed by the service here,
    // so this is its only way into the table.
    test::runSync(repo()->crear({{"descripcion", "Agua saborizada"}}));

    service.on("GET", "/articulos", Answer::dropped());
    const auto local = test::runSync(repo()->listar(QStringLiteral("agua"))).data;
    std::map<QString, QString> descripciones;
    for (const auto &a : local) descripciones[a.id] = a.descripcion;
    // Comparing the whole map also proves that a7 is absent. a1 has the service's text, a2 comes
    // from the creation, and a9 keeps its local text.
    EXPECT_EQ(descripciones, (std::map<QString, QString>{
                                 {"a1", "Agua mineral"}, {"a2", "Agua saborizada"}, {"a9", "Agua pendiente"}}));
}
