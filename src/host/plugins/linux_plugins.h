#pragma once

// Registration entries of the native services on Linux, one per registrar key.

#include "core/platform/plugin_registry.h"
#include "core/platform/services.h"

namespace host::plugins {

class CarpetaDeGuardado;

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

// The file dialogs and the printing service; their save dialogs (a saved file, a shared PDF, a
// print to file) start in `folder` and keep the folder the user chose. The registered ones
// share one folder for the whole run.
std::shared_ptr<platform::FileDialogs> fileDialogs(std::shared_ptr<CarpetaDeGuardado> folder);
std::shared_ptr<platform::Printing> printing(std::shared_ptr<CarpetaDeGuardado> folder);

} // namespace host::plugins
