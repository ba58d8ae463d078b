// Answers nested deeper than a reader can take are refused as invalid, never a crash.
#include "app_fixture.h"

#include "core/json/json.h"
#include "core/json/json_read.h"
#include "core/network/api_client.h"
#include "core/network/validation_errors.h"
#include "core/offline/operacion_rechazada.h"

using test::Answer;

namespace json_nesting_test {

// Wraps centro in the given number of arrays: anidado(2) gives "[[1]]".
QByteArray anidado(int niveles, const QByteArray &centro = "1") {
    return QByteArray(niveles, '[') + centro + QByteArray(niveles, ']');
}

// The limit is inclusive: exactly kMaxNesting levels parse and one more is refused. Both parsers
// are checked because each throws the parse_error of its own JSON type.
TEST(JsonNesting, ParsesUpToTheLimitAndRefusesDeeperWithAParseError) {
    EXPECT_NO_THROW({ const Json ok = json::parse(anidado(json::kMaxNesting)); });
    EXPECT_NO_THROW({ const OrderedJson ok = json::parseOrdered(anidado(json::kMaxNesting)); });
    for (int niveles : {json::kMaxNesting + 1, 20000}) {
        EXPECT_THROW({ const Json j = json::parse(anidado(niveles)); }, Json::parse_error) << niveles;
        EXPECT_THROW({ const OrderedJson j = json::parseOrdered(anidado(niveles)); }, OrderedJson::parse_error)
            << niveles;
    }
    // Nested objects count as levels just as arrays do.
    const QByteArray objetos = QByteArray("{\"a\":").repeated(20000) + "1" + QByteArray(20000, '}');
    EXPECT_THROW({ const Json j = json::parse(objetos); }, Json::parse_error);
    // Brackets inside a text are no nesting.
    const Json texto = json::parse("{\"t\":\"" + QByteArray(20000, '[') + "\"}");
    EXPECT_EQ(texto["t"].get_ref<const std::string &>().size(), 20000u);
}

class JsonNestingApiTest : public test::AppFixture {};

// Follows a deep body through the client on two paths. With a 200 the failure comes when the body
// is read as an object; with a 422 the request itself throws, and the message falls back to the
// general one.
TEST_F(JsonNestingApiTest, ADeepAnswerIsAnInvalidAnswerAndADeepErrorGivesTheUsualMessage) {
    const QByteArray bomba = anidado(20000);
    service.on("GET", "/articulos", Answer::text(200, bomba.toStdString(), "application/json"));
    service.on("POST", "/ventas",
               Answer::text(422, ("{\"message\":" + anidado(20000, "\"x\"") + "}").toStdString(), "application/json"));
    ApiClient client;

    // Outside the try on purpose: the request must succeed, and only reading its body may fail.
    const ApiResponse respuesta = test::runSync(client.get("/articulos"));
    try {
        json_read::object(respuesta.body);
        ADD_FAILURE() << "a deep answer was read";
    } catch (const json_read::TypeError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("Respuesta inválida")) << e.what();
    }

    try {
        test::runSync(client.post("/ventas", OrderedJson{{"id", "v1"}}));
        ADD_FAILURE() << "the 422 did not fail";
    } catch (const ApiError &e) {
        // The status survives even though the body cannot be read.
        EXPECT_EQ(e.status(), 422);
        EXPECT_EQ(ValidationErrors::fromRequestError(e).message(), "Ocurrió un error. Intentá de nuevo.");
    }
}

// The reason arrives as raw text. When it cannot be parsed it is shown as it came, cut to 160
// characters, instead of failing.
TEST(JsonNesting, ARefusedOperationWithADeepReasonShowsItAsText) {
    const QString motivo = operacion_rechazada::motivo(QString::fromLatin1(anidado(20000)));
    EXPECT_EQ(motivo.size(), 160);
    EXPECT_TRUE(motivo.startsWith("[[[["));
}

} // namespace json_nesting_test
