// The point of sale holds still while money moves: nothing that is charged changes while the
// sale is being sent or a card charge is held, only the sent lines leave the cart, a card waits
// for the terminal state, and a charge that differs from the recorded total is shown.
#include "app/screens/ventas/pos_screen_fixture.h"

#include "compuerta_por_turnos.h"
#include "core/formato/formato.h"
#include "screens/home/home_screen.h"

namespace pos_test {

class PosVentaRetenidaTest : public PosScreenTest {
protected:
    bool bloqueado(const char *nombre) {
        QWidget *w = shown(QString::fromLatin1(nombre));
        return w && !w->isEnabled();
    }
    void esperarAprobado() {
        ASSERT_TRUE(waitDialog<PointChargeDialog>());
        ASSERT_TRUE(esperarCobroEnCurso());
        timers.advance(2s);
        ASSERT_TRUE(test::waitUntil([&] {
            auto *cobro = dialog<PointChargeDialog>();
            return cobro && cobro->etapa() == PointChargeDialog::Etapa::aprobado;
        }));
        timers.advance(600ms);
    }
    std::shared_ptr<VentaEnCursoNotifier> enCursoNotifier() {
        return container().read(venta_en_curso::ventaEnCursoProvider.notifier());
    }
    std::vector<std::pair<QString, qint64>> lineas() {
        std::vector<std::pair<QString, qint64>> out;
        for (const CartItem &i : cart()->state()) out.emplace_back(i.articulo.id, i.cantidad);
        return out;
    }
};

using Lineas = std::vector<std::pair<QString, qint64>>;

TEST_F(PosVentaRetenidaTest, WhileASaleIsSentNothingChangesAndOnlyTheSentLinesLeaveTheCart) {
    test::CompuertaPorTurnos compuerta;
    service.on("POST", "/ventas", compuerta.retener(Answer::json(201, ventaJson())));
    tresLineas();
    abrirPos();
    metodo(QStringLiteral("transferencia"));
    cobrar();
    ASSERT_TRUE(test::waitUntil([&] { return ventas().size() == 1; }));
    ASSERT_TRUE(test::waitUntil([&] { return bloqueado("cartList"); }));
    for (const char *nombre : {"articuloSearchField", "cartList", "clienteSelector", "formaPagoSelector"}) {
        SCOPED_TRACE(nombre);
        EXPECT_TRUE(bloqueado(nombre));
    }
    QAbstractButton *efectivo = nullptr;
    for (auto *b : pos()->findChildren<QAbstractButton *>())
        if (b->isVisible() && b->text() == forma_pago_selector::etiquetaFormaPago(QStringLiteral("efectivo"))) efectivo = b;
    ASSERT_NE(efectivo, nullptr);
    QTest::mouseClick(efectivo, Qt::LeftButton);
    EXPECT_EQ(pos()->formaPago(), "transferencia");

    // A phone scan waits aside; a line that reached the cart meanwhile is not sold by this sale.
    EXPECT_EQ(enCursoNotifier()->agregarOApartar(articulo("a9", 5000, "Toalla")), VentaEnCursoNotifier::Agregado::apartado);
    cart()->agregar(articulo("a1", 150000, "Proteína whey 1 kg"));
    EXPECT_EQ(cart()->state().size(), 3u);

    compuerta.abrir();
    ASSERT_TRUE(esperarResultado());
    EXPECT_EQ(ventas()[0].json()["items"].size(), 3u);
    EXPECT_EQ(lineas(), (Lineas{{"a1", 1}, {"a9", 1}}));
    EXPECT_TRUE(enCurso().apartados.empty());
    click(QStringLiteral("nuevaVenta"));
    ASSERT_TRUE(waitNoDialog());
    EXPECT_FALSE(bloqueado("cartList"));
}

// A card charged and a sale the service refused: the method stays the card that was charged (no
// cash tender for money already taken), scans wait aside until the sale is recorded.
TEST_F(PosVentaRetenidaTest, AHeldChargeFixesTheMethodToTheCardAndKeepsScansAside) {
    conectado(true);
    unaTerminal();
    service.on("POST", "/ventas", Answer::json(422, {{"message", "Sin stock"}}));
    tresLineas();
    abrirPos();
    metodo(QStringLiteral("tarjeta"));
    cobrar();
    esperarAprobado();
    ASSERT_TRUE(waitForMessage(QStringLiteral("No pudimos registrar la venta. Probá de nuevo.")));
    ASSERT_TRUE(waitShown(QStringLiteral("avisoCobroPoint")));
    for (const char *nombre : {"articuloSearchField", "cartList", "clienteSelector", "formaPagoSelector"}) {
        SCOPED_TRACE(nombre);
        EXPECT_TRUE(bloqueado(nombre));
    }
    for (auto *b : pos()->findChildren<QAbstractButton *>())
        if (b->isVisible() && b->text() == forma_pago_selector::etiquetaFormaPago(QStringLiteral("efectivo")))
            QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(pos()->formaPago(), "tarjeta");
    EXPECT_EQ(enCursoNotifier()->agregarOApartar(articulo("a9", 5000, "Toalla")), VentaEnCursoNotifier::Agregado::apartado);
    EXPECT_EQ(cart()->state().size(), 3u);
    test::processEvents(5);
    test::grabToPng(pages()->window(), QStringLiteral("pos_cobro_retenido_bloqueado"));

    cobrar();
    ASSERT_TRUE(test::waitUntil([&] { return ventas().size() == 2; }));
    EXPECT_EQ(dialog<EfectivoPagoDialog>(), nullptr);
    EXPECT_EQ(ventas()[1].json()["forma_pago"], "tarjeta");
    ASSERT_TRUE(waitForMessage(QStringLiteral("No pudimos registrar la venta. Probá de nuevo.")));
    EXPECT_EQ(cart()->state().size(), 3u) << "the scan still waits";

    service.on("POST", "/ventas", Answer::json(201, ventaJson(41, 1210100)));
    cobrar();
    ASSERT_TRUE(esperarResultado());
    EXPECT_EQ(ventas().back().json()["forma_pago"], "tarjeta");
    EXPECT_EQ(lineas(), (Lineas{{"a9", 1}}));
    EXPECT_EQ(service.requests("POST", "/tenant/mercadopago/payment-intent").size(), 1u);
}

TEST_F(PosVentaRetenidaTest, ACardChargeWaitsForTheTerminalStateBeforeGoingOn) {
    test::CompuertaPorTurnos compuerta;
    service.on("GET", "/tenant/mercadopago/status", compuerta.retener(Answer::json({{"connected", true}})));
    unaTerminal();
    tresLineas();
    open(new PosScreen);
    metodo(QStringLiteral("tarjeta"));
    cobrar();
    test::processEvents(5);
    EXPECT_TRUE(pos()->esperandoMercadoPago());
    EXPECT_FALSE(shown<PrimaryButton>(QStringLiteral("cobrar"))->isEnabled());
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_TRUE(ventas().empty());

    compuerta.abrir();
    esperarAprobado();
    ASSERT_TRUE(esperarResultado());
    ASSERT_EQ(ventas().size(), 1u);
    EXPECT_EQ(ventas()[0].json()["mp_order_id"], "ord-1");
    EXPECT_FALSE(pos()->esperandoMercadoPago());
}

TEST_F(PosVentaRetenidaTest, AChargeThatDiffersFromTheRecordedTotalIsShown) {
    conectado(true);
    struct Case {
        const char *name;
        qint64 registrado;
        QString texto;
    };
    // The three lines add up to $ 12.101 and that is what the card is charged.
    const std::vector<Case> cases = {
        {"same total", 1210100, {}},
        {"recorded for less",
         1200000,
         QStringLiteral("Con tarjeta se cobraron ") + formato::pesos(12101) + QStringLiteral(" y la venta quedó en ") +
             formato::pesos(12000) + QStringLiteral(": hay que devolver ") + formato::pesos(101) + QStringLiteral(".")},
        {"recorded for more",
         1215100,
         QStringLiteral("Con tarjeta se cobraron ") + formato::pesos(12101) + QStringLiteral(" y la venta quedó en ") +
             formato::pesos(12151) + QStringLiteral(": faltan cobrar ") + formato::pesos(50) + QStringLiteral(".")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        empezarDeNuevo();
        service.clearRequests();
        unaTerminal();
        service.on("POST", "/ventas", Answer::json(201, ventaJson(41, c.registrado)));
        tresLineas();
        pages()->replaceAll(new PosScreen);
        pages()->window()->show();
        ASSERT_TRUE(test::waitUntil([&] { return pos()->mercadoPagoConectado(); }));
        metodo(QStringLiteral("tarjeta"));
        cobrar();
        esperarAprobado();
        ASSERT_TRUE(esperarResultado());
        EXPECT_EQ(service.requests("POST", "/tenant/mercadopago/payment-intent").at(0).json()["monto"], 1210100);
        auto *diferencia = dialog<VentaResultadoDialog>()->findChild<QLabel *>(QStringLiteral("diferenciaCobro"));
        EXPECT_EQ(diferencia != nullptr, !c.texto.isEmpty());
        if (diferencia) {
            EXPECT_EQ(diferencia->text(), c.texto);
            test::grabToPng(dialog<VentaResultadoDialog>(), QStringLiteral("pos_resultado_diferencia_cobro"));
        }
        click(QStringLiteral("nuevaVenta"));
        ASSERT_TRUE(waitNoDialog());
    }
}

// A card charged and the run ended before the sale was recorded: the next run brings back the
// lines, the customer and the charge, and finishes the sale with that charge, never a second.
TEST_F(PosVentaRetenidaTest, AnApprovedChargeOutlivesTheRunAndTheNextOneFinishesTheSale) {
    conectado(true);
    unaTerminal();
    service.on("POST", "/ventas", Answer::json(422, {{"message", "Sin stock"}}));
    tresLineas();
    abrirPos();
    elegirCliente(cliente("c1", "Ana Gómez", 10));
    metodo(QStringLiteral("tarjeta"));
    cobrar();
    esperarAprobado();
    ASSERT_TRUE(waitForMessage(QStringLiteral("No pudimos registrar la venta. Probá de nuevo.")));
    const OJson primera = ventas().at(0).json();

    empezarDeNuevo();
    service.clearRequests();
    service.on("POST", "/ventas", Answer::json(201, ventaJson(41, 1089090)));
    // The start says where to finish it.
    open(new HomeScreen);
    EXPECT_TRUE(waitForMessage(QStringLiteral("Hay una venta cobrada con tarjeta sin registrar: abrí Nueva Venta y "
                                              "tocá Cobrar para terminarla. No se vuelve a cobrar.")));
    abrirPos();
    ASSERT_EQ(lineas(), (Lineas{{"a1", 1}, {"a2", 2}, {"a3", 1}}));
    ASSERT_TRUE(pos()->cliente().has_value());
    EXPECT_EQ(pos()->cliente()->id, "c1");
    EXPECT_EQ(pos()->formaPago(), "tarjeta");
    ASSERT_TRUE(waitShown(QStringLiteral("avisoCobroPoint")));
    EXPECT_TRUE(bloqueado("cartList"));
    cobrar();
    ASSERT_TRUE(esperarResultado());
    EXPECT_EQ(dialog<PointChargeDialog>(), nullptr);
    EXPECT_TRUE(service.requests("POST", "/tenant/mercadopago/payment-intent").empty());
    ASSERT_EQ(ventas().size(), 1u);
    const OJson body = ventas()[0].json();
    EXPECT_EQ(body["id"], primera["id"]);
    EXPECT_EQ(body["mp_order_id"], "ord-1");
    EXPECT_EQ(body["cliente_id"], "c1");
    EXPECT_EQ(body["items"], primera["items"]);
    EXPECT_TRUE(cart()->state().empty());

    // Recorded: nothing comes back in the run after.
    click(QStringLiteral("nuevaVenta"));
    ASSERT_TRUE(waitNoDialog());
    empezarDeNuevo();
    abrirPos();
    EXPECT_TRUE(cart()->state().empty());
    EXPECT_EQ(enCurso(), VentaEnCurso{});
}

// The creation of the card charge got no answer: the sale stays locked as an unknown charge and
// the next "Cobrar" looks that intent up under its id instead of starting another.
TEST_F(PosVentaRetenidaTest, AnIntentOfUnknownOutcomeLocksTheSaleAndTheNextCobrarLooksItUp) {
    conectado(true);
    unaTerminal();
    service.on("POST", "/tenant/mercadopago/payment-intent",
               std::vector<Answer>{Answer::dropped(), Answer::json(200, {{"payment_intent_id", "ord-1"}})});
    tresLineas();
    abrirPos();
    metodo(QStringLiteral("tarjeta"));
    cobrar();
    ASSERT_TRUE(waitDialog<PointChargeDialog>());
    ASSERT_TRUE(test::waitUntil([&] {
        auto *point = dialog<PointChargeDialog>();
        return point && point->etapa() == PointChargeDialog::Etapa::error;
    }));
    EXPECT_TRUE(dialog<PointChargeDialog>()->mensaje().startsWith("No sabemos si el cobro llegó al Point"));
    click(QStringLiteral("cerrar"));
    ASSERT_TRUE(waitNoDialog());
    ASSERT_TRUE(enCurso().intentoPoint.has_value());
    ASSERT_TRUE(waitShown(QStringLiteral("avisoCobroPoint")));
    EXPECT_TRUE(textOf(QStringLiteral("textoAvisoCobroPoint")).startsWith("No sabemos cómo terminó el cobro"));
    EXPECT_TRUE(bloqueado("cartList"));
    EXPECT_TRUE(bloqueado("formaPagoSelector"));
    EXPECT_TRUE(ventas().empty());
    test::grabToPng(pages()->window(), QStringLiteral("pos_cobro_desconocido"));

    cobrar();
    esperarAprobado();
    ASSERT_TRUE(esperarResultado());
    const auto posts = service.requests("POST", "/tenant/mercadopago/payment-intent");
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].json(), posts[1].json()) << "the same intent, asked again";
    EXPECT_EQ(service.requests("GET", "/tenant/mercadopago/devices").size(), 1u);
    ASSERT_EQ(ventas().size(), 1u);
    EXPECT_EQ(ventas()[0].json()["mp_order_id"], "ord-1");
    EXPECT_EQ(enCurso(), VentaEnCurso{});
}

