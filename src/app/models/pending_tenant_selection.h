#pragma once

#include "models/tenant_option.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

// A business choice waiting for the user, after a password sign-in...
struct PendingPasswordSelection {
    QString email;    // exactly as sent to "/login"
    QString password; // exactly as sent to "/login"
    QList<TenantOption> tenants;
    bool operator==(const PendingPasswordSelection &) const = default;
};

// ...or after a browser (Google) sign-in.
struct PendingGoogleDesktopSelection {
    QString ticket;
    QList<TenantOption> tenants;
    bool operator==(const PendingGoogleDesktopSelection &) const = default;
};

using PendingTenantSelection = std::variant<PendingPasswordSelection, PendingGoogleDesktopSelection>;

// The businesses offered by a pending choice.
inline const QList<TenantOption> &tenantsOf(const PendingTenantSelection &p) {
    return std::visit([](const auto &s) -> const QList<TenantOption> & { return s.tenants; }, p);
}
