#pragma once

#include <QWidget>

class AppTextField;
class PrimaryButton;
class QStackedWidget;

// The password reset: the e-mail to send the link to, then the confirmation. Children by
// object name: "email", "enviar", "volver"; the confirmation is the page "enviado".
class ForgotPasswordScreen : public QWidget {
public:
    explicit ForgotPasswordScreen(QWidget *parent = nullptr);

    bool isSent() const;

private:
    void enviar();

    AppTextField *email_;
    PrimaryButton *enviar_;
    QStackedWidget *estados_;
    bool busy_ = false;
};
