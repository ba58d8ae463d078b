// Supplier records, the supplier's account and their requests against the fake service.
#include "intencion_de_prueba.h"
#include "app_fixture.h"
#include "json_cases.h"
#include "sent_requests.h"

#include "controllers/proveedores_controller.h"
#include "core/network/api_error.h"
#include "providers/proveedores_providers.h"
#include "core/network/respuesta_ilegible.h"

using test::Answer;

namespace proveedores_repository_test {

// activo is false here because a missing or null activo reads as true. A reader that skipped the
// key would then fail the comparison with this supplier.
Json proveedorLeidoJson() {
    return Json::parse(R"({"id": "p1", "nombre": "Bebidas del Plata", "cuit": "30-69123456-7", "contacto": "Luis",
                           "direccion": "Av. 1", "telefono": "1144445555", "email": "v@b.ar", "activo": false})");
}

// The balance sits at the top level and the movements are a page of their own under it, so the
// refusal cases reach them by paths such as /movimientos/data.
Json cuentaLeidaJson() {
    return Json::parse(R"({"saldo": 125000, "movimientos": {"data": [{"id": "m1", "tipo": "compra", "monto": 125000,
        "created_at": "2025-03-05T12:07:00Z", "usuario": null, "nota": null}], "current_page": 1, "last_page": 1, "total": 1}})");
}

Json paginaDeProveedores(const Json &item) { return {{"data", {item}}, {"current_page", 1}, {"last_page", 1}, {"total", 1}}; }

} // namespace proveedores_repository_test

using namespace proveedores_repository_test;

// The whole model is compared once, then one value at a time is changed in the same document. In
// the case lists nullopt takes the key out, nullptr sets it to null, and a case with an empty
// check must be refused by fromJson.
TEST(ProveedorModelTest, ReadsTheSupplierAndItsAccountAndRefusesWhatItMustNot) {
    const ProveedorModel p = ProveedorModel::fromJson(proveedorLeidoJson());
    EXPECT_EQ(p, (ProveedorModel{"p1", "Bebidas del Plata", "30-69123456-7", "Luis", "Av. 1", "1144445555", "v@b.ar", false}));
    // Optional texts such as cuit and email may be null or absent, and activo falls back to true.
    // A value of the wrong type is refused, not converted: the text "si" is no boolean and the
    // number 1144 is no phone.
    test::expectJsonCases<ProveedorModel>(
        proveedorLeidoJson(),
        {
            {"/activo", std::nullopt, [](const ProveedorModel &m) { EXPECT_TRUE(m.activo); }},
            {"/activo", nullptr, [](const ProveedorModel &m) { EXPECT_TRUE(m.activo); }},
            {"/cuit", nullptr, [](const ProveedorModel &m) { EXPECT_FALSE(m.cuit); }},
            {"/email", std::nullopt, [](const ProveedorModel &m) { EXPECT_FALSE(m.email); }},
            {"/nombre", 3, {}},
            {"/id", std::nullopt, {}},
            {"/activo", "si", {}},
            {"/telefono", 1144, {}},
        },
        ProveedorModel::fromJson);

    const auto cuenta = ProveedorCuentaCorrienteModel::fromJson(cuentaLeidaJson());
    EXPECT_EQ(cuenta.saldo, 125000);
    ASSERT_EQ(cuenta.movimientos.data.size(), 1u);
    EXPECT_EQ(cuenta.movimientos.data.at(0).tipo, "compra");
    // Amounts must be whole JSON numbers, so the text "125000" and the fraction 1250.5 both fail.
    // A null data list is refused too; it does not count as an empty page.
    test::expectJsonCases<ProveedorCuentaCorrienteModel>(cuentaLeidaJson(),
                                                         {
                                                             {"/saldo", "125000", {}},
                                                             {"/saldo", 1250.5, {}},
                                                             {"/movimientos", std::nullopt, {}},
                                                             {"/movimientos/data", nullptr, {}},
                                                         },
                                                         ProveedorCuentaCorrienteModel::fromJson);
}

class ProveedoresRepositoryTest : public test::AppFixture {
protected:
    std::shared_ptr<ProveedoresRepository> repo() {
        return container().read(proveedores_providers::proveedoresRepositoryProvider);
    }
};

