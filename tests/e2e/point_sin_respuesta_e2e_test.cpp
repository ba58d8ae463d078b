// End to end at the point of sale against the stand-in: a card charge whose payment intent the
// service made but answered after the client gave up. "Registrar sin Point" then withdraws that
// intent before the sale is recorded: nothing stays open on the terminal, and an intent the
// customer paid meanwhile is the one the sale carries.
#include "app_en_standin.h"
#include "cobros_point_en_standin.h"

#include "app/screens/caja/caja_pages_fixture.h"

#include "controllers/cart_controller.h"
#include "controllers/venta_controller.h"
#include "core/widgets/app_text_field.h"
#include "screens/ventas/forma_pago_selector.h"
#include "screens/ventas/point_charge_dialog.h"
#include "screens/ventas/pos_screen.h"
#include "screens/ventas/venta_resultado_dialog.h"

#include <QLineEdit>

using namespace std::chrono_literals;

namespace e2e {

class PointSinRespuestaEndToEnd : public AppEnStandin<test::CajaPagesFixture> {
protected:
    PointChargeDialog *point() { return dialog<PointChargeDialog>(); }
    bool esperarEtapa(PointChargeDialog::Etapa etapa) {
        return test::waitUntil([&] { return point() && point()->etapa() == etapa; }, kEspera + 10s);
    }
    // One unit of `descripcion` charged by card: the intent's answer comes after the client's
    // receive time-out, so the dialog does not know how it ended.
    void cobrarConTarjetaSinRespuesta(const QString &descripcion) {
        auto *campo = shown<AppTextField>(QStringLiteral("buscarArticulo"));
        ASSERT_NE(campo, nullptr);
        campo->lineEdit()->setText(descripcion);
        QTest::keyClick(campo->lineEdit(), Qt::Key_Return);
        ASSERT_TRUE(test::waitUntil([&] { return !container().read(cart_controller::cartProvider).empty(); }, 15s));
        ASSERT_TRUE(test::waitUntil([&] { return top<PosScreen>()->mercadoPagoConectado(); }, 15s));
        for (auto *b : top<PosScreen>()->findChildren<QAbstractButton *>())
            if (b->isVisible() && b->text() == forma_pago_selector::etiquetaFormaPago(QStringLiteral("tarjeta")))
                QTest::mouseClick(b, Qt::LeftButton);
        ASSERT_EQ(top<PosScreen>()->formaPago(), "tarjeta");
        standin.answerLate("POST", "/tenant/mercadopago/payment-intent", kEspera + 2s);
        click(QStringLiteral("cobrar"));
        ASSERT_TRUE(waitDialog<PointChargeDialog>());
        ASSERT_TRUE(esperarEtapa(PointChargeDialog::Etapa::error));
        EXPECT_TRUE(point()->mensaje().startsWith("No sabemos si el cobro llegó al Point")) << point()->mensaje().toStdString();
    }
};

TEST_F(PointSinRespuestaEndToEnd, RegisteringWithoutThePointLeavesNoOpenIntentOrLinksTheOneThatWasPaid) {
    iniciarSesion();
    const std::string descripcion = standin.get("/articulos").at("data").at(0).at("descripcion").get<std::string>();
    abrirSeccion(QStringLiteral("Nueva Venta"));
    ASSERT_TRUE(waitForTop<PosScreen>());
    const std::set<std::string> alEmpezar = idsDeCobrosPoint(standin);
    for (const bool pagado : {false, true}) {
        SCOPED_TRACE(pagado ? "paid on the terminal meanwhile" : "not paid");
        const std::set<std::string> antes = idsDeCobrosPoint(standin);
        cobrarConTarjetaSinRespuesta(QString::fromStdString(descripcion));
        std::vector<nlohmann::json> nuevos = cobrosPointNuevos(standin, antes);
        ASSERT_EQ(nuevos.size(), 1u) << "the service made the intent";
        const std::string intento = nuevos[0].at("id").get<std::string>();
        EXPECT_EQ(nuevos[0].at("estado"), "esperando");
        // The customer's card on the terminal: the stand-in approves an intent at its third read.
        if (pagado)
            for (int i = 0; i < 3; ++i) standin.get("/tenant/mercadopago/payment-intent/" + intento);

        click(QStringLiteral("registrarSinPoint"));
        if (pagado) {
            ASSERT_TRUE(esperarEtapa(PointChargeDialog::Etapa::aprobado));
            timers.advance(600ms);
        }
        ASSERT_TRUE(test::waitUntil([&] { return dialog<VentaResultadoDialog>() != nullptr; }, kEspera + 10s));
        const auto venta = container().read(venta_controller::ventaControllerProvider);
        ASSERT_TRUE(venta.hasValue() && *venta.valueOrNull());
        const std::string ventaId = (*venta.valueOrNull())->id.toStdString();

        nuevos = cobrosPointNuevos(standin, antes);
        ASSERT_EQ(nuevos.size(), 1u) << "asked again under its client id: no second intent";
        EXPECT_EQ(nuevos[0].at("id"), intento);
        EXPECT_EQ(standin.get("/ventas/" + ventaId).at("forma_pago"), "tarjeta");
        if (pagado) {
            EXPECT_EQ(nuevos[0].at("estado"), "aprobado");
            ASSERT_TRUE(nuevos[0].at("venta").is_object()) << "the sale carries the paid intent";
            EXPECT_EQ(nuevos[0].at("venta").at("id"), ventaId);
        } else {
            EXPECT_EQ(nuevos[0].at("estado"), "cancelado") << "withdrawn before the sale was recorded by hand";
            EXPECT_TRUE(nuevos[0].at("venta").is_null());
        }
        click(QStringLiteral("nuevaVenta"));
        ASSERT_TRUE(waitNoDialog());
    }
    for (const nlohmann::json &c : cobrosPointNuevos(standin, alEmpezar))
        EXPECT_NE(c.at("estado"), "esperando") << "left open on the terminal: " << c.dump();
}

} // namespace e2e
