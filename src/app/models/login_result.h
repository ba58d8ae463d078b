#pragma once

#include "models/tenant_option.h"
#include "models/user_model.h"

#include <QList>

#include <variant>

// The outcome of "/login" and "/auth/google/select-tenant": signed in, or a business to choose.
struct LoggedIn {
    UserModel user;
};

struct NeedsTenantSelection {
    QList<TenantOption> tenants;
};

using LoginResult = std::variant<LoggedIn, NeedsTenantSelection>;
