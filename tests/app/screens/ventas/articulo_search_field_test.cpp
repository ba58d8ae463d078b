#include "screens/ventas/articulo_search_field.h"

#include "app_fixture.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_text_field.h"
#include "fake_timers.h"
#include "local_database.h"
#include "temp_database.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using test::Answer;

namespace {

nlohmann::ordered_json searchArticle(const std::string &id, const std::string &descripcion) {
    return {{"id", id}, {"descripcion", descripcion}, {"precio_costo", 500}, {"precio_venta", 150000}};
}

nlohmann::ordered_json searchPage(const nlohmann::ordered_json &items) {
    return {{"data", items}, {"current_page", 1}, {"last_page", 1}, {"total", items.size()}};
}

class ArticuloSearchFieldTest : public test::AppFixture {
protected:
    test::TempDatabaseFile file;
    std::vector<state::Override> overrides() override { return {test::localDatabaseOverride(file)}; }

    void SetUp() override {
        test::AppFixture::SetUp();
        AppTheme::light().apply(&page);
        page.resize(520, 420);
    }

    ArticuloSearchField *makeField(QWidget *focusNode = nullptr) {
        auto *field = new ArticuloSearchField([this](const ArticuloModel &a) { elegidos.push_back(a.id); }, false,
                                              focusNode, &page);
        field->setGeometry(10, 10, 500, 360);
        page.show();
        return field;
    }

    int searches() const {
        int n = 0;
        for (const auto &r : service.requests()) n += r.path == "/articulos";
        return n;
    }

    QWidget page;
    std::vector<QString> elegidos;
    test::FakeTimers timers;
    test::FakeTimersScope timersScope{timers};
};

} // namespace

TEST_F(ArticuloSearchFieldTest, QuickTypingMakesOneRequestWithTheWholeWord) {
    service.on("GET", "/articulos", Answer::json(searchPage({searchArticle("a1", "Agua"), searchArticle("a2", "Aguacate")})));
    auto *field = makeField();
    for (const char *key : {"a", "g", "u", "a"}) {
        QTest::keyClicks(field->campo()->lineEdit(), key);
        timers.advance(200ms);
    }
    EXPECT_EQ(searches(), 0);
    timers.advance(200ms);
    test::waitUntil([&] { return field->resultados().size() == 2; });
    ASSERT_EQ(searches(), 1);
    EXPECT_EQ(service.requests().back().query, "search=agua");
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
    QTest::keyClick(field->campo()->lineEdit(), Qt::Key_Return);
    test::waitUntil([&] { return !elegidos.empty(); });
    EXPECT_EQ(elegidos, std::vector<QString>{"a7"});
    EXPECT_EQ(searches(), 1) << "Enter searches at once and cancels the typing timer";
    EXPECT_TRUE(field->campo()->text().isEmpty());
    EXPECT_TRUE(field->resultados().empty());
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
    test::waitUntil([&] { return searches() == 1 && !field->buscando(); });
    EXPECT_TRUE(elegidos.empty());
    EXPECT_EQ(field->campo()->text(), "zzz");
}

TEST_F(ArticuloSearchFieldTest, AStaleAnswerDoesNotReplaceTheNewestResults) {
    service.on("GET", "/articulos", [](const test::RecordedRequest &r) {
        if (r.query == "search=vieja") return Answer::json(searchPage(nlohmann::ordered_json::array({searchArticle("viejo", "Viejo")}))).after(std::chrono::milliseconds(400));
        return Answer::json(searchPage(nlohmann::ordered_json::array({searchArticle("nuevo", "Nuevo")})));
    });
    auto *field = makeField();
    QTest::keyClicks(field->campo()->lineEdit(), "vieja");
    timers.advance(350ms);
    field->campo()->lineEdit()->setText("nueva");
    timers.advance(350ms);
    test::waitUntil([&] { return searches() == 2 && !field->buscando(); });
    QTest::qWait(600);
    ASSERT_EQ(field->resultados().size(), 1u);
    EXPECT_EQ(field->resultados().front().id, "nuevo");
}

TEST(ArticuloSearchSubtitulo, ShowsThePromotionInGreenAndTheStockWhenKnown) {
    ArticuloModel a;
    a.precioVenta = 150000;
    a.precioVigente = 150000;
    EXPECT_EQ(ArticuloSearchField::subtituloDe(a), "$1500.00");
    a.promocionVigente = true;
    a.precioVigente = 120000;
    a.stockActual = 7;
    const QString texto = ArticuloSearchField::subtituloDe(a);
    EXPECT_TRUE(texto.contains("$1500.00 → $1200.00"));
    EXPECT_TRUE(texto.contains("#1e9e6f"));
    EXPECT_TRUE(texto.endsWith(" · stock: 7"));
}
