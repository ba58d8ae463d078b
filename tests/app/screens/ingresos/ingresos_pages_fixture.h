#pragma once

// Pages of the check-in section offscreen at 1280x800, against the scripted service, with the
// clock and timers under the test's control (2026-12-16 12:00 UTC).

#include "app/screens/socios/socios_pages_fixture.h"
#include "fake_timers.h"

#include "providers/ingresos_providers.h"

namespace test {

inline OJson ingresoJson(const char *id, bool aprobado, OJson extra = OJson::object()) {
    OJson i = {{"id", id}, {"aprobado", aprobado}, {"created_at", "2026-12-16T13:05:00"}};
    i.update(extra);
    return i;
}

inline OJson diaJson(OJson data, OJson resumen = {{"aprobados", 12}, {"rechazados", 3}, {"manuales", 1}}) {
    return {{"data", std::move(data)}, {"resumen", std::move(resumen)}};
}

class IngresosPagesFixture : public SociosPagesFixture {
protected:
    void TearDown() override {
        for (int i = 0; i < 3; ++i) processEvents();
        SociosPagesFixture::TearDown();
    }
    FakeTimers timers;
    FakeTimersScope timersScope{timers};
};

} // namespace test
