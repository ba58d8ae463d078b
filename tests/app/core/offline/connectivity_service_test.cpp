// Connectivity from the platform's monitor.
#include "app_fixture.h"

#include "core/offline/connectivity_service.h"
#include "providers/sync_providers.h"

#include <gtest/gtest.h>

using platform::ConnectionType;

namespace connectivity_service_test {

class Connectivity : public test::AppFixture {};

TEST_F(Connectivity, AnyTypeButNoneIsAConnection) {
    // Covers an empty list, none alone and each other type. The pair of none and vpn shows that
    // one real type is enough, whatever stands beside it.
    const struct {
        QList<ConnectionType> tipos;
        bool conexion;
    } casos[] = {
        {{}, false},
        {{ConnectionType::none}, false},
        {{ConnectionType::wifi}, true},
        {{ConnectionType::none, ConnectionType::vpn}, true},
        {{ConnectionType::ethernet}, true},
        {{ConnectionType::mobile}, true},
        {{ConnectionType::bluetooth}, true},
        {{ConnectionType::other}, true},
    };
    // Read once before the loop: the same service must ask the monitor again on each call, or the
    // later cases would get the first answer.
    auto service = container().read(sync_providers::connectivityServiceProvider);
    EXPECT_EQ(container().read(sync_providers::connectivityServiceProvider), service) << "one service";
    for (const auto &caso : casos) {
        fakes.connectivity->current = caso.tipos;
        EXPECT_EQ(test::runSync(service->tieneConexion()), caso.conexion) << caso.tipos.size();
    }
}

TEST_F(Connectivity, ReportsEachChange) {
    auto service = container().read(sync_providers::connectivityServiceProvider);
    std::vector<bool> cambios;
    auto sub = service->cambios().listen([&](bool conexion) { cambios.push_back(conexion); });
    // Each call below is one change. The third gives an empty list, which counts as offline just
    // as setOnline(false) does.
    fakes.connectivity->setOnline(false);
    fakes.connectivity->set({ConnectionType::ethernet, ConnectionType::vpn});
    fakes.connectivity->set({});
    fakes.connectivity->setOnline(true);
    // Checked without any wait, so the changes must be delivered while the monitor is being set.
    EXPECT_EQ(cambios, (std::vector<bool>{false, true, false, true}));
}

} // namespace connectivity_service_test
