// The small services: sound, device information, URL opening and the plugins App never calls.

#include "lazy_sound_player.h"
#include "linux_plugins.h"

#include <QDesktopServices>
#include <QCoreApplication>
#include <QSysInfo>

#include <memory>

namespace host::plugins {
namespace {

// Answers Qt's machine identifier as text; an empty one becomes nullopt, so callers need only one
// test for a machine without an identifier.
class MachineDeviceInfo final : public platform::DeviceInfo {
public:
    platform::Task<std::optional<QString>> systemGuid() override {
        const QString id = QString::fromLatin1(QSysInfo::machineUniqueId());
        if (id.isEmpty()) co_return std::nullopt;
        co_return id;
    }
};

class DesktopUrlLauncher final : public platform::UrlLauncher {
public:
    // True means the desktop took the request, not that the page was opened or loaded.
    platform::Task<bool> open(const QUrl &url) override { co_return QDesktopServices::openUrl(url); }
};

} // namespace

void registerAudio(platform::PluginRegistrar &r) {
    // The library is looked for beside the executable, whatever the working directory. Making the
    // player loads nothing yet.
    r.services().sound = std::make_shared<LazySoundPlayer>(QCoreApplication::applicationDirPath());
    r.markRegistered();
}

void registerDeviceInfo(platform::PluginRegistrar &r) {
    r.services().deviceInfo = std::make_shared<MachineDeviceInfo>();
    r.markRegistered();
}

void registerUrlLauncher(platform::PluginRegistrar &r) {
    r.services().urlLauncher = std::make_shared<DesktopUrlLauncher>();
    r.markRegistered();
}

// These three only mark their registrar and leave the services unset, so code that looks one up
// must not expect an object from here.
void registerGoogleSignIn(platform::PluginRegistrar &r) { r.markRegistered(); }
void registerBarcodeScanner(platform::PluginRegistrar &r) { r.markRegistered(); }
void registerPackageInfo(platform::PluginRegistrar &r) { r.markRegistered(); }
// Unlike the entries above, this one does not even mark its registrar.
void registerSqlite(platform::PluginRegistrar &) {}

} // namespace host::plugins
