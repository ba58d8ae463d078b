#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

// The outlined text field with a floating label, drawn in the look of the page it sits on
// (AppTheme::of): on dark pages a lavender outline, orange when focused, white text; on light
// pages a white filled box with a hairline border. An error text, when set, shows under the
// field on up to 3 lines and colours the border.
//   auto *email = new AppTextField({.label = QStringLiteral("Email"),
//                                   .keyboard = AppTextField::Keyboard::Email,
//                                   .inputAction = AppTextField::InputAction::Next});
//   auto *clave = new AppTextField({.label = QStringLiteral("Contraseña"), .obscured = true});
//   auto *nombre = new AppTextField({.label = QStringLiteral("Nombre"), .hint = QStringLiteral("Ej: Mostrador 1")});
//   auto *buscar = new AppTextField({.label = QStringLiteral("Buscar..."), .leadingIcon = QStringLiteral("search")});
//   connect(clave, &AppTextField::submitted, this, &LoginScreen::ingresar);
// lineEdit() is the text controller: read and write the text, watch its changes through it.
class AppTextField : public QWidget {
    Q_OBJECT
public:
    // Kind of text expected; a hint to input methods only, it filters nothing.
    enum class Keyboard { Text, Email, Number, Phone, Url };
    // What Enter does after `submitted`: stay (Done) or move the focus to the next control (Next).
    enum class InputAction { Done, Next };

    struct Options {
        QString label;
        bool obscured = false;
        Keyboard keyboard = Keyboard::Text;
        InputAction inputAction = InputAction::Done;
        QWidget *suffix = nullptr; // a button inside the field's right end; taken over
        QString errorText;         // empty: no error
        QString prefix;            // fixed text before the input, shown while the label floats
        QString hint;              // shown inside the empty field while it has the focus
        QString leadingIcon;       // a Material icon name shown at the field's left end
    };

    explicit AppTextField(QWidget *parent = nullptr);
    explicit AppTextField(Options options, QWidget *parent = nullptr);

    QLineEdit *lineEdit() const { return edit_; }
    QString text() const;
    void setText(const QString &text);

    QString label() const { return label_; }
    QString hint() const { return hint_; }
    void setLabel(const QString &label);
    void setHint(const QString &hint);
    bool isObscured() const { return obscured_; }
    void setObscured(bool obscured);
    void setKeyboard(Keyboard keyboard);
    void setInputAction(InputAction action) { inputAction_ = action; }
    QWidget *suffix() const { return suffix_; }
    void setSuffix(QWidget *suffix);
    QString errorText() const { return errorText_; }
    void setErrorText(const QString &text);
    // The error as shown: at most 3 lines at the current width, the last one elided.
    QStringList errorLines() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void textChanged(const QString &text);
    void submitted(const QString &text);

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool labelFloats() const;
    QStringList errorLinesFor(int width) const;
    void layoutChildren();
    void refreshInputLook();
    void applyInputHints();
    void onReturn();

    QLineEdit *edit_;
    QWidget *suffix_ = nullptr;
    QLabel *prefix_ = nullptr;
    QLabel *leading_ = nullptr;
    QString label_;
    QString hint_;
    QString errorText_;
    bool obscured_ = false;
    Keyboard keyboard_ = Keyboard::Text;
    InputAction inputAction_ = InputAction::Done;
    QString inputSheet_;
};
