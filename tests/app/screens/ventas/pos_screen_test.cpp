// The point of sale against the scripted service: the charge flow of each payment method, the
// Point charge kept across retries and visits, the two bodies, the invoice switch and the
// result of a recorded sale.
#include "app/screens/ventas/pos_screen_fixture.h"

namespace pos_test {

// Runs one sale per payment method, each in a new run, from a filled cart to the result dialog or
// to the point where the charge stops. A charge that stops must leave no request, no sale id and
// an untouched cart; one that goes through must empty the cart and drop the customer but keep the
// method. The tests that follow use the same steps for the keyboard, the layout, the terminal,
// invoicing and offline sales.
TEST_F(PosScreenTest, EveryMethodChargesItsWay) {
    struct Case {
        const char *name;
        QString metodo;
        std::optional<ClienteModel> cliente;
        bool efectivo;              // the tender dialog opens and is confirmed
        bool cancelar = false;      // ... or cancelled
        QString mensaje;            // shown instead of charging
        bool enviada = true;
    };
    const ClienteModel ana = cliente("c1", "Ana Gómez");
    // SetUp leaves the card account unconnected, so the card case records its sale directly, with
    // no terminal dialog.
    const std::vector<Case> cases = {
        {"cash", QStringLiteral("efectivo"), std::nullopt, true},
        {"cash cancelled", QStringLiteral("efectivo"), std::nullopt, true, true, {}, false},
        {"transfer", QStringLiteral("transferencia"), std::nullopt, false},
        {"card without a connected account", QStringLiteral("tarjeta"), std::nullopt, false},
        {"current account without a customer", QStringLiteral("cuenta_corriente"), std::nullopt, false, false,
         QStringLiteral("Elegí un cliente para vender a cuenta corriente"), false},
        {"current account with a customer", QStringLiteral("cuenta_corriente"), ana, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        empezarDeNuevo();
        // Cleared after the old page is gone, so that the counts below hold only what this case
        // sends.
        service.clearRequests();
        tresLineas();
        pages()->replaceAll(new PosScreen);
        pages()->window()->show();
        test::processEvents();
        metodo(c.metodo);
        if (c.cliente) elegirCliente(*c.cliente);
        cobrar();
        if (c.efectivo) {
            ASSERT_TRUE(waitDialog<EfectivoPagoDialog>());
            if (c.cancelar) {
                click(QStringLiteral("cancelar"));
                ASSERT_TRUE(waitNoDialog());
            } else {
                // 20000 pesos cover the cart's $ 12.101, so the tender can be confirmed.
                pagarEfectivo(QStringLiteral("20000"));
            }
        } else {
            EXPECT_EQ(dialog<EfectivoPagoDialog>(), nullptr);
        }
        if (!c.mensaje.isEmpty()) { EXPECT_TRUE(waitForMessage(c.mensaje)); }
        if (!c.enviada) {
            // Gives a request sent by mistake the time to show up before its absence is checked.
            test::processEvents(5);
            EXPECT_TRUE(ventas().empty());
            EXPECT_EQ(enCurso().ventaId, std::nullopt) << "no sale id is made";
            EXPECT_EQ(cart()->state().size(), 3u);
            continue;
        }
        ASSERT_TRUE(esperarResultado());
        ASSERT_EQ(ventas().size(), 1u);
        const OJson body = ventas()[0].json();
        EXPECT_EQ(body["forma_pago"], c.metodo.toStdString());
        // The key has to be missing without a customer, not present with a null value.
        EXPECT_EQ(body.contains("cliente_id"), c.cliente.has_value());
        EXPECT_FALSE(body.contains("mp_order_id"));
        EXPECT_EQ(body["items"].size(), 3u);
        EXPECT_TRUE(cart()->state().empty());
        EXPECT_EQ(pos()->cliente(), std::nullopt);
        EXPECT_EQ(pos()->formaPago(), c.metodo) << "the method stays";
        EXPECT_EQ(shown<ClienteSelectorField>(QStringLiteral("clienteSelector"))->texto(), "Consumidor final");
        click(QStringLiteral("nuevaVenta"));
        ASSERT_TRUE(waitNoDialog());
        // Closing the result also clears the recorded sale from the controller, so the next sale
        // does not start with an old result.
        EXPECT_EQ(container().read(venta_controller::ventaControllerProvider).valueOr(std::nullopt), std::nullopt);
    }
}

TEST_F(PosScreenTest, AnEmptyCartCannotBeCharged) {
    abrirPos();
    EXPECT_FALSE(shown<PrimaryButton>(QStringLiteral("cobrar"))->isEnabled());
    // The key goes to the body, past the disabled button, so the shortcut has to check for an
    // empty cart by itself.
    QTest::keyClick(shown(QStringLiteral("cuerpoEscritorio")), Qt::Key_F12);
    test::processEvents();
    EXPECT_EQ(dialog(), nullptr);
    tresLineas();
    // The page learns of the new lines through the event loop, so the button turns on a little
    // later than the cart fills.
    EXPECT_TRUE(test::waitUntil([&] {
        auto *cobrar = shown<PrimaryButton>(QStringLiteral("cobrar"));
        return cobrar && cobrar->isEnabled();
    }));
    QTest::keyClick(shown(QStringLiteral("cuerpoEscritorio")), Qt::Key_F12);
    EXPECT_TRUE(waitDialog<EfectivoPagoDialog>());
}

TEST_F(PosScreenTest, F12ChargesAfterAPaymentChipIsClickedWithoutGoingBackToTheSearch) {
    abrirPos();
    tresLineas();
    ASSERT_TRUE(test::waitUntil([&] { return shown<PrimaryButton>(QStringLiteral("cobrar"))->isEnabled(); }));
    metodo(forma_pago_selector::transferencia);
    // Ends on cash because its tender dialog is visible proof that F12 started the charge.
    metodo(forma_pago_selector::efectivo);
    test::processEvents();
    // The key goes to whatever really holds the focus after the click, which is the point of the
    // test; the window stands in when nothing has it.
    QWidget *foco = QApplication::focusWidget();
    QTest::keyClick(foco ? foco : pos()->window(), Qt::Key_F12);
    EXPECT_TRUE(waitDialog<EfectivoPagoDialog>());
}

TEST_F(PosScreenTest, F12ChargesAgainAfterThePointDialogIsClosedWithoutGoingBackToTheSearch) {
    conectado(true);
    // With an empty list of terminals the dialog ends in its error stage, where it can be closed
    // without charging.
    service.on("GET", "/tenant/mercadopago/devices", Answer::json({{"devices", OJson::array()}}));
    tresLineas();
    abrirPos();
    // Card must not be charged before the status is read: until then the account counts as
    // unconnected and the sale would skip the terminal dialog.
    ASSERT_TRUE(test::waitUntil([&] { return pos()->mercadoPagoConectado(); }));
    metodo(QStringLiteral("tarjeta"));
    const auto pulsarF12 = [&] {
        QWidget *foco = QApplication::focusWidget();
        QTest::keyClick(foco ? foco : pos()->window(), Qt::Key_F12);
    };
    // The first round opens and closes the dialog; the second shows that F12 still works with the
    // focus as that closing left it.
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        pulsarF12();
        ASSERT_TRUE(waitDialog<PointChargeDialog>());
        auto *point = dialog<PointChargeDialog>();
        ASSERT_TRUE(test::waitUntil([&] { return point->etapa() == PointChargeDialog::Etapa::error; }));
        click(QStringLiteral("cerrar"));
        ASSERT_TRUE(waitNoDialog());
        test::processEvents();
    }
    EXPECT_TRUE(ventas().empty()) << "a closed Point dialog sends no sale";
}

TEST_F(PosScreenTest, AnArticleThatWouldMakeTheTotalInexactIsRefusedWithAMessage) {
    // One unit costs exactly the largest total allowed, 9007199254740992 cents, which is 2^53. The
    // first unit therefore fits and a second would double it.
    service.on("GET", "/articulos",
               Answer::json({{"data", {{{"id", "caro"}, {"descripcion", "Equipo"}, {"precio_costo", 1},
                                        {"precio_venta", cart_controller::kTotalMaximo}}}},
                             {"current_page", 1}, {"last_page", 1}, {"total", 1}}));
    abrirPos();
    const auto buscar = [&] {
        QLineEdit *campo = pos()->findChild<ArticuloSearchField *>()->campo()->lineEdit();
        QTest::keyClicks(campo, "equipo");
        QTest::keyClick(campo, Qt::Key_Return);
    };
    buscar();
    ASSERT_TRUE(test::waitUntil([&] { return container().read(cart_controller::cartProvider).size() == 1; }));
    buscar();
    EXPECT_TRUE(waitForMessage(cart_controller::totalDemasiadoGrande));
    // The refused unit changes nothing: the line stays at 1 and the total at the limit.
    EXPECT_EQ(container().read(cart_controller::cartProvider).at(0).cantidad, 1);
    EXPECT_EQ(totalMostrado(), "$ 90.071.992.547.409,92");
}

TEST_F(PosScreenTest, ALongCustomerNameKeepsEveryControlOfThePanelInViewAtEachWindowSize) {
    // Invoicing is on before the page opens, so the invoice row takes up room in the panel too.
    arca(true);
    tresLineas();
    abrirPos();
    elegirCliente(cliente("c1", "María de los Ángeles Fernández Castañeda de la Santísima Trinidad Rodríguez", 10));
    ASSERT_TRUE(test::waitUntil([&] { return shown(QStringLiteral("filaFactura")) != nullptr; }));
    // The whole rectangle must lie inside the frame, measured in the frame's own coordinates. A
    // missing widget gives false, so it fails the check instead of crashing the test.
    const auto dentro = [&](QWidget *w, QWidget *marco) {
        if (!w || !marco) return false;
        const QRect r(w->mapTo(marco, QPoint(0, 0)), w->size());
        return marco->rect().contains(r);
    };
    // Across: the options may scroll, but never stick out sideways.
    const auto aLoAncho = [&](QWidget *w, QWidget *marco) {
        // Only left and right edges count here. In a frame 400 wide, a control at x = 380 that is
        // 30 wide ends at 410 and fails, while one below the visible part passes.
        if (!w || !marco) return false;
        const int x = w->mapTo(marco, QPoint(0, 0)).x();
        return x >= 0 && x + w->width() <= marco->width();
    };
    const auto cuentaCorriente = [&]() -> QWidget * {
        for (auto *b : pos()->findChildren<QAbstractButton *>())
            if (b->isVisible() && b->text() == "Cuenta corriente") return b;
        return nullptr;
    };
    // The first two widths give the desktop body and 800 the phone body, since 900 is the last
    // phone width.
    for (const QSize tamano : {QSize(1280, 800), QSize(1024, 768), QSize(800, 600)}) {
        SCOPED_TRACE(tamano.width());
        pages()->window()->resize(tamano);
        test::processEvents(5);
        QWidget *ventana = pages()->window();
        // The phone body is measured against the whole window, and the desktop body against its
        // narrower charge panel.
        QWidget *marco = pos()->esCelular() ? ventana : shown(QStringLiteral("panelCobro"));
        EXPECT_TRUE(aLoAncho(shown(QStringLiteral("factura")), marco)) << "the invoice switch";
        EXPECT_TRUE(aLoAncho(cuentaCorriente(), marco)) << "the current-account choice";
        EXPECT_TRUE(dentro(shown(QStringLiteral("total")), ventana)) << "the total";
        EXPECT_TRUE(dentro(shown(QStringLiteral("cobrar")), ventana)) << "Cobrar";
        test::grabToPng(ventana, QStringLiteral("pos_nombre_largo_%1x%2").arg(tamano.width()).arg(tamano.height()));
    }
}

TEST_F(PosScreenTest, ACardOnAConnectedAccountGoesThroughThePointDialog) {
    conectado(true);
    struct Case {
        const char *name;
        const char *boton;                 // pressed in the Point dialog, or none: approved
        // Three outcomes share this field: "-" means no sale is sent, nullopt means a sale without
        // the key, and another text is the id the sale must carry.
        std::optional<std::string> orden; // "mp_order_id" sent, or none; no request when "-"
    };
    const std::vector<Case> cases = {
        {"closed without a result", "cerrar", "-"},
        {"recorded by hand", "registrarSinPoint", std::nullopt},
        {"approved", nullptr, "ord-1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        empezarDeNuevo();
        service.clearRequests();
        // The list of terminals is scripted again in each round, because answers survive a new
        // run. An empty list leads to the error stage, where both buttons are pressed.
        if (c.boton) {
            service.on("GET", "/tenant/mercadopago/devices", Answer::json({{"devices", OJson::array()}}));
        } else {
            unaTerminal();
        }
        tresLineas();
        pages()->replaceAll(new PosScreen);
        pages()->window()->show();
        ASSERT_TRUE(test::waitUntil([&] { return pos()->mercadoPagoConectado(); }));
        metodo(QStringLiteral("tarjeta"));
        cobrar();
        ASSERT_TRUE(waitDialog<PointChargeDialog>());
        auto *point = dialog<PointChargeDialog>();
        if (c.boton) {
            ASSERT_TRUE(test::waitUntil([&] { return point->etapa() == PointChargeDialog::Etapa::error; }));
            click(QString::fromLatin1(c.boton));
        } else {
            // The order matters: the intent must be held before the 2 s step, which sets off the
            // poll that reads the approval. The 600 ms step then lets the approved dialog finish,
            // and the sale is sent.
            ASSERT_TRUE(esperarCobroEnCurso());
            timers.advance(2s);
            ASSERT_TRUE(test::waitUntil([&] { return point->etapa() == PointChargeDialog::Etapa::aprobado; }));
            timers.advance(600ms);
        }
        if (c.orden == std::optional<std::string>("-")) {
            ASSERT_TRUE(waitNoDialog());
            test::processEvents(5);
            EXPECT_TRUE(ventas().empty());
            // Closing without a result leaves nothing held, so the next charge starts afresh.
            EXPECT_EQ(enCurso(), VentaEnCurso{});
            continue;
        }
        ASSERT_TRUE(esperarResultado());
        ASSERT_EQ(ventas().size(), 1u);
        const OJson body = ventas()[0].json();
        EXPECT_EQ(body.contains("mp_order_id"), c.orden.has_value());
        if (c.orden) { EXPECT_EQ(body["mp_order_id"], *c.orden); }
        EXPECT_EQ(enCurso(), VentaEnCurso{}) << "a recorded sale forgets its charge";
    }
}

// A card charged on the terminal and a sale the service refused: every retry sends the same
// sale id and the same charge, never a second card charge, also after leaving the page or with
// another method chosen; the lines and the customer stay as charged meanwhile.
TEST_F(PosScreenTest, ARetryAfterAnApprovedChargeReusesTheSaleIdAndTheCharge) {
    conectado(true);
    unaTerminal();
    // The refusal comes after the card has been approved, which is the state where charging again
    // would take the money twice.
    service.on("POST", "/ventas", Answer::json(422, {{"message", "Sin stock"}}));
    tresLineas();
    abrirPos();
    elegirCliente(cliente("c1", "Ana Gómez", 10));
    metodo(QStringLiteral("tarjeta"));
    cobrar();
    ASSERT_TRUE(waitDialog<PointChargeDialog>());
    ASSERT_TRUE(esperarCobroEnCurso());
    timers.advance(2s);
    // The dialog is looked up on each try, and the test against null covers the moments when it is
    // not there.
    ASSERT_TRUE(test::waitUntil([&] {
        auto *cobro = dialog<PointChargeDialog>();
        return cobro && cobro->etapa() == PointChargeDialog::Etapa::aprobado;
    }));
    timers.advance(600ms);
    ASSERT_TRUE(waitForMessage(QStringLiteral("No pudimos registrar la venta. Probá de nuevo.")));
    ASSERT_EQ(ventas().size(), 1u);
    // The first body is the reference: the retries must repeat its id, or the service could take
    // them for new sales.
    const OJson primera = ventas()[0].json();
    EXPECT_EQ(primera["mp_order_id"], "ord-1");
    EXPECT_EQ(primera["cliente_id"], "c1");

    // Locked as charged, and the page says why.
    ASSERT_TRUE(waitShown(QStringLiteral("avisoCobroPoint")));
    EXPECT_FALSE(shown<CartList>(QStringLiteral("cartList"))->isEnabled());
    EXPECT_FALSE(shown<ClienteSelectorField>(QStringLiteral("clienteSelector"))->isEnabled());
    test::grabToPng(pos(), QStringLiteral("pos_cobro_point_retenido"));

    struct Intento {
        const char *name;
        bool salirYVolver;
    };
    for (const Intento &i : {Intento{"again", false}, Intento{"after leaving the page", true}}) {
        SCOPED_TRACE(i.name);
        if (i.salirYVolver) {
            // The page goes but the container stays, so the charge, the customer and the method
            // must come back from the shared state and not from the old widget.
            pages()->replaceAll(new QWidget);
            test::processEvents();
            abrirPos();
            EXPECT_EQ(pos()->cliente()->id, "c1") << "the charged customer comes back";
            EXPECT_EQ(pos()->formaPago(), "tarjeta") << "and the charged method";
        }
        // The log is not cleared between retries, so each one is recognised by the count going up
        // by one.
        const size_t antes = ventas().size();
        cobrar();
        ASSERT_TRUE(test::waitUntil([&] { return ventas().size() == antes + 1; }));
        EXPECT_EQ(dialog<PointChargeDialog>(), nullptr);
        const OJson body = ventas().back().json();
        EXPECT_EQ(body["id"], primera["id"]);
        EXPECT_EQ(body["mp_order_id"], "ord-1");
        EXPECT_EQ(body["cliente_id"], "c1");
        EXPECT_EQ(body["forma_pago"], "tarjeta");
        ASSERT_TRUE(waitForMessage(QStringLiteral("No pudimos registrar la venta. Probá de nuevo.")));
    }
    // One intent for the first charge and both retries: the card was asked for once.
    EXPECT_EQ(service.requests("POST", "/tenant/mercadopago/payment-intent").size(), 1u);

    // Once the service accepts, the same id goes through, the held charge is dropped and the
    // notice that explained the lock disappears.
    service.on("POST", "/ventas", Answer::json(201, ventaJson()));
    cobrar();
    ASSERT_TRUE(esperarResultado());
    EXPECT_EQ(ventas().back().json()["id"], primera["id"]);
    EXPECT_EQ(enCurso(), VentaEnCurso{});
    EXPECT_FALSE(shown(QStringLiteral("avisoCobroPoint")));
}

TEST_F(PosScreenTest, TheCustomersDiscountLowersTheTotalAndTheTender) {
    // 10000 cents less 10 % leaves 9000. A tender of 89,99 is 8999 cents, one short, so it cannot
    // be confirmed; 90 matches exactly and gives 0 change.
    cart()->agregar(articulo("a1", 10000, "Clase suelta"));
    abrirPos();
    EXPECT_EQ(totalMostrado(), "$ 100");
    elegirCliente(cliente("c1", "Ana Gómez", 10));
    EXPECT_TRUE(test::waitUntil([&] { return totalMostrado() == "$ 90"; })) << totalMostrado().toStdString();
    cobrar();
    ASSERT_TRUE(waitDialog<EfectivoPagoDialog>());
    type(QStringLiteral("monto"), QStringLiteral("89,99"));
    EXPECT_FALSE(dialog<EfectivoPagoDialog>()->puedeConfirmar());
    type(QStringLiteral("monto"), QStringLiteral("90"));
    EXPECT_EQ(dialog<EfectivoPagoDialog>()->vueltoCentavos(), 0); // due 9000 cents
}

TEST_F(PosScreenTest, The900WideWindowUsesThePhoneBodyAnd901TheDesktopOne) {
    tresLineas();
    abrirPos();
    // The limit belongs to the phone: 900 still uses its body and 901 is the first desktop width.
    // Exactly one of the two bodies may be visible, and the button names F12 only on the desktop.
    for (const auto &[ancho, celular] : {std::pair{900, true}, std::pair{901, false}, std::pair{1280, false}}) {
        SCOPED_TRACE(ancho);
        pages()->window()->resize(ancho, 800);
        test::processEvents();
        EXPECT_EQ(pos()->esCelular(), celular);
        EXPECT_EQ(shown(QStringLiteral("cuerpoCelular")) != nullptr, celular);
        EXPECT_EQ(shown(QStringLiteral("cuerpoEscritorio")) != nullptr, !celular);
        EXPECT_EQ(shown<PrimaryButton>(QStringLiteral("cobrar"))->label(), celular ? "Cobrar" : "Cobrar  (F12)");
        EXPECT_EQ(shown<CartList>(QStringLiteral("cartList"))->compacto(), celular);
    }
}

TEST_F(PosScreenTest, TheInvoiceSwitchShowsOnlyWithInvoicingActive) {
    struct Case {
        const char *name;
        bool activo;
        const char *ambiente;
        // Whether the switch is left on. It starts on, so the false case clicks it once; with
        // invoicing inactive there is no switch and the value has no effect.
        bool encendido;
        QString subtitulo;
        const char *tipo;
    };
    const std::vector<Case> cases = {
        {"inactive", false, "produccion", true, {}, "X"},
        {"test mode", true, "homologacion", true, QStringLiteral("En modo prueba: no tiene validez fiscal"), "F"},
        {"production", true, "produccion", true, QStringLiteral("Se pide el CAE a ARCA al cobrar"), "F"},
        {"switched off", true, "produccion", false, QStringLiteral("Se pide el CAE a ARCA al cobrar"), "X"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Scripted before the new run because the page asks for the status when it opens.
        arca(c.activo, c.ambiente);
        empezarDeNuevo();
        service.clearRequests();
        cart()->agregar(articulo("a1", 10000, "Clase suelta"));
        pages()->replaceAll(new PosScreen);
        pages()->window()->show();
        // This waits for the request, not for its answer. The turns of the event loop below give
        // an inactive answer time to arrive, so the missing row is not merely a late one.
        ASSERT_TRUE(test::waitUntil([&] { return !service.requests("GET", "/arca/estado").empty(); }));
        // The row shows once the status has been read; an inactive status never shows it.
        if (c.activo) { ASSERT_TRUE(test::waitUntil([&] { return shown(QStringLiteral("filaFactura")) != nullptr; })); }
        test::processEvents(5);
        EXPECT_EQ(shown(QStringLiteral("filaFactura")) != nullptr, c.activo);
        if (c.activo) {
            EXPECT_EQ(textOf(QStringLiteral("subtituloFactura")), c.subtitulo);
            if (!c.encendido) QTest::mouseClick(shown<Interruptor>(QStringLiteral("factura")), Qt::LeftButton);
        }
        // A transfer opens no tender dialog, so the sale goes out straight after the charge
        // button.
        metodo(QStringLiteral("transferencia"));
        cobrar();
        ASSERT_TRUE(test::waitUntil([&] { return ventas().size() == 1; }));
        // The type sent follows both conditions: "F" needs invoicing active and the switch on,
        // otherwise it is "X". Test mode still sends "F".
        EXPECT_EQ(ventas()[0].json()["tipo_comprobante"], c.tipo);
    }
}

TEST_F(PosScreenTest, TheResultDialogTellsTheSaleAndItsVoucher) {
    VentaModel online;
    online.numero = 41;
    online.total = 1234550;
    VentaModel offline;
    offline.pendienteSync = true;
    offline.total = 9000;
    // The CAE and the error are filled in for every state, so the text can only be right if the
    // state decides which of them is shown: an authorised voucher hides the error and a rejected
    // one hides the CAE.
    const auto conVoucher = [](const char *estado) {
        VentaModel v;
        v.numero = 7;
        v.total = 10000;
        ComprobanteArcaModel c;
        c.estado = QString::fromLatin1(estado);
        c.nombreTipo = QStringLiteral("Factura B");
        c.numeroCompleto = QStringLiteral("0003-00000015");
        c.cae = QStringLiteral("74123456789012");
        c.error = QStringLiteral("CUIT inválido");
        v.comprobanteArca = c;
        return v;
    };
    struct Case {
        const char *name;
        VentaModel venta;
        // Matters only to the offline sale without a voucher here, where it decides whether the
        // note about invoicing at sync appears.
        bool facturaPedida;
        QString titulo, resumen, comprobante;
        QColor color;
    };
    const std::vector<Case> cases = {
        {"online without voucher", online, true, "¡Venta registrada!", "Venta #41\nTotal: $ 12.345,50", {}, {}},
        {"offline, invoice asked", offline, true, "Venta guardada sin conexión",
         "Se sincroniza sola apenas vuelva internet.\nTotal: $ 90", "La factura se hace al sincronizar.",
         QColor(0xE8A23C)},
        {"offline, no invoice", offline, false, "Venta guardada sin conexión",
         "Se sincroniza sola apenas vuelva internet.\nTotal: $ 90", {}, {}},
        {"authorised", conVoucher("autorizado"), true, "¡Venta registrada!", "Venta #7\nTotal: $ 100",
         "Factura B 0003-00000015\nCAE 74123456789012", QColor(0x1E9E6F)},
        {"rejected", conVoucher("rechazado"), true, "¡Venta registrada!", "Venta #7\nTotal: $ 100",
         "ARCA rechazó la factura: CUIT inválido", QColor(0xE0505F)},
        {"pending", conVoucher("pendiente"), true, "¡Venta registrada!", "Venta #7\nTotal: $ 100",
         "La factura queda pendiente: se pide sola apenas ARCA responda.", QColor(0xE8A23C)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VentaResultadoDialog::titulo(c.venta), c.titulo);
        EXPECT_EQ(VentaResultadoDialog::resumen(c.venta), c.resumen);
        const auto comprobante = VentaResultadoDialog::comprobante(c.venta, c.facturaPedida);
        EXPECT_EQ(comprobante.texto, c.comprobante);
        // The colour is compared only when there is a text for it to apply to.
        if (!c.comprobante.isEmpty()) { EXPECT_EQ(comprobante.color, c.color); }

        // Only the invoice printing callback is given, so the fiscal ticket button must be missing
        // even for an authorised voucher.
        VentaResultadoDialog d(c.venta, {.facturaPedida = c.facturaPedida, .imprimirFactura = [](bool) {}});
        const bool autorizado = c.venta.comprobanteArca && c.venta.comprobanteArca->autorizado();
        EXPECT_EQ(d.findChild<QPushButton *>("ticket") != nullptr, autorizado);
        EXPECT_EQ(d.findChild<QPushButton *>("facturaA4") != nullptr, autorizado);
        EXPECT_EQ(d.findChild<QPushButton *>("imprimirTicket"), nullptr);
        EXPECT_NE(d.findChild<QPushButton *>("nuevaVenta"), nullptr);
        EXPECT_EQ(d.findChild<QLabel *>("comprobante") != nullptr, !c.comprobante.isEmpty());
    }
}

TEST_F(PosScreenTest, TheFiscalTicketNamesTheModelThatCannotPrintYet) {
    // Both users have the same printer model and only the second has a port. The button is there
    // for both, but the message about missing support needs the port.
    for (const auto &[puerto, mensaje] : {std::pair{QString(), false}, std::pair{QStringLiteral("COM1"), true}}) {
        SCOPED_TRACE(puerto.toStdString());
        UserModel u = test::administradorDeCaja();
        u.impresoraFiscalMarca = QStringLiteral("hasar_250");
        if (!puerto.isEmpty()) u.impresoraFiscalPuerto = puerto;
        // The user is changed before the new run, so that the page opens with this printer set up.
        usuario = u;
        empezarDeNuevo();
        cart()->agregar(articulo("a1", 10000, "Clase suelta"));
        pages()->replaceAll(new PosScreen);
        pages()->window()->show();
        metodo(QStringLiteral("transferencia"));
        cobrar();
        ASSERT_TRUE(esperarResultado());
        click(QStringLiteral("imprimirTicket"));
        test::processEvents(5);
        EXPECT_NE(dialog<VentaResultadoDialog>(), nullptr) << "the dialog stays";
        if (mensaje) {
            EXPECT_TRUE(test::waitUntil([&] {
                // Only the start is compared, because the message ends with the printer's name.
                return !messages().isEmpty() && messages().constLast().startsWith("Todavía no hay soporte para imprimir en ");
            })) << messages().join(" | ").toStdString();
        } else {
            EXPECT_TRUE(messages().isEmpty());
        }
        click(QStringLiteral("nuevaVenta"));
        ASSERT_TRUE(waitNoDialog());
    }
}

TEST_F(PosScreenTest, AnOfflineSaleSaysSoAndIsQueued) {
    arca(true);
    // The connection drops in the middle of the request instead of answering with an error, and
    // that is what makes the sale go to the local queue. The refusal in the retry test keeps the
    // sale on the page.
    service.on("POST", "/ventas", Answer::dropped());
    tresLineas();
    abrirPos();
    // Charging before the row appears could send the sale without asking for an invoice, and the
    // voucher note checked below would be missing.
    ASSERT_TRUE(test::waitUntil([&] { return shown(QStringLiteral("filaFactura")) != nullptr; }));
    cobrar();
    // 13000 pesos are enough for the $ 12.101 of the three lines.
    pagarEfectivo(QStringLiteral("13000"));
    ASSERT_TRUE(esperarResultado());
    EXPECT_EQ(textOf(QStringLiteral("tituloDialogo")), "Venta guardada sin conexión");
    EXPECT_EQ(textOf(QStringLiteral("comprobante")), "La factura se hace al sincronizar.");
    test::grabToPng(dialog<VentaResultadoDialog>(), QStringLiteral("pos_resultado_sin_conexion"));
    auto db = container().read(sync_providers::appDatabaseProvider);
    // Reads the local database itself, so the sale is shown to be stored for later and not just
    // announced.
    const auto ops = test::runSync(db->select(db->operacionesPendientes).get());
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].tipoOperacion, "crear_venta");
}

// The images are not compared with anything; only the waits and the helpers' checks can fail here.
TEST_F(PosScreenTest, ScreenshotsOfTheDesktopAndPhoneBodiesAndTheDialogs) {
    tresLineas();
    abrirPos();
    elegirCliente(cliente("c1", "Ana Gómez", 10));
    test::processEvents(5);
    test::grabToPng(pages()->window(), QStringLiteral("pos_escritorio_1280x800"));
    pages()->window()->resize(800, 900);
    test::processEvents(5);
    test::grabToPng(pages()->window(), QStringLiteral("pos_celular_800x900"));
    // Back to the desktop width before charging, so both dialogs are captured over that body.
    pages()->window()->resize(1280, 800);
    test::processEvents(5);
    cobrar();
    ASSERT_TRUE(waitDialog<EfectivoPagoDialog>());
    // With 10 % off, 1210100 cents become 1089090, or $ 10.890,90, so 15000 covers the sale and
    // leaves change to show.
    type(QStringLiteral("monto"), QStringLiteral("15000"));
    test::grabToPng(dialog<EfectivoPagoDialog>(), QStringLiteral("pos_efectivo"));
    click(QStringLiteral("confirmar"));
    ASSERT_TRUE(esperarResultado());
    test::grabToPng(dialog<VentaResultadoDialog>(), QStringLiteral("pos_resultado"));
}

} // namespace pos_test

namespace pos_test {

TEST_F(PosScreenTest, ThePairingButtonIsForWhoMaySellAndEditArticles) {
    using namespace permission_keys;
    struct Case {
        const char *name;
        UserModel user;
        bool shown;
    };
    // The first two users differ only in modificarArticulos, so that permission alone accounts for
    // the button. The administrator gets it without a list of permissions given here.
    const std::vector<Case> cases = {
        {"sells only", test::user(QStringLiteral("Bea"), {QStringLiteral("cajero")}, {}, {ingresarVentas}), false},
        {"sells and edits articles",
         test::user(QStringLiteral("Bea"), {QStringLiteral("cajero")}, {}, {ingresarVentas, modificarArticulos}), true},
        {"the business's administrator", test::administradorDeCaja(), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        usuario = c.user;
        empezarDeNuevo();
        pages()->replaceAll(new PosScreen);
        pages()->window()->show();
        // The button's absence is checked only after the page has had time to build and update.
        test::processEvents(5);
        EXPECT_EQ(shown(QStringLiteral("emparejarCelular")) != nullptr, c.shown);
    }
}

} // namespace pos_test
