// The pieces of a current account shared by customers and suppliers: the movement row, the
// sale row and the payment dialog.
#include "app/screens/clientes/clientes_pages_fixture.h"

#include "core/json/json_read.h"
#include "core/theme/palette.h"
#include "core/widgets/campo_monto.h"
#include "core/widgets/material_icons.h"
#include "screens/clientes/movimiento_cta_cte_item.h"
#include "screens/clientes/pago_cta_cte_dialog.h"
#include "screens/clientes/venta_historial_item.h"
#include "screens/ventas/forma_pago_selector.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using test::OJson;

namespace cuenta_corriente_test {

// The JSON is dumped to text and parsed again because the test builders give an ordered_json,
// while the model reads what Json::parse returns. Nulls and absent keys survive the trip, so a
// case can leave out a user or a note.
CuentaCorrienteMovimientoModel movimiento(const OJson &json) {
    return CuentaCorrienteMovimientoModel::fromJson(Json::parse(json.dump()));
}

VentaModel venta(const OJson &json) { return VentaModel::fromJson(Json::parse(json.dump())); }

// Each test gets an empty page, which is the parent of the rows and dialogs it builds. Those are
// locals of the test body, so they are destroyed and leave the page before the page itself goes.
class CuentaCorrienteTest : public test::ClientesPagesFixture {
protected:
    void SetUp() override {
        test::ClientesPagesFixture::SetUp();
        page = open(new QWidget);
    }
    // Clicks the visible button that reads `texto` (a payment method's chip, say).
    void pulsar(const QString &texto) {
        // The search starts at the page and goes down through its children, so it also reaches the
        // chips of a dialog whose parent is the page. isVisible() skips the buttons of a dialog
        // already closed, and the first match ends the search.
        for (auto *b : page->findChildren<QPushButton *>())
            if (b->text() == texto && b->isVisible()) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        // This records a failure without stopping the test, so the caller goes on with the method
        // unchanged.
        ADD_FAILURE() << "no button " << texto.toStdString();
    }

    QWidget *page = nullptr;
};

} // namespace cuenta_corriente_test

using cuenta_corriente_test::CuentaCorrienteTest;

TEST_F(CuentaCorrienteTest, AMovementRowSaysWhatItWasWhenWhoAndHowMuch) {
    struct Case {
        OJson json;
        QString titulo, subtitulo, monto;
        QColor color;
    };
    // Amounts are in cents: 2500 reads "+$25.00" and -1000 reads "$-10.00". The colour follows the
    // sign and not the kind of movement: above zero is red with a plus, zero or below is green
    // without one. A kind with no title of its own, such as "nota_credito", reads "Ajuste", and a
    // null user or a null name drops out of the subtitle together with its separator.
    const Case cases[] = {
        {test::movimientoJson("m1", "venta", 2500), "Venta a cuenta corriente", "05/03/2026 · Ana", "+$25.00",
         palette::statusRed},
        {test::movimientoJson("m2", "pago", -1000, {{"name", "Caro"}}, "Transferencia Galicia"), "Pago",
         "05/03/2026 · Caro · Transferencia Galicia", "$-10.00", palette::statusGreen},
        {test::movimientoJson("m3", "ajuste_manual", 0, nullptr), "Ajuste", "05/03/2026", "$0.00", palette::statusGreen},
        {test::movimientoJson("m4", "nota_credito", 5, {{"name", nullptr}}), "Ajuste", "05/03/2026", "+$0.05",
         palette::statusRed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json.dump());
        MovimientoCtaCteItem fila(cuenta_corriente_test::movimiento(c.json), page);
        EXPECT_EQ(fila.tile()->title(), c.titulo);
        EXPECT_EQ(fila.tile()->subtitle(), c.subtitulo);
        auto *monto = fila.findChild<QLabel *>(QStringLiteral("monto"));
        ASSERT_NE(monto, nullptr);
        EXPECT_EQ(monto->text(), c.monto);
        // name() gives the colour as "#rrggbb", which is looked for anywhere in the style sheet,
        // so the other properties of the label may change freely.
        EXPECT_TRUE(monto->styleSheet().contains(c.color.name())) << monto->styleSheet().toStdString();
    }
}

