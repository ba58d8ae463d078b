/*
 * Paints a form field around a bare QLineEdit: the editor handles typing, selection and input
 * methods, while this widget draws the outline, the label and the error text. Text and focus
 * changes in the editor trigger a repaint and, when there is a prefix, a new layout, since
 * labelFloats derives the label's position from both. layoutChildren places the child widgets in
 * the box, and paintEvent uses the same constants so the drawing lines up with them. Error text is
 * wrapped by errorLinesFor, shared by the height calculation and the painting.
 */
#include "core/widgets/app_text_field.h"

#include "core/theme/app_theme.h"
#include "core/theme/palette.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/plain_label.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace {

constexpr int kBoxTop = 8;       // room for the floating label above the outline
constexpr int kBoxHeight = 52;
constexpr int kPadX = 12;
constexpr int kGap = 4;          // space either side of the floating label in the outline
constexpr int kErrorTop = 4;
constexpr int kMaxErrorLines = 3;
constexpr int kInputPixelSize = 16;
constexpr int kFloatingPixelSize = 12;
constexpr int kErrorPixelSize = 12;
constexpr int kLeadingIcon = 22;     // the leading icon's size
// The 22 px icon plus an 8 px gap before the text.
constexpr int kLeadingAdvance = 30;  // how far it moves the text and the resting label

QFont sized(QFont f, int pixelSize, bool bold = false) {
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// Keeps the alpha in the text; without it a translucent colour would reach the style sheet as
// opaque.
QString css(const QColor &c) { return c.name(QColor::HexArgb); }

} // namespace

AppTextField::AppTextField(QWidget *parent) : AppTextField(Options{}, parent) {}

