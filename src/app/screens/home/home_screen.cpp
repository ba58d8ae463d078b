#include "screens/home/home_screen.h"

#include "controllers/auth_controller.h"
#include "core/navigation/app_scaffold.h"
#include "core/widgets/plain_label.h"
#include "screens/login/session_guard.h"

#include <QLabel>
#include <QVBoxLayout>

HomeScreen::HomeScreen(QWidget *parent) : QWidget(parent) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    saludo_ = new PlainLabel;
    saludo_->setAlignment(Qt::AlignCenter);
    layout->addWidget(new AppScaffold(QStringLiteral("Inicio"), saludo_));
    consumer_ = new state::Consumer(this, [this] { render(); });
    consumer_->renderNow();
    session_guard::returnToLoginOnSignOut(this, consumer_);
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
