#pragma once

#include "core/platform/host_context.h"

#include <QString>

namespace host {

struct LoadedApp {
    platform::EntryFunction entry = nullptr;
    QString error; // set when entry is null
};

// Loads App from `directory` (absolute) and resolves its entry routine. The library is
// never looked up by a bare name or in the working directory.
LoadedApp loadApp(const QString &directory);

} // namespace host
