/*
 * Supplies the JSON bodies and the tear-down that tests of the sales pages share. Items nest
 * inside a sale, and a list of sales or credit notes can be wrapped in the page envelope. Each
 * call builds a new value, so a test can change one body without touching another. The fixture
 * adds only a tear-down step on top of the administrator's pages.
 */
#pragma once

// The sales pages (list, detail, invoice box, Point charges, credit notes) offscreen at
// 1280x800 for an administrator, with the service's sale records built by small helpers.

#include "app/screens/admin_pages_fixture.h"

#include "controllers/notas_credito_controller.h"
#include "providers/arca_providers.h"
#include "providers/ventas_providers.h"

namespace test {

using OJson = nlohmann::ordered_json;

inline OJson ventaItemJson(const char *id, const char *descripcion, qint64 cantidad, qint64 unitario) {
    // The subtotal is derived from the other two arguments: 3 units at 1000 give 3000.
    return {{"id", id},
            {"articulo", {{"descripcion", descripcion}}},
            {"cantidad", cantidad},
            {"precio_unitario", unitario},
            {"subtotal", cantidad * unitario}};
}

// Sale 12 of 3 units of "Agua" and 1 "Barra", paid in cash, by the seller "Ana".
inline OJson ventaJson(const char *id = "v1", qint64 numero = 12, const char *estado = "completada") {
    // The amounts are fixed and agree with the items: 3 * 1000 + 1 * 2000 = 5000, less the 500
    // discount = 4500. Changing the items does not recompute them.
    return {{"id", id},
            {"numero", numero},
            {"total", 4500},
            {"subtotal", 5000},
            {"descuento", 500},
            {"forma_pago", "efectivo"},
            {"tipo_comprobante", "ticket"},
            {"estado", estado},
            {"created_at", "2025-03-05T12:07:00Z"},
            {"vendedor", {{"name", "Ana"}}},
            {"items", {ventaItemJson("i1", "Agua", 3, 1000), ventaItemJson("i2", "Barra", 1, 2000)}}};
}

inline OJson paginaJson(const OJson &data, int actual = 1, int ultima = 1) {
    // The total counts only the rows passed in, even when the last page is above 1.
    return {{"data", data}, {"current_page", actual}, {"last_page", ultima}, {"per_page", 20}, {"total", data.size()}};
}

inline OJson notaCreditoJson(const char *id, qint64 numero, qint64 total, const char *motivo, OJson items = OJson::array(),
                             OJson ventaNumero = 12) {
    OJson n = {{"id", id}, {"numero", numero}, {"total", total}, {"motivo", motivo},
               {"created_at", "2025-03-06T15:00:00Z"}, {"items", items}};
    // A null sale number leaves the "venta" key out altogether instead of sending it as null.
    if (!ventaNumero.is_null()) n["venta"] = {{"numero", ventaNumero}};
    return n;
}

class VentasPagesFixture : public AdminPagesFixture {
protected:
    void TearDown() override {
        // The sales providers are dealt with first, while whatever the base tear-down releases
        // still exists.
        quieto(ventas_providers::ventasListProvider);
        quieto(ventas_providers::ventasEstadisticasProvider);
        quieto(ventas_providers::ventasEstadisticasMensualesProvider);
        quieto(ventas_providers::productosMasVendidosProvider);
        quieto(notas_credito_controller::notasCreditoListProvider);
        AdminPagesFixture::TearDown();
    }
};

} // namespace test
