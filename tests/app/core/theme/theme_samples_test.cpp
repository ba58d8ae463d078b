// Light and dark sample pages with the shared controls: looked at as screenshots and checked
// for the colours and shapes of the two themes.
#include "core/theme/app_theme.h"

#include "app_fixture.h"
#include "fake_timers.h"
#include "core/formato/dinero.h"
#include "core/formato/formato.h"
#include "core/theme/palette.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/company_title.h"
#include "core/widgets/gimnasio_brand.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/snack_bar.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using namespace std::chrono_literals;

// The scope refers to the timers, so it is declared after them and destroyed first. With the fake
// clock standing still, the snack bar of the light page cannot time out before its pixels are
// read.
class ThemeSamples : public test::AppFixture {
protected:
    test::FakeTimers timers;
    test::FakeTimersScope timersScope{timers};
};

// Colour of the pixel at p, given in the child's own coordinates. The whole root is drawn again on
// each call, so the result includes backgrounds and overlays that the child does not paint itself,
// and shows changes made since the last call. Image pixels are device pixels: the mapping holds at
// a scale factor of 1.
QColor at(QWidget *root, QWidget *child, QPoint p) {
    return root->grab().toImage().pixelColor(child->mapTo(root, p));
}

// Builds the three button states side by side and returns them through the references. Idle has a
// handler, busy has a handler and the extra flag, disabled has no handler. The row has no parent
// yet, so the caller must put it in a layout; the buttons already belong to the row.
QWidget *buttonsRow(QWidget *&idle, QWidget *&busy, QWidget *&disabled) {
    auto *row = new QWidget;
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    idle = new PrimaryButton(QStringLiteral("Guardar"), [] {});
    busy = new PrimaryButton(QStringLiteral("Guardar"), [] {}, true);
    disabled = new PrimaryButton(QStringLiteral("Sin acción"));
    for (auto *b : {idle, busy, disabled}) h->addWidget(b);
    return row;
}

// A titled box whose look comes from the "role" properties. They are set before the widget is
// first styled, because style sheet selectors on properties are not evaluated again when a
// property changes later. The card is returned without a parent and belongs to the layout that
// takes it.
QFrame *card(const QString &title, const QString &body) {
    auto *c = new QFrame;
    c->setProperty("role", "card");
    auto *v = new QVBoxLayout(c);
    v->setContentsMargins(16, 14, 16, 14);
    auto *t = new QLabel(title);
    // The font is changed on a copy and set again, since font() gives no way to edit the label's
    // font in place.
    QFont f = t->font();
    f.setBold(true);
    f.setPixelSize(17);
    t->setFont(f);
    auto *b = new QLabel(body);
    b->setProperty("role", "muted");
    v->addWidget(t);
    v->addWidget(b);
    return c;
}

// Sets only the shape; the light page test expects the line to come out exactly 1 pixel high.
QFrame *divider() {
    auto *d = new QFrame;
    d->setFrameShape(QFrame::HLine);
    return d;
}

// The root is held by value and owns every widget the pointers refer to, so they are valid as long
// as the page object is. Only the widgets that a test inspects are kept as members; the rest exist
// for the screenshot.
struct LightPage {
    QWidget root;
    QFrame *appBar = nullptr;
    QLabel *appBarTitle = nullptr;
    QWidget *idle = nullptr, *busy = nullptr, *disabled = nullptr;
    AppTextField *errorField = nullptr, *filledField = nullptr;
    QLineEdit *plainEdit = nullptr;
    QFrame *cardFrame = nullptr, *line = nullptr;
    QPushButton *raised = nullptr, *outlined = nullptr, *chipOn = nullptr;
    QWidget *darkBand = nullptr;

