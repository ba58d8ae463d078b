// The sales figures by payment method: "tarjeta" is all that was paid by card, "mercado_pago"
// the part of it charged on the Point terminal; the methods add up to the period's total.
#include "standin_process.h"
#include "ventas_en_standin.h"

#include <gtest/gtest.h>

namespace standin_estadisticas_test {

using Json = nlohmann::json;

class StandinEstadisticas : public ::testing::Test {
protected:
    void SetUp() override { standin.start(); }

    Json hoy() { return standin.get("/ventas/estadisticas").at("hoy"); }

    static int64_t deLosMetodos(const Json &periodo) {
        int64_t suma = 0;
        for (const char *clave : {"efectivo", "tarjeta", "transferencia", "mercado_pago_directo", "cuenta_corriente"})
            suma += periodo.at(clave).get<int64_t>();
        return suma;
    }

    test::StandinProcess standin;
};

TEST_F(StandinEstadisticas, ATerminalSaleCountsAsCardAndAsChargedOnTheTerminal) {
    const Json antes = hoy();
    const int64_t efectivo = e2e::venderUno(standin, "efectivo");
    const int64_t aMano = e2e::venderUno(standin, "tarjeta"); // a card sale recorded without the terminal
    const int64_t conPoint = e2e::venderUno(standin, "tarjeta", e2e::cobroAprobado(standin, efectivo));
    const int64_t directo = e2e::venderUno(standin, "mercado_pago");
    const Json despues = hoy();

    const auto suba = [&](const char *clave) { return despues.at(clave).get<int64_t>() - antes.at(clave).get<int64_t>(); };
    EXPECT_EQ(suba("total"), efectivo + aMano + conPoint + directo);
    EXPECT_EQ(suba("cantidad"), 4);
    EXPECT_EQ(suba("efectivo"), efectivo);
    EXPECT_EQ(suba("tarjeta"), aMano + conPoint) << "every card sale, the terminal's too";
    EXPECT_EQ(suba("mercado_pago"), conPoint) << "only the terminal's part of the card";
    EXPECT_EQ(suba("mercado_pago_directo"), directo);

    // Every period, the demo business's weeks of sales included, adds up by method.
    const Json todas = standin.get("/ventas/estadisticas");
    for (const char *periodo : {"hoy", "semana", "mes", "anio"}) {
        SCOPED_TRACE(periodo);
        const Json &p = todas.at(periodo);
        EXPECT_EQ(deLosMetodos(p), p.at("total").get<int64_t>()) << p.dump();
        EXPECT_LE(p.at("mercado_pago").get<int64_t>(), p.at("tarjeta").get<int64_t>());
    }
}

} // namespace standin_estadisticas_test
