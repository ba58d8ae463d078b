// The missing-stock report: strict reading and its spreadsheet text.
#include "json_cases.h"

#include "models/faltantes_model.h"

using test::JsonCase;

namespace {

// One article with no stock and one exactly at its minimum, where 4 of 4 leaves nothing lacking.
// The sin_stock of 1 counts the first. The second has null in each optional field.
Json validFaltantesJson() {
    return Json::parse(R"({"data": [
        {"id": "a1", "descripcion": "Agua 500 ml", "marca": "Villa", "rubro": "Bebidas",
         "codigo_barras": "7790001", "stock_actual": 0, "stock_minimo": 5, "faltan": 5},
        {"id": "a2", "descripcion": "Barra", "marca": null, "rubro": null, "codigo_barras": null,
         "stock_actual": 4, "stock_minimo": 4, "faltan": 0}], "sin_stock": 1})");
}

} // namespace

TEST(FaltantesModelJson, CaseTable) {
    using C = JsonCase<FaltantesModel>;
    test::expectJsonCases<FaltantesModel>(
        validFaltantesJson(),
        {
            C{"/sin_stock", std::nullopt,
              [](const FaltantesModel &r) {
                  EXPECT_EQ(r.sinStock, 0);
                  // Articles at the minimum are those in the report less those without stock. With
                  // the count missing it reads as 0, so both articles fall here: 2 - 0 = 2.
                  EXPECT_EQ(r.enElMinimo(), 2);
              }},
            C{"/sin_stock", nullptr, [](const FaltantesModel &r) { EXPECT_EQ(r.sinStock, 0); }},
            C{"/sin_stock", 1.5, {}},
            C{"/data", std::nullopt, {}},
            C{"/data", Json::array(), [](const FaltantesModel &r) { EXPECT_TRUE(r.data.empty()); }},
            C{"/data/0", "a1", {}},
            C{"/data/0/id", std::nullopt, {}},
            C{"/data/0/descripcion", nullptr, {}},
            C{"/data/0/marca", std::nullopt, [](const FaltantesModel &r) { EXPECT_EQ(r.data[0].marca, std::nullopt); }},
            C{"/data/0/marca", 3, {}},
            C{"/data/0/codigo_barras", 7790001, {}},
            C{"/data/0/stock_actual", nullptr, {}},
            C{"/data/0/stock_minimo", 2.0, {}},
            C{"/data/0/faltan", std::nullopt, {}},
        },
        FaltantesModel::fromJson);

    const FaltantesModel r = FaltantesModel::fromJson(validFaltantesJson());
    ASSERT_EQ(r.data.size(), 2u);
    EXPECT_EQ(r.data[0], (FaltanteModel{"a1", "Agua 500 ml", "Villa", "Bebidas", "7790001", 0, 5, 5}));
    EXPECT_EQ(r.data[1], (FaltanteModel{"a2", "Barra", std::nullopt, std::nullopt, std::nullopt, 4, 4, 0}));
    EXPECT_EQ(r.sinStock, 1);
    // The same sum with the count present: 2 articles less 1 without stock leaves 1.
    EXPECT_EQ(r.enElMinimo(), 1);
    EXPECT_THROW(FaltantesModel::fromJson(Json::array()), json_read::TypeError);
}

TEST(FaltantesCsv, CellRule) {
    using faltantes_csv::celda;
    // Two rules apply in order. A leading =, +, -, @, tab or carriage return gets an apostrophe,
    // so that a spreadsheet takes the cell as text and not as a formula. Then a semicolon, quote
    // or line break anywhere puts the cell in quotes, with inner quotes doubled. "\rCR" meets both
    // rules, "\tTab" only the first and "fin\r" only the second.
    const std::vector<std::pair<std::optional<QString>, QString>> cases = {
        {std::nullopt, ""},
        {"", ""},
        {"Agua 500 ml", "Agua 500 ml"},
        {"=SUM(A1)", "'=SUM(A1)"},
        {"+54 11", "'+54 11"},
        {"@cmd", "'@cmd"},
        {"-x;y", "\"'-x;y\""}, // the apostrophe first, then the quotes
        {"Agua; gas", "\"Agua; gas\""},
        {"Barra \"light\"", "\"Barra \"\"light\"\"\""},
        {"dos\nlíneas", "\"dos\nlíneas\""},
        {"fin\r", "\"fin\r\""},
        {"\tTab", "'\tTab"},
        {"\rCR", "\"'\rCR\""},
        {"a=b", "a=b"}, // only a leading sign counts
        {"Ñandú 'x'", "Ñandú 'x'"},
    };
    for (const auto &[in, out] : cases) EXPECT_EQ(celda(in), out) << (in ? in->toStdString() : "none");
}

TEST(FaltantesCsv, ExactBytesOfASmallReport) {
    FaltantesModel r;
    // The second article has a stock of -2. It must be written as plain -2, because the apostrophe
    // rule is for the text cells and not for the figures.
    r.data = {FaltanteModel{"a1", "Agua; gas", "=SUM(A1)", "Bebidas", "7790001", 0, 5, 5},
              FaltanteModel{"a2", "Barra", std::nullopt, std::nullopt, std::nullopt, -2, 4, 6}};
    const QByteArray bytes = r.aCsv().toUtf8();
    // The text starts with the UTF-8 byte order mark, and each line ends in CR LF, the last one
    // included. Brand, category and barcode are missing in the second article, yet their
    // separators stay, which gives the four semicolons after "Barra" and keeps the figures in
    // their columns.
    EXPECT_EQ(bytes, QByteArray("\xEF\xBB\xBF"
                                "producto;marca;rubro;codigo_barras;stock_actual;stock_minimo;faltan\r\n"
                                "\"Agua; gas\";'=SUM(A1);Bebidas;7790001;0;5;5\r\n"
                                "Barra;;;;-2;4;6\r\n"));
    // A report without articles still gives the mark and the heading line, not an empty text.
    EXPECT_EQ(FaltantesModel().aCsv().toUtf8(),
              QByteArray("\xEF\xBB\xBFproducto;marca;rubro;codigo_barras;stock_actual;stock_minimo;faltan\r\n"));
}
