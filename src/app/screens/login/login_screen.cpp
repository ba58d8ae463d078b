/*
 * Signs the user in by password or Google and moves on to the next page when the shared auth state
 * changes. The submit methods only start work on the auth controller and report exceptions;
 * navigation happens in the listeners set up in the constructor. A signed-in user replaces this
 * page with home, and a pending business choice pushes the selection page. Results arriving
 * through deep links enter by static callbacks that this page fills and, if still their owner,
 * empties. Since the auth listener ignores changes while the page is covered, a check on returning
 * to the top catches up.
 */
#include "screens/login/login_screen.h"

#include "controllers/auth_controller.h"
#include "core/async/tasks.h"
#include "core/navigation/navigator.h"
#include "core/theme/palette.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/snack_bar.h"
#include "providers/auth_providers.h"
#include "screens/home/home_screen.h"
#include "screens/login/auth_layout.h"
#include "screens/login/forgot_password_screen.h"
#include "screens/login/login_divider.h"
#include "screens/login/login_error.h"
#include "screens/login/login_google_button.h"
#include "screens/login/select_business_screen.h"
#include "screens/register/register_screen.h"
#include "services/deep_link_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using AuthState = state::AsyncValue<std::optional<UserModel>>;
using Choice = std::optional<PendingTenantSelection>;

