// Each kind of queued operation is, once replayed, the write of the map it repeats, with the
// records it touched.
#include "controllers/escrituras_de_la_sincronizacion.h"

#include <gtest/gtest.h>

using mapa_de_escrituras::Escritura;
using OJson = nlohmann::ordered_json;

namespace escrituras_de_la_sincronizacion_test {

TEST(EscriturasDeLaSincronizacion, EachQueuedKindIsTheWriteItRepeats) {
    // One exception is shared by all the cases. Copies of an exception_ptr compare equal when they
    // point to the same exception, so the last check proves it was passed on, not rebuilt.
    const auto error = std::make_exception_ptr(std::runtime_error("422"));
    const struct {
        const char *tipo;
        OJson payload;
        std::optional<Escritura> escritura;
        // The records expected from the payload. A sale gives its id as venta and its cliente_id
        // as cliente, with a null cliente_id giving no key at all; a new customer gives its own id
        // as cliente. Movements and tills give neither.
        std::optional<QString> venta, cliente;
    } casos[] = {
        {"crear_venta", {{"id", "v1"}, {"cliente_id", "c1"}}, Escritura::ventaRegistrada, QStringLiteral("v1"), QStringLiteral("c1")},
        {"crear_venta", {{"id", "v2"}, {"cliente_id", nullptr}}, Escritura::ventaRegistrada, QStringLiteral("v2"), std::nullopt},
        {"registrar_movimiento", {{"id", "m1"}}, Escritura::movimientoDeCaja, std::nullopt, std::nullopt},
        {"abrir_caja", {{"id", "k1"}}, Escritura::cajaAbierta, std::nullopt, std::nullopt},
        {"cerrar_caja", {{"caja_id", "k1"}}, Escritura::cajaCerrada, std::nullopt, std::nullopt},
        {"crear_cliente", {{"id", "c9"}}, Escritura::clienteCreado, std::nullopt, QStringLiteral("c9")},
        {"otra_cosa", {{"id", "x"}}, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tipo);
        const auto hecha = escrituras_de_la_sincronizacion::escrituraDe({QString::fromLatin1(c.tipo), c.payload, error});
        // Must stop the case on a mismatch, since *c.escritura is read below. The unknown kind
        // "otra_cosa" expects no write and goes no further than the next line.
        ASSERT_EQ(hecha.has_value(), c.escritura.has_value());
        if (!hecha) continue;
        EXPECT_EQ(hecha->escritura, *c.escritura);
        EXPECT_EQ(hecha->claves.venta, c.venta);
        EXPECT_EQ(hecha->claves.cliente, c.cliente);
        EXPECT_EQ(hecha->error, error) << "how it ended goes with it";
    }
}

} // namespace escrituras_de_la_sincronizacion_test
