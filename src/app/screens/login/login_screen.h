#pragma once

#include <QPointer>
#include <QWidget>

class AppTextField;
class LoginGoogleButton;
class Navigator;
class PrimaryButton;
class QToolButton;
namespace state {
class Consumer;
}

// The sign-in page: e-mail and password, the Google button, and the ways to the password
// reset and the registration. While it exists the browser sign-in's outcomes come here.
// Children by object name: "email", "password", "verClave", "olvide", "ingresar", "google",
// "registrar".
class LoginScreen : public QWidget {
    Q_OBJECT // the start figure waits for this class's first frame by name

public:
    explicit LoginScreen(QWidget *parent = nullptr);
    ~LoginScreen() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void render();
    void submit();
    void submitGoogle();
    void mostrar(const QString &message);
    void alternarClave();
    void pintarVerClave();
    void llenarSlots();
    // Goes on to the home page when this page is on top and the state holds a user.
    void seguirSiHayUsuario();

    state::Consumer *consumer_;
    AppTextField *email_;
    AppTextField *password_;
    QToolButton *verClave_;
    PrimaryButton *ingresar_;
    LoginGoogleButton *google_;
    QPointer<Navigator> navigator_;
};
