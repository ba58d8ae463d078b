/*
 * Checks the readers that take typed members out of a parsed JSON object. The required ones throw
 * a TypeError when the member is missing, null or of another type. The optional ones give nothing
 * for missing or null, yet still throw on a wrong type, so a malformed answer is not mistaken for
 * an absent value.
 */
#include "core/json/json_read.h"

#include <gtest/gtest.h>

using namespace json_read;

// The type follows how the number is written: 3.0 is refused as an integer although its value is
// whole, while number takes both 3 and 3.0.
TEST(JsonRead, RequiredMembersMustBePresentAndOfTheirType) {
    const Json o = Json::parse(R"({"t":"á","i":3,"f":3.0,"n":null,"b":true,"l":[1],"o":{},"big":18446744073709551615,"neg":-7})");
    EXPECT_EQ(text(o, "t"), "á");
    EXPECT_EQ(integer(o, "i"), 3);
    EXPECT_EQ(integer(o, "neg"), -7);
    EXPECT_EQ(number(o, "i"), 3.0);
    EXPECT_EQ(number(o, "f"), 3.0);
    EXPECT_TRUE(boolean(o, "b"));
    EXPECT_EQ(array(o, "l").size(), 1u);
    EXPECT_TRUE(member(o, "o").is_object());

    EXPECT_THROW(integer(o, "f"), TypeError);   // 3.0 is not an integer
    EXPECT_THROW(integer(o, "big"), TypeError); // beyond 64-bit signed
    EXPECT_THROW(integer(o, "t"), TypeError);
    EXPECT_THROW(text(o, "i"), TypeError);
    EXPECT_THROW(text(o, "n"), TypeError);
    EXPECT_THROW(text(o, "falta"), TypeError);
    EXPECT_THROW(boolean(o, "i"), TypeError);
    EXPECT_THROW(number(o, "t"), TypeError);
    EXPECT_THROW(array(o, "o"), TypeError);
    EXPECT_THROW(member(o, "l"), TypeError);
    EXPECT_THROW(text(Json::parse("[1]"), "t"), TypeError); // not an object
    // The throw itself is already required above; this reads its text, which names the member and
    // the type it should have.
    try {
        text(o, "i");
    } catch (const TypeError &e) {
        EXPECT_STREQ(e.what(), "Respuesta inválida: \"i\" debe ser un texto");
    }
}

TEST(JsonRead, OptionalMembersAreNoneWhenMissingOrNullAndFailOtherwise) {
    const Json o = Json::parse(R"({"t":"x","n":null,"i":4,"l":[{"a":1},{"a":2}]})");
    EXPECT_EQ(optText(o, "t"), "x");
    EXPECT_EQ(optText(o, "n"), std::nullopt);
    EXPECT_EQ(optText(o, "falta"), std::nullopt);
    EXPECT_EQ(optInteger(o, "i"), 4);
    EXPECT_EQ(optInteger(o, "n"), std::nullopt);
    EXPECT_EQ(optBoolean(o, "n"), std::nullopt);
    EXPECT_EQ(optNumber(o, "i"), 4.0);
    EXPECT_EQ(optArray(o, "n"), nullptr);
    EXPECT_EQ(optMember(o, "falta"), nullptr);
    EXPECT_THROW(optText(o, "i"), TypeError);
    EXPECT_THROW(optInteger(o, "t"), TypeError);
    EXPECT_THROW(optMember(o, "l"), TypeError);

    const auto as = objects(array(o, "l"), [](const Json &e) { return integer(e, "a"); });
    EXPECT_EQ(as, (std::vector<qint64>{1, 2}));
    // The function ignores its element, so the throw can only come from the check that each
    // element is an object, which the 3 fails.
    EXPECT_THROW(objects(Json::parse("[{},3]"), [](const Json &) { return 0; }), TypeError);
}
