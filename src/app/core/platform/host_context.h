#pragma once

// What the host hands to App's entry routine. Shared by the host and App.

#include "core/platform/plugin_registry.h"

class QMainWindow;
class QWidget;

namespace platform {

struct HostContext {
    QMainWindow *window = nullptr; // the main window, shown once the entry routine answers 0
    QWidget *rootView = nullptr;   // the view App draws into
    PluginRegistry *registry = nullptr;
};

// The host calls the entry routine twice: first with an empty context, before the window
// system is started, so the help and refused settings need no display; then with all three.

// Name of the entry symbol in libApp.so: extern "C" int velmora_app_entry(platform::HostContext *).
inline constexpr const char *kEntrySymbol = "velmora_app_entry";
using EntryFunction = int (*)(HostContext *);

// The entry routine's answer: 0 when App runs; kEntryFinished when it has done all there was
// to do (printed the help) and the program ends with status 0; any other value ends the
// program with that status.
inline constexpr int kEntryFinished = -1;

} // namespace platform
