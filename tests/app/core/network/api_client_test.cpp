// What ApiClient puts on the wire and how it decodes successful answers, against the fake service.
#include "app_fixture.h"
#include "compuerta_por_turnos.h"

#include "core/config/settings.h"
#include "core/network/api_client.h"
#include "core/network/api_endpoints.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using test::Answer;

namespace {

class ApiClientTest : public test::AppFixture {};

// The headers may hold a name more than once, so the count tells a replaced header from one that
// was added beside the old one.
size_t headerCount(const test::RecordedRequest &r, const std::string &name) { return r.headers.count(name); }

// Answers every request with `status` and `body`, written 16 KB at a time, each piece once the
// one before it has gone out.
class ServidorPorPartes {
public:
    // The sending is driven by bytesWritten: the headers go out when a request arrives, their
    // departure triggers the first piece, and each piece triggers the next. The lambdas keep their
    // own copy of the body, but they use this object for its count, so it must outlive the
    // requests.
    ServidorPorPartes(int status, QByteArray body) {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this, status, body] {
            QTcpSocket *socket = server_.nextPendingConnection();
            // One offset for each connection, kept alive by the lambda that uses it, so a second
            // request starts again at the beginning of the body.
            auto enviado = std::make_shared<qsizetype>(0);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, status, body] {
                socket->readAll();
                // Connection: close makes the client open a new connection for its next request,
                // which fits the offset kept for each connection.
                socket->write("HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: application/json\r\n" +
                              "Connection: close\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n");
            });
            QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket, body, enviado] {
                // bytesWritten may report just a part of a write; going on before the buffer is
                // empty would pile up pieces and lose the gaps between them.
                if (socket->bytesToWrite() > 0) return;
                // A body of 40000 bytes goes out as 16384, 16384 and 7232, since mid() stops at
                // the end. The offset is then 49152, past the size, and the next signal closes the
                // connection.
                if (*enviado >= body.size()) {
                    socket->disconnectFromHost();
                    return;
                }
                socket->write(body.mid(*enviado, 16 * 1024));
                *enviado += 16 * 1024;
                ++piezas;
            });
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort())); }
    // Pieces sent over all connections, so that a test can check that the body really was split.
    int piezas = 0;

private:
    QTcpServer server_;
};

} // namespace

TEST_F(ApiClientTest, SendsEachMethodWithItsBodyAndDefaultHeaders) {
    service.on("GET", "/ventas", Answer::json({{"ok", 1}}));
    service.on("POST", "/ventas", Answer::json(201, {{"id", "v1"}}));
    service.on("PUT", "/me", Answer::json({{"ok", 1}}));
    service.on("DELETE", "/clientes/c1", Answer::empty(204));
    service.on("POST", "/logout", Answer::empty(204));
    ApiClient client;

    // Keys out of alphabetical order, a letter beyond ASCII, a fraction beside an integer and a
    // null: each would show up if the body were reordered or rewritten on the way.
    const OrderedJson body{{"z", 1}, {"a", "ñandú"}, {"m", {1.5, 2}}, {"n", nullptr}};
    EXPECT_EQ(test::runSync(client.get("/ventas")).status, 200);
    EXPECT_EQ(test::runSync(client.post("/ventas", body)).status, 201);
    EXPECT_EQ(test::runSync(client.put("/me", OrderedJson{{"name", "Ana"}})).status, 200);
    EXPECT_EQ(test::runSync(client.del("/clientes/c1")).status, 204);
    EXPECT_EQ(test::runSync(client.postEmpty("/logout")).status, 204);

    const auto log = service.requests();
    // The entries are read by position below, in the order the calls were awaited.
    ASSERT_EQ(log.size(), 5u);
    for (const auto &r : log) {
        EXPECT_EQ(r.header("accept"), "application/json") << r.method << " " << r.path;
        // Exactly one Accept header, so the default is not doubled by one from the network
        // library.
        EXPECT_EQ(headerCount(r, "accept"), 1u);
        EXPECT_FALSE(r.hasHeader("authorization"));
        EXPECT_FALSE(r.hasHeader("cookie"));
    }
    EXPECT_EQ(log[0].method, "GET");
    EXPECT_EQ(log[0].body, "");
    EXPECT_EQ(log[1].method, "POST");
    EXPECT_EQ(log[1].body, R"({"z":1,"a":"ñandú","m":[1.5,2],"n":null})"); // exact bytes, key order kept
    EXPECT_EQ(log[1].header("content-type"), "application/json");
    EXPECT_EQ(log[2].method, "PUT");
    EXPECT_EQ(log[2].body, R"({"name":"Ana"})");
    EXPECT_EQ(log[2].header("content-type"), "application/json");
    EXPECT_EQ(log[3].method, "DELETE");
    EXPECT_EQ(log[3].body, "");
    EXPECT_EQ(log[4].method, "POST");
    EXPECT_EQ(log[4].body, "");
    // An empty POST still states its length of 0, and it names no content type because there is no
    // content.
    EXPECT_EQ(log[4].header("content-length"), "0");
    EXPECT_FALSE(log[4].hasHeader("content-type"));
}

