/*
 * Builds the service's JSON for one customer and registers it on the scripted service, for the
 * list, detail and form tests to share. The builders return plain values with defaults, so a test
 * changes only the fields it is about. servirCliente puts them together into the four answers that
 * a detail page needs. A test that wants one of them to fail or to wait sets that path again
 * afterwards. Amounts are whole cents throughout.
 */
#pragma once

// The customer pages offscreen: the register pages' fixture (a user of the test's choosing, a
// real local database, the scripted service, this computer "dev-1") and the service's answers
// about one customer.

#include "app/screens/caja/caja_pages_fixture.h"

#include "core/widgets/pagina_con_estados.h"

namespace test {

inline OJson clienteJson(const std::string &id = "c1", const std::string &nombre = "Lucía Pérez") {
    return {{"id", id},
            {"nombre", nombre},
            {"dni_cuit", "27301112224"},
            {"condicion_iva", "monotributista"},
            {"direccion", "San Martín 1200"},
            {"telefono", "2615550101"},
            {"email", nullptr},
            {"zona", "Centro"},
            {"porcentaje_descuento", 15},
            {"activo", true},
            {"limite_cuenta_corriente", 10000}};
}

// A single page that is also the last one. The total is taken before the data is moved away, since
// the moved value could no longer be counted on.
inline OJson paginaDe(OJson data) {
    const auto total = data.size();
    return {{"data", std::move(data)}, {"current_page", 1}, {"last_page", 1}, {"total", total}};
}

inline OJson movimientoJson(const std::string &id, const std::string &tipo, qint64 monto,
                            OJson usuario = {{"name", "Ana"}}, OJson nota = nullptr) {
    return {{"id", id},         {"tipo", tipo},        {"monto", monto},
            {"created_at", "2026-03-05T15:30:00Z"}, {"usuario", std::move(usuario)}, {"nota", std::move(nota)}};
}

// The default limit is 10000. Pass an explicit null for a customer without a limit.
inline OJson cuentaJson(qint64 saldo, OJson limite = 10000, OJson movimientos = OJson::array()) {
    return {{"saldo", saldo}, {"limite", std::move(limite)}, {"movimientos", paginaDe(std::move(movimientos))}};
}

// The zero, the single sale and the half peso are there to exercise the texts: "0 ventas", "1
// venta" and "$12345.50".
inline OJson estadisticasJson() {
    return {{"hoy", {{"total", 0}, {"cantidad", 0}}},
            {"mes", {{"total", 250000}, {"cantidad", 1}}},
            {"anio", {{"total", 1234550}, {"cantidad", 7}}}};
}

inline OJson ventaClienteJson(const std::string &id, int numero, qint64 total, const char *formaPago = "efectivo",
                              const char *estado = "completada") {
    return {{"id", id},          {"numero", numero}, {"total", total},
            {"forma_pago", formaPago}, {"tipo_comprobante", "X"}, {"estado", estado},
            {"created_at", "2026-03-05T15:30:00Z"}};
}

class ClientesPagesFixture : public CajaPagesFixture {
protected:
    // Every request of one customer's detail answered as given.
    void servirCliente(const std::string &id, OJson cliente, OJson cuenta, OJson ventas = OJson::array()) {
        const std::string base = "/clientes/" + id;
        service.on("GET", base, Answer::json(cliente));
        service.on("GET", base + "/cuenta-corriente", Answer::json(cuenta));
        // The figures are the same for every customer; a test that needs others replaces this
        // answer.
        service.on("GET", base + "/estadisticas", Answer::json(estadisticasJson()));
        service.on("GET", base + "/ventas", Answer::json(paginaDe(std::move(ventas))));
    }
};

} // namespace test
