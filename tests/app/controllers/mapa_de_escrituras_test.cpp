// The map of writes: every write has its row, how it ended picks what is read again, and what
// it changed is read again from the service whether or not a page watches it.
#include "app_fixture.h"
#include "run_sync.h"

#include "controllers/mapa_de_escrituras.h"
#include "controllers/proveedores_controller.h"
#include "core/network/api_error.h"

#include <gtest/gtest.h>

#include <algorithm>

using test::Answer;
using OJson = nlohmann::ordered_json;
using mapa_de_escrituras::Dato;
using mapa_de_escrituras::Escritura;

namespace mapa_de_escrituras_test {

bool incluye(const std::vector<Dato> &datos, Dato d) { return std::find(datos.begin(), datos.end(), d) != datos.end(); }

// The service answered and said no, so the write did not happen.
std::exception_ptr rechazo() { return std::make_exception_ptr(ApiError(ApiResponse{.status = 422, .body = {}})); }
// The request went out and nothing came back, so the outcome is unknown.
std::exception_ptr sinRespuesta() { return std::make_exception_ptr(ApiError::enviadoSinRespuesta(QStringLiteral("time-out"))); }

// What a write must read again at the least: cambiados may return more than is listed. An empty
// trasRechazo is the exception, because comprobar then requires that a refusal reads nothing
// again.
struct Esperado {
    Escritura escritura;
    std::vector<Dato> trasHacerse; // among others
    std::vector<Dato> trasRechazo; // among others
};

class MapaDeEscriturasTest : public test::AppFixture {};

// Each write reads again at least what `casos` expects, by how it ended.
void comprobar(const std::vector<Esperado> &casos) {
    for (const Esperado &c : casos) {
        SCOPED_TRACE(mapa_de_escrituras::nombre(c.escritura).toStdString());
        // Each expected item is checked for both outcomes that count as done: a null
        // exception_ptr, meaning success, and a request left without an answer.
        for (Dato d : c.trasHacerse) {
            EXPECT_TRUE(incluye(mapa_de_escrituras::cambiados(c.escritura, nullptr), d)) << mapa_de_escrituras::nombre(d).toStdString();
            // No answer: the service may hold it, so it counts as done.
            EXPECT_TRUE(incluye(mapa_de_escrituras::cambiados(c.escritura, sinRespuesta()), d))
                << mapa_de_escrituras::nombre(d).toStdString();
        }
        for (Dato d : c.trasRechazo)
            EXPECT_TRUE(incluye(mapa_de_escrituras::cambiados(c.escritura, rechazo()), d)) << mapa_de_escrituras::nombre(d).toStdString();
        // Without this an empty list would check nothing, as the loop above would have no passes.
        if (c.trasRechazo.empty()) {
            EXPECT_TRUE(mapa_de_escrituras::cambiados(c.escritura, rechazo()).empty());
        }
    }
}

} // namespace mapa_de_escrituras_test

using namespace mapa_de_escrituras_test;

// Guards the map as writes are added: each one needs a row that reads something again when done,
// and a name of its own.
TEST_F(MapaDeEscriturasTest, EveryWriteHasItsRowAndADistinctName) {
    QStringList nombres;
    for (Escritura e : mapa_de_escrituras::todas()) {
        EXPECT_FALSE(mapa_de_escrituras::efectoDe(e).trasHacerse.empty()) << mapa_de_escrituras::nombre(e).toStdString();
        nombres << mapa_de_escrituras::nombre(e);
    }
    // Uses arcaConfigurada as the last enumerator, counting from zero, so its value plus one is
    // the number of writes. If a write is added after it, this line has to name the new last one.
    EXPECT_EQ(static_cast<size_t>(nombres.size()), static_cast<size_t>(Escritura::arcaConfigurada) + 1);
    // Two writes with the same name would collapse into one here and leave fewer names than
    // writes.
    nombres.removeDuplicates();
    EXPECT_EQ(static_cast<size_t>(nombres.size()), mapa_de_escrituras::todas().size());
}

