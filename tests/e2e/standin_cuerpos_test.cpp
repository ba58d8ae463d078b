// The stand-in refuses a request body nested too deeply as it refuses any body that is not JSON.
#include "standin_process.h"

#include <httplib.h>

#include <gtest/gtest.h>

namespace standin_cuerpos_test {

TEST(StandinCuerpos, ABodyNestedTooDeeplyIsRefusedAndTheServiceGoesOn) {
    test::StandinProcess standin;
    standin.start();
    const std::string token = standin.signIn(standin.adminEmail(), standin.adminPassword());
    httplib::Client client("127.0.0.1", standin.port());
    const httplib::Headers headers{{"Authorization", "Bearer " + token}};

    const std::string bomba = "{\"nombre\":" + std::string(20000, '[') + std::string(20000, ']') + "}";
    const auto r = client.Post("/clientes", headers, bomba, "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400);
    EXPECT_EQ(nlohmann::json::parse(r->body).at("message"), "El cuerpo de la petición no es JSON válido.");

    const auto me = client.Get("/me", headers);
    ASSERT_TRUE(me);
    EXPECT_EQ(me->status, 200);
}

} // namespace standin_cuerpos_test
