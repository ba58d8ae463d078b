/*
 * Turns a table of named colours into the two things a look needs: a style sheet and a palette.
 * One function fills the table for light and one for dark; the sheet and palette builders then
 * read only that table, apart from a few palette roles that depend on the dark flag. Nothing is
 * stored here, so the caller keeps the results. The sheet is built by appending rules, and their
 * order is significant, since a later rule wins over an earlier one of equal weight.
 */
#include "core/theme/app_theme_style.h"

#include "core/theme/palette.h"

namespace app_theme_style {
namespace {

// Qt style sheets read #AARRGGBB, so translucent colours stay exact.
QString css(const QColor &c) { return c.alpha() == 255 ? c.name(QColor::HexRgb) : c.name(QColor::HexArgb); }

// `base` with a state layer of `over` at `opacity` (hover 8 %, pressed 12 %).
QColor layer(const QColor &base, const QColor &over, qreal opacity) {
    // A transparent base has no colour worth mixing, and keeping its zero alpha would hide the
    // layer. The overlay itself is returned instead, so a transparent button hovers as its text
    // colour at 8 %.
    if (base.alpha() == 0) return palette::withOpacity(over, opacity);
    // Moves a channel from a towards b and rounds to nearest: 255 towards 0 at 0.08 gives 255 -
    // 20.4 + 0.5 = 235.1, so 235. Opacity must lie between 0 and 1 to keep the result in range.
    const auto mix = [&](int a, int b) { return int(a + (b - a) * opacity + 0.5); };
    return QColor(mix(base.red(), over.red()), mix(base.green(), over.green()), mix(base.blue(), over.blue()),
                  base.alpha());
}

} // namespace

Colors lightColors() {
    // Body text and both disabled tones derive from this colour, so changing it shifts all three.
    const QColor onSurface(0x1B, 0x1C, 0x22);
    // Designated initialisers must follow the order in which the struct declares its fields, here
    // and in the dark table; a field left out still compiles and takes its default.
    return Colors{
        .page = palette::pageBackground,
        .text = onSurface,
        .label = palette::ink,
        .muted = palette::muted,
        .fieldFill = Qt::white,
        .viewBackground = Qt::white,
        .arrowImage = QStringLiteral(":/assets/images/flecha_abajo.png"),
        .fieldBorder = palette::hairline,
        .fieldFocus = palette::primary,
        .fieldFocusWidth = 2,
        .error = QColor(0xBA, 0x1A, 0x1A),
        .selection = palette::withOpacity(palette::primary, 0.25),
        .raisedBackground = Qt::white,
        .raisedText = palette::primary,
        .filledBackground = palette::primary,
        .filledText = Qt::white,
        .outlinedBorder = palette::hairline,
        .chipBorder = palette::hairline,
        .chipSelected = palette::withOpacity(palette::primary, 0.12),
        .cardBackground = Qt::white,
        .cardBorder = palette::hairline,
        .dialogBackground = Qt::white,
        .windowFrame = palette::withOpacity(palette::ink, 0.45),
        .appBarBackground = Qt::white,
        .appBarText = palette::ink,
        .divider = palette::hairline,
        .disabledBackground = palette::withOpacity(onSurface, 0.12),
        .disabledText = palette::withOpacity(onSurface, 0.38),
    };
}

Colors darkColors() {
    // Translucent entries blend with whatever lies behind them, so their final tone depends on the
    // surface. The card border is transparent, not missing: the sheet still reserves its 1 px, and
    // cards measure the same in both looks.
    return Colors{
        .page = palette::darkBackground,
        .text = Qt::white,
        .label = palette::lavender,
        .muted = palette::withOpacity(palette::lavender, 0.7),
        .fieldFill = Qt::transparent,
        .viewBackground = palette::ink,
        .arrowImage = QStringLiteral(":/assets/images/flecha_abajo_clara.png"),
        .fieldBorder = palette::withOpacity(palette::lavender, 0.5),
        .fieldFocus = palette::accent,
        .fieldFocusWidth = 2,
        .error = QColor(0xCF, 0x66, 0x79),
        .selection = palette::withOpacity(palette::accent, 0.35),
        .raisedBackground = palette::ink,
        .raisedText = palette::lavender,
        .filledBackground = palette::lavender,
        .filledText = palette::ink,
        .outlinedBorder = palette::withOpacity(palette::lavender, 0.5),
        .chipBorder = palette::withOpacity(palette::lavender, 0.5),
        .chipSelected = palette::withOpacity(palette::accent, 0.2),
        .cardBackground = palette::ink,
        .cardBorder = Qt::transparent,
        .dialogBackground = palette::ink,
        .windowFrame = palette::withOpacity(palette::lavender, 0.5),
        .appBarBackground = palette::darkBackground,
        .appBarText = palette::lavender,
        .divider = palette::withOpacity(palette::lavender, 0.2),
        .disabledBackground = palette::withOpacity(Qt::white, 0.12),
        .disabledText = palette::withOpacity(Qt::white, 0.38),
    };
}

QString styleSheet(const Colors &c) {
    // Serves both as the selector of the base field rule and as the list split below, so the ", "
    // separator must stay exact.
    const QString fields = QStringLiteral("QLineEdit, QPlainTextEdit, QTextEdit, QAbstractSpinBox, QComboBox");
    const auto each = [&](const QString &suffix) {
        QStringList out;
        // The suffix has to go on every type: added once to the joined list, ":focus" would bind
        // only to QComboBox and the other fields would match in any state.
        for (const auto &f : fields.split(QStringLiteral(", "))) out << f + suffix;
        return out.join(QStringLiteral(", "));
    };
    // Padding gives up what the focus border gains, so text does not jump on focus. With a width
    // of 2 this is 9 - (2 - 1) = 8: vertically 1 + 9 equals 2 + 8, and horizontally 1 + 12 equals
    // 2 + 11. Widths above 10 would make it negative.
    const int focusPad = 9 - (c.fieldFocusWidth - 1);
    QString s;
    // Text colours come from the sheet: with a style sheet in force Qt does not hand a page's
    // palette down to its children.
    s += QStringLiteral("QLabel, QCheckBox, QRadioButton, QGroupBox, QToolButton { color: %1; }\n"
                        "QAbstractItemView { color: %2; background-color: %3; selection-background-color: %4;"
                        " selection-color: %2; }\n"
                        "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; border: none; }\n")
             .arg(css(c.label), css(c.text), css(c.viewBackground), css(c.selection));
    // Scroll bars, nested ones too: a slim rounded handle on no track, without arrow buttons.
    s += QStringLiteral("QScrollBar:vertical { background: transparent; border: none; width: 10px; margin: 2px; }\n"
                        "QScrollBar:horizontal { background: transparent; border: none; height: 10px; margin: 2px; }\n"
                        "QScrollBar::handle { background: %1; border-radius: 3px; }\n"
                        "QScrollBar::handle:vertical { min-height: 40px; }\n"
                        "QScrollBar::handle:horizontal { min-width: 40px; }\n"
                        "QScrollBar::handle:hover, QScrollBar::handle:pressed { background: %2; }\n"
                        "QScrollBar::add-line, QScrollBar::sub-line { border: none; background: none; width: 0px;"
                        " height: 0px; }\n"
                        "QScrollBar::add-page, QScrollBar::sub-page { background: none; }\n")
             .arg(css(palette::withOpacity(c.muted, 0.35)), css(palette::withOpacity(c.muted, 0.6)));
    // Text fields: corners 10, 1 px border, thicker border of the focus colour when focused.
    s += fields + QStringLiteral(" { background-color: %1; color: %2; border: 1px solid %3; border-radius: 10px;"
                                 " padding: 9px 12px; selection-background-color: %4; selection-color: %2; }\n")
                      .arg(css(c.fieldFill), css(c.text), css(c.fieldBorder), css(c.selection));
    // The added 3 is the difference between the base paddings of 12 and 9, so it must change with
    // them.
    s += each(QStringLiteral(":focus")) + QStringLiteral(" { border: %1px solid %2; padding: %3px %4px; }\n")
                                              .arg(c.fieldFocusWidth)
                                              .arg(css(c.fieldFocus))
                                              .arg(focusPad)
                                              .arg(focusPad + 3);
    // Weighs the same as the focus rule, so it must come after it for a focused field in error to
    // keep the error colour. Only the colour is set, which leaves the thicker focus border in
    // place.
    s += each(QStringLiteral("[error=\"true\"]")) + QStringLiteral(" { border-color: %1; }\n").arg(css(c.error));
    // Changes the text alone; a disabled field keeps its fill and border.
    s += each(QStringLiteral(":disabled")) + QStringLiteral(" { color: %1; }\n").arg(css(c.disabledText));
    s += QStringLiteral("QComboBox::drop-down { border: none; width: 28px; }\n"
                        "QComboBox::down-arrow { image: url(%1); width: 12px; height: 12px; }\n")
             .arg(c.arrowImage);
    // Drop-down lists open below (or above) the field and show up to its visible count (ten)
    // rows at once, in rows as tall as a list tile, framed apart from what lies behind.
    s += QStringLiteral("QComboBox { combobox-popup: 0; }\n"
                        "QComboBox QAbstractItemView { background-color: %1; color: %2; border: 1px solid %3;"
                        " padding: 4px 6px; outline: 0px; }\n"
                        "QComboBox QAbstractItemView::item { min-height: 36px; }\n"
                        "QComboBox QAbstractItemView::item:hover { background-color: %4; }\n"
                        "QComboBox QAbstractItemView::item:selected { background-color: %5; color: %2; }\n")
             .arg(css(c.viewBackground), css(c.text), css(c.windowFrame), css(palette::withOpacity(c.text, 0.06)),
                  css(c.selection));

    // Buttons: corners 12; raised (flat) and outlined at least 48 high. Each kind: its colours,
    // then state layers of its text colour for hover (8 %) and press (12 %).
    const auto button = [&](const QString &sel, const QString &shape, const QColor &bg, const QColor &fg,
                            const QString &disabledExtra) {
        // Hover, pressed and disabled weigh the same, so their order decides: a pressed button is
        // usually hovered too, and pressed must win. A transparent kind stays transparent when
        // disabled instead of gaining a grey fill. All values go in through one arg call, which
        // replaces the markers in a single pass, so text inside an inserted value is never
        // expanded again.
        return QStringLiteral("%1 { background-color: %2; color: %3; %4 }\n"
                              "%1:hover { background-color: %5; }\n"
                              "%1:pressed { background-color: %6; }\n"
                              "%1:disabled { background-color: %7; color: %8; %9 }\n")
            .arg(sel, css(bg), css(fg), shape, css(layer(bg, fg, 0.08)), css(layer(bg, fg, 0.12)),
                 bg.alpha() == 0 ? QStringLiteral("transparent") : css(c.disabledBackground), css(c.disabledText),
                 disabledExtra);
    };
    // Matches every push button, and the variants below inherit whatever they don't set, such as
    // the corner radius. It must stay ahead of the variants, chips and segments:
    // "QPushButton:hover" weighs as much as "QPushButton[variant=...]", so placed later it would
    // paint the raised hover colour over them.
    s += button(QStringLiteral("QPushButton"),
                QStringLiteral("border: none; border-radius: 12px; min-height: 48px; padding: 0px 24px;"),
                c.raisedBackground, c.raisedText, QString());
    // Keeps the raised padding and lack of border; hover and press shift the fill towards the
    // label colour.
    s += button(QStringLiteral("QPushButton[variant=\"filled\"]"), QStringLiteral("min-height: 40px;"),
                c.filledBackground, c.filledText, QString());
    // Minimum height excludes the border, so 46 plus 1 px above and below gives the 48 of a raised
    // button. The border needs its own disabled colour, because the shared disabled rule changes
    // only fill and text.
    s += button(QStringLiteral("QPushButton[variant=\"outlined\"]"),
                QStringLiteral("border: 1px solid %1; min-height: 46px;").arg(css(c.outlinedBorder)),
                Qt::transparent, c.raisedText, QStringLiteral("border-color: %1;").arg(css(c.disabledBackground)));
    // Its border stays none from the raised rule, so only the hover and press layers reveal its
    // shape.
    s += button(QStringLiteral("QPushButton[variant=\"text\"]"), QStringLiteral("min-height: 40px; padding: 0px 12px;"),
                Qt::transparent, c.raisedText, QString());

    // Chips: corners 10, hairline border, selected fill; locked, the others fade and the chosen one stays.
    s += QStringLiteral("QPushButton[role=\"chip\"] { background-color: transparent; color: %1; border: 1px solid %2;"
                        " border-radius: 10px; min-height: 30px; padding: 0px 12px; }\n"
                        "QPushButton[role=\"chip\"]:hover { background-color: %3; }\n"
                        "QPushButton[role=\"chip\"]:checked { background-color: %4; }\n"
                        "QPushButton[role=\"chip\"]:disabled { color: %5; }\n"
                        "QPushButton[role=\"chip\"]:checked:disabled { color: %1; }\n")
             .arg(css(c.text), css(c.chipBorder), css(palette::withOpacity(c.text, 0.08)), css(c.chipSelected),
                  css(c.disabledText));

    // Segmented buttons: joined hairline segments, the selected one filled; "edge" rounds the ends.
    s += QStringLiteral("QPushButton[role=\"segment\"] { background-color: transparent; color: %1; border: 1px solid %2;"
                        " border-radius: 0px; min-height: 38px; padding: 0px 14px; margin: 0px; }\n"
                        "QPushButton[role=\"segment\"]:hover { background-color: %3; }\n"
                        "QPushButton[role=\"segment\"]:checked { background-color: %4; }\n"
                        "QPushButton[role=\"segment\"][edge=\"first\"] { border-top-left-radius: 19px;"
                        " border-bottom-left-radius: 19px; }\n"
                        "QPushButton[role=\"segment\"][edge=\"last\"] { border-top-right-radius: 19px;"
                        " border-bottom-right-radius: 19px; }\n"
                        "QPushButton[role=\"segment\"][edge=\"both\"] { border-radius: 19px; }\n"
                        "QPushButton[role=\"segment\"]:disabled { color: %5; }\n"
                        "QPushButton[role=\"segment\"]:checked:disabled { color: %1; }\n")
             .arg(css(c.text), css(c.chipBorder), css(palette::withOpacity(c.text, 0.08)), css(c.chipSelected),
                  css(c.disabledText));

    // Surfaces.
    // Dialogs are windows of their own: their edge keeps them apart from cards behind them
    // where the window system draws no border or shadow.
    s += QStringLiteral("QDialog { background-color: %1; border: 1px solid %2; }\n")
             .arg(css(c.dialogBackground), css(c.windowFrame));
    // The role keeps this border off other frames: QLabel derives from QFrame, so a bare QFrame
    // selector would frame labels as well.
    s += QStringLiteral("QFrame[role=\"card\"] { background-color: %1; border: 1px solid %2; border-radius: 16px; }\n")
             .arg(css(c.cardBackground), css(c.cardBorder));
    // "border: none" has to precede "border-bottom", or it would erase the line under the bar.
    s += QStringLiteral("QFrame[role=\"appBar\"] { background-color: %1; border: none; border-bottom: 1px solid %2; }\n"
                        "QLabel[role=\"appBarTitle\"] { color: %3; font-family: \"PT Sans\"; font-size: 19px;"
                        " font-weight: bold; background: transparent; border: none; }\n")
             .arg(css(c.appBarBackground), css(c.divider), css(c.appBarText));
    // The attribute outweighs the plain QLabel rule at the top of the sheet, so this colour wins
    // wherever the rule stands.
    s += QStringLiteral("QLabel[role=\"muted\"] { color: %1; }\n").arg(css(c.muted));

    // Dividers: hairline, 1 of space.
    s += QStringLiteral("QFrame[frameShape=\"HLine\"] { background-color: %1; border: none; min-height: 1px;"
                        " max-height: 1px; }\n"
                        "QFrame[frameShape=\"VLine\"] { background-color: %1; border: none; min-width: 1px;"
                        " max-width: 1px; }\n")
             .arg(css(c.divider));
    return s;
}

QPalette palette(const Colors &c, bool dark) {
    // Setting a role without a group fills the active, inactive and disabled groups alike.
    QPalette p;
    p.setColor(QPalette::Window, c.page);
    p.setColor(QPalette::WindowText, c.label);
    // Light alternates white with the page colour, dark alternates the page colour with ink. Item
    // views under the sheet take their background from viewBackground instead.
    p.setColor(QPalette::Base, dark ? c.page : QColor(Qt::white));
    p.setColor(QPalette::AlternateBase, dark ? palette::ink : c.page);
    p.setColor(QPalette::Text, c.text);
    p.setColor(QPalette::PlaceholderText, c.muted);
    p.setColor(QPalette::Button, c.raisedBackground);
    p.setColor(QPalette::ButtonText, c.raisedText);
    p.setColor(QPalette::BrightText, Qt::white);
    // Palette selections pair the focus colour with white text, unlike the sheet, which uses the
    // translucent selection colour and keeps the normal text colour.
    p.setColor(QPalette::Highlight, c.fieldFocus);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, c.fieldFocus);
    p.setColor(QPalette::LinkVisited, c.fieldFocus);
    // Tooltips invert the look to stand out: lavender with ink text on dark, ink with white text
    // on light.
    p.setColor(QPalette::ToolTipBase, dark ? palette::lavender : palette::ink);
    p.setColor(QPalette::ToolTipText, dark ? palette::ink : QColor(Qt::white));
    p.setColor(QPalette::Light, dark ? palette::ink : QColor(Qt::white));
    p.setColor(QPalette::Midlight, c.fieldBorder);
    p.setColor(QPalette::Mid, c.muted);
    p.setColor(QPalette::Dark, c.muted);
    // Must follow the calls above, which also write the disabled group and would overwrite these
    // fainter text colours.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, c.disabledText);
    return p;
}

} // namespace app_theme_style
