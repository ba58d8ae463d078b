#pragma once

#include "core/widgets/app_text_field.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;

// A text field of the member form: one line (an AppTextField) or several (a plain text box
// of that many lines under its label), with the field's error under it.
class CampoDeTexto : public QWidget {
    Q_OBJECT
public:
    CampoDeTexto(const QString &etiqueta, int lineas = 1, AppTextField::Keyboard teclado = AppTextField::Keyboard::Text,
                 QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &texto);
    // Empty: no error.
    void setError(const QString &error);
    QString error() const { return error_; }

    AppTextField *campo() const { return campo_; }
    QPlainTextEdit *area() const { return area_; }

private:
    AppTextField *campo_ = nullptr;
    QPlainTextEdit *area_ = nullptr;
    QLabel *errorLabel_ = nullptr;
    QString error_;
};
