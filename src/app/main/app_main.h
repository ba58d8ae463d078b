#pragma once

#include "core/platform/host_context.h"

namespace app_main {

// Starts App inside the host's window; answers 0 when it runs.
int enter(platform::HostContext *context);

} // namespace app_main