AppTextField::AppTextField(Options options, QWidget *parent)
    : QWidget(parent), edit_(new QLineEdit(this)), label_(std::move(options.label)), hint_(std::move(options.hint)),
      errorText_(std::move(options.errorText)), obscured_(options.obscured), keyboard_(options.keyboard),
      inputAction_(options.inputAction) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Focus given to the field goes to the editor, so callers can use setFocus on the field
    // itself.
    setFocusProxy(edit_);
    setCursor(Qt::IBeamCursor);
    edit_->setFrame(false);
    edit_->setFont(sized(font(), kInputPixelSize));
    edit_->installEventFilter(this);
    if (!options.prefix.isEmpty()) {
        prefix_ = new PlainLabel(options.prefix, this);
        prefix_->setFont(edit_->font());
        // Clicks pass through the prefix to the field, whose mousePressEvent focuses the editor.
        // The leading icon does the same.
        prefix_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (!options.leadingIcon.isEmpty()) {
        leading_ = new QLabel(this);
        leading_->setPixmap(material_icons::icon(options.leadingIcon, palette::muted).pixmap(kLeadingIcon, kLeadingIcon));
        leading_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    connect(edit_, &QLineEdit::textChanged, this, [this](const QString &t) {
        // The prefix shows only while the label floats, so the first character typed or the last
        // one deleted can move the editor sideways.
        if (prefix_) layoutChildren();
        update();
        emit textChanged(t);
    });
    connect(edit_, &QLineEdit::returnPressed, this, &AppTextField::onReturn);
    applyInputHints();
    // Runs after the prefix has been created, because it also sets the prefix's colour and does so
    // only when the sheet changes.
    refreshInputLook();
    if (options.suffix) setSuffix(options.suffix);
    setAccessibleName(label_);
}

QString AppTextField::text() const { return edit_->text(); }

void AppTextField::setText(const QString &text) { edit_->setText(text); }

void AppTextField::setHint(const QString &hint) {
    hint_ = hint;
    // Without focus the new hint is only stored; the event filter puts it in the editor on the
    // next FocusIn.
    if (edit_->hasFocus()) edit_->setPlaceholderText(hint_);
}

void AppTextField::setLabel(const QString &label) {
    label_ = label;
    setAccessibleName(label);
    update();
}

void AppTextField::setObscured(bool obscured) {
    obscured_ = obscured;
    applyInputHints();
}

void AppTextField::setKeyboard(Keyboard keyboard) {
    keyboard_ = keyboard;
    applyInputHints();
}

// Rebuilds the whole set from keyboard_ and obscured_, so the two setters can be called in either
// order without losing each other's hints.
void AppTextField::applyInputHints() {
    // No autocorrection or suggestions; obscured text is hidden from input methods too.
    Qt::InputMethodHints hints = Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase;
    switch (keyboard_) {
    case Keyboard::Text: break;
    case Keyboard::Email: hints |= Qt::ImhEmailCharactersOnly; break;
    case Keyboard::Number: hints |= Qt::ImhFormattedNumbersOnly; break;
    case Keyboard::Phone: hints |= Qt::ImhDialableCharactersOnly; break;
    case Keyboard::Url: hints |= Qt::ImhUrlCharactersOnly; break;
    }
    if (obscured_) hints |= Qt::ImhHiddenText | Qt::ImhSensitiveData;
    // The echo mode first: changing it rewrites the hints.
    edit_->setEchoMode(obscured_ ? QLineEdit::Password : QLineEdit::Normal);
    edit_->setInputMethodHints(hints);
}

void AppTextField::setSuffix(QWidget *suffix) {
    // The test must come before the delete: setting the current suffix again would otherwise
    // destroy the very widget being installed. The field deletes the suffix it replaces, and null
    // just removes it.
    if (suffix_ == suffix) return;
    delete suffix_;
    suffix_ = suffix;
    if (suffix_) {
        suffix_->setParent(this);
        suffix_->setCursor(Qt::ArrowCursor);
        // setParent hides a widget, so it has to be shown again.
        suffix_->show();
    }
    layoutChildren();
}

void AppTextField::setErrorText(const QString &text) {
    if (errorText_ == text) return;
    errorText_ = text;
    refreshInputLook();
    // The error lines add to the height, so the parent layout must ask for the size again; a
    // repaint alone would draw them outside the space given.
    updateGeometry();
    update();
}

QStringList AppTextField::errorLines() const { return errorLinesFor(width()); }

// Breaks the error into at most three lines for a given field width. A 280 px field leaves 256 px
// after the 12 px padding on each side. The width is a parameter so that heightForWidth can try
// widths the field does not have yet.
QStringList AppTextField::errorLinesFor(int width) const {
    if (errorText_.isEmpty()) return {};
    const int available = qMax(1, width - 2 * kPadX);
    const QFont f = sized(font(), kErrorPixelSize);
    QString text = errorText_;
    // QTextLayout does not break at a newline character, but it does at a line separator.
    text.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(text, f);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    QList<int> starts;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width must be set before the line's length is read and before the next line is
        // created, since it decides where this one ends.
        line.setLineWidth(available);
        starts << line.textStart();
        lines << text.mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator).trimmed();
    }
    layout.endLayout();
    if (lines.size() > kMaxErrorLines) {
        // The last line shown restarts from the third line's text and takes everything after it,
        // elided if too wide. For "a", "b", "c" and "d" on separate lines the result is "a", "b"
        // and "c d"; longer remainders end in an ellipsis.
        QString rest = text.mid(starts[kMaxErrorLines - 1]).replace(QChar::LineSeparator, u' ').trimmed();
        lines = lines.mid(0, kMaxErrorLines - 1);
        lines << QFontMetrics(f).elidedText(rest, Qt::ElideRight, available);
    }
    return lines;
}

int AppTextField::heightForWidth(int width) const {
    // Without an error the height is 8 + 52 = 60 px. An error adds the 4 px gap and one font
    // height for each wrapped line.
    const auto lines = errorLinesFor(width);
    if (lines.isEmpty()) return kBoxTop + kBoxHeight;
    return kBoxTop + kBoxHeight + kErrorTop + lines.size() * QFontMetrics(sized(font(), kErrorPixelSize)).height();
}

QSize AppTextField::sizeHint() const { return QSize(280, heightForWidth(width() > 0 ? width() : 280)); }

QSize AppTextField::minimumSizeHint() const { return QSize(120, kBoxTop + kBoxHeight); }

bool AppTextField::labelFloats() const { return edit_->hasFocus() || !edit_->text().isEmpty(); }

