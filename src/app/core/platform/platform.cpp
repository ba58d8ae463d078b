/*
 * Holds one process-wide set of services, created on first use.
 */
#include "core/platform/platform.h"

#include "core/platform/toolkit_services.h"

namespace platform {
namespace {
Services &current() {
    static Services s;
    return s;
}
} // namespace

Services &services() { return current(); }

void setServices(const Services &services) {
    current() = services;
    // Needs the QGuiApplication to exist already, or the new ToolkitLifecycle connects to nothing.
    if (!current().lifecycle) current().lifecycle = std::make_shared<ToolkitLifecycle>();
    if (!current().clipboard) current().clipboard = std::make_shared<ToolkitClipboard>();
}

} // namespace platform
