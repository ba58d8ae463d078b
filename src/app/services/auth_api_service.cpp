/*
 * Builds the body or headers of each sign-in request, sends it through the shared client and hands
 * back the JSON of the answer. Nothing is stored here: keeping the token and setting it on the
 * client is the caller's work.
 */
#include "services/auth_api_service.h"

namespace {
// Sent as "device_name" by both ways of signing in, the password login and the choice of a
// business after Google.
const char *const kDeviceName = "tornelo";

// Bodies are built outside the coroutines: GCC 12 cannot build initializer lists inside one.
OrderedJson one(const char *key, const QString &value) {
    OrderedJson j;
    j[key] = value;
    return j;
}

OrderedJson loginBody(const QString &email, const QString &password, const std::optional<QString> &tenantId) {
    OrderedJson body{{"email", email}, {"password", password}, {"device_name", kDeviceName}, {"producto", "gimnasio"}};
    // Without a chosen business the key is left out altogether rather than sent as null.
    if (tenantId) body["tenant_id"] = *tenantId;
    return body;
}

OrderedJson selectTenantBody(const QString &ticket, const QString &tenantId) {
    return OrderedJson{{"ticket", ticket}, {"tenant_id", tenantId}, {"device_name", kDeviceName}};
}
} // namespace

async::Task<Json> AuthApiService::login(QString email, QString password, std::optional<QString> tenantId) {
    co_return (co_await client_->post(QStringLiteral("/login"), loginBody(email, password, tenantId))).body;
}

async::Task<Json> AuthApiService::selectTenantForGoogle(QString ticket, QString tenantId) {
    co_return (co_await client_->post(QStringLiteral("/auth/google/select-tenant"), selectTenantBody(ticket, tenantId))).body;
}

async::Task<Json> AuthApiService::registerTenant(TenantRegistrationData data) {
    co_return (co_await client_->post(QStringLiteral("/register"), data.toJson())).body;
}

async::Task<Json> AuthApiService::me(std::optional<QString> token) {
    RequestOptions options;
    // Lets a token be tried before it is adopted: AuthRepository::loginWithToken reads the user
    // with it first, and stores it only if that succeeds. Without `token` no header is added here
    // and the client's own session applies.
    if (token) options.headers.push_back({"Authorization", "Bearer " + token->toUtf8()});
    co_return (co_await client_->get(QStringLiteral("/me"), {}, options)).body;
}

async::Task<Json> AuthApiService::actualizarPerfil(QString name) {
    co_return (co_await client_->put(QStringLiteral("/me"), one("name", name))).body;
}

async::Task<Json> AuthApiService::aceptarContrato(QString version) {
    co_return (co_await client_->post(QStringLiteral("/contrato/aceptar"), one("version", version))).body;
}

// Sends no body, and the answer is dropped; a failure still reaches the caller through the awaited
// task.
async::Task<void> AuthApiService::logout() { co_await client_->postEmpty(QStringLiteral("/logout")); }

async::Task<void> AuthApiService::forgotPassword(QString email) {
    // The answer's body is ignored: the caller learns only that the request did not fail.
    co_await client_->post(QStringLiteral("/forgot-password"), one("email", email));
}
