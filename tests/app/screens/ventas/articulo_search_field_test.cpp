/*
 * Drives the article search field with scripted answers and a fake clock. Typed text is searched
 * after a pause, Enter searches at once and chooses the first result, and a click chooses its row.
 * The fixture plays the owner: its callback stores the chosen id in elegidos or throws the text in
 * fallaAlElegir, and mensaje() reads what the snack bar then shows. Typing delays pass only when a
 * test advances the timers, whereas answers arrive in real time and are awaited with waitUntil.
 */
#include "screens/ventas/articulo_search_field.h"

#include "app_fixture.h"
#include "compuerta_por_turnos.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_text_field.h"
#include "fake_timers.h"
#include "local_database.h"
#include "core/widgets/snack_bar.h"
#include "providers/articulos_providers.h"
#include "temp_database.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using test::Answer;

namespace {

// Prices are in cents: 150000 appears as $1500.00.
nlohmann::ordered_json searchArticle(const std::string &id, const std::string &descripcion) {
    return {{"id", id}, {"descripcion", descripcion}, {"precio_costo", 500}, {"precio_venta", 150000}};
}

// Describes a single, last page whose total is the number of items given.
nlohmann::ordered_json searchPage(const nlohmann::ordered_json &items) {
    return {{"data", items}, {"current_page", 1}, {"last_page", 1}, {"total", items.size()}};
}

class ArticuloSearchFieldTest : public test::AppFixture {
protected:
    test::TempDatabaseFile file;
    // When set, the article repository cannot be made.
    bool sinRepositorio = false;
    // Read when the container is built, so a change to sinRepositorio has no effect until the
    // container is built again.
    std::vector<state::Override> overrides() override {
        std::vector<state::Override> o{test::localDatabaseOverride(file)};
        if (sinRepositorio)
            o.push_back(articulos_providers::articulosRepositoryProvider.overrideWith(
                [](state::Ref) -> std::shared_ptr<ArticulosRepository> { throw std::runtime_error("sin repositorio"); }));
        return o;
    }

    void SetUp() override {
        test::AppFixture::SetUp();
        AppTheme::light().apply(&page);
        page.resize(520, 420);
    }

    // The page is the parent and deletes the field with itself, unless a test deletes it earlier.
    ArticuloSearchField *makeField(QWidget *focusNode = nullptr) {
        auto *field = new ArticuloSearchField(
            [this](const ArticuloModel &a) {
                // Throws before the id is stored, so a refused article never appears in elegidos.
                if (!fallaAlElegir.isEmpty()) throw std::runtime_error(fallaAlElegir.toStdString());
                elegidos.push_back(a.id);
            },
            false, focusNode, &page);
        field->setGeometry(10, 10, 500, 360);
        page.show();
        return field;
    }

    int searches() const {
        int n = 0;
        // Compares the path alone, so searches count whatever their query is and other requests
        // don't.
        for (const auto &r : service.requests()) n += r.path == "/articulos";
        return n;
    }

    QString mensaje() const {
        // A page may have no host, which counts as no message.
        auto *host = snack_bar::hostOf(&page);
        return host ? host->currentText() : QString();
    }

    QWidget page;
    std::vector<QString> elegidos;
    QString fallaAlElegir; // when set, the owner fails with it
    test::FakeTimers timers;
    // Has to be declared after timers, which it refers to: members are built in this order and
    // destroyed in reverse, so the scope ends first.
    test::FakeTimersScope timersScope{timers};
};

} // namespace