// The banner that says the outcome of a card charge is unknown shows only when it is: not behind
// the charge dialog while that follows the card, at any width; once the dialog is left with the
// intent still open, and after a restart that brings the intent back, it does.
TEST_F(PosVentaRetenidaTest, TheUnknownChargeBannerStaysAwayWhileTheDialogFollowsTheCharge) {
    conectado(true);
    unaTerminal();
    service.on("GET", kIntent, Answer::json({{"status", "ON_TERMINAL"}})); // the card is not in yet
    tresLineas();
    for (const QSize tamano : {QSize(800, 600), QSize(1024, 768), QSize(1280, 800)}) {
        SCOPED_TRACE(testing::Message() << tamano.width() << "x" << tamano.height());
        nav->resize(tamano);
        if (!dialog<PointChargeDialog>()) {
            abrirPos();
            metodo(QStringLiteral("tarjeta"));
            cobrar();
            ASSERT_TRUE(waitDialog<PointChargeDialog>());
            ASSERT_TRUE(esperarCobroEnCurso());
            ASSERT_TRUE(enCurso().intentoPoint.has_value()) << "the intent is held from its creation";
        }
        timers.advance(2s);
        test::processEvents(5);
        EXPECT_EQ(dialog<PointChargeDialog>()->etapa(), PointChargeDialog::Etapa::esperandoPago);
        EXPECT_EQ(shown(QStringLiteral("avisoCobroPoint")), nullptr);
        EXPECT_TRUE(bloqueado("cartList")) << "the charged lines stay as they are meanwhile";
        test::grabToPng(pages()->window(), QStringLiteral("pos_cobrando_con_point_%1x%2").arg(tamano.width()).arg(tamano.height()));
    }
    test::grabToPng(dialog<PointChargeDialog>(), QStringLiteral("pos_cobrando_con_point_dialogo"));

    // Cancelled, and the read that follows gets no answer: the cashier leaves the dialog with the
    // outcome unknown.
    service.on("DELETE", kIntent, Answer::json({{"message", "ok"}}));
    service.on("GET", kIntent, Answer::dropped());
    click(QStringLiteral("cancelar"));
    ASSERT_TRUE(test::waitUntil([&] {
        auto *point = dialog<PointChargeDialog>();
        return point && point->etapa() == PointChargeDialog::Etapa::error;
    })) << "a cancel whose outcome is not known";
    EXPECT_EQ(shown(QStringLiteral("avisoCobroPoint")), nullptr) << "the dialog itself says it";
    click(QStringLiteral("cerrar"));
    ASSERT_TRUE(waitNoDialog());
    ASSERT_TRUE(enCurso().intentoPoint.has_value());
    ASSERT_TRUE(waitShown(QStringLiteral("avisoCobroPoint")));
    EXPECT_TRUE(textOf(QStringLiteral("textoAvisoCobroPoint")).startsWith("No sabemos cómo terminó el cobro con Point"));

    // A restart with the intent held: unknown too, until "Cobrar" follows it in the dialog again.
    empezarDeNuevo();
    service.on("GET", kIntent, Answer::json({{"status", "ON_TERMINAL"}}));
    abrirPos();
    for (const QSize tamano : {QSize(800, 600), QSize(1024, 768), QSize(1280, 800)}) {
        nav->resize(tamano);
        ASSERT_TRUE(waitShown(QStringLiteral("avisoCobroPoint")));
        test::grabToPng(pages()->window(),
                        QStringLiteral("pos_cobro_desconocido_tras_reiniciar_%1x%2").arg(tamano.width()).arg(tamano.height()));
    }
    cobrar();
    ASSERT_TRUE(waitDialog<PointChargeDialog>());
    ASSERT_TRUE(test::waitUntil([&] { return shown(QStringLiteral("avisoCobroPoint")) == nullptr; }));
}

} // namespace pos_test