    LightPage() {
        AppTheme::light().apply(&root);
        auto *v = new QVBoxLayout(&root);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(0);
        appBar = new QFrame;
        appBar->setProperty("role", "appBar");
        // The test reads row 55, the last of these 56, to find the hairline.
        appBar->setFixedHeight(56);
        auto *barRow = new QHBoxLayout(appBar);
        barRow->setContentsMargins(16, 0, 16, 0);
        appBarTitle = new QLabel(QStringLiteral("Artículos"));
        appBarTitle->setProperty("role", "appBarTitle");
        barRow->addWidget(appBarTitle);
        v->addWidget(appBar);

        auto *body = new QWidget;
        auto *b = new QVBoxLayout(body);
        // These margins leave strips of bare page around the content, and the test samples the
        // page background there. Shrinking the right one below 20 pixels would put content under
        // that sample point.
        b->setContentsMargins(24, 20, 24, 24);
        b->setSpacing(14);
        // Fills the three members through the reference parameters.
        b->addWidget(buttonsRow(idle, busy, disabled));

        auto *fields = new QHBoxLayout;
        // The only field of this page with an error text, so that its border can be compared with
        // that of the focused one.
        errorField = new AppTextField({.label = QStringLiteral("Email"),
                                       .errorText = QStringLiteral("El email no es válido.")});
        errorField->setText(QStringLiteral("ana@"));
        filledField = new AppTextField({.label = QStringLiteral("Nombre")});
        auto *restField = new AppTextField({.label = QStringLiteral("Precio")});
        fields->addWidget(errorField);
        fields->addWidget(filledField);
        fields->addWidget(restField);
        b->addLayout(fields);

        auto *plain = new QHBoxLayout;
        plainEdit = new QLineEdit;
        plainEdit->setPlaceholderText(QStringLiteral("Buscar artículo"));
        auto *combo = new QComboBox;
        combo->addItems({QStringLiteral("Efectivo"), QStringLiteral("Tarjeta")});
        plain->addWidget(plainEdit);
        plain->addWidget(combo);
        b->addLayout(plain);

        auto *buttons = new QHBoxLayout;
        // Has no variant property, which makes it the sample of the theme's default push button.
        raised = new QPushButton(QStringLiteral("Elevado"));
        auto *filled = new QPushButton(QStringLiteral("Relleno"));
        filled->setProperty("variant", "filled");
        outlined = new QPushButton(QStringLiteral("Contorno"));
        outlined->setProperty("variant", "outlined");
        auto *text = new QPushButton(QStringLiteral("Texto"));
        text->setProperty("variant", "text");
        chipOn = new QPushButton(QStringLiteral("Activos"));
        chipOn->setProperty("role", "chip");
        // The checked look needs a checkable button: setChecked does nothing before this call.
        chipOn->setCheckable(true);
        chipOn->setChecked(true);
        auto *chipOff = new QPushButton(QStringLiteral("Vencidos"));
        chipOff->setProperty("role", "chip");
        chipOff->setCheckable(true);
        for (auto *w : {raised, filled, outlined, text, chipOn, chipOff}) buttons->addWidget(w);
        buttons->addStretch();
        b->addLayout(buttons);

        // Puts a rounded amount, a negative one and a long date in a single line for the
        // screenshot. No check reads this text.
        cardFrame = card(QStringLiteral("Ventas de hoy"),
                         formato::pesos(1234567.891) + QStringLiteral("  ·  ") + dinero::texto(-1250) +
                             QStringLiteral("  ·  ") + formato::fechaLarga(QDate(2024, 3, 5)));
        b->addWidget(cardFrame);
        line = divider();
        b->addWidget(line);

        darkBand = new QWidget;
        // A dark subtree inside a light root: the band must take its own theme and not the one
        // applied above it.
        AppTheme::dark().apply(darkBand);
        auto *band = new QHBoxLayout(darkBand);
        band->setContentsMargins(16, 12, 16, 12);
        band->addWidget(new CompanyTitle(36, 18, true));
        band->addStretch();
        band->addWidget(new GimnasioBrand(30));
        b->addWidget(darkBand);
        b->addStretch();
        v->addWidget(body);
        // The fixed sample points of the test, such as x = 880, assume this size.
        root.resize(900, 700);
    }
};

// Same ownership as in the light page: the root deletes everything the pointers refer to.
struct DarkPage {
    QWidget root;
    QWidget *idle = nullptr, *busy = nullptr, *disabled = nullptr;
    AppTextField *email = nullptr, *clave = nullptr;
    QFrame *cardFrame = nullptr;

