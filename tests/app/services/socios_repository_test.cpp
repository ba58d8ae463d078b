// The member, plan, membership and spreadsheet requests against the fake service: exact
// paths, queries and bodies, and strict answers.
#include "providers/servicios_providers.h"
#include "providers/socios_providers.h"
#include "providers/vencimientos_providers.h"

#include "app_fixture.h"
#include "core/json/json_read.h"
#include "core/network/api_error.h"

using test::Answer;
using OJ = nlohmann::ordered_json;

namespace {

// The id is the one field that varies. nombre and dni belong to what the member model needs: an
// entry with nothing but an id is refused in the list test below.
OJ socioDelServicio(const char *id = "s1") { return {{"id", id}, {"nombre", "Ana"}, {"dni", "30111222"}}; }

// Wraps entries in the service's page envelope. The counters stay at 1 whatever data holds, so a
// two-entry page still says total 1 and no test should compare total with the number of entries.
OJ paginaDe(OJ data) { return {{"data", std::move(data)}, {"current_page", 1}, {"last_page", 1}, {"total", 1}}; }

// Serves both as an entry of a member's list and as the answer to an assignment. Its id m1 differs
// from the ids sent in the assignment test, so a result of m1 must come from the answer.
OJ membresiaDelServicio() {
    return {{"id", "m1"}, {"servicio_nombre", "Pilates"}, {"precio", 1999}, {"inicio", "2026-03-01"},
            {"vence", "2026-03-31"}};
}

} // namespace

class SociosRepositoryTest : public test::AppFixture {
protected:
    std::shared_ptr<SociosRepository> socios() { return container().read(socios_providers::sociosRepositoryProvider); }
    std::shared_ptr<ServiciosRepository> servicios() {
        return container().read(servicios_providers::serviciosRepositoryProvider);
    }
    // The import and export of members are calls of this repository, which is why the two
    // spreadsheet tests go through it and not through socios().
    std::shared_ptr<VencimientosRepository> vencimientos() {
        return container().read(vencimientos_providers::vencimientosRepositoryProvider);
    }
};

TEST_F(SociosRepositoryTest, ListSendsTheTrimmedSearchOnlyWhenThereIsOne) {
    service.on("GET", "/gimnasio/socios", Answer::json(paginaDe(OJ::array({socioDelServicio()}))));
    // Each pair holds the typed search and the raw query it must produce. Three spaces trim down
    // to nothing, so the search parameter is left out altogether. In "a&b c" a bare & would end
    // the value and start another parameter, so it has to travel as a%26b%20c.
    const std::pair<QString, std::string> casos[] = {
        {"", "page=1"}, {"   ", "page=1"}, {"  Ana  ", "page=1&search=Ana"}, {"a&b c", "page=1&search=a%26b%20c"}};
    for (const auto &[busqueda, query] : casos) {
        EXPECT_EQ(test::runSync(socios()->listar(busqueda)).data.size(), 1u);
        EXPECT_EQ(service.last().query, query);
    }
    // Scripting the same route again takes the place of the earlier answer. Here the second entry
    // has an id and nothing more, so the envelope is sound but the call must throw instead of
    // returning the one good member.
    service.on("GET", "/gimnasio/socios", Answer::json(paginaDe(OJ::array({socioDelServicio(), {{"id", "s2"}}}))));
    EXPECT_THROW(test::runSync(socios()->listar("")), json_read::TypeError) << "one bad entry fails the page";
}

TEST_F(SociosRepositoryTest, OneMemberCreateAndUpdate) {
    // A path that starts with ^ is matched as a regular expression. It is needed here because the
    // member id is part of the path.
    service.on("GET", "^/gimnasio/socios/.*", Answer::json(socioDelServicio("a/b")));
    service.on("POST", "/gimnasio/socios", Answer::json(201, socioDelServicio("nuevo")));
    service.on("PUT", "^/gimnasio/socios/.*", Answer::json(socioDelServicio("s1")));

    // The slash in the id is deliberate. Sent as it is, it would split the path into one more
    // segment, so the request carries a%2Fb while the model keeps a/b.
    EXPECT_EQ(test::runSync(socios()->ver("a/b")).id, "a/b");
    EXPECT_EQ(service.last().target, "/gimnasio/socios/a%2Fb");
    // A null value must reach the service as null and not be dropped. The body is compared as
    // text, so the order of the keys counts too: ordered_json keeps them as inserted, nombre
    // before dni.
    EXPECT_EQ(test::runSync(socios()->crear(OJ{{"nombre", "Ana"}, {"dni", nullptr}})).id, "nuevo");
    EXPECT_EQ(service.last().body, R"({"nombre":"Ana","dni":null})");
    // An update sends just the fields it was given; nothing else about the member is added to the
    // body.
    EXPECT_EQ(test::runSync(socios()->actualizar("s1", OJ{{"activo", false}})).id, "s1");
    EXPECT_EQ(service.last().method, "PUT");
    EXPECT_EQ(service.last().target, "/gimnasio/socios/s1");
    EXPECT_EQ(service.last().body, R"({"activo":false})");

    // A refused update surfaces as ApiError, not as a reading error, although this body is no
    // member either: the status is judged before the body is read as one.
    service.on("PUT", "^/gimnasio/socios/.*", Answer::json(422, {{"message", "x"}, {"errors", {{"dni", {"Falta"}}}}}));
    EXPECT_THROW(test::runSync(socios()->actualizar("s1", OJ::object())), ApiError);
}

