#pragma once

// What the host hands to App's entry routine. Shared by the host and App.

#include "core/platform/plugin_registry.h"

class QMainWindow;
class QWidget;

namespace platform {

struct HostContext {
    QMainWindow *window = nullptr; // the main window, already shown
    QWidget *rootView = nullptr;   // the view App draws into
    PluginRegistry *registry = nullptr;
};

// Name of the entry symbol in libApp.so: extern "C" int velmora_app_entry(platform::HostContext *).
inline constexpr const char *kEntrySymbol = "velmora_app_entry";
using EntryFunction = int (*)(HostContext *);

} // namespace platform