TEST_F(CuentaCorrienteTest, ASaleRowShowsNumberTotalWhenHowAndWhetherVoided) {
    // The expected time is turned from UTC to the machine's zone, so the test passes anywhere:
    // three hours behind UTC, 15:30 is expected as 12:30.
    const QString cuando = QDateTime(QDate(2026, 3, 5), QTime(15, 30), Qt::UTC).toLocalTime().toString("dd/MM/yyyy HH:mm");
    OJson point = test::ventaClienteJson("v2", 13, 99900, "tarjeta");
    point["point_cobro"] = {{"estado", "aprobado"}};
    OJson sinHora = test::ventaClienteJson("v4", 15, 100, "cuenta_corriente");
    // Without a date the first part of the subtitle is empty but the separator stays, hence the
    // expected " · Cuenta corriente".
    sinHora.erase("created_at");
    struct Case {
        OJson json;
        QString titulo, subtitulo, icono;
        QColor color;
    };
    // The total is in cents and has no thousands separator: 150000 reads "$1500.00". An approved
    // card charge adds its text after the method, and a voided sale changes the icon and the
    // colour as well as the subtitle.
    const Case cases[] = {
        {test::ventaClienteJson("v1", 12, 150000), "Venta #12 · $1500.00", cuando + " · Efectivo", "receipt",
         palette::statusGreen},
        {point, "Venta #13 · $999.00", cuando + " · Tarjeta · Cobrada con Mercado Pago", "receipt",
         palette::statusGreen},
        {test::ventaClienteJson("v3", 14, 5000, "transferencia", "anulada"), "Venta #14 · $50.00",
         cuando + " · Transferencia · Anulada", "cancel", palette::statusRed},
        {sinHora, "Venta #15 · $1.00", " · Cuenta corriente", "receipt", palette::statusGreen},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json.dump());
        // The counter is declared before the row, whose callback holds a reference to it, and it
        // starts at zero for each case.
        int taps = 0;
        VentaHistorialItem fila(cuenta_corriente_test::venta(c.json), [&taps] { ++taps; }, page);
        EXPECT_EQ(fila.tile()->title(), c.titulo);
        EXPECT_EQ(fila.tile()->subtitle(), c.subtitulo);
        auto *icono = fila.findChild<QLabel *>(QStringLiteral("iconoVenta"));
        ASSERT_NE(icono, nullptr);
        EXPECT_EQ(icono->text(), material_icons::glyph(c.icono));
        EXPECT_TRUE(icono->styleSheet().contains(c.color.name()));
        // The row is shown before the click so that the tile receives it as a visible widget; one
        // click has to call the callback exactly once.
        fila.show();
        QTest::mouseClick(fila.tile(), Qt::LeftButton);
        EXPECT_EQ(taps, 1);
    }
}

