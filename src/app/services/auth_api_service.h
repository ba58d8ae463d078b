#pragma once

#include "core/network/api_client.h"
#include "models/tenant_registration_data.h"

#include <memory>

// The sign-in requests of the service. Answers are returned as the service sent them.
class AuthApiService {
public:
    explicit AuthApiService(std::shared_ptr<ApiClient> client) : client_(std::move(client)) {}

    async::Task<Json> login(QString email, QString password, std::optional<QString> tenantId);
    async::Task<Json> selectTenantForGoogle(QString ticket, QString tenantId);
    async::Task<Json> registerTenant(TenantRegistrationData data);
    // GET "/me"; with `token`, the request carries it instead of the client's.
    async::Task<Json> me(std::optional<QString> token = std::nullopt);
    async::Task<Json> actualizarPerfil(QString name);
    async::Task<Json> aceptarContrato(QString version);
    async::Task<void> logout();
    async::Task<void> forgotPassword(QString email);

private:
    std::shared_ptr<ApiClient> client_;
};
