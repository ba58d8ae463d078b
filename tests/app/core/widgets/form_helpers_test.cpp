// The form dialog, the amount field and the focus hint of the text field.
#include "core/widgets/campo_monto.h"
#include "core/widgets/form_dialog.h"

#include "dialog_host_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace form_helpers_test {

// A form that accepts once its amount reads.
class DialogoDeMonto : public FormDialog {
public:
    // opciones is moved into the base, so the body must not read it. campo has to be set first,
    // because agregar and enfocarAlAbrir both receive that pointer.
    explicit DialogoDeMonto(QWidget *parent, Opciones opciones) : FormDialog(std::move(opciones), parent) {
        campo = new CampoMonto(QStringLiteral("Monto"));
        agregar(campo);
        enfocarAlAbrir(campo);
    }
    CampoMonto *campo;

protected:
    // Tests the optional and not the amount: an optional holding 0 is true, so a field that reads
    // as 0 cents would be accepted. Without accept() the dialog stays open and no answer is given.
    void confirmar() override {
        if (campo->centavos()) accept();
    }
};

} // namespace form_helpers_test

using form_helpers_test::DialogoDeMonto;

// Gives the field and dialog tests page, the parent of their widgets. The CampoMontoLectura tests
// need no fixture because they call static functions on plain text.
class FormHelpersTest : public test::DialogHostFixture {};

TEST(CampoMontoLectura, CommaOrPointIsTheDecimalPointAndOnlyPlainNonNegativeAmountsRead) {
    // Amounts are compared in whole cents, so 2,5 gives 250. Half a cent rounds up: 0,005 reads as
    // 1. The largest amount listed has 13 digits before the comma, and a 14th makes it unreadable.
    // Two separators are refused, so there is no thousands mark.
    const std::vector<std::pair<QString, std::optional<qint64>>> cases = {
        {"2,5", 250},           {"2.5", 250},           {"0", 0},                   {"0,00", 0},
        {"1500", 150000},       {" 12,50 ", 1250},      {"0,005", 1},               {"9687,5", 968750},
        {"12,", 1200},          {".5", 50},             {"9999999999999,99", 999999999999999},
        {"1.234,5", std::nullopt}, {"1,234.5", std::nullopt}, {"-1", std::nullopt}, {"-0,01", std::nullopt},
        {"", std::nullopt},     {".", std::nullopt},    {"abc", std::nullopt},      {"1e3", std::nullopt},
        {"NaN", std::nullopt},  {"Infinity", std::nullopt}, {"$ 10", std::nullopt},
        {"10000000000000", std::nullopt}, {"99999999999999999999", std::nullopt},
    };
    for (const auto &[typed, cents] : cases) {
        SCOPED_TRACE(typed.toStdString());
        EXPECT_EQ(CampoMonto::leer(typed), cents);
    }
}

TEST(CampoMontoLectura, EveryRefusalSaysWhy) {
    const QString sinMonto = QStringLiteral("Ingresá un monto.");
    const QString noEsNumero = QStringLiteral("Ingresá solo números, con coma o punto para los centavos.");
    const QString negativo = QStringLiteral("El monto no puede ser negativo.");
    const QString grande = QStringLiteral("El monto es demasiado grande.");
    const QString cero = QStringLiteral("El monto tiene que ser mayor a cero.");
    struct Caso {
        QString typed;
        bool mayorACero;
        QString motivo;
    };
    // The cases fix which reason wins. A lone minus is not a number, while -0,01 is one and is
    // refused as negative. 0 appears twice, because it is refused only when mayorACero is set.
    const Caso casos[] = {
        {"", false, sinMonto},          {"   ", false, sinMonto},          {"abc", false, noEsNumero},
        {"12a", false, noEsNumero},     {"1.234,5", false, noEsNumero},   {"1e3", false, noEsNumero},
        {".", false, noEsNumero},       {"-", false, noEsNumero},         {"$ 10", false, noEsNumero},
        {"-1", false, negativo},        {"-0,01", false, negativo},       {"10000000000000", false, grande},
        {"99999999999999999999", false, grande}, {"0", true, cero},        {"0", false, ""},
        {"2,5", true, ""},              {"9999999999999,99", false, ""},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.typed.toStdString());
        EXPECT_EQ(CampoMonto::motivoDeRechazo(caso.typed, caso.mayorACero), caso.motivo);
        // A reason exactly when the amount does not read (or is zero where it must not be).
        const std::optional<qint64> leido = CampoMonto::leer(caso.typed);
        // Ties motivoDeRechazo to leer so that the two cannot drift apart. For 0 with mayorACero
        // set, leer gives 0, the right side is false and a reason must exist. The && keeps *leido
        // from being read when the optional is empty.
        EXPECT_EQ(caso.motivo.isEmpty(), leido.has_value() && (!caso.mayorACero || *leido > 0));
    }
}

TEST_F(FormHelpersTest, ValidatingShowsTheReasonUnderTheFieldAndClearsItOnceTheAmountReads) {
    CampoMonto campo(QStringLiteral("Monto"), &page);
    campo.setText(QStringLiteral("12a"));
    EXPECT_EQ(campo.validar(), std::nullopt);
    EXPECT_EQ(campo.errorText(), "Ingresá solo números, con coma o punto para los centavos.");
    campo.setText(QStringLiteral("0"));
    EXPECT_EQ(campo.validar(true), std::nullopt);
    EXPECT_EQ(campo.errorText(), "El monto tiene que ser mayor a cero.");
    campo.setText(QStringLiteral("12,5"));
    // The argument that refused 0 lets 12,5 through as 1250 cents, and the success wipes the
    // message left by the previous call.
    EXPECT_EQ(campo.validar(true), 1250);
    EXPECT_EQ(campo.errorText(), "");
}