    DarkPage() {
        AppTheme::dark().apply(&root);
        auto *v = new QVBoxLayout(&root);
        v->setContentsMargins(40, 32, 40, 32);
        v->setSpacing(16);
        // The alignment keeps the brand at its own width; without it the layout would stretch it
        // across the column.
        v->addWidget(new GimnasioBrand(44), 0, Qt::AlignHCenter);
        email = new AppTextField({.label = QStringLiteral("Email"), .keyboard = AppTextField::Keyboard::Email});
        email->setText(QStringLiteral("recepcion@gimnasio.com"));
        // Created without a parent and handed to the password field below as its suffix.
        auto *toggle = new QToolButton;
        toggle->setAutoRaise(true);
        toggle->setIcon(material_icons::icon(QStringLiteral("visibility"), palette::lavender));
        toggle->setIconSize(QSize(22, 22));
        // The message is long on purpose: the test expects it to take two lines at this page
        // width.
        clave = new AppTextField({.label = QStringLiteral("Contraseña"),
                                  .obscured = true,
                                  .suffix = toggle,
                                  .errorText = QStringLiteral("Las credenciales no coinciden con nuestros "
                                                              "registros. Revisá el email y la contraseña e "
                                                              "intentá de nuevo.")});
        // Seven letters, which the test expects to see as seven bullets.
        clave->setText(QStringLiteral("secreto"));
        v->addWidget(email);
        v->addWidget(new AppTextField({.label = QStringLiteral("Documento")}));
        v->addWidget(clave);
        v->addWidget(buttonsRow(idle, busy, disabled));
        auto *plainRow = new QHBoxLayout;
        auto *plain = new QLineEdit;
        plain->setPlaceholderText(QStringLiteral("Campo simple"));
        auto *combo = new QComboBox;
        combo->addItems({QStringLiteral("Tablet 1"), QStringLiteral("Tablet 2")});
        plainRow->addWidget(plain);
        plainRow->addWidget(combo);
        v->addLayout(plainRow);
        auto *buttons = new QHBoxLayout;
        auto *raised = new QPushButton(QStringLiteral("Elevado"));
        auto *outlined = new QPushButton(QStringLiteral("Contorno"));
        outlined->setProperty("variant", "outlined");
        buttons->addWidget(raised);
        buttons->addWidget(outlined);
        v->addLayout(buttons);
        cardFrame = card(QStringLiteral("Kiosco"), QStringLiteral("Ingresá tu número de documento"));
        v->addWidget(cardFrame);
        v->addWidget(new CompanyTitle(32, 16, true), 0, Qt::AlignHCenter);
        v->addStretch();
        // At 560 wide with margins of 40, the fields get 480 pixels, and the number of error lines
        // depends on that width.
        root.resize(560, 860);
    }
};