TEST_F(MapaDeEscriturasTest, WhatIsReadAgainAfterWritesThatMoveMoneyStockOrADocumentsState) {
    // The third column tells refusals apart. A refused payment reads the balance again, and a
    // refused cancellation or conversion reads its document, as the data on screen may be out of
    // date. A refused purchase, stock change, price update or import reads nothing.
    const std::vector<Esperado> casos{
        {Escritura::membresiaCobrada,
         {Dato::socio, Dato::cliente, Dato::cuentaDeCliente, Dato::estadisticasDeCliente, Dato::ventasDeCliente,
          Dato::membresiasDeSocio, Dato::ventas, Dato::estadisticasDeVentas, Dato::caja},
         {Dato::socio, Dato::cuentaDeCliente}},
        {Escritura::pagoDeCliente, {Dato::cuentaDeCliente, Dato::socio, Dato::caja}, {Dato::cuentaDeCliente, Dato::socio}},
        {Escritura::compraRegistrada, {Dato::cuentaDeProveedor, Dato::proveedor, Dato::comprasDeProveedor, Dato::caja, Dato::articulo}, {}},
        {Escritura::compraAnulada, {Dato::cuentaDeProveedor, Dato::caja, Dato::articulo, Dato::compra}, {Dato::compra}},
        {Escritura::pagoAProveedor, {Dato::cuentaDeProveedor, Dato::proveedor, Dato::caja}, {Dato::cuentaDeProveedor}},
        {Escritura::remitoConvertido, {Dato::remito, Dato::ventas, Dato::caja, Dato::cuentaDeCliente}, {Dato::remito}},
        {Escritura::presupuestoConvertido, {Dato::presupuesto, Dato::ventas, Dato::caja, Dato::articulo}, {Dato::presupuesto}},
        {Escritura::stockAjustado, {Dato::articulo, Dato::articulos, Dato::faltantes}, {}},
        {Escritura::preciosActualizados, {Dato::articulo, Dato::articulos}, {}},
        {Escritura::articulosImportados, {Dato::articulo, Dato::articulos}, {}},
        {Escritura::ventaRegistrada,
         {Dato::caja, Dato::notificaciones, Dato::articulo, Dato::cuentaDeCliente, Dato::ventas, Dato::estadisticasDeVentas},
         {}},
        {Escritura::sociosImportados, {Dato::socios, Dato::clientes}, {}},
    };
    comprobar(casos);
}

TEST_F(MapaDeEscriturasTest, WhatIsReadAgainAfterTheGymsAndTheAdministrationsWrites) {
    // The refusal column is empty in all these rows, so comprobar also requires that none of these
    // writes reads anything again when refused.
    comprobar({
        {Escritura::rutinaGuardada, {Dato::rutinasDeSocio, Dato::rutina}, {}},
        {Escritura::rutinaEliminada, {Dato::rutinasDeSocio}, {}},
        {Escritura::ejercicioCreado, {Dato::ejerciciosPropios}, {}},
        {Escritura::servicioGuardado, {Dato::servicios}, {}},
        {Escritura::configuracionDeIngresos, {Dato::configuracionDeIngresos, Dato::vencimientos}, {}},
        {Escritura::tabletRevocada, {Dato::tablets}, {}},
        {Escritura::ingresoPermitido, {Dato::ingresos}, {}},
        {Escritura::empleadoCambiado, {Dato::empleados}, {}},
        {Escritura::terminalCambiada, {Dato::terminales}, {}},
        {Escritura::cajaCerradaADistancia, {Dato::terminales, Dato::caja, Dato::historialDeCaja}, {}},
        {Escritura::arcaConfigurada, {Dato::arca}, {}},
    });
}

TEST_F(MapaDeEscriturasTest, ARefusedSupplierPaymentStillReadsTheBalanceAgainWithNoPageOpen) {
    // An account with no movements, so that the two answers differ only in the balance.
    const auto cuentaCon = [](int saldo) {
        return Answer::json(OJson{{"saldo", saldo},
                                  {"movimientos", {{"data", OJson::array()}, {"current_page", 1}, {"last_page", 1}, {"total", 0}}}});
    };
    // The answers are served in order: the first read gets 10000 and the next 7000. The balance
    // alone then shows whether a value came from the service again or was kept from before.
    service.on("GET", "/proveedores/p1/cuenta-corriente", std::vector<Answer>{cuentaCon(10000), cuentaCon(7000)});
    const auto cuenta = proveedores_controller::proveedorCuentaCorrienteProvider(QStringLiteral("p1"));
    // Reads the future without subscribing, so no listener is there to bring about the second
    // read.
    EXPECT_EQ(test::runSync(container().read(cuenta.future())).saldo, 10000);

    // The co_return is never reached, but it makes the lambda a coroutine. The exception is thus
    // stored in the task and comes out when the task is awaited inside registrar. In a plain
    // function it would be thrown by the call pago(), before registrar had started.
    auto pago = []() -> async::Task<qint64> {
        throw ApiError(ApiResponse{.status = 422, .body = {{"message", "El monto supera el saldo."}}});
        co_return 0;
    };
    // The refusal must still reach the caller, who has to report it; reading the balance again
    // does not swallow it.
    EXPECT_THROW(test::runSync(mapa_de_escrituras::registrar(Escritura::pagoAProveedor, {.proveedor = QStringLiteral("p1")}, pago())),
                 ApiError);
    // Getting 7000 shows that the 10000 loaded earlier was dropped after the refusal, and the
    // count below that it took a single further request.
    EXPECT_EQ(test::runSync(container().read(cuenta.future())).saldo, 7000);
    EXPECT_EQ(service.requests("GET", "/proveedores/p1/cuenta-corriente").size(), 2u);
}