TEST_F(ArticuloSearchFieldTest, QuickTypingMakesOneRequestWithTheWholeWord) {
    service.on("GET", "/articulos", Answer::json(searchPage({searchArticle("a1", "Agua"), searchArticle("a2", "Aguacate")})));
    auto *field = makeField();
    for (const char *key : {"a", "g", "u", "a"}) {
        QTest::keyClicks(field->campo()->lineEdit(), key);
        // Each key comes 200 ms after the one before and restarts the delay, so 800 ms pass in
        // total without a request.
        timers.advance(200ms);
    }
    EXPECT_EQ(searches(), 0);
    // Now 400 ms have passed since the last key, enough for the one search.
    timers.advance(200ms);
    test::waitUntil([&] { return field->resultados().size() == 2; });
    ASSERT_EQ(searches(), 1);
    EXPECT_EQ(service.requests().back().query, "search=agua");
    // Rows count from zero, so row 1 is a2, the second article.
    ASSERT_NE(field->filaResultado(1), nullptr);
    EXPECT_TRUE(field->filaResultado(1)->isVisible());
    // A click on a row chooses it.
    QTest::mouseClick(field->filaResultado(1), Qt::LeftButton);
    EXPECT_EQ(elegidos, std::vector<QString>{"a2"});
    QTest::keyClicks(field->campo()->lineEdit(), "agua");
    timers.advance(350ms);
    test::waitUntil([&] { return field->resultados().size() == 2; });
    test::grabToPng(&page, "articulo_search_resultados");

    // Blanks only: no request and the list is cleared.
    field->campo()->lineEdit()->setText("   ");
    timers.advance(1000ms);
    // The two are the "agua" searches above; the blanks added none, though far more than the delay
    // has passed.
    EXPECT_EQ(searches(), 2);
    EXPECT_TRUE(field->resultados().empty());
}

TEST_F(ArticuloSearchFieldTest, EnterChoosesTheFirstResultAndGivesTheFocusBack) {
    service.on("GET", "/articulos", Answer::json(searchPage({searchArticle("a7", "Agua"), searchArticle("a8", "Soda")})));
    QLineEdit other(&page);
    auto *field = makeField();
    field->setFocusNode(field->campo()->lineEdit());
    other.setFocus();
    QTest::keyClicks(field->campo()->lineEdit(), "7790");
    // The fake clock hasn't moved since the typing, so only Enter can have started this search.
    QTest::keyClick(field->campo()->lineEdit(), Qt::Key_Return);
    test::waitUntil([&] { return !elegidos.empty(); });
    EXPECT_EQ(elegidos, std::vector<QString>{"a7"});
    EXPECT_EQ(searches(), 1) << "Enter searches at once and cancels the typing timer";
    EXPECT_TRUE(field->campo()->text().isEmpty());
    EXPECT_TRUE(field->resultados().empty());
    // Emptying the field after a choice changes its text, so this waits long enough to show that
    // the change starts no search.
    timers.advance(1000ms);
    EXPECT_EQ(searches(), 1) << "clearing the text is not typing";
}

