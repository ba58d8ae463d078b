#pragma once

// Whether the computer has any network connection, and its changes. It does not test whether
// the service can be reached.

#include "core/async/stream.h"
#include "core/async/tasks.h"
#include "core/platform/services.h"

#include <memory>

class ConnectivityService {
public:
    explicit ConnectivityService(std::shared_ptr<platform::ConnectivityMonitor> monitor);

    // True when the monitor reports a connection type other than "none".
    async::Task<bool> tieneConexion() const;
    // One value per change the monitor reports, true when it holds a connection.
    async::Stream<bool> cambios() const;

    static bool hayConexion(const QList<platform::ConnectionType> &tipos);

private:
    std::shared_ptr<platform::ConnectivityMonitor> monitor_;
};