// The id p/1 holds a slash on purpose. Routes are registered with the plain path while the target
// keeps the sent form, so p%2F1 shows that the id travels as one path segment and does not split
// into two.
TEST_F(ProveedoresRepositoryTest, RequestsAndTheirAnswers) {
    service.on("GET", "/proveedores", Answer::json(paginaDeProveedores(proveedorLeidoJson())));
    service.on("GET", "/proveedores/p/1", Answer::json(proveedorLeidoJson()));
    service.on("POST", "/proveedores", Answer::json(201, proveedorLeidoJson()));
    service.on("PUT", "/proveedores/p/1", Answer::json(proveedorLeidoJson()));
    service.on("GET", "/proveedores/p/1/compras", Answer::json({{"data", Json::array()}, {"current_page", 1}, {"last_page", 1}, {"total", 0}}));
    service.on("GET", "/proveedores/p/1/cuenta-corriente", Answer::json(cuentaLeidaJson()));
    service.on("POST", "/proveedores/p/1/pagos", Answer::json(201, {{"saldo", 25000}}));

    // llamar makes one call, and may check what it returns; the other fields are what the service
    // must have received from it.
    struct Caso {
        std::function<void()> llamar;
        const char *metodo, *destino, *cuerpo;
    };
    // A null search adds no query, the same as no argument. "bebidas & co+" becomes
    // bebidas%20%26%20co%2B, since a bare & would begin another parameter and a bare + can be read
    // as a space. Optional values stay in the body as null: cuit in the update, nota in the
    // payment. Bodies are compared as text, so key order counts, and OrderedJson keeps it.
    const std::vector<Caso> casos{
        {[&] { test::runSync(repo()->listar()); }, "GET", "/proveedores", ""},
        {[&] { test::runSync(repo()->listar(QString())); }, "GET", "/proveedores", ""},
        {[&] { test::runSync(repo()->listar(QStringLiteral("bebidas & co+"))); }, "GET",
         "/proveedores?search=bebidas%20%26%20co%2B", ""},
        {[&] { EXPECT_FALSE(test::runSync(repo()->ver("p/1")).activo); }, "GET", "/proveedores/p%2F1", ""},
        {[&] { test::runSync(repo()->crear(OrderedJson{{"nombre", "X"}})); }, "POST", "/proveedores", R"({"nombre":"X"})"},
        {[&] { test::runSync(repo()->actualizar("p/1", OrderedJson{{"nombre", "X"}, {"cuit", nullptr}})); }, "PUT",
         "/proveedores/p%2F1", R"({"nombre":"X","cuit":null})"},
        {[&] { EXPECT_TRUE(test::runSync(repo()->compras("p/1")).data.empty()); }, "GET", "/proveedores/p%2F1/compras", ""},
        {[&] { EXPECT_EQ(test::runSync(repo()->cuentaCorriente("p/1")).saldo, 125000); }, "GET",
         "/proveedores/p%2F1/cuenta-corriente", ""},
        {[&] { EXPECT_EQ(test::runSync(repo()->registrarPago(test::intencion(), "p/1", "tarjeta", 100000, std::nullopt)), 25000); }, "POST",
         "/proveedores/p%2F1/pagos", R"({"id":"*","monto":100000,"forma_pago":"tarjeta","nota":null,"device_id":"dev-1"})"},
        {[&] { test::runSync(repo()->registrarPago(test::intencion(), "p/1", "efectivo", 5, QStringLiteral("Factura 12"))); }, "POST",
         "/proveedores/p%2F1/pagos", R"({"id":"*","monto":5,"forma_pago":"efectivo","nota":"Factura 12","device_id":"dev-1"})"},
    };
    // Must come before the loop: both payment cases expect dev-1 in their body, and it is read
    // from the secure store.
    fakes.secureStore->values.insert(QStringLiteral("device_id"), QStringLiteral("dev-1"));
    for (const Caso &c : casos) {
        c.llamar();
        const auto r = service.last();
        EXPECT_EQ(r.method, c.metodo);
        EXPECT_EQ(r.target, c.destino);
        // The id of a payment is not known beforehand, so it is compared as "*"; every other
        // character of the body must match.
        EXPECT_EQ(test::conIdComodin(r.body), c.cuerpo) << c.destino;
    }

    // Takes the place of the answer registered above for the same route. The status is still 201,
    // but a balance sent as text must end in RespuestaIlegible and not be read as 25000.
    service.on("POST", "/proveedores/p/1/pagos", Answer::json(201, {{"saldo", "25000"}}));
    EXPECT_THROW(test::runSync(repo()->registrarPago(test::intencion(), "p/1", "efectivo", 5, std::nullopt)), RespuestaIlegible);
}

TEST_F(ProveedoresRepositoryTest, TheListFollowsTheSearchOfTheFilter) {
    service.on("GET", "/proveedores", Answer::json(paginaDeProveedores(proveedorLeidoJson())));
    // Reads the provider's future anew on each call, so that a call after a filter change waits
    // for the list of that filter.
    const auto lista = [&] { return test::runSync(container().read(proveedores_controller::proveedoresListProvider.future())); };
    lista();
    EXPECT_EQ(service.last().target, "/proveedores");
    container().read(proveedores_controller::proveedorFiltrosProvider.notifier())->buscar(QStringLiteral("beb"));
    lista();
    EXPECT_EQ(service.last().target, "/proveedores?search=beb");
    // A null search clears the filter: the target goes back to the bare path, with no empty search
    // parameter left behind.
    container().read(proveedores_controller::proveedorFiltrosProvider.notifier())->buscar(QString());
    lista();
    EXPECT_EQ(service.last().target, "/proveedores");
    // The path is matched without its query, so the search request counts as well. Three reads
    // gave three requests, which shows that changing the filter sent none of its own.
    EXPECT_EQ(service.requests("GET", "/proveedores").size(), 3u);
}
