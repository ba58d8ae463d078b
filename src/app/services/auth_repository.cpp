#include "services/auth_repository.h"

#include "core/json/json_read.h"
#include "core/platform/services.h"
#include "services/sesion_local.h"

#include <QDebug>

namespace {

// The bearer token of a sign-in answer: a non-empty text.
QString tokenOf(const Json &answer) {
    QString token = json_read::text(answer, "token");
    if (token.isEmpty()) throw json_read::TypeError("\"token\" está vacío");
    return token;
}

} // namespace

async::Task<std::optional<UserModel>> AuthRepository::tryAutoLogin() {
    // A kiosk never restores a user's session: its requests must not carry a user's token.
    std::optional<QString> kiosco;
    try {
        kiosco = co_await storage_.getTabletToken();
    } catch (...) {
        kiosco.reset(); // unreadable: the start switch shows the splash, as without a kiosk
    }
    if (kiosco) co_return std::nullopt;
    const std::optional<QString> token = co_await storage_.getToken();
    if (!token) co_return std::nullopt;
    client_->setToken(token);
    const sesion_local::Recuerdo recuerdo = sesion_local::recuerdo(*token);
    token_ = *token;
    tenantElegido_ = recuerdo.tenantElegido;
    // The remembered user opens the front desk at once; the service confirms it afterwards.
    if (recuerdo.usuario) {
        UserModel copia = *recuerdo.usuario;
        copia.sinVerificar = true;
        co_return copia;
    }
    Json answer;
    std::optional<int> failedStatus;
    try {
        answer = co_await api_->me();
    } catch (const ApiError &e) {
        failedStatus = e.status().value_or(0);
    }
    if (failedStatus) {
        if (*failedStatus == 401) {
            co_await olvidarSesion();
            co_return std::nullopt;
        }
        co_return std::nullopt;
    }
    co_return deLaSesion(UserModel::fromJson(answer)); // a malformed user is raised
}

async::Task<std::optional<UserModel>> AuthRepository::verificarSesion() {
    std::optional<int> status;
    try {
        Json answer = co_await api_->me();
        co_return deLaSesion(UserModel::fromJson(answer));
    } catch (const ApiError &e) {
        // Only the service's refusal of the session ends it: a 404 of a misrouted gateway, a
        // 5xx or no answer says nothing of it, and is asked again.
        if (e.status() != 401 && e.status() != 403) throw;
        status = e.status();
    }
    if (status == 401) co_await olvidarSesion();
    co_return std::nullopt;
}

UserModel AuthRepository::deLaSesion(UserModel user) const {
    user.tenantElegido = tenantElegido_;
    if (!token_.isEmpty()) sesion_local::recordar(token_, user);
    return user;
}

async::Task<void> AuthRepository::olvidarSesion() {
    co_await storage_.deleteToken();
    client_->setToken(std::nullopt);
    sesion_local::olvidar();
    token_.clear();
    tenantElegido_.reset();
}

async::Task<LoginResult> AuthRepository::login(QString email, QString password, std::optional<QString> tenantId) {
    co_return co_await resultFrom(co_await api_->login(email, password, tenantId), tenantId);
}

async::Task<LoginResult> AuthRepository::selectTenantForGoogle(QString ticket, QString tenantId) {
    co_return co_await resultFrom(co_await api_->selectTenantForGoogle(ticket, tenantId), tenantId);
}

async::Task<UserModel> AuthRepository::loginWithToken(QString token) {
    UserModel user = UserModel::fromJson(co_await api_->me(token));
    co_await guardarSesion(token, std::nullopt);
    co_return deLaSesion(std::move(user));
}

async::Task<UserModel> AuthRepository::registerTenant(TenantRegistrationData data) {
    const Json answer = co_await api_->registerTenant(data);
    const QString token = tokenOf(json_read::object(answer));
    UserModel user = UserModel::fromJson(json_read::member(answer, "user"));
    co_await guardarSesion(token, std::nullopt);
    co_return deLaSesion(std::move(user));
}

async::Task<UserModel> AuthRepository::obtenerUsuarioActual() {
    co_return deLaSesion(UserModel::fromJson(co_await api_->me()));
}

async::Task<UserModel> AuthRepository::actualizarPerfil(QString name) {
    co_return deLaSesion(UserModel::fromJson(co_await api_->actualizarPerfil(name)));
}

async::Task<UserModel> AuthRepository::aceptarContrato(QString version) {
    co_return deLaSesion(UserModel::fromJson(co_await api_->aceptarContrato(version)));
}

async::Task<void> AuthRepository::forgotPassword(QString email) { co_await api_->forgotPassword(email); }

async::Task<void> AuthRepository::logout() {
    try {
        co_await api_->logout();
    } catch (...) {
        // The local sign-out happens whatever the service said.
    }
    std::exception_ptr storeFailure;
    try {
        co_await storage_.deleteToken();
    } catch (...) {
        storeFailure = std::current_exception();
    }
    client_->setToken(std::nullopt);
    sesion_local::olvidar();
    token_.clear();
    tenantElegido_.reset();
    if (storeFailure) std::rethrow_exception(storeFailure);
}

async::Task<void> AuthRepository::guardarSesion(QString token, std::optional<QString> tenantElegido) {
    try {
        co_await storage_.saveToken(token);
    } catch (const platform::SecureStoreError &e) {
        // The keychain's own text, for whoever runs the program; the token stays out of it.
        qWarning().noquote() << "velmora: the session could not be stored in the system keychain:" << e.what();
        throw;
    }
    client_->setToken(token);
    token_ = token;
    tenantElegido_ = std::move(tenantElegido);
}

async::Task<LoginResult> AuthRepository::resultFrom(Json answer, std::optional<QString> tenantElegido) {
    const Json &o = json_read::object(answer);
    if (o.contains("requires_tenant_selection") && o["requires_tenant_selection"].is_boolean() &&
        o["requires_tenant_selection"].get<bool>()) {
        QList<TenantOption> tenants;
        for (const Json &t : json_read::array(o, "tenants")) tenants.append(TenantOption::fromJson(t));
        co_return NeedsTenantSelection{tenants};
    }
    // The whole answer is read before anything is stored.
    const QString token = tokenOf(o);
    UserModel user = UserModel::fromJson(json_read::member(o, "user"));
    co_await guardarSesion(token, std::move(tenantElegido));
    co_return LoggedIn{deLaSesion(std::move(user))};
}
