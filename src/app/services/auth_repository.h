#pragma once

#include "models/login_result.h"
#include "services/auth_api_service.h"
#include "services/secure_storage_service.h"

// Maps the sign-in answers to records and keeps the session token in the secure store and in
// the shared client. A session is stored only once its answer has been read whole. Every user
// it answers carries the business chosen at sign-in, and is remembered on disk
// (sesion_local) so that a start without connection can open as that user.
class AuthRepository {
public:
    AuthRepository(std::shared_ptr<AuthApiService> api, std::shared_ptr<ApiClient> client,
                   SecureStorageService storage = {})
        : api_(std::move(api)), client_(std::move(client)), storage_(storage) {}

    // The user of the stored token, or none (no token, the service did not accept it, or this
    // computer is a kiosk: a stored kiosk token means no user session is restored). When this
    // computer remembers the token's user, that copy marked sinVerificar, without asking the
    // service (verificarSesion asks it next).
    async::Task<std::optional<UserModel>> tryAutoLogin();
    // The check of a session opened from the remembered copy, at start and until it answers:
    // the service's user, or none when the service refused the session (401 also deletes the
    // token and forgets the copy; 403 keeps them; the business's database and its pending
    // operations stay). Any other answer (a 404, a 5xx) and no answer is raised.
    async::Task<std::optional<UserModel>> verificarSesion();
    async::Task<LoginResult> login(QString email, QString password, std::optional<QString> tenantId = std::nullopt);
    async::Task<LoginResult> selectTenantForGoogle(QString ticket, QString tenantId);
    // Signs in with the token the browser sign-in delivered.
    async::Task<UserModel> loginWithToken(QString token);
    async::Task<UserModel> registerTenant(TenantRegistrationData data);
    async::Task<UserModel> obtenerUsuarioActual();
    async::Task<UserModel> actualizarPerfil(QString name);
    async::Task<UserModel> aceptarContrato(QString version);
    async::Task<void> forgotPassword(QString email);
    // Ends the session: asks the service (any failure ignored), deletes the stored token and
    // removes the header. The header goes even when deleting fails; that failure is raised.
    async::Task<void> logout();

private:
    async::Task<void> guardarSesion(QString token, std::optional<QString> tenantElegido);
    async::Task<LoginResult> resultFrom(Json answer, std::optional<QString> tenantElegido);
    // The user of this session: the chosen business added, remembered on disk.
    UserModel deLaSesion(UserModel user) const;
    async::Task<void> olvidarSesion();

    std::shared_ptr<AuthApiService> api_;
    std::shared_ptr<ApiClient> client_;
    SecureStorageService storage_;
    QString token_;                        // of the session; empty while none
    std::optional<QString> tenantElegido_; // the business chosen at its sign-in
};
