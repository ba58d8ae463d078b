/*
 * Reduces the monitor's lists of connection types to one yes or no, with the same rule for a
 * single check and for the stream of changes.
 */
#include "core/offline/connectivity_service.h"

ConnectivityService::ConnectivityService(std::shared_ptr<platform::ConnectivityMonitor> monitor)
    : monitor_(std::move(monitor)) {}

bool ConnectivityService::hayConexion(const QList<platform::ConnectionType> &tipos) {
    // An empty list counts as no connection; one type other than none is enough.
    return std::any_of(tipos.begin(), tipos.end(), [](auto t) { return t != platform::ConnectionType::none; });
}

async::Task<bool> ConnectivityService::tieneConexion() const {
    auto monitor = monitor_; // the service may go while the check runs
    const auto tipos = co_await monitor->checkConnectivity();
    co_return hayConexion(tipos);
}

async::Stream<bool> ConnectivityService::cambios() const { return monitor_->changes().map(&hayConexion); }
