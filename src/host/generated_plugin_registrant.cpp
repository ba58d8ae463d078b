/*
 * Pairs each registrar key with the registration function at the same position and calls them in
 * that order.
 */
#include "generated_plugin_registrant.h"

#include "plugins/linux_plugins.h"

namespace host {

void RegisterGeneratedPlugins(platform::PluginRegistry &registry) {
    using Entry = void (*)(platform::PluginRegistrar &);
    const Entry entries[] = {
        plugins::registerAudio,       plugins::registerConnectivity, plugins::registerDeviceInfo,
        plugins::registerFileSelector, plugins::registerSecureStorage, plugins::registerGoogleSignIn,
        plugins::registerBarcodeScanner, plugins::registerPackageInfo, plugins::registerPrinting,
        plugins::registerSqlite,      plugins::registerUrlLauncher,  plugins::registerWakelock,
    };
    static_assert(std::size(entries) == 12);
    // The loop runs over kPluginKeys, so a key and its function must be added at the same index in
    // both lists.
    for (int i = 0; i < kPluginKeys.size(); ++i) entries[i](registry.registrarFor(kPluginKeys[i]));
}

} // namespace host
