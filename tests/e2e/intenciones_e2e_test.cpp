// End to end: a client id belongs to one user intent. After a payment or a stock adjustment
// whose answer was lost, a second, separate one of the same content is recorded as a second
// one; the same one sent again from its page, in this run or after the program was quit and
// started again, is recorded once; and so is one a gateway answered 502 after the service
// recorded it.
#include "una_vez_en_standin.h"

#include "screens/home/home_screen.h"

#include <limits>

namespace e2e {

namespace {

// The customer who owes the most (a payment may leave a credit on the account all the same).
std::string clienteConMasDeuda(test::StandinProcess &standin, int64_t &saldo) {
    std::string id;
    saldo = std::numeric_limits<int64_t>::min();
    const nlohmann::json clientes = standin.get("/clientes");
    for (const nlohmann::json &c : clientes.at("data"))
        if (c.at("saldo_cuenta_corriente").get<int64_t>() > saldo) {
            saldo = c.at("saldo_cuenta_corriente").get<int64_t>();
            id = c.at("id").get<std::string>();
        }
    return id;
}

} // namespace

class IntencionesEndToEnd : public UnaVezEndToEnd {
protected:
    void SetUp() override {
        UnaVezEndToEnd::SetUp();
        clienteId = clienteConMasDeuda(standin, saldo);
        ASSERT_FALSE(clienteId.empty()) << "the demo has customers";
        articuloId = standin.get("/articulos").at("data").at(0).at("id");
        stock = stockDe(articuloId);
    }
    int64_t saldoDelCliente() { return standin.get("/clientes/" + clienteId + "/cuenta-corriente").at("saldo"); }
    std::string rutaDePagos() const { return "/clientes/" + clienteId + "/pagos"; }
    std::string rutaDeAjuste() const { return "/articulos/" + articuloId + "/ajustar-stock"; }

    void abrirCliente() { pages()->push(new ClienteDetailScreen(QString::fromStdString(clienteId))); }
    void abrirArticulo() { pages()->push(new ArticuloDetailScreen(QString::fromStdString(articuloId))); }
    void empezarAjuste() {
        ASSERT_TRUE(test::waitUntil([&] { return shown(QStringLiteral("ficha")) && shown(QStringLiteral("ajustarStock")); }, 15s));
        clickShown(QStringLiteral("ajustarStock"));
    }
    void completarAjuste(const QString &cantidad) {
        ASSERT_TRUE(waitDialog<AjustarStockDialog>());
        typeShown(QStringLiteral("cantidad"), cantidad);
        typeShown(QStringLiteral("motivo"), QStringLiteral("Conteo"));
        clickShown(QStringLiteral("confirmar"));
    }
    void ajustar(const QString &cantidad) {
        ASSERT_NO_FATAL_FAILURE(empezarAjuste());
        completarAjuste(cantidad);
    }
    // The write's answer was lost: the page said so and keeps it as the `n`th of unknown outcome.
    void perdida(size_t n) {
        ASSERT_TRUE(test::waitUntil([&] { return inciertas().size() == n; }, kEspera + 15s)) << inciertas().size();
        ASSERT_TRUE(mensajeTras(resultado_incierto::mensaje())) << messages().join(" | ").toStdString();
    }
    // Quits the program and starts it again on the same computer: the same business's files.
    // The session is remembered: the desk opens at once.
    void reiniciar() {
        app.reset();
        resetContainer();
        app = std::make_unique<MainApp>();
        app->resize(1280, 800);
        app->show();
        ASSERT_TRUE(test::waitUntil([&] { return top<HomeScreen>() != nullptr; }, 15s));
    }
    // The home page lists what was left unsettled.
    void verAvisoDeInciertas(int cuantas) {
        ASSERT_TRUE(test::waitUntil([&] {
            return dialog() && dialog()->objectName() == QLatin1String("escriturasInciertasAviso");
        })) << "the next start lists the unsettled writes";
        EXPECT_EQ(dialog()->findChildren<QWidget *>(QStringLiteral("escrituraIncierta")).size(), cuantas);
        test::grabToPng(dialog(), "e2e_aviso_escrituras_inciertas");
        confirmarEnDialogo("confirmar");
        ASSERT_TRUE(waitNoDialog());
    }