namespace {

// The sign-in page whose slots the listener calls; a page going away empties them only when
// they are still its own.
const LoginScreen *slotsOwner = nullptr;

// There are two levels to test: the state may hold no value at all, or hold an empty optional,
// which means nobody is signed in.
bool tieneUsuario(const AuthState &s) { return s.valueOrNull() && s.valueOrNull()->has_value(); }

QPushButton *botonDeTexto(const QString &text, const char *name) {
    auto *b = new QPushButton(text);
    b->setObjectName(QLatin1String(name));
    b->setProperty("variant", "text");
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

LoginScreen::LoginScreen(QWidget *parent) : QWidget(parent) {
    auto *form = new QWidget;
    auto *v = new QVBoxLayout(form);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(14);
    v->addWidget(AuthLayout::titulo(QStringLiteral("Iniciar sesión")));

    email_ = new AppTextField({.label = QStringLiteral("Email"),
                               .keyboard = AppTextField::Keyboard::Email,
                               .inputAction = AppTextField::InputAction::Next});
    email_->setObjectName(QStringLiteral("email"));
    v->addWidget(email_);

    // The eye button is made before the password field because it is passed in as its suffix.
    // pintarVerClave() reads both, so it is called only after the field exists.
    verClave_ = new QToolButton;
    verClave_->setObjectName(QStringLiteral("verClave"));
    verClave_->setAutoRaise(true);
    verClave_->setIconSize(QSize(22, 22));
    connect(verClave_, &QToolButton::clicked, this, [this] { alternarClave(); });
    password_ = new AppTextField({.label = QStringLiteral("Contraseña"),
                                  .obscured = true,
                                  .inputAction = AppTextField::InputAction::Done,
                                  .suffix = verClave_});
    password_->setObjectName(QStringLiteral("password"));
    connect(password_, &AppTextField::submitted, this, [this] { submit(); });
    v->addWidget(password_);
    pintarVerClave();

    auto *olvide = botonDeTexto(QStringLiteral("¿Olvidaste tu contraseña?"), "olvide");
    connect(olvide, &QPushButton::clicked, this, [this] {
        if (Navigator *n = Navigator::of(this)) n->push(new ForgotPasswordScreen);
    });
    v->addWidget(olvide, 0, Qt::AlignRight);

    ingresar_ = new PrimaryButton(QStringLiteral("Ingresar"), [this] { submit(); });
    ingresar_->setObjectName(QStringLiteral("ingresar"));
    v->addWidget(ingresar_);
    v->addWidget(new LoginDivider);
    google_ = new LoginGoogleButton;
    google_->setObjectName(QStringLiteral("google"));
    v->addWidget(google_);

    auto *registrar = botonDeTexto(QStringLiteral("¿No tenés cuenta? Registrá tu gimnasio"), "registrar");
    connect(registrar, &QPushButton::clicked, this, [this] {
        if (Navigator *n = Navigator::of(this)) n->push(new RegisterScreen);
    });
    v->addWidget(registrar, 0, Qt::AlignHCenter);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(new AuthLayout(form, false, true));

    consumer_ = new state::Consumer(this, [this] { render(); });
    // render() uses ingresar_ and google_, so the first run has to come after the form is built.
    // It also gives the Google button its action, which it lacks until then.
    consumer_->renderNow();
    consumer_->listen<AuthState>(auth_controller::authControllerProvider, [this](const AuthState *, const AuthState &next) {
        // Only while this page is on top; a new attempt (loading) says nothing yet.
        if (!navigation::isCurrent(this) || next.isLoading()) return;
        if (next.hasError()) {
            mostrar(login_error::mensajeDeLogin(next.error()));
        } else if (tieneUsuario(next)) {
            // Replacing instead of pushing leaves no sign-in page under home to go back to.
            if (Navigator *n = Navigator::of(this)) n->replace(new HomeScreen);
        }
    });
    // Acts only on the step from no choice to a choice. A change from one pending choice to
    // another, or to none, pushes nothing, so the selection page is not stacked twice.
    consumer_->listen<Choice>(auth_providers::pendingTenantSelectionProvider, [this](const Choice *previous, const Choice &next) {
        // Also while another page covers this one.
        if ((previous && previous->has_value()) || !next) return;
        if (Navigator *n = Navigator::of(this)) n->push(new SelectBusinessScreen);
    });
    llenarSlots();
}

// If a second sign-in page was created after this one, the callbacks are already its own.
// Destroying this page must then leave them alone, and the owner test does so.
LoginScreen::~LoginScreen() {
    if (slotsOwner != this) return;
    slotsOwner = nullptr;
    DeepLinkService::onToken = nullptr;
    DeepLinkService::onTenantSelection = nullptr;
    DeepLinkService::onError = nullptr;
}

// The callbacks are static and replace those of an earlier page. They can be called after this
// page is gone, hence the guarded pointer in place of a plain this.
void LoginScreen::llenarSlots() {
    slotsOwner = this;
    const QPointer<LoginScreen> self(this);
    DeepLinkService::onToken = [self](const QString &token) {
        if (!self) return;
        auto controller = self->consumer_->read(auth_controller::authControllerProvider.notifier());
        // The page may vanish while the login runs, so the error callback tests the pointer again.
        async::detach(controller->completeGoogleLoginDesktop(token), [self](std::exception_ptr e) {
            if (self) self->mostrar(login_error::mensajeDeLogin(e));
        });
    };
    DeepLinkService::onTenantSelection = [self](const QString &ticket, const QList<TenantOption> &tenants) {
        if (!self) return;
        self->consumer_->read(auth_controller::authControllerProvider.notifier())
            ->pendingGoogleTenantSelectionDesktop(ticket, tenants);
    };
    DeepLinkService::onError = [self](const QString &message) {
        if (self) self->mostrar(message);
    };
}

// Watching the auth state makes later changes run this again, which keeps both buttons in step
// with it.
void LoginScreen::render() {
    const AuthState auth = consumer_->watch(auth_controller::authControllerProvider);
    const bool loading = auth.isLoading();
    ingresar_->setBusy(loading);
    if (loading) {
        // An empty action disables the Google button while an attempt is in progress.
        google_->setAction({});
    } else {
        google_->setAction([this] { submitGoogle(); });
    }
}

// The e-mail is trimmed but the password is taken as typed, since spaces can be part of it.
// Nothing here handles success: the auth listener changes the page.
void LoginScreen::submit() {
    const QString email = email_->text().trimmed();
    const QString password = password_->text();
    if (email.isEmpty() || password.isEmpty()) {
        mostrar(QStringLiteral("Completá tu email y tu contraseña."));
        return;
    }
    const QPointer<LoginScreen> self(this);
    auto controller = consumer_->read(auth_controller::authControllerProvider.notifier());
    async::detach(controller->login(email, password), [self](std::exception_ptr e) {
        if (self) self->mostrar(login_error::mensajeDeLogin(e));
    });
}

// Same pattern as submit(), but no fields are needed, so there is nothing to check beforehand.
void LoginScreen::submitGoogle() {
    const QPointer<LoginScreen> self(this);
    auto controller = consumer_->read(auth_controller::authControllerProvider.notifier());
    async::detach(controller->loginWithGoogleDesktop(), [self](std::exception_ptr e) {
        if (self) self->mostrar(login_error::mensajeDeLogin(e));
    });
}

void LoginScreen::mostrar(const QString &message) { snack_bar::show(this, message); }

void LoginScreen::alternarClave() {
    password_->setObscured(!password_->isObscured());
    pintarVerClave();
}

void LoginScreen::pintarVerClave() {
    // Icon and tooltip describe what a click will do, not the current state: a hidden password
    // shows "visibility" and "Ver contraseña".
    const bool oculta = password_->isObscured();
    verClave_->setIcon(material_icons::icon(oculta ? QStringLiteral("visibility") : QStringLiteral("visibility_off"),
                                            palette::lavender));
    verClave_->setToolTip(oculta ? QStringLiteral("Ver contraseña") : QStringLiteral("Ocultar contraseña"));
}

void LoginScreen::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    Navigator *n = Navigator::of(this);
    // A page is shown many times, for example after each covering page closes. Remembering the
    // navigator keeps the signal from being connected again on every show. This is done here
    // because the constructor runs before the page is placed in one.
    if (!n || n == navigator_) return;
    navigator_ = n;
    // Back on top (a covering page was closed) while a user is signed in: go on home.
    connect(n, &Navigator::topChanged, this, [this](QWidget *top) {
        // The zero timer waits until the navigator has finished its own change, so the replacement
        // does not happen inside its signal. With this page as context, the call is dropped if the
        // page is destroyed first.
        if (top == this) QTimer::singleShot(0, this, [this] { seguirSiHayUsuario(); });
    });
}

// Everything is checked afresh because the page on top or the auth state can change before the
// timer fires. Example: a sign-in completes under the selection page, the listener skips it, and
// closing that page brings the user home from here.
void LoginScreen::seguirSiHayUsuario() {
    if (!navigation::isCurrent(this)) return;
    const AuthState auth = consumer_->read(auth_controller::authControllerProvider);
    if (auth.isLoading() || !tieneUsuario(auth)) return;
    if (Navigator *n = Navigator::of(this)) n->replace(new HomeScreen);
}
