#pragma once

// Registration entries of the native services on Linux, one per registrar key.

#include "core/platform/plugin_registry.h"
#include "core/platform/services.h"

namespace host::plugins {

void registerAudio(platform::PluginRegistrar &r);
void registerConnectivity(platform::PluginRegistrar &r);
void registerDeviceInfo(platform::PluginRegistrar &r);
void registerFileSelector(platform::PluginRegistrar &r);
void registerSecureStorage(platform::PluginRegistrar &r);
void registerGoogleSignIn(platform::PluginRegistrar &r);    // App never calls it: a no-op
void registerBarcodeScanner(platform::PluginRegistrar &r);  // App never calls it: a no-op
void registerPackageInfo(platform::PluginRegistrar &r);     // App never calls it: a no-op
void registerPrinting(platform::PluginRegistrar &r);
void registerSqlite(platform::PluginRegistrar &r);          // App links SQLite itself: nothing to register
void registerUrlLauncher(platform::PluginRegistrar &r);
void registerWakelock(platform::PluginRegistrar &r);

// The file the open-file dialog chose; a file over platform::kMaxPickedFileBytes is refused
// before it is read.
platform::PickedFile readPickedFile(const QString &path);

} // namespace host::plugins
