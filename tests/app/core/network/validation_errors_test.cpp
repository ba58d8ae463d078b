/*
 * Covers turning a failed request into per-field messages and one overall message for a form.
 * Hand-built errors go through the table of body shapes first, then the same conversion is run on
 * errors that a real client raises against a stub service. Malformed bodies never throw; they fall
 * back to a fixed text.
 */
#include "app_fixture.h"

#include "core/network/api_client.h"
#include "core/network/validation_errors.h"

using namespace std::chrono_literals;

namespace {

const QString kGeneric = QStringLiteral("Ocurrió un error. Intentá de nuevo.");
const QString kCheck = QStringLiteral("Revisá los datos ingresados.");

// Parses the body here, so even the odd cases must be valid JSON, such as a quoted text or null.
ApiError answered(int status, const char *body) { return ApiError(ApiResponse{status, Json::parse(body), {}}); }

} // namespace

TEST(ValidationErrors, ReadsFieldMessagesAndTheOverallMessage) {
    struct Case {
        const char *name;
        ApiError error;
        std::map<QString, QString> fields;
        QString message;
    };
    // The service's message wins when present, even if empty. Without one, kCheck is used if at
    // least one field message was read, otherwise kGeneric. A field counts only when its value is
    // a non-empty list, and its first element is taken, written out as JSON if it is not text: 12
    // gives "12". The status plays no part in these results: 422 and 500 can both end in kGeneric.
    const Case cases[] = {
        {"first message of each non-empty list, service message",
         answered(422, R"({"message":"M","errors":{"email":["A","B"],"dni":[]}})"), {{"email", "A"}}, "M"},
        {"field messages without message", answered(422, R"({"errors":{"nombre":["Requerido"]}})"),
         {{"nombre", "Requerido"}}, kCheck},
        {"a field given as plain text is skipped", answered(500, R"({"errors":{"clave":"texto"}})"), {}, kGeneric},
        {"no answer", ApiError(QStringLiteral("receive time-out")), {}, kGeneric},
        {"body is a list", answered(422, R"([{"message":"M"}])"), {}, kGeneric},
        {"body is a text", answered(500, R"("<html>")"), {}, kGeneric},
        {"body is null", answered(404, "null"), {}, kGeneric},
        {"message that is not a text is shown as text", answered(422, R"({"message":5})"), {}, "5"},
        {"empty message is kept", answered(422, R"({"message":"","errors":{"precio":["Inválido"]}})"),
         {{"precio", "Inválido"}}, ""},
        {"null message falls back", answered(422, R"({"message":null,"errors":{"precio":["Inválido"]}})"),
         {{"precio", "Inválido"}}, kCheck},
        {"errors that are not an object are ignored", answered(422, R"({"errors":[["x"]]})"), {}, kGeneric},
        {"first element that is not a text", answered(422, R"({"errors":{"cantidad":[12, "b"],"ok":[{"a":1}]}})"),
         {{"cantidad", "12"}, {"ok", R"({"a":1})"}}, kCheck},
    };
    for (const auto &c : cases) {
        const auto v = ValidationErrors::fromRequestError(c.error);
        EXPECT_EQ(v.errors(), c.fields) << c.name;
        EXPECT_EQ(v.message(), c.message) << c.name;
    }
}

TEST(ValidationErrors, ForFieldAndPlainMessage) {
    const auto v = ValidationErrors::fromRequestError(
        answered(422, R"({"errors":{"email":["Ya existe"],"password":["Muy corta"]}})"));
    EXPECT_EQ(v.forField("email"), "Ya existe");
    EXPECT_EQ(v.forField("password"), "Muy corta");
    // Field names match case-sensitively, and an unknown field gives nullopt rather than an empty
    // text.
    EXPECT_EQ(v.forField("Email"), std::nullopt);
    EXPECT_EQ(v.forField("nombre"), std::nullopt);

    const ValidationErrors plain(QStringLiteral("Sin conexión"));
    EXPECT_EQ(plain.message(), "Sin conexión");
    EXPECT_TRUE(plain.errors().empty());

    // An exception pointer is unwrapped first: an ApiError inside is read as usual, while another
    // exception gives the generic text and its own "x" is not shown.
    EXPECT_EQ(ValidationErrors::fromRequestError(std::make_exception_ptr(std::runtime_error("x"))).message(), kGeneric);
    EXPECT_EQ(ValidationErrors::fromRequestError(std::make_exception_ptr(answered(422, R"({"message":"M"})"))).message(),
              "M");
}

class ValidationErrorsFromClient : public test::AppFixture {};

TEST_F(ValidationErrorsFromClient, A422AnswerAndATimeOut) {
    service.on("POST", "/register", test::Answer::json(422, {{"message", "Revisá"}, {"errors", {{"email", {"Ya existe"}}}}}));
    // The answer comes after 2000 ms but the client below waits only 200 ms to receive, so the
    // call ends with no body to read.
    service.on("GET", "/me", test::Answer::json({{"id", "u"}}).after(2000ms));
    ApiClient client(ApiClient::Timeouts{.connect = 2000ms, .receive = 200ms});
    try {
        test::runSync(client.post("/register", OrderedJson{{"email", "a@b.c"}}));
        // FAIL returns from the test, so the time-out half runs only if this request failed as
        // expected.
        FAIL() << "expected a failure";
    } catch (const ApiError &e) {
        const auto v = ValidationErrors::fromRequestError(e);
        EXPECT_EQ(v.forField("email"), "Ya existe");
        EXPECT_EQ(v.message(), "Revisá");
    }
    try {
        test::runSync(client.get("/me"));
        FAIL() << "expected a failure";
    } catch (const ApiError &e) {
        const auto v = ValidationErrors::fromRequestError(e);
        EXPECT_TRUE(v.errors().empty());
        // A time-out shows the generic text, not the transport's own wording.
        EXPECT_EQ(v.message(), kGeneric);
    }
}