TEST(CampoMontoLectura, TheFilterKeepsTheLongestLeadingPartThatCanBeAnAmount) {
    // The cut falls at the first character that cannot continue an amount: 10.555 loses its third
    // decimal, 1,2,3 stops at the second comma, and a12 keeps nothing.
    const std::pair<QString, QString> cases[] = {
        {"12a", "12"}, {"10.555", "10.55"}, {"1,2,3", "1,2"}, {"a12", ""}, {",5", ",5"}, {"2000", "2000"}, {"1.2.3", "1.2"},
    };
    for (const auto &[typed, kept] : cases) EXPECT_EQ(CampoMonto::filtrar(typed), kept) << qPrintable(typed);
}

TEST_F(FormHelpersTest, TheAmountFieldShowsItsPrefixAndFiltersOnlyWhenAsked) {
    CampoMonto libre(QStringLiteral("Monto"), &page);
    CampoMonto filtrado(QStringLiteral("Pago"), &page);
    filtrado.filtrarAlTipear();
    QTest::keyClicks(libre.lineEdit(), "12a");
    // The keys arrive one at a time and the filter works on each result: the a is dropped, the
    // comma then follows 12, and the third 5 is dropped, leaving 12,55. Filtering the whole string
    // at once would stop at the a and leave 12.
    QTest::keyClicks(filtrado.lineEdit(), "12a,555");
    EXPECT_EQ(libre.text(), "12a");
    EXPECT_EQ(libre.centavos(), std::nullopt);
    EXPECT_EQ(filtrado.text(), "12,55");
    EXPECT_EQ(filtrado.centavos(), 1255);
    const auto prefijos = filtrado.findChildren<QLabel *>();
    ASSERT_EQ(prefijos.size(), 1);
    EXPECT_EQ(prefijos.front()->text(), "$ ");
}

TEST_F(FormHelpersTest, TheHintShowsOnlyWhileTheFieldHasTheFocus) {
    AppTextField campo({.label = QStringLiteral("Nombre"), .hint = QStringLiteral("Ej: Mostrador 1")}, &page);
    QLineEdit otro(&page);
    campo.show();
    otro.show();
    // A widget has the focus only inside the active window, so page is activated first. otro is
    // there to take the focus away from campo.
    QApplication::setActiveWindow(&page);
    otro.setFocus();
    EXPECT_TRUE(campo.lineEdit()->placeholderText().isEmpty());
    campo.setFocus();
    EXPECT_EQ(campo.lineEdit()->placeholderText(), "Ej: Mostrador 1");
    otro.setFocus();
    EXPECT_TRUE(campo.lineEdit()->placeholderText().isEmpty());
}

TEST_F(FormHelpersTest, AFormDialogAnswersOnceWhetherItWasAcceptedAndGoesAway) {
    std::vector<bool> respuestas;
    QPointer<DialogoDeMonto> dialogo =
        new DialogoDeMonto(&page, {.titulo = QStringLiteral("Abrir <b>caja</b>"), .confirmar = QStringLiteral("Abrir"),
                                   .nombreConfirmar = QStringLiteral("abrir")});
    // The callback writes to respuestas by reference, so the list must outlive every answer.
    // Collecting answers in a list makes a second call show up as an extra entry.
    FormDialog::abrir(dialogo, [&](bool aceptado) { respuestas.push_back(aceptado); });
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialogo));
    EXPECT_EQ(dialogo->windowTitle(), "Abrir <b>caja</b>");
    EXPECT_EQ(dialogo->titulo()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(dialogo->campo->lineEdit()->hasFocus());
    test::grabToPng(dialogo, "form_dialog");

    // The confirming button asks the form; an amount that does not read keeps it open.
    QTest::keyClicks(dialogo->campo->lineEdit(), "x");
    QTest::mouseClick(dialogo->findChild<QPushButton *>("abrir"), Qt::LeftButton);
    EXPECT_TRUE(respuestas.empty());
    dialogo->campo->setText(QStringLiteral("10"));
    QTest::mouseClick(dialogo->findChild<QPushButton *>("abrir"), Qt::LeftButton);
    EXPECT_EQ(respuestas, std::vector<bool>{true});
    test::processEvents();
    // Deferred deletes are sent by hand, because processEvents() cannot be relied on to deliver
    // them when no event loop is running. The QPointer turns null only once the dialog is really
    // deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialogo.isNull());

    // "Cancelar" answers false; a notice has no such button.
    auto *otro = new DialogoDeMonto(&page, {.titulo = QStringLiteral("Otro"), .confirmar = QStringLiteral("Abrir")});
    FormDialog::abrir(otro, [&](bool aceptado) { respuestas.push_back(aceptado); });
    QTest::mouseClick(otro->botonCancelar(), Qt::LeftButton);
    EXPECT_EQ(respuestas, (std::vector<bool>{true, false}));
    // Lives on the stack and is never opened, because only its buttons are read.
    DialogoDeMonto aviso(&page, {.titulo = QStringLiteral("Listo"), .confirmar = QStringLiteral("Aceptar"), .cancelar = {}});
    EXPECT_EQ(aviso.botonCancelar(), nullptr);
    EXPECT_EQ(aviso.botonConfirmar()->text(), "Aceptar");
}
