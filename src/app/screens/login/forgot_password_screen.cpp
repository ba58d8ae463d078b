/*
 * Asks for an e-mail, requests a reset link for it and then swaps the form for a confirmation.
 * Both views are pages of one stacked widget inside an AuthLayout, and the stack's index is the
 * only record of whether the request went through. The button and Enter both call enviar(), which
 * busy_ keeps from running twice at once. A failure leaves the form in place with a snack bar, so
 * the user can try again.
 */
#include "screens/login/forgot_password_screen.h"

#include "core/async/tasks.h"
#include "core/navigation/navigator.h"
#include "core/state/state.h"
#include "core/theme/palette.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/snack_bar.h"
#include "providers/auth_providers.h"
#include "screens/login/auth_layout.h"
#include "screens/login/login_error.h"
#include "services/auth_repository.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

ForgotPasswordScreen::ForgotPasswordScreen(QWidget *parent) : QWidget(parent) {
    estados_ = new QStackedWidget;

    auto *form = new QWidget;
    auto *v = new QVBoxLayout(form);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(16);
    v->addWidget(AuthLayout::titulo(QStringLiteral("¿Olvidaste tu contraseña?")));
    v->addWidget(AuthLayout::texto(QStringLiteral("Escribí tu email y te mandamos un enlace para elegir una nueva.")));
    email_ = new AppTextField({.label = QStringLiteral("Email"),
                               .keyboard = AppTextField::Keyboard::Email,
                               .inputAction = AppTextField::InputAction::Done});
    email_->setObjectName(QStringLiteral("email"));
    connect(email_, &AppTextField::submitted, this, [this] { enviar(); });
    v->addWidget(email_);
    enviar_ = new PrimaryButton(QStringLiteral("Enviar enlace"), [this] { enviar(); });
    enviar_->setObjectName(QStringLiteral("enviar"));
    v->addWidget(enviar_);
    // The order of the two addWidget calls on the stack matters: the form becomes index 0 and the
    // confirmation index 1, the number isSent() and enviar() use.
    estados_->addWidget(form);

    auto *enviado = new QWidget;
    enviado->setObjectName(QStringLiteral("enviado"));
    auto *e = new QVBoxLayout(enviado);
    e->setContentsMargins(0, 0, 0, 0);
    e->setSpacing(16);
    auto *icono = new PlainLabel;
    icono->setPixmap(material_icons::icon(QStringLiteral("drafts"), palette::accent).pixmap(64, 64));
    e->addWidget(icono, 0, Qt::AlignHCenter);
    auto *aviso = AuthLayout::texto(
        QStringLiteral("Si el correo está registrado, te llegará un enlace para elegir una contraseña nueva."));
    aviso->setAlignment(Qt::AlignCenter);
    e->addWidget(aviso);
    auto *volver = new QPushButton(QStringLiteral("Volver a ingresar"));
    volver->setObjectName(QStringLiteral("volver"));
    volver->setProperty("variant", "text");
    volver->setCursor(Qt::PointingHandCursor);
    connect(volver, &QPushButton::clicked, this, [this] {
        if (Navigator *n = Navigator::of(this)) n->pop();
    });
    e->addWidget(volver, 0, Qt::AlignHCenter);
    estados_->addWidget(enviado);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    // The two flags ask for the back button and for the product mark above the form when narrow.
    page->addWidget(new AuthLayout(estados_, true, true));
}

bool ForgotPasswordScreen::isSent() const { return estados_->currentIndex() == 1; }

void ForgotPasswordScreen::enviar() {
    // Spaces around the address are dropped first, so a field holding only spaces counts as empty
    // and nothing is sent.
    const QString email = email_->text().trimmed();
    if (email.isEmpty() || busy_) return;
    busy_ = true;
    enviar_->setBusy(true);
    auto repository = state::container().read(auth_providers::authRepositoryProvider);
    // The user can leave the page while the request runs; the callback then finds a null pointer
    // and stops before touching any member.
    const QPointer<ForgotPasswordScreen> self(this);
    async::whenDone(repository->forgotPassword(email), [self, repository](std::exception_ptr failure) {
        if (!self) return;
        if (failure) {
            snack_bar::show(self, login_error::mensajeDeLogin(failure));
        } else {
            self->estados_->setCurrentIndex(1);
        }
        // Released after success and failure alike; otherwise a failed attempt would block every
        // later one.
        self->busy_ = false;
        self->enviar_->setBusy(false);
    });
}
