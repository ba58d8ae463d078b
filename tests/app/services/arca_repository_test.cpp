// ArcaRepository against the fake service: exact requests, the connection test's two outcomes.
#include "providers/arca_providers.h"

#include "app_fixture.h"
#include "core/json/json_read.h"
#include "core/network/api_error.h"

using test::Answer;

// Takes the repository from the container, so its requests go to the fixture's fake service
// through the same wiring the providers set up.
class ArcaRepositoryTest : public test::AppFixture {
protected:
    std::shared_ptr<ArcaRepository> repo() { return container().read(arca_providers::arcaRepositoryProvider); }
};

namespace arca_repository_test {

// Answers the read, the save and the certificate upload alike, so the values checked after a save
// come from here and not from what was sent.
nlohmann::ordered_json configuracion() {
    return {{"cuit", "20123456789"}, {"razon_social", "Gym SRL"}, {"condicion_iva", "monotributista"},
            {"punto_venta", 4}, {"tiene_clave", true}};
}

nlohmann::ordered_json comprobante() {
    return {{"id", "c9"},          {"estado", "rechazado"}, {"letra", "C"},           {"tipo", 11},
            {"punto_venta", 4},    {"importe_total", 5000}, {"importe_neto", 5000}, {"error", "CUIT inválido"}};
}

} // namespace arca_repository_test

TEST_F(ArcaRepositoryTest, EachOperationSendsItsRequest) {
    using namespace arca_repository_test;
    service.on("GET", "/arca/estado", Answer::json({{"activo", true}}));
    service.on("GET", "/arca/configuracion", Answer::json(configuracion()));
    service.on("PUT", "/arca/configuracion", Answer::json(configuracion()));
    service.on("POST", "/arca/pedido-certificado",
               Answer::json({{"archivo", "pedido.csr"}, {"csr", "-----BEGIN CERTIFICATE REQUEST-----"}}));
    service.on("POST", "/arca/certificado", Answer::json(configuracion()));
    // The id is matched by a pattern. This one cannot catch the link route below, since
    // "/factura/enlace" does not contain "/facturar".
    service.on("POST", "^/ventas/.*/facturar", Answer::json(comprobante()));
    service.on("POST", "^/ventas/.*/factura/enlace",
               Answer::json({{"enlace", "https://f.example/x"}, {"whatsapp", "https://wa.me/?text=x"}}));

    EXPECT_TRUE(test::runSync(repo()->estado()).activo);
    EXPECT_EQ(test::runSync(repo()->configuracion())->puntoVenta, 4);
    // An ordered_json keeps the keys as inserted, which lets the sent body be compared as text
    // below; a plain json object would sort "activo" first.
    const nlohmann::ordered_json datos{{"cuit", "20123456789"}, {"punto_venta", 4}, {"activo", false}};
    // The data sent has no "tiene_clave", so true can only come from the answer.
    EXPECT_TRUE(test::runSync(repo()->guardar(datos)).tieneClave);
    const auto pedido = test::runSync(repo()->pedidoCertificado());
    EXPECT_EQ(pedido.archivo, "pedido.csr");
    EXPECT_EQ(pedido.csr, "-----BEGIN CERTIFICATE REQUEST-----");
    test::runSync(repo()->subirCertificado("-----BEGIN CERTIFICATE-----\nMIIB"));
    // The space and the slash must be escaped, giving "v%201%2F2"; a bare slash would split the id
    // into two path segments.
    const ComprobanteArcaModel c = test::runSync(repo()->facturar("v 1/2"));
    EXPECT_TRUE(c.rechazado());
    EXPECT_EQ(c.error, "CUIT inválido");
    const auto enlace = test::runSync(repo()->enlaceFactura("v1"));
    EXPECT_EQ(enlace.enlace, "https://f.example/x");
    EXPECT_EQ(enlace.whatsapp, "https://wa.me/?text=x");

    struct Expected {
        const char *method, *target, *body;
    };
    // Rows are matched to the calls above by position, so a new call needs its row at the same
    // place. An empty body means the request carries none, and the line break of the certificate
    // shows up as the JSON escape \n.
    const Expected expected[] = {
        {"GET", "/arca/estado", ""},
        {"GET", "/arca/configuracion", ""},
        {"PUT", "/arca/configuracion", R"({"cuit":"20123456789","punto_venta":4,"activo":false})"},
        {"POST", "/arca/pedido-certificado", ""},
        {"POST", "/arca/certificado", R"({"certificado":"-----BEGIN CERTIFICATE-----\nMIIB"})"},
        {"POST", "/ventas/v%201%2F2/facturar", ""},
        {"POST", "/ventas/v1/factura/enlace", ""},
    };
    const auto log = service.requests();
    // Stops the test on a different count, since the loop would otherwise index past the end of
    // the expected rows.
    ASSERT_EQ(log.size(), std::size(expected));
    for (size_t i = 0; i < log.size(); ++i) {
        SCOPED_TRACE(expected[i].target);
        EXPECT_EQ(log[i].method, expected[i].method);
        EXPECT_EQ(log[i].target, expected[i].target);
        EXPECT_EQ(log[i].body, expected[i].body);
    }
}