TEST_F(ApiClientTest, FormBodyAndDeleteWithBody) {
    service.on("POST", "/broadcasting/auth", Answer::json({{"auth", "k:s"}}));
    service.on("DELETE", "/tenant/mercadopago/payment-intent/pi1", Answer::empty(204));
    ApiClient client;

    // The value holds the characters that have a meaning in a form body. Left as they are, & would
    // begin another field and + would be read as a space.
    test::runSync(client.postForm("/broadcasting/auth", {{"socket_id", "12.34"}, {"channel_name", "a b+c&d=é"}}));
    // A DELETE may carry a body. It then gets the JSON content type, whereas the bodiless one in
    // the test above goes out empty.
    test::runSync(client.del("/tenant/mercadopago/payment-intent/pi1", OrderedJson{{"device_id", "d/1"}}));

    const auto log = service.requests();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].header("content-type"), "application/x-www-form-urlencoded");
    // The space becomes %20 and not +, and é becomes the two bytes of its UTF-8 form, %C3%A9.
    EXPECT_EQ(log[0].body, "socket_id=12.34&channel_name=a%20b%2Bc%26d%3D%C3%A9");
    EXPECT_EQ(log[1].method, "DELETE");
    EXPECT_EQ(log[1].header("content-type"), "application/json");
    EXPECT_EQ(log[1].body, R"({"device_id":"d/1"})");
}

TEST_F(ApiClientTest, TokenIsAddedAndRemovedForLaterRequests) {
    service.on("GET", "/me", Answer::json({{"id", "u1"}}));
    ApiClient client;
    test::runSync(client.get("/me"));
    client.setToken(QStringLiteral("tok-1"));
    test::runSync(client.get("/me"));
    client.setToken(QStringLiteral("tok-2"));
    test::runSync(client.get("/me"));
    // nullopt takes the header away altogether, instead of sending an empty Bearer.
    client.setToken(std::nullopt);
    test::runSync(client.get("/me"));

    const auto log = service.requests();
    ASSERT_EQ(log.size(), 4u);
    EXPECT_FALSE(log[0].hasHeader("authorization"));
    EXPECT_EQ(log[1].header("authorization"), "Bearer tok-1");
    EXPECT_EQ(log[2].header("authorization"), "Bearer tok-2");
    // The second token replaces the first; two authorization headers would leave it to the service
    // which one counts.
    EXPECT_EQ(headerCount(log[2], "authorization"), 1u);
    EXPECT_FALSE(log[3].hasHeader("authorization"));
}

