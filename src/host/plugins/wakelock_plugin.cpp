/*
 * Keeps the screen awake by holding one inhibition in the desktop's screen saver service. enable()
 * stores the cookie that the service answers, and disable() hands it back to end that inhibition.
 * A cookie of zero stands for no inhibition held.
 */
#include "linux_plugins.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>

namespace host::plugins {
namespace {

// Inhibits the screen saver over the session bus; without a bus it only keeps its flag.
class ScreenSaverWakeLock final : public platform::WakeLock {
public:
    platform::Task<void> enable() override {
        enabled_ = true;
        // An inhibition is already held; a second one would replace the cookie and leave the first
        // with no way to release it.
        if (cookie_ != 0) co_return;
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) co_return;
        QDBusInterface screenSaver(kService, kPath, kService, bus);
        QDBusReply<uint> reply = screenSaver.call(QStringLiteral("Inhibit"), QStringLiteral("Velmora"),
                                                  QStringLiteral("Modo ingreso"));
        // After a failed call the cookie stays zero, so the next enable() asks again.
        if (reply.isValid()) cookie_ = reply.value();
    }

    platform::Task<void> disable() override {
        enabled_ = false;
        if (cookie_ == 0) co_return;
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected()) {
            QDBusInterface screenSaver(kService, kPath, kService, bus);
            screenSaver.call(QStringLiteral("UnInhibit"), cookie_);
        }
        cookie_ = 0;
    }

    // Tells what was last asked for, not whether the screen saver was really inhibited.
    bool enabled() const override { return enabled_; }

private:
    inline static const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
    inline static const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
    bool enabled_ = false;
    uint cookie_ = 0;
};

} // namespace

void registerWakelock(platform::PluginRegistrar &r) {
    r.services().wakeLock = std::make_shared<ScreenSaverWakeLock>();
    r.markRegistered();
}

} // namespace host::plugins
