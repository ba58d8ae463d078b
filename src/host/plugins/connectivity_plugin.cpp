/*
 * Reports the machine's network connection, on request and as a stream of changes. Both entry
 * points first make sure the backend is loaded, then draw on the same mapping: current() turns
 * Qt's reachability and transport medium into a one-element list. Qt's change signals push that
 * list into the controller behind the stream.
 */
#include "linux_plugins.h"

#include <QNetworkInformation>
#include <QObject>

namespace host::plugins {
namespace {

using platform::ConnectionType;

// QNetworkInformation with the reachability backend; no backend, or an unknown state,
// counts as connected so that a missing monitor never blocks synchronisation. The backend
// (and the libraries it loads) is loaded on first use, not while the program starts.
class NetworkInformationMonitor final : public platform::ConnectivityMonitor {
public:
    platform::Task<QList<ConnectionType>> checkConnectivity() override {
        cargarBackend();
        co_return current();
    }
    async::Stream<QList<ConnectionType>> changes() override {
        cargarBackend();
        return controller_.stream();
    }

private:
    void cargarBackend() {
        if (cargado_) return;
        // Set before the load, so a backend that fails to load is not tried again; current() then
        // keeps answering `other`.
        cargado_ = true;
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
        if (auto *info = QNetworkInformation::instance()) {
            QObject::connect(info, &QNetworkInformation::reachabilityChanged, &context_,
                             [this] { controller_.add(current()); });
            QObject::connect(info, &QNetworkInformation::transportMediumChanged, &context_,
                             [this] { controller_.add(current()); });
        }
    }

    static QList<ConnectionType> current() {
        auto *info = QNetworkInformation::instance();
        if (!info) return {ConnectionType::other};
        // Local, site and online reachability all go on to the medium: a WiFi network without
        // internet still counts as wifi, and only Disconnected gives none.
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
    // Receiver of the signal connections. Declared after controller_, so it is destroyed first and
    // the connections end before the controller they feed.
    QObject context_;
    bool cargado_ = false;
};

} // namespace

void registerConnectivity(platform::PluginRegistrar &r) {
    r.services().connectivity = std::make_shared<NetworkInformationMonitor>();
    r.markRegistered();
}

} // namespace host::plugins
