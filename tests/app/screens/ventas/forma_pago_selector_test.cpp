/*
 * Checks a payment-method picker that takes one of two forms, segments or chips, depending on how
 * many codes it gets, a compact flag and the width of its window. The picker tests build it as a
 * child of a plain window, show that window and reach the buttons through their "codigo" property.
 * The selection belongs to the caller: a tap goes to the callback, and the checked button stays
 * where it was until setSeleccionado() is called.
 */
#include "screens/ventas/forma_pago_selector.h"

#include "app_fixture.h"
#include "core/theme/app_theme.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace fp = forma_pago_selector;

namespace {

const QStringList tresFormas{fp::efectivo, fp::tarjeta, fp::transferencia};
const QStringList cuatroFormas{fp::efectivo, fp::tarjeta, fp::transferencia, fp::mercadoPago};

// Matches on the code, not on the label. Buttons hidden inside the selector are skipped; with no
// match the result is nullptr, which the callers use without checking.
QPushButton *botonDe(FormaPagoSelector &selector, const QString &codigo) {
    for (auto *b : selector.findChildren<QPushButton *>())
        if (b->isVisibleTo(&selector) && b->property("codigo").toString() == codigo) return b;
    return nullptr;
}

class FormaPagoSelectorTest : public test::AppFixture {};

} // namespace

TEST(EtiquetaFormaPago, LabelsTheFiveCodesAndShowsOthersAsTheyAre) {
    EXPECT_EQ(fp::etiquetaFormaPago("efectivo"), "Efectivo");
    EXPECT_EQ(fp::etiquetaFormaPago("tarjeta"), "Tarjeta");
    EXPECT_EQ(fp::etiquetaFormaPago("transferencia"), "Transferencia");
    EXPECT_EQ(fp::etiquetaFormaPago("mercado_pago"), "Mercado Pago");
    EXPECT_EQ(fp::etiquetaFormaPago("cuenta_corriente"), "Cuenta corriente");
    EXPECT_EQ(fp::etiquetaFormaPago("cheque"), "cheque");
}

TEST_F(FormaPagoSelectorTest, FormFollowsTheCountTheFlagAndTheWindowWidth) {
    struct Case {
        QStringList codigos;
        bool compacto;
        int anchoVentana;
        bool chips;
    };
    // Three codes stay segments at 400 with either flag, and four compact ones are chips even at
    // 1200. Without the flag, four codes turn on the width: 700 is still segments, 699 is chips.
    const Case cases[] = {
        {tresFormas, true, 400, false},  {tresFormas, false, 400, false}, {cuatroFormas, true, 1200, true},
        {cuatroFormas, false, 700, false}, {cuatroFormas, false, 699, true},
    };
    for (const auto &c : cases) {
        QWidget window;
        window.resize(c.anchoVentana, 300);
        // The picker itself is narrow: only the window's width counts.
        auto *selector = new FormaPagoSelector(fp::efectivo, {}, c.codigos, c.compacto, &window);
        selector->setGeometry(0, 0, 200, 60);
        window.show();
        EXPECT_EQ(selector->muestraChips(), c.chips) << c.codigos.size() << " " << c.compacto << " " << c.anchoVentana;
    }
}

TEST_F(FormaPagoSelectorTest, TheWindowGrowingPastTheThresholdSwitchesToSegments) {
    // No layout resizes the picker here, so the switch has to come from the window's own resize,
    // from 600 (below 700) to 800.
    QWidget window;
    window.resize(600, 200);
    auto *selector = new FormaPagoSelector(fp::efectivo, {}, cuatroFormas, false, &window);
    window.show();
    EXPECT_TRUE(selector->muestraChips());
    window.resize(800, 200);
    EXPECT_FALSE(selector->muestraChips());
}

TEST_F(FormaPagoSelectorTest, SegmentsReportOnlyANewChoiceChipsReportEveryTap) {
    QWidget window;
    AppTheme::light().apply(&window);
    window.resize(900, 200);
    std::vector<QString> elegidos;
    auto *segmentos = new FormaPagoSelector(
        fp::efectivo, [&](const QString &c) { elegidos.push_back(c); }, tresFormas, false, &window);
    window.show();

    QTest::mouseClick(botonDe(*segmentos, fp::efectivo), Qt::LeftButton);
    EXPECT_TRUE(elegidos.empty()) << "the selected segment changes nothing";
    QTest::mouseClick(botonDe(*segmentos, fp::tarjeta), Qt::LeftButton);
    EXPECT_EQ(elegidos, std::vector<QString>{fp::tarjeta});
    EXPECT_TRUE(botonDe(*segmentos, fp::efectivo)->isChecked()) << "the caller has not passed the choice back yet";
    EXPECT_FALSE(botonDe(*segmentos, fp::tarjeta)->isChecked());
    // Plays the caller's part by handing the choice back, which is what moves the check mark.
    segmentos->setSeleccionado(fp::tarjeta);
    EXPECT_TRUE(botonDe(*segmentos, fp::tarjeta)->isChecked());
    test::grabToPng(&window, "forma_pago_segmentos");

    elegidos.clear();
    QWidget chipsWindow;
    AppTheme::light().apply(&chipsWindow);
    chipsWindow.resize(360, 200);
    auto *chips = new FormaPagoSelector(
        fp::mercadoPago, [&](const QString &c) { elegidos.push_back(c); },
        {fp::efectivo, fp::tarjeta, fp::transferencia, fp::mercadoPago, fp::cuentaCorriente}, true, &chipsWindow);
    chips->setGeometry(10, 10, 340, 120);
    chipsWindow.show();
    // The first tap is on the chip already selected, and it is reported too; the same tap on a
    // segment reported nothing.
    QTest::mouseClick(botonDe(*chips, fp::mercadoPago), Qt::LeftButton);
    QTest::mouseClick(botonDe(*chips, fp::efectivo), Qt::LeftButton);
    EXPECT_EQ(elegidos, (std::vector<QString>{fp::mercadoPago, fp::efectivo}));
    EXPECT_TRUE(botonDe(*chips, fp::mercadoPago)->isChecked());
    test::grabToPng(&chipsWindow, "forma_pago_chips");
}
