#include "linux_plugins.h"

#include <QNetworkInformation>
#include <QObject>

namespace host::plugins {
namespace {

using platform::ConnectionType;

// QNetworkInformation with the reachability backend; no backend, or an unknown state,
// counts as connected so that a missing monitor never blocks synchronisation.
class NetworkInformationMonitor final : public platform::ConnectivityMonitor {
public:
    NetworkInformationMonitor() {
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
        if (auto *info = QNetworkInformation::instance()) {
            QObject::connect(info, &QNetworkInformation::reachabilityChanged, &context_,
                             [this] { controller_.add(current()); });
            QObject::connect(info, &QNetworkInformation::transportMediumChanged, &context_,
                             [this] { controller_.add(current()); });
        }
    }

    platform::Task<QList<ConnectionType>> checkConnectivity() override { co_return current(); }
    async::Stream<QList<ConnectionType>> changes() override { return controller_.stream(); }

private:
    static QList<ConnectionType> current() {
        auto *info = QNetworkInformation::instance();
        if (!info) return {ConnectionType::other};
        switch (info->reachability()) {
        case QNetworkInformation::Reachability::Disconnected: return {ConnectionType::none};
        case QNetworkInformation::Reachability::Unknown: return {ConnectionType::other};
        default: break;
        }
        switch (info->transportMedium()) {
        case QNetworkInformation::TransportMedium::Ethernet: return {ConnectionType::ethernet};
        case QNetworkInformation::TransportMedium::WiFi: return {ConnectionType::wifi};
        case QNetworkInformation::TransportMedium::Cellular: return {ConnectionType::mobile};
        case QNetworkInformation::TransportMedium::Bluetooth: return {ConnectionType::bluetooth};
        default: return {ConnectionType::other};
        }
    }

    async::StreamController<QList<ConnectionType>> controller_;
    QObject context_;
};

} // namespace

void registerConnectivity(platform::PluginRegistrar &r) {
    r.services().connectivity = std::make_shared<NetworkInformationMonitor>();
    r.markRegistered();
}

} // namespace host::plugins
