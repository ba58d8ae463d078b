// A register close that names its period, replayed after that period was closed and a newer one
// opened on the same device.
#include "standin_process.h"

#include <gtest/gtest.h>

namespace standin_caja_cierre_test {

using Json = nlohmann::json;

class StandinCierreDeCaja : public ::testing::Test {
protected:
    void SetUp() override { standin.start(); }
    test::StandinProcess standin;
};

TEST_F(StandinCierreDeCaja, AReplayedCloseLeavesTheNewerPeriodOpen) {
    const std::string device = "d-cierre";
    const auto vieja = standin.call("POST", "/caja/abrir", {{"monto_inicial", 1000}, {"device_id", device}});
    ASSERT_EQ(vieja.status, 201) << vieja.body.dump();
    const std::string viejaId = vieja.body.at("id");
    const Json cierre{{"caja_id", viejaId}, {"monto_final_declarado", 1500}, {"device_id", device},
                      {"ocurrida_en", "2026-03-07T18:00:00.000Z"}};
    // The first close is recorded, its answer lost; a newer period opens meanwhile.
    ASSERT_EQ(standin.call("POST", "/caja/cerrar", cierre).status, 200);
    const auto nueva = standin.call("POST", "/caja/abrir", {{"monto_inicial", 2000}, {"device_id", device}});
    ASSERT_EQ(nueva.status, 201) << nueva.body.dump();

    const auto repetido = standin.call("POST", "/caja/cerrar", cierre);
    ASSERT_EQ(repetido.status, 200) << repetido.body.dump();
    EXPECT_EQ(repetido.body.at("id"), viejaId);
    EXPECT_EQ(repetido.body.at("monto_final_declarado"), 1500);
    const Json abierta = standin.get("/caja/actual?device_id=" + device);
    EXPECT_EQ(abierta.at("id"), nueva.body.at("id"));
    EXPECT_EQ(abierta.at("estado"), "abierta");
    EXPECT_EQ(abierta.at("monto_inicial"), 2000);

    // A period of another device, or none at all, is refused, never another one closed.
    EXPECT_EQ(standin.call("POST", "/caja/cerrar", {{"caja_id", viejaId}, {"monto_final_declarado", 1}, {"device_id", "otro"}}).status, 422);
    EXPECT_EQ(standin.call("POST", "/caja/cerrar", {{"caja_id", "no-existe"}, {"monto_final_declarado", 1}, {"device_id", device}}).status, 404);
    EXPECT_EQ(standin.get("/caja/actual?device_id=" + device).at("estado"), "abierta");
}

} // namespace standin_caja_cierre_test