TEST_F(ThemeSamples, LightPageColoursAndShapes) {
    LightPage page;
    page.root.show();
    // Keyboard focus takes effect only in the active window, so without this call the field below
    // would not get its focused border.
    QApplication::setActiveWindow(&page.root);
    page.filledField->lineEdit()->setFocus();
    page.filledField->setText(QStringLiteral("Proteína whey"));
    // Shown before the events are processed, so that it is laid out by the time of the screenshot.
    snack_bar::show(&page.root, QStringLiteral("Artículo guardado"));
    test::processEvents();
    // Clears the hover state that the pointer may have left on a widget, so colours do not depend
    // on where it rests. It comes after the events are processed, because that is when enter
    // events arrive.
    for (auto *w : page.root.findChildren<QWidget *>()) w->setAttribute(Qt::WA_UnderMouse, false);
    const QString path = test::grabToPng(&page.root, QStringLiteral("theme_light_sample"));
    EXPECT_FALSE(path.isEmpty());

    auto *root = &page.root;
    // The root is 900 wide and the body keeps a right margin of 24, so x = 880 falls in the bare
    // strip from 876 to 899.
    EXPECT_EQ(at(root, root, QPoint(880, 400)), palette::pageBackground);
    EXPECT_EQ(at(root, page.appBar, QPoint(300, 20)), QColor(Qt::white)) << "white app bar";
    EXPECT_EQ(at(root, page.appBar, QPoint(300, 55)), palette::hairline) << "hairline under the app bar";
    // Read from the palette and not from a pixel, since antialiased text has few pixels of the
    // pure colour.
    EXPECT_EQ(page.appBarTitle->palette().color(QPalette::WindowText), palette::ink);
    EXPECT_EQ(QFontInfo(page.appBarTitle->font()).pixelSize(), 19);
    EXPECT_TRUE(page.appBarTitle->font().bold());

    // Half way down a button of 48, and close enough to the left edge to miss the centred caption.
    EXPECT_EQ(at(root, page.idle, QPoint(6, 24)), palette::primary);
    EXPECT_EQ(page.idle->height(), 48);
    EXPECT_NE(at(root, page.idle, QPoint(0, 0)), palette::primary) << "rounded corner";
    // Row 4 is inside the border and above the text; row 0, checked next, is the border itself.
    EXPECT_EQ(at(root, page.plainEdit, QPoint(page.plainEdit->width() / 2, 4)), QColor(Qt::white));
    EXPECT_EQ(at(root, page.plainEdit, QPoint(page.plainEdit->width() / 2, 0)), palette::hairline);
    EXPECT_EQ(at(root, page.cardFrame, QPoint(page.cardFrame->width() / 2, 0)), palette::hairline);
    EXPECT_EQ(at(root, page.cardFrame, QPoint(page.cardFrame->width() / 2, 6)), QColor(Qt::white));
    // The corner is round, so a point one pixel in from both sides is still outside the white
    // fill.
    EXPECT_NE(at(root, page.cardFrame, QPoint(1, 1)), QColor(Qt::white)) << "corners 16";
    EXPECT_EQ(page.line->height(), 1);
    EXPECT_EQ(at(root, page.line, QPoint(10, 0)), palette::hairline);
    EXPECT_GE(page.raised->height(), 48);
    EXPECT_GE(page.outlined->height(), 48);
    EXPECT_EQ(at(root, page.raised, QPoint(page.raised->width() / 2, 3)), QColor(Qt::white));
    EXPECT_EQ(at(root, page.outlined, QPoint(page.outlined->width() / 2, 0)), palette::hairline);
    const QColor chip = at(root, page.chipOn, QPoint(page.chipOn->width() / 2, 4));
    // Blue channel of the blend: 0.12 * 168 + 0.88 * 248 = 20.16 + 218.24 = 238.4, cut to 238.
    // With the tolerance, 236 to 240 pass.
    EXPECT_NEAR(chip.blue(), int(0.12 * 0xA8 + 0.88 * 0xF8), 2) << "selected chip: primary at 12 %";
    // The band has margins of 16 and 12, so (2, 2) is plain background.
    EXPECT_EQ(at(root, page.darkBand, QPoint(2, 2)), palette::darkBackground) << "dark subtree";

    // Focused field: primary border; field with error: error border.
    const QColor focusedBorder = at(root, page.filledField, QPoint(page.filledField->width() / 2, 60 - 1));
    EXPECT_NEAR(focusedBorder.blue(), palette::primary.blue(), 25);
    EXPECT_LT(focusedBorder.red(), 120);
    // Only ranges are checked: clearly red, with little green.
    const QColor errorBorder = at(root, page.errorField, QPoint(page.errorField->width() / 2, 60 - 1));
    EXPECT_GT(errorBorder.red(), 150);
    EXPECT_LT(errorBorder.green(), 120);

    // Looked up from the root and asserted, since the next line reads the host's height.
    auto *host = snack_bar::hostOf(root);
    ASSERT_NE(host, nullptr);
    // Close to the left edge at mid height, where the bar shows its fill and no text.
    EXPECT_EQ(at(root, host, QPoint(4, host->height() / 2)), palette::ink);
}

TEST_F(ThemeSamples, DarkPageColoursAndShapes) {
    DarkPage page;
    page.root.show();
    QApplication::setActiveWindow(&page.root);
    // Focuses the email field only, which leaves the password field with its resting border in the
    // same screenshot.
    page.email->lineEdit()->setFocus();
    test::processEvents();
    for (auto *w : page.root.findChildren<QWidget *>()) w->setAttribute(Qt::WA_UnderMouse, false);
    const QString path = test::grabToPng(&page.root, QStringLiteral("theme_dark_sample"));
    EXPECT_FALSE(path.isEmpty());

    auto *root = &page.root;
    // Inside the margins of 40 and 32, so nothing but the page is drawn there.
    EXPECT_EQ(at(root, root, QPoint(4, 4)), palette::darkBackground);
    EXPECT_EQ(at(root, page.idle, QPoint(6, 24)), palette::primary) << "the button keeps the brand indigo";
    // Focused field: orange outline; the other field: lavender at 50 % on the page.
    const QColor focused = at(root, page.email, QPoint(page.email->width() / 2, 60 - 1));
    EXPECT_GT(focused.red(), 200);
    EXPECT_GT(focused.green(), 80);
    EXPECT_LT(focused.blue(), 90);
    // Compares what is displayed: text() would still return the typed letters. U+2022 is the
    // bullet.
    EXPECT_EQ(page.clave->lineEdit()->displayText(), QString(7, QChar(0x2022)));
    EXPECT_EQ(page.clave->errorLines().size(), 2) << "the error wraps under the field";
    // The card's top margin is 14, so row 8 lies between its edge and the title.
    EXPECT_EQ(at(root, page.cardFrame, QPoint(page.cardFrame->width() / 2, 8)), palette::ink);
}

