/*
 * Runs signing in, signing out and changing the user as coroutines that await the repository and
 * then store the outcome; storing it under a call makes a superseded operation leave the state
 * alone. Password and tenant sign-ins meet in handleLoginResult, which stores the user or parks a
 * choice for selectTenant, while token sign-in and registration share signInWith. State changes
 * pass through stateWillChange, which resets the session when its key differs. A remembered but
 * unconfirmed user also starts a timer that repeats verificar until the session is settled.
 */
#include "controllers/auth_controller.h"

#include "core/network/api_error.h"
#include "core/offline/offline_queue.h"
#include "providers/auth_providers.h"
#include "providers/sesion_actual.h"
#include "services/auth_repository.h"
#include "services/google_auth_service.h"

using std::chrono::milliseconds;

namespace {

// Rethrows the error to learn its type. An ApiError with a response gives no retry; anything else
// waits 500 ms when retries is 0 and gives up from 1 on.
std::optional<milliseconds> reintentoDeSesion(int retries, std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &e) {
        if (e.hasResponse()) return std::nullopt;
    } catch (...) {
    }
    if (retries >= 1) return std::nullopt;
    return milliseconds(500);
}

} // namespace

namespace auth_controller {
const state::AsyncNotifierProvider<AuthController> authControllerProvider{
    {.retry = reintentoDeSesion, .name = QStringLiteral("authControllerProvider")}};
}

namespace {
using AuthState = state::AsyncValue<std::optional<UserModel>>;

std::shared_ptr<AuthRepository> repository(state::Ref &ref) { return ref.read(auth_providers::authRepositoryProvider); }

std::shared_ptr<PendingTenantSelectionNotifier> pendingChoice(state::Ref &ref) {
    return ref.read(auth_providers::pendingTenantSelectionProvider.notifier());
}
} // namespace

async::Task<std::optional<UserModel>> AuthController::build() {
    std::optional<UserModel> user = co_await repository(ref())->tryAutoLogin();
    if (user && user->sinVerificar) {
        // The timer is set up first, ready to repeat the question if the immediate check gets no
        // answer. That check is detached and its errors dropped, so the build returns the
        // remembered user without waiting for it.
        verificarMasTarde();
        async::detach(verificar(true), [](std::exception_ptr) {});
    }
    co_return user;
}

void AuthController::verificarMasTarde() {
    if (verificacion_) return;
    // Weak, because the controller owns the timer: a strong pointer in the callback would tie the
    // two in an ownership cycle.
    std::weak_ptr<AuthController> weak = std::static_pointer_cast<AuthController>(keepAlive());
    ref().onDispose([weak] {
        if (auto self = weak.lock()) self->verificacion_.reset();
    });
    verificacion_ = async::periodic(kVerificacion, [weak] {
        auto self = weak.lock();
        // Skips ticks while a check is in flight: one that takes 25 s lets the ticks at 10 s and
        // 20 s pass, and the next question goes out at 30 s.
        if (!self || self->verificando_) return;
        async::detach(self->verificar(), [](std::exception_ptr) {});
    });
}

async::Task<void> AuthController::verificar(bool alInicio) {
    auto keep = keepAlive();
    // The start's check begins while the build still runs: the state is not set yet.
    if (!alInicio) {
        const AuthState antes = state();
        const auto *actual = antes.valueOrNull();
        if (!actual || !*actual || !(*actual)->sinVerificar || antes.isLoading()) {
            verificacion_.reset(); // signed in or out meanwhile: nothing left to confirm
            co_return;
        }
    }
    verificando_ = true;
    std::optional<UserModel> user;
    // Needed beside user because an empty user is also an answer: it signs out, whereas a throw
    // leaves this false and the state untouched.
    bool respondio = false;
    try {
        user = co_await repository(ref())->verificarSesion();
        respondio = true;
    } catch (...) {
        // No answer yet (or not a usable one): asked again at the next tick.
    }
    verificando_ = false;
    if (!respondio || !mounted()) co_return;
    // Read again since the state may have changed during the await. At the start, an answer that
    // beats the build finds no settled user and is dropped; the timer stays and asks again.
    const AuthState despues = state();
    const auto *ahora = despues.valueOrNull();
    if (despues.isLoading() || !ahora || !*ahora || !(*ahora)->sinVerificar)
        co_return; // a sign-in or sign-out came first
    verificacion_.reset();
    setState(AuthState::data(std::move(user)));
}

// The first settled state only tells who the session is; every later change of user or
// business resets the session-scoped providers.
void AuthController::stateWillChange(const AuthState *, const AuthState &next) {
    // Loading is skipped so that sesion_ keeps the last settled key while a sign-in runs.
    if (next.isLoading()) return;
    if (const auto *user = next.valueOrNull()) offline_queue::setAutor(*user ? std::optional((*user)->name) : std::nullopt);
    const sesion_actual::Clave clave = sesion_actual::claveDe(next);
    // A key equal to the stored one keeps the session and a different one resets it. The new key
    // is stored before the reset, so a state change during the reset is compared with the new
    // session.
    const bool otraSesion = sesion_ && *sesion_ != clave;
    sesion_ = clave;
    if (otraSesion) ref().resetSession(!clave.vacia());
}

