#include "controllers/auth_controller.h"

#include "core/network/api_error.h"
#include "providers/auth_providers.h"
#include "services/auth_repository.h"
#include "services/google_auth_service.h"

using std::chrono::milliseconds;

namespace {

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
std::shared_ptr<AuthRepository> repository(state::Ref &ref) { return ref.read(auth_providers::authRepositoryProvider); }

std::shared_ptr<PendingTenantSelectionNotifier> pendingChoice(state::Ref &ref) {
    return ref.read(auth_providers::pendingTenantSelectionProvider.notifier());
}
} // namespace

async::Task<std::optional<UserModel>> AuthController::build() {
    co_return co_await repository(ref())->tryAutoLogin();
}

void AuthController::setLoading() { setState(state::AsyncValue<std::optional<UserModel>>::loading()); }

void AuthController::setUser(std::optional<UserModel> user) {
    setState(state::AsyncValue<std::optional<UserModel>>::data(std::move(user)));
}

void AuthController::handleLoginResult(const LoginResult *outcome, std::exception_ptr failure,
                                       const PendingBuilder &pending) {
    if (failure) {
        setState(state::AsyncValue<std::optional<UserModel>>::error(failure));
        return;
    }
    if (auto *in = std::get_if<LoggedIn>(outcome)) {
        pendingChoice(ref())->set(std::nullopt);
        setUser(in->user);
    } else {
        setUser(std::nullopt);
        pendingChoice(ref())->set(pending(std::get<NeedsTenantSelection>(*outcome).tenants));
    }
}

async::Task<void> AuthController::login(QString email, QString password) {
    auto keep = keepAlive();
    setLoading();
    std::optional<LoginResult> outcome;
    std::exception_ptr failure;
    try {
        outcome = co_await repository(ref())->login(email, password);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!mounted()) co_return;
    handleLoginResult(outcome ? &*outcome : nullptr, failure, [email, password](const QList<TenantOption> &tenants) {
        return std::optional<PendingTenantSelection>(PendingPasswordSelection{email, password, tenants});
    });
}

async::Task<void> AuthController::selectTenant(QString tenantId) {
    auto keep = keepAlive();
    const std::optional<PendingTenantSelection> choice = pendingChoice(ref())->state();
    if (!choice) co_return;
    setLoading();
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
    if (!mounted()) co_return;
    handleLoginResult(outcome ? &*outcome : nullptr, failure,
                      [](const QList<TenantOption> &) { return std::optional<PendingTenantSelection>(); });
}

async::Task<void> AuthController::loginWithGoogleDesktop() {
    auto keep = keepAlive();
    co_await ref().read(auth_providers::googleAuthServiceProvider)->signInDesktop();
}

async::Task<void> AuthController::completeGoogleLoginDesktop(QString token) {
    auto keep = keepAlive();
    setLoading();
    try {
        UserModel user = co_await repository(ref())->loginWithToken(token);
        if (mounted()) setUser(std::move(user));
    } catch (...) {
        if (mounted()) setState(state::AsyncValue<std::optional<UserModel>>::error(std::current_exception()));
    }
}

void AuthController::pendingGoogleTenantSelectionDesktop(QString ticket, QList<TenantOption> tenants) {
    pendingChoice(ref())->set(PendingGoogleDesktopSelection{ticket, tenants});
}

async::Task<void> AuthController::registerTenant(TenantRegistrationData data) {
    auto keep = keepAlive();
    setLoading();
    try {
        UserModel user = co_await repository(ref())->registerTenant(data);
        if (mounted()) setUser(std::move(user));
    } catch (...) {
        if (mounted()) setState(state::AsyncValue<std::optional<UserModel>>::error(std::current_exception()));
    }
}

async::Task<void> AuthController::logout() {
    auto keep = keepAlive();
    ++session_;
    std::exception_ptr failure;
    try {
        co_await repository(ref())->logout();
    } catch (...) {
        failure = std::current_exception();
    }
    if (mounted()) setUser(std::nullopt);
    if (failure) std::rethrow_exception(failure);
}

async::Task<void> AuthController::refrescarUsuario() {
    auto keep = keepAlive();
    const quint64 session = session_;
    try {
        UserModel user = co_await repository(ref())->obtenerUsuarioActual();
        if (mounted() && session == session_) setUser(std::move(user));
    } catch (...) {
    }
}

async::Task<void> AuthController::actualizarPerfil(QString name) {
    auto keep = keepAlive();
    const quint64 session = session_;
    UserModel user = co_await repository(ref())->actualizarPerfil(name);
    if (mounted() && session == session_) setUser(std::move(user));
}

async::Task<void> AuthController::aceptarContrato(QString version) {
    auto keep = keepAlive();
    const quint64 session = session_;
    UserModel user = co_await repository(ref())->aceptarContrato(version);
    if (mounted() && session == session_) setUser(std::move(user));
}
