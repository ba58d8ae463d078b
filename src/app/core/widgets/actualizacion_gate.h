#pragma once

#include "core/async/tasks.h"
#include "core/navigation/overlay_host.h"

#include <functional>

// The update gate around every page. (Stand-in: shows the pages unchanged until the update
// check is built.)
class ActualizacionGate : public OverlayHost {
public:
    using FueraDelModoIngreso = std::function<async::Task<bool>()>;

    ActualizacionGate(QWidget *child, int buildNumber, FueraDelModoIngreso fueraDelModoIngreso,
                      QWidget *parent = nullptr);

private:
    int buildNumber_;
    FueraDelModoIngreso fueraDelModoIngreso_;
};