TEST_F(ArcaRepositoryTest, ConfigurationThatIsNoObjectMeansNotSetUp) {
    // Both null and an empty array read as "no configuration yet", not as an error.
    for (const auto &body : {nlohmann::ordered_json(nullptr), nlohmann::ordered_json::array()}) {
        service.clearRoutes();
        service.on("GET", "/arca/configuracion", Answer::json(body));
        EXPECT_EQ(test::runSync(repo()->configuracion()), std::nullopt) << body.dump();
    }
    service.clearRoutes();
    // An object is taken as a configuration, so one with missing fields throws instead of passing
    // for "not set up".
    service.on("GET", "/arca/configuracion", Answer::json({{"cuit", "1"}}));
    EXPECT_THROW(test::runSync(repo()->configuracion()), json_read::TypeError);
}

TEST_F(ArcaRepositoryTest, ConnectionTestReportsTheServicesComplaint) {
    // Each probar() call uses up the next answer, so the six calls below must stay in this order.
    service.on("POST", "/arca/probar",
               std::vector<Answer>{
                   Answer::json({{"message", "Conexión correcta"}, {"ultimos", {{"1", 120}, {"6", 0}}}}),
                   Answer::json(422, {{"message", "El certificado venció"}}),
                   Answer::json(500, {{"error", "sin mensaje"}}),
                   Answer::text(502, "Bad gateway"),
                   Answer::json({{"message", "ok"}, {"ultimos", {{"1", 1.5}}}}),
                   Answer::dropped(),
               });

    const ArcaRepository::Prueba bien = test::runSync(repo()->probar());
    EXPECT_TRUE(bien.ok);
    EXPECT_EQ(bien.mensaje, "Conexión correcta");
    // The keys arrive as strings and stay so; a last number of 0 is kept as an entry.
    EXPECT_EQ(bien.ultimos, (std::map<QString, qint64>{{"1", 120}, {"6", 0}}));

    // A 422 with a text message is a result and not an exception: ok is false, the message is the
    // service's and the map is empty.
    const ArcaRepository::Prueba rechazada = test::runSync(repo()->probar());
    EXPECT_EQ(rechazada, (ArcaRepository::Prueba{"El certificado venció", false, {}}));

    // The 500 has an "error" text but no "message", so there is nothing to report as a result and
    // it throws.
    EXPECT_THROW(test::runSync(repo()->probar()), ApiError) << "an error answer without a text message";
    EXPECT_THROW(test::runSync(repo()->probar()), ApiError) << "an error answer that is not an object";
    // The message alone would be readable, but 1.5 makes the whole answer fail; it is not cut down
    // to 1.
    EXPECT_THROW(test::runSync(repo()->probar()), json_read::TypeError) << "a number that is not an integer";
    EXPECT_THROW(test::runSync(repo()->probar()), ApiError) << "no answer";
}