void AuthController::setUser(const state::Call &call, std::optional<UserModel> user) {
    setState(call, AuthState::data(std::move(user)));
}

void AuthController::handleLoginResult(const state::Call &call, const LoginResult *outcome,
                                       std::exception_ptr failure, const PendingBuilder &pending) {
    // Checked by hand because the pending choice is not tied to the call: without this, an
    // outdated answer could still replace the choice even though its user would be dropped.
    if (!call.current()) return;
    if (failure) {
        setState(call, AuthState::error(failure));
        return;
    }
    if (auto *in = std::get_if<LoggedIn>(outcome)) {
        pendingChoice(ref())->set(std::nullopt);
        setUser(call, in->user);
    } else {
        // Nobody is signed in yet, so the state settles on none and the caller's builder makes the
        // choice to keep. The builder of selectTenant returns none, so a second request to choose
        // clears the pending one.
        setUser(call, std::nullopt);
        pendingChoice(ref())->set(pending(std::get<NeedsTenantSelection>(*outcome).tenants));
    }
}

async::Task<void> AuthController::login(QString email, QString password) {
    auto keep = keepAlive();
    const state::Call call = beginCall();
    setState(call, AuthState::loading());
    std::optional<LoginResult> outcome;
    std::exception_ptr failure;
    try {
        outcome = co_await repository(ref())->login(email, password);
    } catch (...) {
        failure = std::current_exception();
    }
    // The credentials go into the pending choice because selectTenant logs in again with them plus
    // the chosen tenant id.
    handleLoginResult(call, outcome ? &*outcome : nullptr, failure, [email, password](const QList<TenantOption> &tenants) {
        return std::optional<PendingTenantSelection>(PendingPasswordSelection{email, password, tenants});
    });
}

async::Task<void> AuthController::selectTenant(QString tenantId) {
    auto keep = keepAlive();
    const std::optional<PendingTenantSelection> choice = pendingChoice(ref())->state();
    // Leaves before beginCall, so a selection without a pending choice does not displace an
    // operation under way.
    if (!choice) co_return;
    const state::Call call = beginCall();
    setState(call, AuthState::loading());
    std::optional<LoginResult> outcome;
    std::exception_ptr failure;
    try {
        auto repo = repository(ref());
        if (auto *google = std::get_if<PendingGoogleDesktopSelection>(&*choice)) {
            outcome = co_await repo->selectTenantForGoogle(google->ticket, tenantId);
        } else {
            const auto &password = std::get<PendingPasswordSelection>(*choice);
            outcome = co_await repo->login(password.email, password.password, tenantId);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    handleLoginResult(call, outcome ? &*outcome : nullptr, failure,
                      [](const QList<TenantOption> &) { return std::optional<PendingTenantSelection>(); });
}

async::Task<void> AuthController::loginWithGoogleDesktop() {
    auto keep = keepAlive();
    co_await ref().read(auth_providers::googleAuthServiceProvider)->signInDesktop();
}

async::Task<void> AuthController::signInWith(async::Task<UserModel> operation) {
    auto keep = keepAlive();
    const state::Call call = beginCall();
    setState(call, AuthState::loading());
    try {
        UserModel user = co_await std::move(operation);
        setUser(call, std::move(user));
    } catch (...) {
        setState(call, AuthState::error(std::current_exception()));
    }
}

async::Task<void> AuthController::completeGoogleLoginDesktop(QString token) {
    auto keep = keepAlive();
    co_await signInWith(repository(ref())->loginWithToken(token));
}

void AuthController::pendingGoogleTenantSelectionDesktop(QString ticket, QList<TenantOption> tenants) {
    pendingChoice(ref())->set(PendingGoogleDesktopSelection{ticket, tenants});
}

async::Task<void> AuthController::registerTenant(TenantRegistrationData data) {
    auto keep = keepAlive();
    co_await signInWith(repository(ref())->registerTenant(data));
}

async::Task<void> AuthController::logout() {
    auto keep = keepAlive();
    beginCall(); // what is still running belongs to the session being closed
    std::exception_ptr failure;
    try {
        co_await repository(ref())->logout();
    } catch (...) {
        failure = std::current_exception();
    }
    // Always ends the local session, whatever began meanwhile.
    setState(AuthState::data(std::nullopt));
    if (failure) std::rethrow_exception(failure);
}

async::Task<void> AuthController::refrescarUsuario() {
    auto keep = keepAlive();
    const state::Call call = beginCall();
    try {
        UserModel user = co_await repository(ref())->obtenerUsuarioActual();
        setUser(call, std::move(user));
    } catch (...) {
    }
}

async::Task<void> AuthController::actualizarPerfil(QString name) {
    auto keep = keepAlive();
    const state::Call call = beginCall();
    // A throw leaves the coroutine before setUser, so the stored user is untouched and the caller
    // gets the failure.
    UserModel user = co_await repository(ref())->actualizarPerfil(name);
    setUser(call, std::move(user));
}

async::Task<void> AuthController::aceptarContrato(QString version) {
    auto keep = keepAlive();
    const state::Call call = beginCall();
    UserModel user = co_await repository(ref())->aceptarContrato(version);
    setUser(call, std::move(user));
}
