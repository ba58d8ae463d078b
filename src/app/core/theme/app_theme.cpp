/*
 * Holds two immutable looks, each built once into a palette, a style sheet and a set of field
 * colours. Applying a look also stamps its name on the application or page as a dynamic property.
 * The lookup climbs from a widget through its parents to the nearest stamp, so painted controls
 * follow the same look as widgets styled by the sheet.
 */
#include "core/theme/app_theme.h"

#include "core/theme/app_theme_style.h"
#include "core/theme/fonts.h"
#include "core/theme/palette.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace {

// Marks the page (or application) a look was applied to.
constexpr char kThemeProperty[] = "velmoraTheme";

QString nameOf(const AppTheme &t) { return t.isDark() ? QStringLiteral("dark") : QStringLiteral("light"); }

const AppTheme *byName(const QVariant &v) {
    // An invalid variant means no look was applied here, so the search goes on; a set value other
    // than "dark" gives light.
    if (!v.isValid()) return nullptr;
    return v.toString() == QLatin1String("dark") ? &AppTheme::dark() : &AppTheme::light();
}

} // namespace

AppTheme::AppTheme(bool dark) : dark_(dark) {
    const auto colors = dark ? app_theme_style::darkColors() : app_theme_style::lightColors();
    palette_ = app_theme_style::palette(colors, dark);
    styleSheet_ = app_theme_style::styleSheet(colors);
    if (dark) {
        // These widths serve painted fields only: focus is 1.5 here, while the style sheet uses 2.
        field_ = FieldLook{.filled = false,
                           .fill = Qt::transparent,
                           .border = palette::withOpacity(palette::lavender, 0.5),
                           .borderWidth = 1,
                           .focusedBorder = palette::accent,
                           .focusedBorderWidth = 1.5,
                           .label = palette::lavender,
                           .floatingLabel = palette::lavender,
                           .floatingLabelBold = false,
                           .text = Qt::white,
                           .error = colors.error};
    } else {
        field_ = FieldLook{.filled = true,
                           .fill = Qt::white,
                           .border = palette::hairline,
                           .borderWidth = 1,
                           .focusedBorder = palette::primary,
                           .focusedBorderWidth = 1.6,
                           .label = palette::muted,
                           .floatingLabel = palette::primary,
                           .floatingLabelBold = true,
                           .text = colors.text,
                           .error = colors.error};
    }
}

const AppTheme &AppTheme::light() {
    // Built on first use and kept until exit, so references to it can be held.
    static const AppTheme theme(false);
    return theme;
}

const AppTheme &AppTheme::dark() {
    static const AppTheme theme(true);
    return theme;
}

const AppTheme &AppTheme::of(const QWidget *widget) {
    // Starts at the widget itself, so a marked page finds its own look; a null widget goes
    // straight to the application's mark.
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (const AppTheme *t = byName(w->property(kThemeProperty))) return *t;
    if (qApp)
        if (const AppTheme *t = byName(qApp->property(kThemeProperty))) return *t;
    return light();
}

void AppTheme::apply(QApplication &app) const {
    fonts::loadApplicationFonts();
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The mark precedes the palette and sheet because setting those sends change events, whose
    // handlers may already call of().
    app.setProperty(kThemeProperty, nameOf(*this));
    app.setPalette(palette_);
    app.setStyleSheet(styleSheet_);
}

void AppTheme::apply(QWidget *page) const {
    if (!page) return;
    fonts::loadApplicationFonts();
    page->setProperty(kThemeProperty, nameOf(*this));
    page->setPalette(palette_);
    // Without this a plain child widget leaves its palette background unpainted.
    page->setAutoFillBackground(true);
    page->setStyleSheet(styleSheet_);
}

void AppTheme::setStyleProperty(QWidget *widget, const char *name, const QVariant &value) {
    if (!widget || widget->property(name) == value) return;
    widget->setProperty(name, value);
    // Qt matches property selectors when it polishes a widget, so a changed property shows only
    // after this pair of calls.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}