// Works from both edges towards the middle, leaving the editor what remains. In a 280 px field
// with a 48 by 48 suffix and a leading icon, the suffix sits at x 228, the right limit is 224, the
// left one is 42, and the editor gets 182 px.
void AppTextField::layoutChildren() {
    int right = width() - kPadX;
    if (suffix_) {
        const QSize s = suffix_->sizeHint().boundedTo(QSize(kBoxHeight, kBoxHeight - 4));
        suffix_->setGeometry(width() - 4 - s.width(), kBoxTop + (kBoxHeight - s.height()) / 2, s.width(), s.height());
        right = suffix_->x() - 4;
    }
    const int h = edit_->sizeHint().height();
    int left = kPadX;
    if (leading_) {
        leading_->setGeometry(left, kBoxTop + (kBoxHeight - kLeadingIcon) / 2, kLeadingIcon, kLeadingIcon);
        left += kLeadingAdvance;
    }
    if (prefix_) {
        // At rest the label occupies the place of the prefix, so the prefix appears only once the
        // label has moved up.
        prefix_->setVisible(labelFloats());
        // isVisibleTo answers for the prefix's own state even before the field is on screen;
        // isVisible would be false then and leave no room for it.
        if (prefix_->isVisibleTo(this)) {
            const int w = prefix_->sizeHint().width();
            prefix_->setGeometry(left, kBoxTop + (kBoxHeight - h) / 2 + 3, w, h);
            left += w;
        }
    }
    // The editor and the prefix share the same height and 3 px downward shift, which keeps their
    // text level. A minimum of 10 px prevents a negative width in a very narrow field.
    edit_->setGeometry(left, kBoxTop + (kBoxHeight - h) / 2 + 3, qMax(10, right - left), h);
}

void AppTextField::resizeEvent(QResizeEvent *) { layoutChildren(); }

void AppTextField::refreshInputLook() {
    // The inner editor is bare: no box, no padding, the theme's text colour, "•" for hidden text.
    // Its own sheet overrides every field rule of the page's or the application's sheet.
    const auto &look = AppTheme::of(this).field();
    const QString sheet = QStringLiteral("QLineEdit, QLineEdit:focus, QLineEdit[error=\"true\"] {"
                                         " background: transparent; border: none; padding: 0px; margin: 0px;"
                                         " color: %1; selection-background-color: %2; selection-color: %1;"
                                         " lineedit-password-character: 8226; }")
                              .arg(css(look.text),
                                   css(palette::withOpacity(AppTheme::of(this).palette().color(QPalette::Highlight),
                                                            0.35)));
    // changeEvent calls this often, so the editor is restyled only when the text of the sheet
    // differs. The prefix can share the test because its colour is part of that sheet.
    if (sheet != inputSheet_) {
        inputSheet_ = sheet;
        edit_->setStyleSheet(sheet);
        if (prefix_) prefix_->setStyleSheet(QStringLiteral("QLabel { background: transparent; color: %1; }").arg(css(look.text)));
    }
}

void AppTextField::changeEvent(QEvent *event) {
    // A new parent counts as well as a new style or palette, because the theme is looked up from
    // this widget and may differ in its new place.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange ||
        event->type() == QEvent::ParentChange) {
        refreshInputLook();
        update();
    }
    QWidget::changeEvent(event);
}

// Reached by clicks outside the editor, such as on the label, the padding or the leading icon.
void AppTextField::mousePressEvent(QMouseEvent *event) {
    edit_->setFocus(Qt::MouseFocusReason);
    event->accept();
}

bool AppTextField::eventFilter(QObject *watched, QEvent *event) {
    if (watched == edit_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // The hint shows only while focused, so it never sits under the resting label.
        if (!hint_.isEmpty()) edit_->setPlaceholderText(event->type() == QEvent::FocusIn ? hint_ : QString());
        if (prefix_) layoutChildren();
        update();
    }
    // The event is only observed; passing it on lets the editor handle its own focus change.
    return QWidget::eventFilter(watched, event);
}

