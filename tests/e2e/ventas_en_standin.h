#pragma once

// Sales made straight on the stand-in, as another desk would: one unit of an article paid as
// given, and a card charge approved on the demo's Point terminal.
//   const int64_t total = e2e::venderUno(standin, "tarjeta", e2e::cobroAprobado(standin, 5000));

#include "standin_process.h"

#include <gtest/gtest.h>

namespace e2e {

// One unit of an article without a promotion (always the same one); answers the sale's total.
inline int64_t venderUno(test::StandinProcess &standin, const std::string &forma, const nlohmann::json &mpOrderId = nullptr) {
    std::string articulo;
    const nlohmann::json catalogo = standin.get("/articulos");
    for (const nlohmann::json &a : catalogo.at("data"))
        if (!a.at("promocion_vigente").get<bool>()) articulo = a.at("id");
    nlohmann::json pedido{{"tipo_comprobante", "X"}, {"forma_pago", forma}, {"device_id", "d-otra-caja"},
                          {"items", {{{"articulo_id", articulo}, {"cantidad", 1}}}}};
    if (!mpOrderId.is_null()) pedido["mp_order_id"] = mpOrderId;
    const auto venta = standin.call("POST", "/ventas", pedido);
    EXPECT_EQ(venta.status, 201) << venta.body.dump();
    return venta.status == 201 ? venta.body.at("total").get<int64_t>() : 0;
}

// A payment intent on the first terminal, read until the card went through; answers its id.
inline std::string cobroAprobado(test::StandinProcess &standin, int64_t monto) {
    const std::string terminal = standin.get("/tenant/mercadopago/devices").at("devices").at(0).at("id");
    const auto intento = standin.call("POST", "/tenant/mercadopago/payment-intent", {{"device_id", terminal}, {"monto", monto}});
    EXPECT_EQ(intento.status, 201) << intento.body.dump();
    const std::string id = intento.body.at("payment_intent_id");
    for (int i = 0; i < 5; ++i)
        if (standin.get("/tenant/mercadopago/payment-intent/" + id).at("status") == "FINISHED") return id;
    ADD_FAILURE() << "the charge was not approved";
    return id;
}

} // namespace e2e
