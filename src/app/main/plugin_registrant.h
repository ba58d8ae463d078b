#pragma once

#include "core/platform/plugin_registry.h"

// App's halves of the native services that have one: the open-file and save-file dialogs, the
// Google sign-in, the documents directory lookup, URL opening and the screen wake lock.
class PluginRegistrant {
public:
    // The services of the run: those of `registry`, with the five halves taken in that order,
    // each on its own. A half that is missing or fails is written to the developer output
    // with its name and the error, and left out; the next one goes on.
    static platform::Services registerPlugins(platform::PluginRegistry &registry);
};
