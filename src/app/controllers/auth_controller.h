#pragma once

#include "core/async/timers.h"
#include "core/state/state.h"
#include "models/login_result.h"
#include "models/pending_tenant_selection.h"
#include "models/tenant_registration_data.h"
#include "providers/sesion_actual.h"

#include <chrono>
#include <functional>
#include <memory>

// The sign-in state of the run: the signed-in user, or none. Its first value is the automatic
// sign-in with the stored token. The screens call the operations without awaiting them and
// follow the state instead (except the profile and contract actions, which report failures).
// The latest operation wins: an answer to an operation begun before another (a sign-out
// included) changes nothing. Whenever the signed-in user or business changes, the
// session-scoped providers of the container are reset. A start with a stored token whose user
// this computer remembers opens as that copy at once (UserModel::sinVerificar) and asks the
// service right away: its user replaces the copy, a refusal (4xx) signs out; without an answer,
// or with a 5xx, 408 or 429, it asks again every kVerificacion until one comes (then only a 401
// signs out).
class AuthController : public state::AsyncNotifier<std::optional<UserModel>> {
public:
    static constexpr std::chrono::milliseconds kVerificacion{10000};

    async::Task<std::optional<UserModel>> build() override;

    async::Task<void> login(QString email, QString password);
    // Signs in to the business chosen among those of the pending choice; nothing without one.
    async::Task<void> selectTenant(QString tenantId);
    // Opens the browser sign-in; the state does not change.
    async::Task<void> loginWithGoogleDesktop();
    async::Task<void> completeGoogleLoginDesktop(QString token);
    void pendingGoogleTenantSelectionDesktop(QString ticket, QList<TenantOption> tenants);
    async::Task<void> registerTenant(TenantRegistrationData data);
    // Always ends the local session; a failure to delete the stored token is raised afterwards.
    async::Task<void> logout();
    // Reloads the user; a failure changes nothing and is not raised.
    async::Task<void> refrescarUsuario();
    // Saves the display name; a failure is raised and the user stays as it was.
    async::Task<void> actualizarPerfil(QString name);
    async::Task<void> aceptarContrato(QString version);

protected:
    void stateWillChange(const state::AsyncValue<std::optional<UserModel>> *previous,
                         const state::AsyncValue<std::optional<UserModel>> &next) override;

private:
    using PendingBuilder = std::function<std::optional<PendingTenantSelection>(const QList<TenantOption> &)>;
    void handleLoginResult(const state::Call &call, const LoginResult *outcome, std::exception_ptr failure,
                           const PendingBuilder &pending);
    // Each sign-in operation: loading, then the user or the failure, unless a later one began.
    async::Task<void> signInWith(async::Task<UserModel> operation);
    void setUser(const state::Call &call, std::optional<UserModel> user);
    // While the state holds a user not yet confirmed, asks the service every kVerificacion.
    void verificarMasTarde();
    // alInicio: the first check, begun by the build (see AuthRepository::verificarSesion).
    async::Task<void> verificar(bool alInicio = false);

    // Who the settled state holds; none before the first one.
    std::optional<sesion_actual::Clave> sesion_;
    std::unique_ptr<async::TimerHandle> verificacion_;
    bool verificando_ = false;
};

namespace auth_controller {
// The sign-in state. A failed first build is retried once after 500 ms, and not at all when
// the service answered.
extern const state::AsyncNotifierProvider<AuthController> authControllerProvider;
} // namespace auth_controller
