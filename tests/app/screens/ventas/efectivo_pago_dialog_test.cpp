/*
 * Types amounts into the cash payment dialog and reads back the change line, the shortfall line
 * and the confirm button. The amount due is given in cents: with 150000 due, typing "2000" leaves
 * a change of "$500.00". Both tests type through one helper that replaces the whole text, so
 * several amounts can be tried on one open dialog. The second test follows the keyboard, where
 * Enter and Escape end in different results.
 */
#include "screens/ventas/efectivo_pago_dialog.h"

#include "dialog_host_fixture.h"

#include "core/widgets/campo_monto.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class EfectivoPagoDialogTest : public test::DialogHostFixture {
protected:
    // Select all and Backspace empty the field first, so an empty `texto` simply clears it. The
    // text then goes in key by key and passes through the field's own input handling.
    void escribir(EfectivoPagoDialog &dialog, const QString &texto) {
        auto *edit = dialog.campoMonto()->lineEdit();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, texto);
    }
};

} // namespace

TEST_F(EfectivoPagoDialogTest, ShowsTheChangeOrTheShortfallAndEnablesConfirmOnlyWhenCovered) {
    EfectivoPagoDialog dialog(150000, &page);
    dialog.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(dialog.campoMonto()->lineEdit()->hasFocus());
    EXPECT_TRUE(dialog.lineaVuelto()->isVisibleTo(&dialog));
    EXPECT_EQ(dialog.lineaVuelto()->text(), "$0.00");
    EXPECT_FALSE(dialog.botonConfirmar()->isEnabled());

    struct Case {
        QString typed;
        bool covered;
        QString vuelto;
    };
    // "1499,99" is one cent short and uses a comma for the decimals; "1500" is the exact amount,
    // which counts as covered with zero change.
    const Case cases[] = {{"2000", true, "$500.00"}, {"1499,99", false, {}}, {"1500", true, "$0.00"}};
    for (const auto &c : cases) {
        escribir(dialog, c.typed);
        EXPECT_EQ(dialog.botonConfirmar()->isEnabled(), c.covered) << qPrintable(c.typed);
        EXPECT_EQ(dialog.lineaFalta()->isVisibleTo(&dialog), !c.covered) << qPrintable(c.typed);
        // The whole row disappears, not just the amount, so the parent widget is the one asked.
        EXPECT_EQ(dialog.lineaVuelto()->parentWidget()->isVisibleTo(&dialog), c.covered) << qPrintable(c.typed);
        if (c.covered) {
            EXPECT_EQ(dialog.lineaVuelto()->text(), c.vuelto) << qPrintable(c.typed);
        }
        if (c.typed == "1499,99") test::grabToPng(&dialog, "efectivo_pago_no_alcanza");
    }
    test::grabToPng(&dialog, "efectivo_pago_vuelto");

    escribir(dialog, "1499");
    escribir(dialog, "");
    EXPECT_TRUE(dialog.lineaVuelto()->parentWidget()->isVisibleTo(&dialog)) << "clearing brings the change row back";
    EXPECT_EQ(dialog.lineaVuelto()->text(), "$0.00");
    EXPECT_FALSE(dialog.botonConfirmar()->isEnabled());

    // The third decimal is dropped, not rounded: the result is "10.55", not "10.56".
    escribir(dialog, "10.555");
    EXPECT_EQ(dialog.campoMonto()->text(), "10.55");
}

TEST_F(EfectivoPagoDialogTest, EnterConfirmsOnlyACoveringAmountAndCancelGivesNoResult) {
    EfectivoPagoDialog dialog(150000, &page);
    dialog.open();
    escribir(dialog, "100");
    QTest::keyClick(dialog.campoMonto()->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible()) << "a short amount keeps the dialog open";
    escribir(dialog, "1500");
    QTest::keyClick(dialog.campoMonto()->lineEdit(), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.resultado(), std::optional<bool>(true));

    EfectivoPagoDialog cancelled(0, &page);
    cancelled.open();
    EXPECT_FALSE(cancelled.botonConfirmar()->isEnabled()) << "a zero due still needs an amount typed";
    escribir(cancelled, "0");
    EXPECT_TRUE(cancelled.botonConfirmar()->isEnabled());
    QTest::keyClick(cancelled.campoMonto()->lineEdit(), Qt::Key_Escape);
    EXPECT_FALSE(cancelled.isVisible());
    EXPECT_EQ(cancelled.resultado(), std::nullopt);
}