// submitted is emitted whatever the action is, and before the focus moves, so a receiver still
// finds the focus in this field.
void AppTextField::onReturn() {
    emit submitted(edit_->text());
    if (inputAction_ != InputAction::Next) return;
    // The focus chain is circular, so the walk ends on coming back to the editor, and the focus
    // stays put if nothing qualifies. This field is skipped because its focus proxy leads back
    // here, and the suffix because Return should go to the next field, not to a button inside this
    // one.
    for (QWidget *w = edit_->nextInFocusChain(); w && w != edit_; w = w->nextInFocusChain()) {
        if (w == this || (suffix_ && (w == suffix_ || suffix_->isAncestorOf(w)))) continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible() && w->window() == window()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void AppTextField::paintEvent(QPaintEvent *) {
    const auto &look = AppTheme::of(this).field();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const bool focused = edit_->hasFocus();
    const bool error = !errorText_.isEmpty();
    // Focus decides the width and an error takes precedence for the colour, so a focused field
    // with an error has the focused width in the error colour.
    const qreal borderWidth = focused ? look.focusedBorderWidth : look.borderWidth;
    const QColor borderColor = error ? look.error : (focused ? look.focusedBorder : look.border);
    const qreal half = borderWidth / 2;
    // A pen is centred on its path, so the box is inset by half the border. With a 2 px border it
    // runs from y 9 to 59 and the stroke covers exactly 8 to 60.
    const QRectF box = QRectF(half, kBoxTop + half, width() - borderWidth, kBoxHeight - borderWidth);

    QPainterPath outline;
    outline.addRoundedRect(box, look.radius, look.radius);
    if (look.filled) p.fillPath(outline, look.fill);

    const bool floats = labelFloats();
    const QFont floatingFont = sized(font(), kFloatingPixelSize, look.floatingLabelBold);
    QRectF gap;
    if (floats && !label_.isEmpty()) {
        const QFontMetricsF fm(floatingFont);
        // The break in the outline for the floating label. A 40 px label starts at x 12, so the
        // gap runs from 8 to 56; its 16 px height is centred on the top edge at y 8.
        gap = QRectF(kPadX - kGap, 0, fm.horizontalAdvance(label_) + 2 * kGap, kBoxTop * 2);
    }
    p.save();
    // The clip affects only the border: the fill is already painted, and restore lifts the clip so
    // that the label can be drawn in the gap.
    if (!gap.isNull()) p.setClipRegion(QRegion(rect()).subtracted(QRegion(gap.toAlignedRect())));
    p.setPen(QPen(borderColor, borderWidth));
    p.drawPath(outline);
    p.restore();

    if (!label_.isEmpty()) {
        if (floats) {
            p.setFont(floatingFont);
            p.setPen(look.floatingLabel);
            p.drawText(QRectF(kPadX, 0, width() - 2 * kPadX, kBoxTop * 2), Qt::AlignLeft | Qt::AlignVCenter,
                       QFontMetrics(floatingFont).elidedText(label_, Qt::ElideRight, width() - 2 * kPadX));
        } else {
            const QFont restingFont = sized(font(), kInputPixelSize);
            p.setFont(restingFont);
            p.setPen(look.label);
            // The resting label uses the same limits as layoutChildren, so it begins where typed
            // text would and is elided before the suffix.
            const int right = suffix_ ? suffix_->x() - 4 : width() - kPadX;
            const int left = kPadX + (leading_ ? kLeadingAdvance : 0);
            p.drawText(QRectF(left, kBoxTop, right - left, kBoxHeight), Qt::AlignLeft | Qt::AlignVCenter,
                       QFontMetrics(restingFont).elidedText(label_, Qt::ElideRight, right - left));
        }
    }

    // Uses the same wrapping as heightForWidth, so the lines painted match the height that was
    // asked for.
    const auto lines = errorLinesFor(width());
    if (!lines.isEmpty()) {
        const QFont f = sized(font(), kErrorPixelSize);
        const int lineHeight = QFontMetrics(f).height();
        p.setFont(f);
        p.setPen(look.error);
        int y = kBoxTop + kBoxHeight + kErrorTop;
        for (const auto &line : lines) {
            p.drawText(QRect(kPadX, y, width() - 2 * kPadX, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += lineHeight;
        }
    }
}
