#pragma once

// The two looks of the application: light (section pages) and dark (sign-in pages, gates,
// kiosk, profile).
//
// Applying a look:
//   AppTheme::light().apply(app);   // the whole application (style, palette, style sheet)
//   AppTheme::dark().apply(page);   // one page and everything below it, inside the light app
// apply(QWidget *) gives `page` the look's palette, its background and its style sheet and
// marks the page, so that AppTheme::of() finds the look for painted controls below it. A
// page's own sheet wins over the application's, so the dark page shows no light rule. Dialogs
// opened with a parent inside the page take the page's look too.
//
// Style hooks for plain widgets (dynamic properties; use setStyleProperty to change one on a
// widget already shown):
//   QPushButton                 raised (default), or "variant" = "filled" | "outlined" | "text"
//   QPushButton, checkable      "role" = "chip" (checked = selected)
//   QFrame                      "role" = "card"; "role" = "appBar" holding a QLabel with
//                               "role" = "appBarTitle"
//   QFrame HLine / VLine        divider (hairline colour, 1 of space)
//   QLineEdit and other fields  "error" = true draws the error border
//   QLabel                      "role" = "muted" for secondary text
// List-tile and other icons take palette::muted (material_icons::icon(name, palette::muted)).
//
// Colours of text come from the sheets, not from palettes: once a style sheet is in force Qt
// stops handing a parent's palette down, so setPalette on a child has no effect on its text.
// To colour one label use a hook ("role" = "muted") or its own sheet
// (label->setStyleSheet("color: #1E9E6F")). Painted controls read AppTheme::of(widget).

#include <QColor>
#include <QPalette>
#include <QString>
#include <QVariant>

class QApplication;
class QWidget;

class AppTheme {
public:
    // How the painted text fields (AppTextField) look in this theme.
    struct FieldLook {
        bool filled = false;
        QColor fill;
        QColor border;
        qreal borderWidth = 1;
        QColor focusedBorder;
        qreal focusedBorderWidth = 1;
        QColor label;
        QColor floatingLabel;
        bool floatingLabelBold = false;
        QColor text;
        QColor error;
        qreal radius = 10;
    };

    static const AppTheme &light();
    static const AppTheme &dark();
    // The look in force for `widget`: that of the nearest page it was applied to, else the
    // application's, else light.
    static const AppTheme &of(const QWidget *widget);

    bool isDark() const { return dark_; }
    QColor background() const { return palette_.color(QPalette::Window); }
    const QPalette &palette() const { return palette_; }
    const QString &styleSheet() const { return styleSheet_; }
    const FieldLook &field() const { return field_; }

    void apply(QApplication &app) const;
    void apply(QWidget *page) const;

    // Sets a style hook on a widget and redraws it with the rule that now matches.
    static void setStyleProperty(QWidget *widget, const char *name, const QVariant &value);

    AppTheme(const AppTheme &) = delete;
    AppTheme &operator=(const AppTheme &) = delete;

private:
    explicit AppTheme(bool dark);

    bool dark_;
    QPalette palette_;
    QString styleSheet_;
    FieldLook field_;
};
