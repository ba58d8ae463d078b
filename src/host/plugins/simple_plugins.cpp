// The small services: sound, device information, URL opening and the plugins App never calls.

#include "linux_plugins.h"

#include <QDesktopServices>
#include <QHash>
#include <QSoundEffect>
#include <QSysInfo>

#include <memory>

namespace host::plugins {
namespace {

class SoundEffectPlayer final : public platform::SoundPlayer {
public:
    void play(const QString &asset) override {
        auto &effect = effects_[asset];
        if (!effect) {
            effect = std::make_unique<QSoundEffect>();
            effect->setSource(asset.startsWith(u':') ? QUrl(QStringLiteral("qrc") + asset) : QUrl::fromLocalFile(asset));
        }
        // Without an audio device this plays nothing and reports nothing.
        effect->stop();
        effect->play();
    }

private:
    QHash<QString, std::shared_ptr<QSoundEffect>> effects_;
};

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
    platform::Task<bool> open(const QUrl &url) override { co_return QDesktopServices::openUrl(url); }
};

} // namespace

void registerAudio(platform::PluginRegistrar &r) {
    r.services().sound = std::make_shared<SoundEffectPlayer>();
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

void registerGoogleSignIn(platform::PluginRegistrar &r) { r.markRegistered(); }
void registerBarcodeScanner(platform::PluginRegistrar &r) { r.markRegistered(); }
void registerPackageInfo(platform::PluginRegistrar &r) { r.markRegistered(); }
void registerSqlite(platform::PluginRegistrar &) {}

} // namespace host::plugins