TEST_F(ApiClientTest, PerRequestHeadersApplyToThatRequestOnly) {
    service.on("GET", "/gimnasio/tablet", Answer::json({{"ok", true}}));
    ApiClient client;
    test::runSync(client.get("/gimnasio/tablet", {}, {.headers = {{"X-Tablet-Token", "kiosco-9"}}}));
    // The same path without options shows that the header of the request before did not stay in
    // the client.
    test::runSync(client.get("/gimnasio/tablet"));
    // Written in lower case on purpose: HTTP header names ignore case, so this has to match the
    // default Accept and take its place.
    test::runSync(client.get("/gimnasio/tablet", {}, {.headers = {{"accept", "text/csv"}}}));

    const auto log = service.requests();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].header("x-tablet-token"), "kiosco-9");
    EXPECT_EQ(log[0].header("accept"), "application/json");
    EXPECT_FALSE(log[1].hasHeader("x-tablet-token"));
    EXPECT_EQ(log[2].header("accept"), "text/csv"); // a same name replaces the default
    EXPECT_EQ(headerCount(log[2], "accept"), 1u);
}

TEST_F(ApiClientTest, HeaderWithLineBreakIsRefusedBeforeSending) {
    service.on("GET", "/me", Answer::json({{"id", "u1"}}));
    ApiClient client;
    // A line break inside a value would end the header and turn the rest into a header of its own.
    // The refusal is an invalid_argument and not an ApiError, so code that catches just ApiError
    // will not see it.
    EXPECT_THROW(test::runSync(client.get("/me", {}, {.headers = {{"X-Tablet-Token", "a\r\nX-Evil: 1"}}})),
                 std::invalid_argument);
    // Setting such a token does not throw here; the refusal comes with the request that would
    // carry it.
    client.setToken(QStringLiteral("tok\nX-Evil: 1"));
    EXPECT_THROW(test::runSync(client.get("/me")), std::invalid_argument);
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(ApiClientTest, QueryValuesArePercentEncodedInOrder) {
    service.on("GET", "/articulos", Answer::json({{"data", Json::array()}}));
    ApiClient client;
    // The search text mixes characters that would end the value or change its meaning in a query.
    // The empty value must keep its name and its equals sign, and the negative number its sign.
    test::runSync(client.get("/articulos", {{"search", "a+b c/ñ&=?#"}, {"page", 2}, {"desde", qint64(-5)}, {"vacio", ""}}));
    const auto r = service.last();
    EXPECT_EQ(r.path, "/articulos");
    // The space becomes %20 and the plus sign %2B, so the two stay apart whichever way the service
    // decodes a plus. The parameters keep the order they were given in.
    EXPECT_EQ(r.query, "search=a%2Bb%20c%2F%C3%B1%26%3D%3F%23&page=2&desde=-5&vacio=");
}

TEST_F(ApiClientTest, PathsGoUnderTheBaseUrlPrefixAndKeepTheirEncoding) {
    // The base address has a path of its own and ends in a slash, while the endpoint paths begin
    // with one; the two must join as /api/clientes, without a double slash.
    settings::setApiBaseUrl(QUrl(service.baseUrl() + "/api/"));
    service.on("GET", "^/api/clientes/.*", Answer::json({{"id", "a/b"}}));
    ApiClient client;
    test::runSync(client.get(ApiEndpoints::cliente("a/b")));
    test::runSync(client.get(ApiEndpoints::cliente("x y?z")));
    const auto log = service.requests();
    ASSERT_EQ(log.size(), 2u);
    // The slash belongs to the id, so it has to arrive as %2F; decoded, it would split the id into
    // two path segments.
    EXPECT_EQ(log[0].target, "/api/clientes/a%2Fb");
    EXPECT_EQ(log[1].target, "/api/clientes/x%20y%3Fz");
    // The question mark of the id was encoded too, so it did not begin a query.
    EXPECT_EQ(log[1].query, "");
}

TEST_F(ApiClientTest, BaseUrlIsReadWhenTheClientIsMade) {
    ApiClient client;
    // The client above was made before this change and must go on using the earlier address. Code
    // that changes the address therefore has to make a new client for it to take effect.
    settings::setApiBaseUrl(QUrl("http://127.0.0.1:1"));
    service.on("GET", "/me", Answer::json({{"id", "u1"}}));
    EXPECT_EQ(test::runSync(client.get("/me")).status, 200);
}

TEST_F(ApiClientTest, MultipartPartsKeepTheirOrderNamesAndFiles) {
    service.on("POST", "/gimnasio/socios/importar", Answer::json({{"ok", true}}));
    service.on("POST", "/gimnasio/ejercicios", Answer::json(201, {{"id", "e1"}}));
    ApiClient client;
    client.setToken(QStringLiteral("tok"));
    // The length is given because the data contains a zero byte, where a plain C string would end.
    // The last byte, 0xff, is not valid UTF-8, so treating the file as text would damage it.
    const QByteArray xlsx("PK\x03\x04\0\xff", 6);
    // No content type is given for this file, so the default application/octet-stream is expected
    // further down.
    test::runSync(client.postMultipart("/gimnasio/socios/importar",
                                       MultipartForm().addFile("archivo", "socios ñ.xlsx", xlsx).addText("simular", "1")));
    test::runSync(client.postMultipart("/gimnasio/ejercicios", MultipartForm()
                                                                   .addText("nombre", "Press \"banca\"")
                                                                   .addText("grupo", "Pecho")
                                                                   .addFile("imagen", "ejercicio.jpg", "JPEG", "image/jpeg")));

    const auto log = service.requests();
    ASSERT_EQ(log.size(), 2u);
    const auto &imp = log[0];
    // The boundary is not known beforehand, so this checks just the beginning: rfind with position
    // 0 finds the text nowhere but at the start.
    EXPECT_EQ(imp.header("content-type").rfind("multipart/form-data; boundary=", 0), 0u) << imp.header("content-type");
    EXPECT_EQ(imp.header("authorization"), "Bearer tok");
    EXPECT_EQ(imp.header("accept"), "application/json");
    ASSERT_EQ(imp.parts.size(), 2u);
    EXPECT_EQ(imp.parts[0].name, "archivo");
    EXPECT_EQ(imp.parts[0].filename, "socios ñ.xlsx");
    EXPECT_EQ(imp.parts[0].contentType, "application/octet-stream");
    // Compared as std::string, which knows its length, so the bytes after the zero count as well.
    EXPECT_EQ(imp.parts[0].content, xlsx.toStdString());
    EXPECT_EQ(imp.parts[1].name, "simular");
    // A text part has no file name, which is how a receiver tells a field from a file.
    EXPECT_EQ(imp.parts[1].filename, "");
    EXPECT_EQ(imp.parts[1].content, "1");

    const auto &ej = log[1];
    ASSERT_EQ(ej.parts.size(), 3u);
    EXPECT_EQ(ej.parts[0].name, "nombre");
    EXPECT_EQ(ej.parts[0].content, "Press \"banca\""); // values travel as they are
    EXPECT_EQ(ej.parts[1].name, "grupo");
    EXPECT_EQ(ej.parts[2].name, "imagen");
    EXPECT_EQ(ej.parts[2].filename, "ejercicio.jpg");
    EXPECT_EQ(ej.parts[2].contentType, "image/jpeg");
    EXPECT_EQ(ej.parts[2].content, "JPEG");
}

TEST_F(ApiClientTest, MultipartFileNameCannotBreakOutOfItsHeader) {
    service.on("POST", "/tenant/logo", Answer::json({{"logo_url", "https://x/l.png"}}));
    ApiClient client;
    // The file name tries to close its quotes, rename the part and start a new header line. The
    // text part after it shows whether the rest of the form can still be read.
    test::runSync(client.postMultipart(
        "/tenant/logo", MultipartForm().addFile("logo", "a\"; name=\"otro\r\nX: y.png", "PNG").addText("fin", "1")));
    const auto r = service.last();
    ASSERT_EQ(r.parts.size(), 2u);
    EXPECT_EQ(r.parts[0].name, "logo");
    // Just the quote, the carriage return and the line feed are encoded, as %22, %0D and %0A. The
    // semicolon and the colon can stay, since they mean nothing inside the quotes.
    EXPECT_EQ(r.parts[0].filename, "a%22; name=%22otro%0D%0AX: y.png");
    EXPECT_EQ(r.parts[0].content, "PNG");
    EXPECT_EQ(r.parts[1].name, "fin");
}

TEST_F(ApiClientTest, DecodesObjectArrayNullAndEmptyBodies) {
    service.on("GET", "/objeto", Answer::json({{"a", 1}, {"b", 2.5}}));
    service.on("GET", "/lista", Answer::json(Json::array({Json{{"id", "x"}}, Json{{"id", "y"}}})));
    // The text null and an empty body both decode to a null value, so callers cannot tell them
    // apart by the body.
    service.on("GET", "/nulo", Answer::text(200, "null", "application/json"));
    service.on("GET", "/vacio", Answer::empty(204));
    // An empty body is not valid JSON, yet with a 200 it has to give null and not an error or an
    // empty text.
    service.on("GET", "/vacio200", Answer::text(200, "", "application/json"));
    service.on("GET", "/texto", Answer::text(200, "hola", "text/plain"));
    ApiClient client;

    const auto obj = test::runSync(client.get("/objeto"));
    ASSERT_TRUE(obj.body.is_object());
    // Integers and fractions keep their kinds, so an amount sent as 1 is not turned into 1.0.
    EXPECT_TRUE(obj.body["a"].is_number_integer());
    EXPECT_TRUE(obj.body["b"].is_number_float());
    const auto list = test::runSync(client.get("/lista"));
    ASSERT_TRUE(list.body.is_array());
    EXPECT_EQ(list.body[1]["id"], "y");
    EXPECT_TRUE(test::runSync(client.get("/nulo")).body.is_null());
    const auto empty = test::runSync(client.get("/vacio"));
    EXPECT_EQ(empty.status, 204);
    EXPECT_TRUE(empty.body.is_null());
    EXPECT_TRUE(test::runSync(client.get("/vacio200")).body.is_null());
    EXPECT_EQ(test::runSync(client.get("/texto")).body, Json("hola")); // not JSON: kept as a text
}

TEST_F(ApiClientTest, LargeAnswersDecodeLikeSmallOnes) {
    // Large answers are decoded away from the event loop: the same values, 3 and 3.0 kept apart.
    Json lista = Json::array();
    // Each element takes about 60 bytes as text, so 4000 of them come to some 240 KB.
    for (int i = 0; i < 4000; ++i)
        lista.push_back({{"id", "art-" + std::to_string(i)}, {"precio", 100 + i}, {"peso", 1.0}, {"nombre", "Ñandú"}});
    const std::string largo = lista.dump();
    // Guards the premise of the test: with a shorter list the answers might take the path for
    // small ones, and the checks would pass without proving anything.
    ASSERT_GT(largo.size(), 200u * 1024);
    service.on("GET", "/grande", Answer::text(200, largo, "application/json"));
    service.on("GET", "/texto-grande", Answer::text(200, std::string(300 * 1024, 'x'), "text/plain"));
    // Without its last bracket the text is broken only at the very end, so the decoder gets
    // through nearly all of it before it has to fall back to text.
    service.on("GET", "/roto-grande", Answer::text(200, largo.substr(0, largo.size() - 1), "application/json"));
    ApiClient client;

    const auto grande = test::runSync(client.get("/grande"));
    EXPECT_EQ(grande.body, lista);
    EXPECT_TRUE(grande.body[3999]["precio"].is_number_integer());
    // The comparison with lista is not enough for this, because the JSON library holds 1 and 1.0
    // to be equal; the kind has to be asked for.
    EXPECT_TRUE(grande.body[3999]["peso"].is_number_float());
    EXPECT_EQ(grande.body[0]["nombre"], "Ñandú");
    EXPECT_EQ(test::runSync(client.get("/texto-grande")).body, Json(std::string(300 * 1024, 'x')));
    EXPECT_TRUE(test::runSync(client.get("/roto-grande")).body.is_string()) << "not JSON: kept as a text";
}

TEST_F(ApiClientTest, AnAnswerThatArrivesInPiecesIsReadWhole) {
    Json lista = Json::array();
    for (int i = 0; i < 3000; ++i) lista.push_back({{"id", "art-" + std::to_string(i)}, {"nombre", "Ñandú"}, {"n", i}});
    const QByteArray largo = QByteArray::fromStdString(lista.dump());
    // The body must span several pieces of 16 KB, or the test would not exercise an answer that
    // arrives bit by bit.
    ASSERT_GT(largo.size(), 100 * 1024);

    for (const int status : {200, 422}) {
        SCOPED_TRACE(status);
        // A new server has a new port, so the address is set again, and before the client is made,
        // since that is when it is read.
        ServidorPorPartes servidor(status, largo);
        settings::setApiBaseUrl(servidor.url());
        ApiClient client;
        if (status == 200) {
            EXPECT_EQ(test::runSync(client.get("/grande")).body, lista);
            // The same answer as raw bytes, which also shows a lost, doubled or misplaced piece
            // that decoding might only report as text.
            EXPECT_EQ(test::runSync(client.get("/grande", {}, {.bytes = true})).bytes, largo);
        } else {
            try {
                test::runSync(client.get("/grande"));
                // Reached when no exception came; it records the failure without throwing, so the
                // catch below does not swallow it.
                ADD_FAILURE() << "an error status fails";
            } catch (const ApiError &e) {
                ASSERT_TRUE(e.hasResponse());
                EXPECT_EQ(e.response()->body, lista) << "an error's large body is read whole too";
            }
        }
        // The division rounds down, so this is a lower bound even for a single answer: 135000
        // bytes give 8, while 9 pieces are sent. With status 200 two requests are made and the
        // count is about double.
        EXPECT_GE(servidor.piezas, largo.size() / (16 * 1024)) << "the answers came in many pieces";
    }
}

TEST_F(ApiClientTest, RawBytesAnswersAreKeptExactly) {
    const std::string csv("codigo;nombre\n1;\xf1\0\xff\n", 17);
    service.on("GET", "/articulos/exportar", Answer::text(200, csv, "text/csv"));
    service.on("GET", "/gimnasio/socios/exportar", Answer::empty(200));
    ApiClient client;
    const auto r = test::runSync(client.get("/articulos/exportar", {}, {.bytes = true}));
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.bytes, QByteArray::fromStdString(csv));
    // In bytes mode a successful answer fills bytes and leaves body null, so callers have to read
    // the field that matches what they asked for.
    EXPECT_TRUE(r.body.is_null());
    // An empty file is a success with no bytes, not an error.
    EXPECT_TRUE(test::runSync(client.get("/gimnasio/socios/exportar", {}, {.bytes = true})).bytes.isEmpty());
}

TEST_F(ApiClientTest, RunsRequestsAtTheSameTime) {
    // No answer goes until all three requests have reached the service.
    test::CompuertaPorTurnos respuestas;
    // If the client sent one request at a time, the second would wait for the first answer, which
    // is being held, and the wait for three requests below would fail.
    service.on("GET", "^/lento/.*", respuestas.retener(Answer::json({{"ok", true}})));
    ApiClient client;
    // A request sets out when get is called, not when its task is awaited; the three are under way
    // before the first runSync.
    auto a = client.get("/lento/1");
    auto b = client.get("/lento/2");
    auto c = client.get("/lento/3");
    EXPECT_TRUE(service.waitForRequests(3)) << "the three requests run at the same time";
    // Must come before the tasks are awaited, as runSync would otherwise wait for an answer that
    // is still held.
    respuestas.abrir();
    EXPECT_EQ(test::runSync(std::move(a)).status, 200);
    EXPECT_EQ(test::runSync(std::move(b)).status, 200);
    EXPECT_EQ(test::runSync(std::move(c)).status, 200);
}
