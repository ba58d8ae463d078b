#include "screens/home/home_screen.h"

#include "controllers/auth_controller.h"
#include "core/navigation/navigator.h"
#include "screens/login/login_screen.h"

#include <QLabel>
#include <QVBoxLayout>

HomeScreen::HomeScreen(QWidget *parent) : QWidget(parent) {
    auto *layout = new QVBoxLayout(this);
    saludo_ = new QLabel(this);
    saludo_->setTextFormat(Qt::PlainText);
    saludo_->setAlignment(Qt::AlignCenter);
    layout->addWidget(saludo_);
    consumer_ = new state::Consumer(this, [this] { render(); });
    consumer_->renderNow();
    // Signed out: every page gives way to the sign-in page.
    using AuthState = state::AsyncValue<std::optional<UserModel>>;
    consumer_->listen<AuthState>(auth_controller::authControllerProvider, [this](const AuthState *, const AuthState &next) {
        if (next.isLoading() || (next.valueOrNull() && next.valueOrNull()->has_value())) return;
        if (Navigator *n = Navigator::of(this)) n->replaceAll(new LoginScreen);
    });
}

void HomeScreen::render() {
    const auto auth = consumer_->watch(auth_controller::authControllerProvider);
    const auto *user = auth.valueOrNull();
    if (!user || !*user) {
        saludo_->clear();
        return;
    }
    const UserModel &u = **user;
    saludo_->setText(QStringLiteral("Sesión iniciada: %1 (%2)\n%3")
                         .arg(u.name, u.email, u.nombreComercio.value_or(QString())));
}