TEST_F(SociosRepositoryTest, HistoryReadsTheFirstPageKeepingTheOrderOfChanges) {
    // Written by hand so the order of "cambios" is not the alphabetical one.
    service.on("GET", "/gimnasio/socios/s1/historial",
               Answer::text(200,
                            R"({"data": [{"accion": "actualizado", "entidad": "ficha",
                                "cambios": {"telefono": {"antes": null, "despues": "1"}, "activo": true, "dni": 1}}],
                                "current_page": 1, "last_page": 4, "total": 70})",
                            "application/json"));
    // History is asked for page 1 alone. The answer's last_page of 4 is handed on to the caller
    // and causes no further requests.
    const auto pagina = test::runSync(socios()->historial("s1"));
    EXPECT_EQ(service.last().query, "page=1");
    ASSERT_EQ(pagina.data.size(), 1u);
    EXPECT_EQ(pagina.lastPage, 4);
    std::vector<std::string> claves;
    // Walks the changes in stored order. A JSON object that sorts its keys would give activo, dni,
    // telefono, so the comparison fails if the answer passes through one on its way to the model.
    for (const auto &[clave, valor] : pagina.data[0].cambios.items()) claves.push_back(clave);
    EXPECT_EQ(claves, (std::vector<std::string>{"telefono", "activo", "dni"}));

    // Three kinds of damage: text that is not JSON, an entry without its accion, and an object
    // where the list belongs. All must end in the same TypeError, so a caller needs no separate
    // case for a parse failure.
    for (const char *malo : {"no es json", R"({"data": [{"entidad": "ficha"}], "current_page": 1, "last_page": 1,
                                             "total": 1})",
                             R"({"data": {}, "current_page": 1, "last_page": 1, "total": 1})"}) {
        service.on("GET", "/gimnasio/socios/s1/historial", Answer::text(200, malo, "application/json"));
        EXPECT_THROW(test::runSync(socios()->historial("s1")), json_read::TypeError) << malo;
    }
    service.on("GET", "/gimnasio/socios/s1/historial", Answer::json(403, {{"message", "No"}}));
    EXPECT_THROW(test::runSync(socios()->historial("s1")), ApiError);
}

TEST_F(SociosRepositoryTest, PlansListAndSave) {
    const OJ plan = {{"id", "p1"}, {"nombre", "Pilates"}, {"precio", 1999}, {"duracion_cantidad", 1},
                     {"duracion_unidad", "meses"}};
    // Plans come as a bare array, unlike members, which come inside a page envelope.
    service.on("GET", "/gimnasio/servicios", Answer::json(OJ::array({plan})));
    EXPECT_EQ(test::runSync(servicios()->listar()).size(), 1u);
    EXPECT_EQ(service.last().query, "");
    test::runSync(servicios()->listar(true));
    EXPECT_EQ(service.last().query, "todos=1");
    service.on("GET", "/gimnasio/servicios", Answer::json(paginaDe(OJ::array({plan}))));
    EXPECT_THROW(test::runSync(servicios()->listar()), json_read::TypeError) << "the answer is a plain list";

    // Neither answer describes a plan: one is an unrelated object, the other has no body. Both
    // saves must still succeed, so guardar may not depend on what comes back beyond the status.
    service.on("POST", "/gimnasio/servicios", Answer::json(201, {{"otra", "cosa"}}));
    service.on("PUT", "^/gimnasio/servicios/.*", Answer::empty(204));
    // The id decides the request: without one the plan is created with POST, with one it is
    // updated with PUT under that id, where the space in "p 1" becomes %20.
    test::runSync(servicios()->guardar(std::nullopt, OJ{{"nombre", "Yoga"}}));
    EXPECT_EQ(service.last().method, "POST");
    EXPECT_EQ(service.last().body, R"({"nombre":"Yoga"})");
    test::runSync(servicios()->guardar(QStringLiteral("p 1"), OJ{{"activo", true}}));
    EXPECT_EQ(service.last().method, "PUT");
    EXPECT_EQ(service.last().target, "/gimnasio/servicios/p%201");
}

