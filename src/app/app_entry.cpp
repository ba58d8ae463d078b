// The one symbol libApp.so exports: the host calls it with the main window and the registry.
#include "main/app_main.h"

extern "C" __attribute__((visibility("default"))) int velmora_app_entry(platform::HostContext *context) {
    return app_main::enter(context);
}
