// End to end: each write that moves money or stock, carried out by the stand-in whose answer
// is then lost (it comes after the client's receive time-out, a gateway answers 502 or 504,
// or the connection is cut half-way), tells the user its outcome is unknown; started again through the
// same screen, the page shows it first and the user sends it again: it is recorded once
// (stock, debts, balances and the register checked on the stand-in).
#include "una_vez_en_standin.h"

namespace e2e {

// How the write's answer fails after the stand-in carried it out.
enum class Falla { tarde, gateway502, gateway504, cortada };

class UnaVezPorFalla : public UnaVezEndToEnd, public ::testing::WithParamInterface<Falla> {
protected:
    // Virtual, so the base helpers arm the parameter's failure without knowing about it. The late
    // answer is left to the base, which delays it past kEspera; the other three replace or cut the
    // answer to a POST on the same route.
    void fallar(const std::string &ruta) override {
        switch (GetParam()) {
        case Falla::tarde: UnaVezEndToEnd::fallar(ruta); break;
        case Falla::gateway502: standin.answerAs("POST", ruta, 502); break;
        case Falla::gateway504: standin.answerAs("POST", ruta, 504); break;
        case Falla::cortada: standin.cutAnswer("POST", ruta); break;
        }
    }
};

// Every TEST_P below runs once for each of the four values, so a new Falla has to be added here,
// in fallar() and in the name switch.
INSTANTIATE_TEST_SUITE_P(Fallas, UnaVezPorFalla,
                         ::testing::Values(Falla::tarde, Falla::gateway502, Falla::gateway504, Falla::cortada),
                         [](const ::testing::TestParamInfo<Falla> &info) {
                             // GoogleTest needs each suffix to be unique and made of letters,
                             // digits or underscores.
                             switch (info.param) {
                             case Falla::tarde: return std::string("AnsweredAfterTheTimeOut");
                             case Falla::gateway502: return std::string("Gateway502");
                             case Falla::gateway504: return std::string("Gateway504");
                             case Falla::cortada: return std::string("ConnectionCut");
                             }
                             // Reached only by a value outside the enumerators; without it the
                             // lambda could end with no return value.
                             return std::string("Otra");
                         });

TEST_P(UnaVezPorFalla, ACustomerPaymentWhoseAnswerIsLostAndPaidAgainIsRecordedOnce) {
    std::string clienteId;
    int64_t saldo = 0;
    // Kept in a local because at("data") gives a reference into it, which the loop goes on using.
    const nlohmann::json clientes = standin.get("/clientes");
    for (const nlohmann::json &c : clientes.at("data"))
        if (c.at("saldo_cuenta_corriente").get<int64_t>() >= 2000) {
            clienteId = c.at("id");
            saldo = c.at("saldo_cuenta_corriente");
            break;
        }
    ASSERT_FALSE(clienteId.empty()) << "the demo has a customer in debt";
    empezar();
    pages()->push(new ClienteDetailScreen(QString::fromStdString(clienteId)));
    // The first action types the amount and registers it. The second only presses "Registrar
    // pago": the question about the earlier payment comes up before any amount is asked, so
    // nothing is typed again.
    tardeYOtraVez("/clientes/" + clienteId + "/pagos", [&] { pagarDesdeLaCuenta(QStringLiteral("10")); },
                  [&] { empezarPago(); },
                  [&] { return messages().contains(QStringLiteral("Pago registrado")); });
    // With a debt of 5000, one payment leaves 4000 and a repeated one would leave 3000.
    EXPECT_EQ(standin.get("/clientes/" + clienteId + "/cuenta-corriente").at("saldo"), saldo - 1000);
    // empezar() opened this register with 0, so the income is this payment alone and can be
    // compared as an absolute figure.
    EXPECT_EQ(resumenDeCaja().at("ingresos"), 1000);
    test::grabToPng(app.get(), "e2e_una_vez_pago_cliente");
}

TEST_P(UnaVezPorFalla, ASupplierPaymentWhoseAnswerIsLostAndPaidAgainIsRecordedOnce) {
    std::string proveedorId;
    const nlohmann::json proveedores = standin.get("/proveedores");
    for (const nlohmann::json &p : proveedores.at("data")) {
        const std::string id = p.at("id");
        // The balance is asked for by id, with the same helper that checks it at the end, so both
        // readings come from one source.
        if (saldoDe(id) >= 2000) {
            proveedorId = id;
            break;
        }
    }
    ASSERT_FALSE(proveedorId.empty()) << "the demo owes a supplier";
    const int64_t saldo = saldoDe(proveedorId);
    empezar();
    pages()->push(new ProveedorDetailScreen(QString::fromStdString(proveedorId)));
    tardeYOtraVez("/proveedores/" + proveedorId + "/pagos", [&] { pagarDesdeLaCuenta(QStringLiteral("10")); },
                  [&] { empezarPago(); },
                  [&] { return messages().contains(QStringLiteral("Pago registrado")); });
    EXPECT_EQ(saldoDe(proveedorId), saldo - 1000);
    // Paying a supplier takes money out of the register, so it is looked for under withdrawals and
    // not under income.
    EXPECT_EQ(resumenDeCaja().at("retiros"), 1000) << resumenDeCaja().dump();
}

TEST_P(UnaVezPorFalla, APurchaseWhoseAnswerIsLostAndSentAgainFromItsFormIsRecordedOnce) {
    const nlohmann::json proveedor = standin.get("/proveedores").at("data").at(0);
    const std::string proveedorId = proveedor.at("id");
    const nlohmann::json articulo = articulosBuscables(1).at(0);
    const std::string articuloId = articulo.at("id");
    // Stock and debt are read before the form opens, since the final checks are differences from
    // these two values.
    const int64_t stock = stockDe(articuloId);
    const int64_t saldo = saldoDe(proveedorId);
    empezar();
    abrirSeccion(QStringLiteral("Compras"));
    ASSERT_TRUE(waitForTop<ComprasListScreen>());
    click(QStringLiteral("nuevaCompra"));
    ASSERT_TRUE(waitForTop<CompraFormScreen>());
    auto *form = top<CompraFormScreen>();
    // A fatal assertion inside a helper only leaves the helper; this wrapper makes the test stop
    // too.
    ASSERT_NO_FATAL_FAILURE(elegirProveedor(QString::fromStdString(proveedor.at("nombre").get<std::string>())));
    elegirArticulo<CompraItemDialog>(form->buscador(), QString::fromStdString(articulo.at("descripcion").get<std::string>()),
                                     [](CompraItemDialog *d) {
                                         d->campoCantidad()->setText(QStringLiteral("4"));
                                         QTest::mouseClick(d->botonConfirmar(), Qt::LeftButton);
                                     });
    // Picks payment on account by the button's "codigo" property, skipping hidden ones. The
    // purchase has to become debt for the supplier's balance check below to hold.
    for (auto *b : form->findChildren<QAbstractButton *>())
        if (b->property("codigo").toString() == QLatin1String("cuenta_corriente") && b->isVisibleTo(form))
            QTest::mouseClick(b, Qt::LeftButton);
    // Read while the form is still on top: success is recognised by the purchases list taking its
    // place.
    const qint64 total = form->total();
    // Both actions are the same click because the form still holds the supplier, article and
    // payment after the lost answer.
    tardeYOtraVez("/compras", [&] { click(QStringLiteral("registrar")); }, [&] { click(QStringLiteral("registrar")); },
                  [&] { return top<ComprasListScreen>() != nullptr; });
    // From a stock of 10, one purchase gives 14; a second would give 18.
    EXPECT_EQ(stockDe(articuloId), stock + 4);
    EXPECT_EQ(saldoDe(proveedorId), saldo + total);
}

TEST_P(UnaVezPorFalla, ADeliveryNoteWhoseAnswerIsLostAndGeneratedAgainIsRecordedOnce) {
    const nlohmann::json articulo = articulosBuscables(1).at(0);
    const std::string articuloId = articulo.at("id");
    const int64_t stock = stockDe(articuloId);
    empezar();
    abrirSeccion(QStringLiteral("Remitos"));
    ASSERT_TRUE(waitForTop<RemitosListScreen>());
    click(QStringLiteral("nuevoRemito"));
    ASSERT_TRUE(waitForTop<RemitoFormScreen>());
    elegirArticulo<ItemCantidadDialog>(top<RemitoFormScreen>()->buscador(),
                                       QString::fromStdString(articulo.at("descripcion").get<std::string>()),
                                       [](ItemCantidadDialog *d) {
                                           d->campoCantidad()->setText(QStringLiteral("2"));
                                           QTest::mouseClick(d->botonAgregar(), Qt::LeftButton);
                                       });
    // Generating asks for confirmation first. On the second round that dialog comes before the
    // question about the unknown outcome, so the whole lambda is used both times.
    const auto generar = [&] {
        click(QStringLiteral("generar"));
        ASSERT_TRUE(test::waitUntil([&] { return dialog() != nullptr; }));
        confirmarEnDialogo("confirmar");
    };
    tardeYOtraVez("/remitos", generar, generar, [&] { return top<RemitosListScreen>() != nullptr; });
    EXPECT_EQ(stockDe(articuloId), stock - 2);
    EXPECT_EQ(standin.get("/remitos").at("total"), 1);
}

TEST_P(UnaVezPorFalla, AStockAdjustmentWhoseAnswerIsLostAndConfirmedAgainIsRecordedOnce) {
    const std::string articuloId = standin.get("/articulos").at("data").at(0).at("id");
    const int64_t stock = stockDe(articuloId);
    empezar();
    pages()->push(new ArticuloDetailScreen(QString::fromStdString(articuloId)));
    // The detail loads its article after being pushed, so the button is waited for before it is
    // clicked.
    const auto ajustar = [&] {
        ASSERT_TRUE(test::waitUntil([&] { return shown(QStringLiteral("ajustarStock")) != nullptr; }, 15s));
        clickShown(QStringLiteral("ajustarStock"));
        ASSERT_TRUE(waitDialog<AjustarStockDialog>());
        typeShown(QStringLiteral("cantidad"), QStringLiteral("5"));
        typeShown(QStringLiteral("motivo"), QStringLiteral("Conteo"));
        clickShown(QStringLiteral("confirmar"));
    };
    // Opens the adjustment without typing anything, because the page puts the pending one first
    // and resends it with its own quantity and reason.
    const auto empezarAjuste = [&] {
        ASSERT_TRUE(test::waitUntil([&] { return shown(QStringLiteral("ajustarStock")) != nullptr; }, 15s));
        clickShown(QStringLiteral("ajustarStock"));
    };
    tardeYOtraVez("/articulos/" + articuloId + "/ajustar-stock", ajustar, empezarAjuste,
                  [&] { return messages().contains(QStringLiteral("Stock ajustado")); });
    // The quantity is added to the stock and does not replace it: 12 becomes 17, not 5.
    EXPECT_EQ(stockDe(articuloId), stock + 5);
}

TEST_P(UnaVezPorFalla, ABulkPriceChangeWhoseAnswerIsLostAndAppliedAgainRaisesThePricesOnce) {
    const nlohmann::json articulo = standin.get("/articulos").at("data").at(0);
    const std::string articuloId = articulo.at("id");
    // Filtering by this article's own brand guarantees that the change reaches the price checked
    // at the end.
    const QString marca = QString::fromStdString(articulo.at("marca").get<std::string>());
    const int64_t precio = articulo.at("precio_venta");
    empezar();
    abrirSeccion(QStringLiteral("Artículos"));
    ASSERT_TRUE(waitForTop<ArticulosListScreen>());
    auto *lista = top<ArticulosListScreen>();
    const auto aplicar = [&] {
        // The action is found by its data and triggered directly, without opening the menu on
        // screen.
        for (QAction *a : lista->menu()->actions())
            if (a->data().toString() == QLatin1String("precios")) a->trigger();
        ASSERT_TRUE(waitDialog<ActualizarPreciosMasivoDialog>());
        typeShown(QStringLiteral("marca"), marca);
        typeShown(QStringLiteral("valor"), QStringLiteral("10"));
        clickShown(QStringLiteral("aplicar"));
    };
    const auto empezarCambio = [&] {
        for (QAction *a : lista->menu()->actions())
            if (a->data().toString() == QLatin1String("precios")) a->trigger();
    };
    tardeYOtraVez("/articulos/actualizar-precios-masivo", aplicar, empezarCambio, [&] {
        // The message begins with the number of articles changed, which depends on the demo data,
        // so only its ending is compared.
        const QStringList mostrados = messages();
        return std::any_of(mostrados.begin(), mostrados.end(),
                           [](const QString &m) { return m.endsWith(QStringLiteral(" artículos actualizados")); });
    });
    // Ten per cent in whole numbers, with the added 50 rounding halves up: 1255 gives (12550 + 50)
    // / 100 = 126, so 1381. A second run would raise the already raised price and miss this value.
    EXPECT_EQ(standin.get("/articulos/" + articuloId).at("precio_venta"), precio + (precio * 10 + 50) / 100);
}

TEST_P(UnaVezPorFalla, AQuoteConvertedWithItsAnswerLostShowsItConvertedWithOneSale) {
    const std::string clienteId = standin.get("/clientes").at("data").at(0).at("id");
    const std::string articuloId = standin.get("/articulos").at("data").at(1).at("id");
    const auto creado = standin.call("POST", "/presupuestos",
                                     {{"cliente_id", clienteId}, {"dias_validez", 30}, {"observaciones", nullptr},
                                      {"descuento_porcentaje", 0.0}, {"items", {{{"articulo_id", articuloId}, {"cantidad", 1}}}}});
    ASSERT_EQ(creado.status, 201) << creado.body.dump();
    const std::string presupuestoId = creado.body.at("id");
    const int64_t ventas = cantidadDeVentas();
    const int64_t stock = stockDe(articuloId);
    empezar();
    pages()->push(new PresupuestoDetailScreen(QString::fromStdString(presupuestoId)));
    // "linea" is the widget that tells the detail has loaded. The helper waits until it is shown
    // and the convert button is gone, then checks that no write is left pending.
    convertidoTarde("/presupuestos/" + presupuestoId + "/convertir-venta", QStringLiteral("linea"));
    EXPECT_EQ(cantidadDeVentas(), ventas + 1);
    EXPECT_EQ(stockDe(articuloId), stock - 1);
    // The register was opened for this test, so its sales must equal the quote's total exactly;
    // two sales would double it.
    EXPECT_EQ(resumenDeCaja().at("ventas"), creado.body.at("total"));
}

TEST_P(UnaVezPorFalla, ADeliveryNoteConvertedWithItsAnswerLostShowsItConvertedWithOneSale) {
    const std::string articuloId = standin.get("/articulos").at("data").at(1).at("id");
    const auto remito = standin.call("POST", "/remitos", {{"items", {{{"articulo_id", articuloId}, {"cantidad", 1}}}}});
    ASSERT_EQ(remito.status, 201) << remito.body.dump();
    const std::string remitoId = remito.body.at("id");
    // Sales are counted before the conversion and compared as a difference, so earlier sales in
    // the demo do not matter. Stock is not compared here: a delivery note takes its units out when
    // it is created.
    const int64_t ventas = cantidadDeVentas();
    empezar();
    pages()->push(new RemitoDetailScreen(QString::fromStdString(remitoId)));
    convertidoTarde("/remitos/" + remitoId + "/convertir-venta", QStringLiteral("contenidoRemito"));
    EXPECT_EQ(cantidadDeVentas(), ventas + 1);
    EXPECT_EQ(resumenDeCaja().at("ventas"), remito.body.at("total"));
}

TEST_P(UnaVezPorFalla, ACreditNoteWhoseAnswerIsLostAndGeneratedAgainReturnsTheUnitsOnce) {
    const std::string articuloId = standin.get("/articulos").at("data").at(2).at("id");
    // Sold from another device, so the sale does not pass through the register that empezar()
    // opens.
    const auto vendida = standin.call("POST", "/ventas", {{"tipo_comprobante", "X"}, {"forma_pago", "efectivo"}, {"device_id", "d-otro"},
                                                          {"items", {{{"articulo_id", articuloId}, {"cantidad", 3}}}}});
    ASSERT_EQ(vendida.status, 201) << vendida.body.dump();
    const std::string ventaId = vendida.body.at("id");
    // Read after the sale, so the three units are already out and the check below sees only what
    // the credit note returns.
    const int64_t stock = stockDe(articuloId);
    empezar();
    pages()->push(new NotaCreditoFormScreen(VentaModel::fromJson(Json::parse(vendida.body.dump()))));
    const auto generar = [&] {
        ASSERT_TRUE(test::waitUntil([&] { return shown(QStringLiteral("linea")) != nullptr; }, 15s));
        auto *cantidad = shown<QLabel>(QStringLiteral("cantidad"));
        auto *mas = shown(QStringLiteral("linea"))->findChild<QAbstractButton *>(QStringLiteral("mas"));
        ASSERT_TRUE(cantidad && mas);
        // Adds a unit only while the line is at 0, so the note is for one of the three units sold.
        if (cantidad->text() == QLatin1String("0")) QTest::mouseClick(mas, Qt::LeftButton);
        type(QStringLiteral("motivo"), QStringLiteral("Roto"));
        QTest::mouseClick(shown(QStringLiteral("generar")), Qt::LeftButton);
    };
    // Starting again is just the click on "generar", since the form keeps the unit and the reason.
    tardeYOtraVez("/ventas/" + ventaId + "/notas-credito", generar,
                  [&] { QTest::mouseClick(shown(QStringLiteral("generar")), Qt::LeftButton); },
                  [&] { return messages().contains(QStringLiteral("Nota de crédito generada")); });
    EXPECT_EQ(stockDe(articuloId), stock + 1);
    // The stock alone would not reveal a second note without units, so the notes of the sale are
    // counted as well.
    EXPECT_EQ(standin.get("/ventas/" + ventaId + "/notas-credito").size(), 1u);
}

} // namespace e2e