TEST_F(SociosRepositoryTest, MembershipRequests) {
    service.on("GET", "/gimnasio/socios/s1/membresias", Answer::json(OJ::array({membresiaDelServicio()})));
    service.on("POST", "/gimnasio/socios/s1/membresias", Answer::json(201, membresiaDelServicio()));
    // One pattern covers cancelar, congelar and descongelar. The answer is arbitrary on purpose,
    // since these calls must not need a membership back.
    service.on("POST", "^/gimnasio/membresias/.*", Answer::json({{"lo", "que sea"}}));

    EXPECT_EQ(test::runSync(servicios()->membresiasDe("s1")).at(0).servicioNombre, "Pilates");
    // The caller chooses the id that is sent, uuid-1, but the result is read from the answer, m1.
    // The arguments are not in the order of the body's keys, and several are plain strings, so
    // swapped ones would compile and show up here.
    EXPECT_EQ(test::runSync(servicios()->asignar("dev", "tarjeta", "uuid-1", QStringLiteral("ord-9"), "p1", "s1")).id,
              "m1");
    EXPECT_EQ(service.last().body,
              R"({"id":"uuid-1","servicio_id":"p1","forma_pago":"tarjeta","device_id":"dev","mp_order_id":"ord-9"})");
    // Without an order id the mp_order_id key is left out of the body; it is not sent as null.
    test::runSync(servicios()->asignar("dev", "efectivo", "uuid-2", std::nullopt, "p1", "s1"));
    EXPECT_EQ(service.last().body, R"({"id":"uuid-2","servicio_id":"p1","forma_pago":"efectivo","device_id":"dev"})");

    test::runSync(servicios()->cancelar("m1"));
    EXPECT_EQ(service.last().target, "/gimnasio/membresias/m1/cancelar");
    EXPECT_EQ(service.last().body, "");
    test::runSync(servicios()->congelar("m1"));
    EXPECT_EQ(service.last().target, "/gimnasio/membresias/m1/congelar");
    test::runSync(servicios()->descongelar("m1"));
    EXPECT_EQ(service.last().target, "/gimnasio/membresias/m1/descongelar");
}

TEST_F(SociosRepositoryTest, ImportUploadsTheFileThenTheDryRunFlag) {
    const OJ reporte = {{"nuevos", 2},          {"con_servicio", 1},      {"ya_existian", 0}, {"cantidad_errores", 0},
                        {"errores", OJ::array()}, {"cantidad_avisos", 0}, {"avisos", OJ::array()}};
    service.on("POST", "/gimnasio/socios/importar", Answer::json(reporte));
    // The length is given because the data contains a zero byte, where a plain C string would end.
    // It counts 12 bytes for the heading line, 7 for the row and 2 for the last pair, 21 in all.
    const QByteArray bytes("nombre;dni\r\nAna;1\r\n\x00\xff", 21);
    // Both passes send the same file, so the flag is the one thing that changes: "1" for a dry run
    // and "0" for a real import, sent as text.
    for (const bool simular : {true, false}) {
        EXPECT_EQ(test::runSync(vencimientos()->importarSocios(bytes, "socios.xlsx", simular)).nuevos, 2);
        const auto r = service.last();
        // Stops the test if a part is missing, since the lines below index into the list.
        ASSERT_EQ(r.parts.size(), 2u);
        EXPECT_EQ(r.parts[0].name, "archivo");
        EXPECT_EQ(r.parts[0].filename, "socios.xlsx");
        EXPECT_EQ(r.parts[0].content, bytes.toStdString());
        EXPECT_EQ(r.parts[1].name, "simular");
        EXPECT_EQ(r.parts[1].content, simular ? "1" : "0");
    }
    // A report that lacks its other counts and lists is refused, even though nuevos is there.
    service.on("POST", "/gimnasio/socios/importar", Answer::json({{"nuevos", 2}}));
    EXPECT_THROW(test::runSync(vencimientos()->importarSocios(bytes, "s.csv", true)), json_read::TypeError);
}

TEST_F(SociosRepositoryTest, ExportAnswersTheBytesAsReceived) {
    // Starts with the UTF-8 byte order mark and uses CRLF line ends. Decoding the answer to text
    // and encoding it again could lose either, so the result is compared byte for byte.
    const std::string csv = "\xEF\xBB\xBFnombre;dni\r\nAna;1\r\n";
    service.on("GET", "/gimnasio/socios/exportar", Answer::text(200, csv, "text/csv"));
    EXPECT_EQ(test::runSync(vencimientos()->exportarSocios()), QByteArray::fromStdString(csv));
    // An answer without a body is a valid, empty export and not an error.
    service.on("GET", "/gimnasio/socios/exportar", Answer::empty(204));
    EXPECT_TRUE(test::runSync(vencimientos()->exportarSocios()).isEmpty());
    service.on("GET", "/gimnasio/socios/exportar", Answer::json(500, {{"message", "x"}}));
    EXPECT_THROW(test::runSync(vencimientos()->exportarSocios()), ApiError);
}