    std::string clienteId;
    int64_t saldo = 0;
    std::string articuloId;
    int64_t stock = 0;
};

TEST_F(IntencionesEndToEnd, ASecondPaymentAndAdjustmentOfTheSameContentAfterALostAnswerAreRecordedAsSecondOnes) {
    empezar();
    abrirCliente();
    standin.answerLate("POST", rutaDePagos(), kEspera + 2s);
    pagarDesdeLaCuenta(QStringLiteral("10"));
    ASSERT_NO_FATAL_FAILURE(perdida(1));
    ASSERT_NO_FATAL_FAILURE(elegirEnLaIncierta([&] { empezarPago(); }, "otra"));
    ASSERT_TRUE(waitShown(QStringLiteral("monto")));
    typeShown(QStringLiteral("monto"), QStringLiteral("10"));
    clickShown(QStringLiteral("registrar"));
    ASSERT_TRUE(mensajeTras(QStringLiteral("Pago registrado"))) << messages().join(" | ").toStdString();
    EXPECT_EQ(saldoDelCliente(), saldo - 2000) << "two payments of $10: two payments";
    EXPECT_EQ(resumenDeCaja().at("ingresos"), 2000);
    EXPECT_EQ(inciertas().size(), 1u) << "the first one stays unsettled until it is sent again";

    pages()->pop();
    abrirArticulo();
    standin.answerLate("POST", rutaDeAjuste(), kEspera + 2s);
    ajustar(QStringLiteral("1"));
    ASSERT_NO_FATAL_FAILURE(perdida(2));
    ASSERT_NO_FATAL_FAILURE(elegirEnLaIncierta([&] { empezarAjuste(); }, "otra"));
    completarAjuste(QStringLiteral("1"));
    ASSERT_TRUE(mensajeTras(QStringLiteral("Stock ajustado"))) << messages().join(" | ").toStdString();
    EXPECT_EQ(stockDe(articuloId), stock + 2) << "two adjustments of +1: +2";
}

TEST_F(IntencionesEndToEnd, APaymentAndAnAdjustmentSentAgainAfterTheProgramIsQuitAndStartedAgainAreRecordedOnce) {
    empezar();
    abrirCliente();
    standin.answerLate("POST", rutaDePagos(), kEspera + 2s);
    pagarDesdeLaCuenta(QStringLiteral("70"));
    ASSERT_NO_FATAL_FAILURE(perdida(1));
    pages()->pop();
    abrirArticulo();
    standin.answerLate("POST", rutaDeAjuste(), kEspera + 2s);
    ajustar(QStringLiteral("2"));
    ASSERT_NO_FATAL_FAILURE(perdida(2));
    ASSERT_EQ(saldoDelCliente(), saldo - 7000) << "the service had recorded the payment";
    ASSERT_EQ(stockDe(articuloId), stock + 2);

    ASSERT_NO_FATAL_FAILURE(reiniciar());
    ASSERT_NO_FATAL_FAILURE(verAvisoDeInciertas(2));
    abrirCliente();
    ASSERT_NO_FATAL_FAILURE(reenviarLaIncierta([&] { empezarPago(); }));
    ASSERT_TRUE(mensajeTras(QStringLiteral("Pago registrado"))) << messages().join(" | ").toStdString();
    pages()->pop();
    abrirArticulo();
    ASSERT_NO_FATAL_FAILURE(reenviarLaIncierta([&] { empezarAjuste(); }));
    ASSERT_TRUE(mensajeTras(QStringLiteral("Stock ajustado"))) << messages().join(" | ").toStdString();

    EXPECT_EQ(saldoDelCliente(), saldo - 7000) << "recorded once";
    EXPECT_EQ(resumenDeCaja().at("ingresos"), 7000);
    EXPECT_EQ(stockDe(articuloId), stock + 2) << "recorded once";
    EXPECT_TRUE(inciertas().empty());

    // Settled: the next payment is a new one.
    pages()->pop();
    abrirCliente();
    pagarDesdeLaCuenta(QStringLiteral("5"));
    ASSERT_TRUE(test::waitUntil([&] { return messages().count(QStringLiteral("Pago registrado")) == 2; }, 15s));
    EXPECT_EQ(saldoDelCliente(), saldo - 7500);
}

TEST_F(IntencionesEndToEnd, APaymentAGatewayAnswered502AfterTheServiceRecordedItIsSentAgainOnce) {
    empezar();
    abrirCliente();
    standin.answerAs("POST", rutaDePagos(), 502);
    pagarDesdeLaCuenta(QStringLiteral("10"));
    ASSERT_NO_FATAL_FAILURE(perdida(1));
    ASSERT_EQ(saldoDelCliente(), saldo - 1000);
    ASSERT_NO_FATAL_FAILURE(reenviarLaIncierta([&] { empezarPago(); }));
    ASSERT_TRUE(mensajeTras(QStringLiteral("Pago registrado"))) << messages().join(" | ").toStdString();
    EXPECT_EQ(saldoDelCliente(), saldo - 1000) << "recorded once";
    EXPECT_EQ(resumenDeCaja().at("ingresos"), 1000);
}

} // namespace e2e
