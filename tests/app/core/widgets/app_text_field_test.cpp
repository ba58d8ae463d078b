/*
 * Drives AppTextField through its inner line edit with real key events, and reads back the shown
 * text, focus, heights and grabbed pixels. Events are processed after widgets are shown or moved
 * to another parent, so that layout, focus and palette have settled before they are read. Heights
 * are compared with one another at a fixed width of 240 instead of with fixed numbers, so the
 * checks do not depend on the font. Each test builds its own widgets and passes nothing to the
 * next.
 */
#include "core/widgets/app_text_field.h"

#include "app_fixture.h"
#include "core/theme/app_theme.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using AppTextFieldTest = test::AppFixture;

TEST_F(AppTextFieldTest, ObscuredTextShowsBulletsAndIsHiddenFromInputMethods) {
    AppTextField field({.label = QStringLiteral("Contraseña"), .obscured = true});
    field.resize(300, field.heightForWidth(300));
    field.show();
    field.setText(QStringLiteral("abc"));
    test::processEvents();
    EXPECT_EQ(field.lineEdit()->displayText(), QString(3, QChar(0x2022)));
    const auto hints = field.lineEdit()->inputMethodHints();
    EXPECT_TRUE(hints & Qt::ImhNoPredictiveText);
    EXPECT_TRUE(hints & Qt::ImhSensitiveData);
    EXPECT_TRUE(hints & Qt::ImhHiddenText);

    // Revealing the text drops only the hidden-text hint. The no-prediction hint has to outlast
    // it, or a password would reach the keyboard's suggestions as soon as it is shown.
    field.setObscured(false);
    EXPECT_EQ(field.lineEdit()->displayText(), QStringLiteral("abc"));
    EXPECT_TRUE(field.lineEdit()->inputMethodHints() & Qt::ImhNoPredictiveText) << "suggestions stay off";
    EXPECT_FALSE(field.lineEdit()->inputMethodHints() & Qt::ImhHiddenText);
}

TEST_F(AppTextFieldTest, EnterSubmitsAndNextMovesPastTheSuffixToTheFollowingField) {
    QWidget page;
    auto *layout = new QVBoxLayout(&page);
    auto *toggle = new QToolButton;
    auto *email = new AppTextField({.label = QStringLiteral("Email"),
                                    .keyboard = AppTextField::Keyboard::Email,
                                    .inputAction = AppTextField::InputAction::Next,
                                    .suffix = toggle});
    auto *clave = new AppTextField({.label = QStringLiteral("Contraseña"), .obscured = true});
    layout->addWidget(email);
    layout->addWidget(clave);
    page.show();
    // A widget has focus only while its window is the active one, so without this the hasFocus
    // checks below would fail whatever the field does.
    QApplication::setActiveWindow(&page);
    email->setFocus();
    test::processEvents();

    QSignalSpy emailSubmits(email, &AppTextField::submitted);
    QSignalSpy claveSubmits(clave, &AppTextField::submitted);
    QTest::keyClicks(email->lineEdit(), QStringLiteral("ana@gym.com"));
    EXPECT_EQ(email->text(), QStringLiteral("ana@gym.com"));
    // One Return on a Next field does two things: it emits submitted with the text, and it moves
    // the focus on.
    QTest::keyClick(email->lineEdit(), Qt::Key_Return);
    ASSERT_EQ(emailSubmits.size(), 1);
    EXPECT_EQ(emailSubmits[0][0].toString(), QStringLiteral("ana@gym.com"));
    // A tool button accepts Tab focus by default, so a plain step along the tab chain could stop
    // at the suffix.
    EXPECT_TRUE(clave->lineEdit()->hasFocus()) << "focus went to the next field, not the suffix button";
    EXPECT_EQ(toggle->parentWidget(), email);

    QTest::keyClicks(clave->lineEdit(), QStringLiteral("x1"));
    // No input action was given to this field, so this covers the default one: submit and stay.
    QTest::keyClick(clave->lineEdit(), Qt::Key_Return);
    ASSERT_EQ(claveSubmits.size(), 1);
    EXPECT_EQ(claveSubmits[0][0].toString(), QStringLiteral("x1"));
    EXPECT_TRUE(clave->lineEdit()->hasFocus()) << "done keeps the focus";
}

