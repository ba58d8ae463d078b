#pragma once

#include "core/navigation/overlay_host.h"

namespace state {
class Consumer;
}

// Wraps the pages and lays the usage-contract screen over them, blocking their input, while
// the signed-in user is the business administrator and has a contract version to accept.
class ContratoHost : public OverlayHost {
public:
    explicit ContratoHost(QWidget *page, QWidget *parent = nullptr);

private:
    void render();

    state::Consumer *consumer_;
};