TEST_F(ThemeSamples, AppliedToTheApplicationAndToleratesADarkPageInside) {
    // The application object outlives this test, so its style sheet and palette are saved here and
    // put back at the end. The checks in between use EXPECT, which carries on after a failure; an
    // ASSERT would return early and leave the light theme on for later tests.
    const QString oldSheet = qApp->styleSheet();
    const QPalette oldPalette = QApplication::palette();
    AppTheme::light().apply(*qApp);
    {
        // The inner block destroys the window before the old look is restored.
        QWidget window;
        auto *v = new QVBoxLayout(&window);
        auto *lightEdit = new QLineEdit;
        auto *darkPage = new QWidget;
        // Applied while the page is still empty; the widgets added afterwards must pick up the
        // dark theme from their ancestor.
        AppTheme::dark().apply(darkPage);
        auto *darkEdit = new QLineEdit;
        darkEdit->setPlaceholderText(QStringLiteral("Documento"));
        auto *darkLabel = new QLabel(QStringLiteral("Ingresá tu documento"));
        // The body is empty because only the title label is looked at.
        auto *darkCard = card(QStringLiteral("Kiosco"), QString());
        auto *darkLayout = new QVBoxLayout(darkPage);
        darkLayout->addWidget(darkEdit);
        darkLayout->addWidget(darkLabel);
        darkLayout->addWidget(darkCard);
        v->addWidget(lightEdit);
        v->addWidget(darkPage);
        window.resize(300, 260);
        window.show();
        test::processEvents();
        // The light field has no theme but the application's, while the dark one also has a themed
        // ancestor, which must win.
        EXPECT_EQ(AppTheme::of(lightEdit).isDark(), false);
        EXPECT_EQ(AppTheme::of(darkEdit).isDark(), true);
        EXPECT_EQ(at(&window, &window, QPoint(1, 1)), palette::pageBackground);
        EXPECT_EQ(at(&window, lightEdit, QPoint(lightEdit->width() / 2, 5)), QColor(Qt::white));
        EXPECT_EQ(at(&window, darkEdit, QPoint(darkEdit->width() / 2, 5)), palette::darkBackground)
            << "no light rule leaks into the dark page";
        // Text below the dark page, also inside a styled card, takes the dark colours.
        EXPECT_EQ(darkLabel->palette().color(QPalette::WindowText), palette::lavender);
        // findChild returns the title, the first label of the card.
        EXPECT_EQ(darkCard->findChild<QLabel *>()->palette().color(QPalette::WindowText), palette::lavender);
        const QColor placeholder = darkEdit->palette().color(QPalette::PlaceholderText);
        // rgb() leaves the transparency out, so this line compares the hue alone and the next one
        // the opacity: half of 255 is about 128.
        EXPECT_EQ(placeholder.rgb(), QColor(Qt::white).rgb()) << "typed-text colour at half opacity";
        EXPECT_NEAR(placeholder.alpha(), 128, 1);
        EXPECT_EQ(lightEdit->palette().color(QPalette::Text), QColor(0x1B, 0x1C, 0x22));

        // A hook changed on a shown widget takes effect.
        AppTheme::setStyleProperty(lightEdit, "error", true);
        test::processEvents();
        // Row 0 is the border, which must now be red.
        const QColor border = at(&window, lightEdit, QPoint(lightEdit->width() / 2, 0));
        EXPECT_GT(border.red(), 150);
        EXPECT_LT(border.green(), 80);
    }
    qApp->setStyleSheet(oldSheet);
    QApplication::setPalette(oldPalette);
}

} // namespace