TEST_F(AppTextFieldTest, ErrorTextTakesAtMostThreeLinesUnderTheField) {
    AppTextField field({.label = QStringLiteral("Email")});
    const int plain = field.heightForWidth(240);
    field.setErrorText(QStringLiteral("El email no es válido."));
    const int oneLine = field.heightForWidth(240);
    EXPECT_GT(oneLine, plain);

    const QString longError = QStringLiteral("Este texto de error es muy largo y ocupa muchas líneas cuando el "
                                             "campo es angosto, así que se corta en la tercera línea con puntos "
                                             "suspensivos y nunca empuja el resto del formulario hacia abajo.");
    field.setErrorText(longError);
    // errorLines takes no width, so the field gets its real width before the lines are read.
    field.resize(240, field.heightForWidth(240));
    const QStringList lines = field.errorLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[2].endsWith(QChar(0x2026))) << lines[2].toStdString();
    EXPECT_TRUE(longError.startsWith(lines[0]));
    // Going from one line to three adds two line heights, so half the difference is one line: 80
    // to 112 gives 16. The sum below also catches an uneven growth: 80 to 113 still gives 16, and
    // 80 + 32 is not 113.
    const int lineHeight = (field.heightForWidth(240) - oneLine) / 2;
    EXPECT_GT(lineHeight, 0);
    EXPECT_EQ(field.heightForWidth(240), oneLine + 2 * lineHeight);

    // Clearing the error must give back all of its height, with no empty line kept under the
    // field.
    field.setErrorText(QString());
    EXPECT_TRUE(field.errorLines().isEmpty());
    EXPECT_EQ(field.heightForWidth(240), plain);
}

TEST_F(AppTextFieldTest, TakesTheLookOfThePageItSitsOn) {
    QWidget lightPage, darkPage;
    AppTheme::light().apply(&lightPage);
    AppTheme::dark().apply(&darkPage);
    auto *onLight = new AppTextField({.label = QStringLiteral("Nombre")}, &lightPage);
    auto *onDark = new AppTextField({.label = QStringLiteral("Nombre")}, &darkPage);
    for (auto *f : {onLight, onDark}) f->setGeometry(0, 0, 300, 60);
    lightPage.resize(300, 60);
    darkPage.resize(300, 60);
    lightPage.show();
    darkPage.show();
    test::processEvents();

    const QImage light = lightPage.grab().toImage();
    const QImage dark = darkPage.grab().toImage();
    // Each field covers its page from the corner at 300 by 60, so this point is inside both, at
    // half their width.
    EXPECT_EQ(light.pixelColor(150, 40), QColor(Qt::white)) << "filled white box";
    EXPECT_EQ(dark.pixelColor(150, 40), QColor(0x14, 0x1A, 0x33)) << "not filled: the page shows through";
    EXPECT_EQ(onLight->lineEdit()->palette().color(QPalette::Text), AppTheme::light().field().text);
    EXPECT_EQ(onDark->lineEdit()->palette().color(QPalette::Text), QColor(Qt::white));

    // Built inside a plain container first, then the container goes onto the dark page.
    auto *container = new QWidget;
    auto *late = new AppTextField({.label = QStringLiteral("Documento")}, container);
    // The field's own parent does not change here, only an ancestor's, so the field has to notice
    // a new page further up.
    container->setParent(&darkPage);
    // setParent leaves a widget hidden, even under a visible parent.
    container->show();
    test::processEvents();
    EXPECT_EQ(late->lineEdit()->palette().color(QPalette::Text), QColor(Qt::white));
}

} // namespace
