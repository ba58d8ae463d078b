#pragma once

#include "core/state/state.h"
#include "models/pending_tenant_selection.h"

// The business choice the business-selection page shows; none at first.
class PendingTenantSelectionNotifier : public state::Notifier<std::optional<PendingTenantSelection>> {
public:
    std::optional<PendingTenantSelection> build() override { return std::nullopt; }
    void set(std::optional<PendingTenantSelection> choice) { setState(std::move(choice)); }
};
