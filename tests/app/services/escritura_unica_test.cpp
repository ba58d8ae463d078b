// Every write that moves money or stock sends a client id as its first key "id", made before
// its first attempt and kept until an answer settles it: the same write sent again after a
// lost answer carries the same id, a write answered (accepted or refused) is not reused.
#include "app_fixture.h"
#include "local_database_fixture.h"

#include "core/network/api_error.h"
#include "providers/articulos_providers.h"
#include "providers/clientes_providers.h"
#include "providers/compras_providers.h"
#include "providers/notas_credito_providers.h"
#include "providers/presupuestos_providers.h"
#include "providers/proveedores_providers.h"
#include "providers/remitos_providers.h"

#include <functional>

using test::Answer;

namespace escritura_unica_test {

struct Escritura {
    std::string nombre;
    std::string ruta; // the route's path on the fake service
    // Sends the write; `otra` sends a different one (another amount, say).
    std::function<void(state::ProviderContainer &, bool otra)> enviar;
};

template <typename P> auto repo(state::ProviderContainer &c, const P &provider) { return c.read(provider); }

std::vector<Escritura> escrituras() {
    return {
        {"pago de cliente", "/clientes/c1/pagos",
         [](state::ProviderContainer &c, bool otra) {
             test::runSync(repo(c, clientes_providers::clientesRepositoryProvider)
                               ->registrarPago("c1", "efectivo", otra ? 200 : 100, std::nullopt));
         }},
        {"pago a proveedor", "/proveedores/p1/pagos",
         [](state::ProviderContainer &c, bool otra) {
             test::runSync(repo(c, proveedores_providers::proveedoresRepositoryProvider)
                               ->registrarPago("p1", "transferencia", otra ? 200 : 100, QStringLiteral("Factura")));
         }},
        {"compra", "/compras",
         [](state::ProviderContainer &c, bool otra) {
             ArticuloModel a;
             a.id = QStringLiteral("a1");
             test::runSync(repo(c, compras_providers::comprasRepositoryProvider)
                               ->crear({"p1", "cuenta_corriente", true, {}, {{a, otra ? 5 : 4, 1250}}}));
         }},
        {"remito", "/remitos",
         [](state::ProviderContainer &c, bool otra) {
             test::runSync(repo(c, remitos_providers::remitosRepositoryProvider)->crear(std::nullopt, {{"a1", otra ? 3 : 2}}));
         }},
        {"nota de crédito", "/ventas/v1/notas-credito",
         [](state::ProviderContainer &c, bool otra) {
             test::runSync(repo(c, notas_credito_providers::notasCreditoRepositoryProvider)
                               ->crear("v1", {{"vi1", otra ? 2 : 1}}, QStringLiteral("Roto")));
         }},
        {"ajuste de stock", "/articulos/a1/ajustar-stock",
         [](state::ProviderContainer &c, bool otra) {
             test::runSync(repo(c, articulos_providers::articulosRepositoryProvider)->ajustarStock("a1", otra ? -2 : 5, "Conteo"));
         }},
        {"precios masivos", "/articulos/actualizar-precios-masivo",
         [](state::ProviderContainer &c, bool otra) {
             test::runSync(repo(c, articulos_providers::articulosRepositoryProvider)
                               ->actualizarPreciosMasivo("precio_venta", QStringLiteral("Villa"), std::nullopt, "porcentaje", otra ? 5 : 10));
         }},
        {"presupuesto a venta", "/presupuestos/q1/convertir-venta",
         [](state::ProviderContainer &c, bool otra) {
             test::runSync(repo(c, presupuestos_providers::presupuestosRepositoryProvider)
                               ->convertirAVenta("q1", otra ? "tarjeta" : "efectivo"));
         }},
        {"remito a venta", "/remitos/r1/convertir-venta",
         [](state::ProviderContainer &c, bool otra) {
             test::runSync(repo(c, remitos_providers::remitosRepositoryProvider)->convertirAVenta("r1", otra ? "tarjeta" : "efectivo"));
         }},
    };
}

class EscrituraUnicaTest : public test::AppFixture {
protected:
    // Sends `e` and answers the id its request carried, first among its keys.
    std::string enviar(const Escritura &e, bool otra = false) {
        service.clearRequests();
        try {
            e.enviar(container(), otra);
        } catch (const std::exception &) {
            // Refused, unanswered or unreadable: only the id sent matters here.
        }
        const auto pedidos = service.requests("POST", e.ruta);
        if (pedidos.size() != 1) {
            ADD_FAILURE() << pedidos.size() << " requests";
            return {};
        }
        const auto cuerpo = pedidos.front().json();
        EXPECT_EQ(cuerpo.begin().key(), "id");
        const std::string id = cuerpo.value("id", "");
        EXPECT_TRUE(test::esUuidV4(QString::fromStdString(id))) << id;
        return id;
    }
};

} // namespace escritura_unica_test

using namespace escritura_unica_test;

TEST_F(EscrituraUnicaTest, AnUnansweredWriteKeepsItsIdUntilAnAnswerSettlesIt) {
    fakes.secureStore->values.insert(QStringLiteral("device_id"), QStringLiteral("dev-1"));
    for (const Escritura &e : escrituras()) {
        SCOPED_TRACE(e.nombre);
        service.on("POST", e.ruta,
                   std::vector<Answer>{Answer::dropped(), Answer::dropped(), Answer::json(201, {{"saldo", 0}}),
                                       Answer::json(201, {{"saldo", 0}}),
                                       Answer::json(422, {{"message", "No."}, {"errors", nlohmann::json::object()}}),
                                       Answer::json(201, {{"saldo", 0}})});
        const std::string primera = enviar(e);
        EXPECT_NE(enviar(e, true), primera) << "another write while the first is unsettled";
        EXPECT_EQ(enviar(e), primera) << "the retry after no answer, now accepted";
        const std::string nueva = enviar(e);
        EXPECT_NE(nueva, primera) << "an accepted write's id is not reused";
        const std::string rechazada = enviar(e);
        EXPECT_NE(rechazada, nueva);
        EXPECT_NE(enviar(e), rechazada) << "a refused write's id is not reused";
    }
}
