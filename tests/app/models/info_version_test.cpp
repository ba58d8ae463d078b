/*
 * Feeds JSON text through read() into InfoVersion::desdeJson and checks which bodies give a
 * version and which give an empty optional. One test pins the fields of a full body; the other
 * runs a table of small bodies that differ in one part, so a failing row points at a single rule.
 * Refusal is reported by the missing value rather than by an exception.
 */
#include "models/info_version.h"

#include <gtest/gtest.h>

namespace {
// Json::parse throws on broken syntax before desdeJson runs, so an empty result here means the
// reader refused well-formed JSON.
std::optional<InfoVersion> read(const char *body) { return InfoVersion::desdeJson(Json::parse(body)); }
} // namespace

TEST(InfoVersion, ReadsAPublishedVersion) {
    const auto v = read(R"({"version":"1.4.0","ultima_build":4,"minima_build":3,
                            "url_descarga":"https://descargas.example.com/app.dmg","notas":"  Mejoras en caja \n"})");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->version, "1.4.0");
    EXPECT_EQ(v->ultimaBuild, 4);
    EXPECT_EQ(v->minimaBuild, 3);
    EXPECT_EQ(v->urlDescarga, "https://descargas.example.com/app.dmg");
    // Inside the raw string the \n is a JSON escape, so the parsed note ends in a real line break,
    // trimmed along with the spaces.
    EXPECT_EQ(v->notas, QStringLiteral("Mejoras en caja"));
}

TEST(InfoVersion, OptionalPartsAndMalformedAnswers) {
    struct Case {
        const char *name;
        const char *body;
        bool valid;
        // Rows that leave out the last two members expect no minimum and no notes, so null, blank
        // or non-text notes must all read as absent.
        std::optional<qint64> minima = std::nullopt;
        std::optional<QString> notas = std::nullopt;
    };
    // Notes of the wrong type are dropped and the version stands, but a minimum given as "3"
    // refuses the body. A build of 4.0 is refused too, since JSON holds it as a real, not an
    // integer.
    const std::vector<Case> cases{
        {"no minimum, no notes", R"({"version":"2","ultima_build":4,"url_descarga":"https://x.example/a"})", true},
        {"null minimum", R"({"version":"2","ultima_build":4,"minima_build":null,"url_descarga":"https://x.example/a"})", true},
        {"notes of spaces", R"({"version":"2","ultima_build":4,"url_descarga":"https://x.example/a","notas":"   "})", true},
        {"notes not text", R"({"version":"2","ultima_build":4,"url_descarga":"https://x.example/a","notas":5})", true},
        {"scheme in capitals", R"({"version":"2","ultima_build":4,"url_descarga":"HTTPS://x.example/a"})", true},
        {"minimum 4", R"({"version":"2","ultima_build":4,"minima_build":4,"url_descarga":"https://x.example/a"})", true, 4},
        {"notes kept", R"({"version":"2","ultima_build":4,"url_descarga":"https://x.example/a","notas":"Hola"})", true,
         std::nullopt, QStringLiteral("Hola")},
        {"plain http address", R"({"version":"2","ultima_build":4,"url_descarga":"http://x.example/a"})", false},
        {"relative address", R"({"version":"2","ultima_build":4,"url_descarga":"/descargas/a.dmg"})", false},
        {"no host", R"({"version":"2","ultima_build":4,"url_descarga":"https:///a.dmg"})", false},
        {"javascript address", R"j({"version":"2","ultima_build":4,"url_descarga":"javascript:alert(1)"})j", false},
        {"build as text", R"({"version":"2","ultima_build":"4","url_descarga":"https://x.example/a"})", false},
        {"build as real", R"({"version":"2","ultima_build":4.0,"url_descarga":"https://x.example/a"})", false},
        {"minimum as text", R"({"version":"2","ultima_build":4,"minima_build":"3","url_descarga":"https://x.example/a"})", false},
        {"version missing", R"({"ultima_build":4,"url_descarga":"https://x.example/a"})", false},
        {"version a number", R"({"version":2,"ultima_build":4,"url_descarga":"https://x.example/a"})", false},
        {"address missing", R"({"version":"2","ultima_build":4})", false},
        {"not an object", R"(["version"])", false},
        {"null", "null", false},
    };
    for (const auto &c : cases) {
        const auto v = read(c.body);
        EXPECT_EQ(v.has_value(), c.valid) << c.name;
        // A refused body has no fields to compare, and reading through the empty optional would be
        // undefined.
        if (!v) continue;
        EXPECT_EQ(v->minimaBuild, c.minima) << c.name;
        EXPECT_EQ(v->notas, c.notas) << c.name;
    }
}
