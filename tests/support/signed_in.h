#pragma once

// A sign-in state that starts with a given user (or none) without asking the service.
//   std::vector<state::Override> overrides() override { return {test::signedInAs(test::user("Ana"))}; }

#include "controllers/auth_controller.h"

#include <memory>

namespace test {

class FixedAuthController : public AuthController {
public:
    explicit FixedAuthController(std::optional<UserModel> user) : user_(std::move(user)) {}
    async::Task<std::optional<UserModel>> build() override { co_return std::optional<UserModel>(user_); }

private:
    std::optional<UserModel> user_;
};

inline state::Override signedInAs(std::optional<UserModel> user) {
    return auth_controller::authControllerProvider.overrideWith(
        [user] { return std::make_shared<FixedAuthController>(user); });
}

// A user with the given roles (slug, name) and permission keys.
inline UserModel user(const QString &name, QStringList roles = {}, QStringList roleNames = {},
                      QStringList permissions = {}) {
    UserModel u;
    u.id = QStringLiteral("u1");
    u.name = name;
    u.email = QStringLiteral("ana@example.com");
    u.roles = std::move(roles);
    u.roleNames = std::move(roleNames);
    u.permissions = std::move(permissions);
    return u;
}

} // namespace test
