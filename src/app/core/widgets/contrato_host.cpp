/*
 * Shows or removes the contract screen each time the watched sign-in state changes. Without a user
 * value, a role or a pending version, the pages stay uncovered.
 */
#include "core/widgets/contrato_host.h"

#include "controllers/auth_controller.h"
#include "core/widgets/contrato_screen.h"

ContratoHost::ContratoHost(QWidget *page, QWidget *parent) : OverlayHost(page, parent) {
    consumer_ = new state::Consumer(this, [this] { render(); });
    // render() uses consumer_, so the first run has to wait until the pointer is assigned.
    consumer_->renderNow();
}

void ContratoHost::render() {
    const auto auth = consumer_->watch(auth_controller::authControllerProvider);
    const auto *user = auth.valueOrNull();
    const bool blocked = user && user->has_value() && (*user)->hasRole() && (*user)->contratoPendiente;
    if (!blocked) {
        setOverlay(nullptr);
        return;
    }
    const QString version = *(*user)->contratoPendiente;
    // A screen already shown is kept and only given the version, so a ticked box or a request
    // under way is not lost.
    if (auto *screen = dynamic_cast<ContratoScreen *>(overlay())) {
        screen->setVersion(version);
    } else {
        setOverlay(new ContratoScreen(version));
    }
}