TEST_F(ArticuloSearchFieldTest, EnterWithoutMatchKeepsTheTextAndBlankEnterDoesNothing) {
    service.on("GET", "/articulos", Answer::json(searchPage(nlohmann::ordered_json::array())));
    auto *field = makeField();
    QTest::keyClick(field->campo()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(searches(), 0);
    QTest::keyClicks(field->campo()->lineEdit(), "zzz");
    QTest::keyClick(field->campo()->lineEdit(), Qt::Key_Return);
    // Both conditions are needed: the request is counted before its answer has been handled, and
    // buscando() is also false before a search begins.
    test::waitUntil([&] { return searches() == 1 && !field->buscando(); });
    EXPECT_TRUE(elegidos.empty());
    EXPECT_EQ(field->campo()->text(), "zzz");
}

TEST_F(ArticuloSearchFieldTest, AStaleAnswerDoesNotReplaceTheNewestResults) {
    test::CompuertaPorTurnos vieja;
    // The handler holds a copy of the gate, yet opening the test's own object releases it, so
    // copies must share their state.
    service.on("GET", "/articulos", [vieja](const test::RecordedRequest &r) {
        if (r.query == "search=vieja") {
            vieja.esperar(); // answered once the newer search is shown
            return Answer::json(searchPage(nlohmann::ordered_json::array({searchArticle("viejo", "Viejo")})));
        }
        return Answer::json(searchPage(nlohmann::ordered_json::array({searchArticle("nuevo", "Nuevo")})));
    });
    auto *field = makeField();
    QTest::keyClicks(field->campo()->lineEdit(), "vieja");
    timers.advance(350ms);
    // Text set from code also starts a search after the delay, just as typing does.
    field->campo()->lineEdit()->setText("nueva");
    timers.advance(350ms);
    // The second search finishes here while the first is still held at the gate.
    test::waitUntil([&] { return searches() == 2 && !field->buscando(); });
    vieja.abrir();
    // A real wait, because the late answer doesn't depend on the fake timers. Without it the test
    // could end before the old answer had a chance to replace the new one.
    QTest::qWait(600);
    ASSERT_EQ(field->resultados().size(), 1u);
    EXPECT_EQ(field->resultados().front().id, "nuevo");
}

TEST_F(ArticuloSearchFieldTest, FailuresBesidesTheRequestAreShown) {
    service.on("GET", "/articulos", Answer::json(searchPage(nlohmann::ordered_json::array({searchArticle("a1", "Agua")}))));
    // The owner fails on Enter and on a click on a row.
    fallaAlElegir = QStringLiteral("No entra en el carrito");
    auto *field = makeField();
    QTest::keyClicks(field->campo()->lineEdit(), "agua");
    QTest::keyClick(field->campo()->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(test::waitUntil([&] { return mensaje() == "No entra en el carrito"; }));
    // A failed choice keeps the results on screen, unlike a successful one, so the row can be
    // tried again.
    ASSERT_NE(field->filaResultado(0), nullptr);
    // The click below must produce the same text, so the first message has to be gone to tell them
    // apart.
    timers.advance(5s); // the message ends
    ASSERT_TRUE(mensaje().isEmpty());
    QTest::mouseClick(field->filaResultado(0), Qt::LeftButton);
    EXPECT_EQ(mensaje(), "No entra en el carrito");
    // The old field goes before the container is rebuilt, and the page is left free for the new
    // one.
    delete field;
    timers.advance(5s);

    // No repository to ask: the search stops and says why.
    sinRepositorio = true;
    // Rebuilds the container so that the override which throws takes effect.
    resetContainer();
    field = makeField();
    QTest::keyClicks(field->campo()->lineEdit(), "agua");
    timers.advance(350ms);
    EXPECT_TRUE(test::waitUntil([&] { return mensaje() == "sin repositorio"; }));
    // The error must also end the search state; otherwise the field would look busy for ever.
    EXPECT_FALSE(field->buscando());
    EXPECT_FALSE(field->campo()->suffix()->isVisible());
}

TEST_F(ArticuloSearchFieldTest, ThePriceShowsThePromotionInGreenAndTheStockWhenKnown) {
    nlohmann::ordered_json promo = searchArticle("p1", "Agua");
    promo["precio_vigente"] = 120000;
    promo["promocion_vigente"] = true;
    promo["stock_actual"] = 7;
    service.on("GET", "/articulos", Answer::json(searchPage({searchArticle("a1", "Soda"), promo})));
    auto *field = makeField();
    QTest::keyClicks(field->campo()->lineEdit(), "a");
    timers.advance(350ms);
    ASSERT_TRUE(test::waitUntil([&] { return field->filaResultado(1) != nullptr; }));
    auto *comun = field->filaResultado(0);
    EXPECT_EQ(comun->findChild<QLabel *>("precio")->text(), "$1500.00");
    // The label exists but is hidden, as this article has no stock value. isVisibleTo asks about
    // the row alone, whatever the state of the window.
    EXPECT_FALSE(comun->findChild<QLabel *>("stock")->isVisibleTo(comun));
    auto *oferta = field->filaResultado(1);
    // The normal price of 150000 cents comes first, then the current one of 120000.
    EXPECT_EQ(oferta->findChild<QLabel *>("precio")->text(), "$1500.00 → $1200.00");
    EXPECT_TRUE(oferta->findChild<QLabel *>("precio")->styleSheet().contains("#1e9e6f"));
    EXPECT_EQ(oferta->findChild<QLabel *>("stock")->text(), " · stock: 7");
    test::grabToPng(&page, "articulo_search_promocion");
}
