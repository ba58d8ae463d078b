#pragma once

#include "core/platform/host_context.h"

class QApplication;

namespace host {

class MainWindow;

// The program: creates the application and its main window, registers the native services,
// loads App and runs its entry routine, then runs until the last window closes.
int run(int argc, char **argv);

// Sets the window up (root view, native services) and runs App's entry routine; shows the
// window when the routine answers 0. Answers the entry routine's result.
int start(MainWindow &window, platform::PluginRegistry &registry, platform::EntryFunction entry);

} // namespace host