TEST_F(CuentaCorrienteTest, ThePaymentDialogAnswersOnlyAnAmountAboveZeroAndNotAboveTheBalance) {
    struct Case {
        qint64 saldo;
        QString monto;
        QString error; // empty: accepted
        // Refused cases leave this at zero, and it is not read for them.
        qint64 centavos = 0;
    };
    const QString invalido = QStringLiteral("Ingresá un monto válido.");
    const QString excede = QStringLiteral("El monto no puede superar el saldo adeudado.");
    // Comma and point both mark decimals, and half a cent rounds up: "0.125" is 12.5 cents and
    // gives 13. The whole balance may be paid, but "100,01" is 10001 cents against 10000 and is
    // refused. Validity is checked before the balance, so "-5" is invalid and not excessive. With
    // a balance of zero or less, any valid amount exceeds it.
    const Case cases[] = {
        {10000, "100", {}, 10000},   {10000, "99,5", {}, 9950}, {10000, "0.125", {}, 13},
        {10000, "100,01", excede},   {10000, "", invalido},     {10000, "abc", invalido},
        {10000, "0", invalido},      {10000, "-5", invalido},   {0, "1", excede},
        {-500, "0,01", excede},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((QString::number(c.saldo) + " / " + c.monto).toStdString());
        PagoCtaCteDialog dialog(c.saldo, page);
        // open() returns at once, unlike exec(), so the test can type and click while the dialog
        // is up.
        dialog.open();
        type(QStringLiteral("monto"), c.monto);
        click(QStringLiteral("registrar"));
        if (c.error.isEmpty()) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            ASSERT_TRUE(dialog.resultado().has_value());
            EXPECT_EQ(dialog.resultado()->monto, c.centavos);
            // Neither the method nor the note was touched: cash is the method chosen at the start,
            // and an untouched note is absent, not an empty text.
            EXPECT_EQ(dialog.resultado()->formaPago, forma_pago_selector::efectivo);
            EXPECT_EQ(dialog.resultado()->nota, std::nullopt);
        } else {
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(dialog.error(), c.error);
            EXPECT_FALSE(dialog.resultado().has_value());
        }
    }
}

TEST_F(CuentaCorrienteTest, ThePaymentDialogOffersFourMethodsKeepsTheErrorAndTrimsTheNote) {
    PagoCtaCteDialog dialog(50000, page);
    dialog.open();
    // Focus is read only once the window is exposed, since a window not yet on screen may not have
    // given it to its field.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(dialog.findChild<CampoMonto *>(QStringLiteral("monto"))->lineEdit()->hasFocus());
    QStringList metodos;
    for (auto *b : dialog.findChild<FormaPagoSelector *>()->findChildren<QPushButton *>()) metodos << b->text();
    // The whole list is compared, so the order counts and an extra method, such as paying on
    // account, would fail.
    EXPECT_EQ(metodos, QStringList({"Efectivo", "Tarjeta", "Transferencia", "Mercado Pago"}));

    // 600 is 60000 cents, above the balance of 50000, which puts the error on screen for the next
    // steps.
    type(QStringLiteral("monto"), QStringLiteral("600"));
    click(QStringLiteral("registrar"));
    test::grabToPng(&dialog, QStringLiteral("pago_cta_cte_error"));
    // Changing the method or the fields leaves the error until the next try.
    pulsar(QStringLiteral("Transferencia"));
    type(QStringLiteral("monto"), QStringLiteral("250,50"));
    type(QStringLiteral("nota"), QStringLiteral("  Seña  "));
    EXPECT_EQ(dialog.error(), "El monto no puede superar el saldo adeudado.");
    test::grabToPng(&dialog, QStringLiteral("pago_cta_cte"));

    // Return in the note field sends the form as the button does. This second try is valid, 25050
    // cents against 50000, so the old error no longer holds it back.
    QTest::keyClick(dialog.findChild<AppTextField *>(QStringLiteral("nota"))->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(dialog.resultado().has_value());
    EXPECT_EQ(*dialog.resultado(), (PagoCtaCte{QStringLiteral("transferencia"), 25050, QStringLiteral("Seña")}));

    // A note made only of spaces is trimmed to nothing and comes back as no note at all.
    PagoCtaCteDialog soloEspacios(50000, page);
    soloEspacios.open();
    type(QStringLiteral("monto"), QStringLiteral("1"));
    type(QStringLiteral("nota"), QStringLiteral("   "));
    click(QStringLiteral("registrar"));
    ASSERT_TRUE(soloEspacios.resultado().has_value());
    EXPECT_EQ(soloEspacios.resultado()->nota, std::nullopt);

    // The amount typed is valid on purpose: cancelling has to leave no result even when the form
    // could have been accepted.
    PagoCtaCteDialog cancelado(50000, page);
    cancelado.open();
    type(QStringLiteral("monto"), QStringLiteral("1"));
    click(QStringLiteral("cancelar"));
    EXPECT_EQ(cancelado.result(), QDialog::Rejected);
    EXPECT_FALSE(cancelado.resultado().has_value());
}
