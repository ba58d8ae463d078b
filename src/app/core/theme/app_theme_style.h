#pragma once

// The style sheet and palette behind AppTheme (private to core/theme).

#include <QColor>
#include <QPalette>
#include <QString>

namespace app_theme_style {

// Every colour a style sheet needs; one set per theme.
struct Colors {
    QColor page;
    QColor text;          // typed text, body text
    QColor label;         // labels and headings
    QColor muted;
    QColor fieldFill;     // transparent when fields are not filled
    QColor viewBackground; // lists and tables
    QString arrowImage;    // drop-down arrow (resource path)
    QColor fieldBorder;
    QColor fieldFocus;
    int fieldFocusWidth;  // whole pixels
    QColor error;
    QColor selection;
    QColor raisedBackground;
    QColor raisedText;
    QColor filledBackground;
    QColor filledText;
    QColor outlinedBorder;
    QColor chipBorder;
    QColor chipSelected;
    QColor cardBackground;
    QColor cardBorder;    // transparent for none
    QColor dialogBackground;
    QColor windowFrame;   // the edge of dialogs and drop-down lists, apart from cards behind them
    QColor appBarBackground;
    QColor appBarText;
    QColor divider;
    QColor disabledBackground;
    QColor disabledText;
};

Colors lightColors();
Colors darkColors();

QString styleSheet(const Colors &c);
QPalette palette(const Colors &c, bool dark);

} // namespace app_theme_style
