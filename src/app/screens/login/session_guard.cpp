/*
 * Subscribes a page to the sign-in state and puts a new sign-in page in place of all pages once
 * that state settles without a user.
 */
#include "screens/login/session_guard.h"

#include "controllers/auth_controller.h"
#include "core/navigation/navigator.h"
#include "screens/login/login_screen.h"

#include <QPointer>

namespace session_guard {

void returnToLoginOnSignOut(QWidget *page, state::Consumer *consumer) {
    using AuthState = state::AsyncValue<std::optional<UserModel>>;
    QPointer<QWidget> guard(page);
    consumer->listen<AuthState>(auth_controller::authControllerProvider, [guard](const AuthState *, const AuthState &next) {
        // An error that carries no user counts as signed out too.
        if (!guard || next.isLoading() || (next.valueOrNull() && next.valueOrNull()->has_value())) return;
        Navigator *navigator = Navigator::of(guard);
        // A page that has left the navigator must not reset it.
        if (!navigator || !navigator->contains(guard)) return;
        // With three guarded pages open, the first to react replaces them all and the others stop
        // here.
        if (dynamic_cast<LoginScreen *>(navigator->top())) return; // another page got there first
        navigator->replaceAll(new LoginScreen);
    });
}

} // namespace session_guard
