/*
 * Forwards overrides and disposal to a shared container core, and keeps one process-wide current
 * container that nested scopes replace and restore.
 */
#include "core/state/provider_container.h"

namespace state {
namespace {
ProviderContainer *current = nullptr;
}

ProviderContainer::ProviderContainer(std::vector<Override> overrides)
    : core_(std::make_shared<detail::ContainerCore>()) {
    for (auto &o : overrides) core_->setOverride(o.identity, std::move(o.definition));
}

ProviderContainer::~ProviderContainer() { core_->disposeAll(); }

ProviderContainer &container() {
    if (!current) throw std::logic_error("No hay un contenedor de estado activo");
    return *current;
}

bool hasContainer() { return current != nullptr; }

ProviderScope::ProviderScope(ProviderContainer &c) : previous_(current) { current = &c; }

// Scopes must end in reverse order of creation, or the restored pointer is out of date.
ProviderScope::~ProviderScope() { current = previous_; }

} // namespace state
