/*
 * Runs the registered hooks once; the flag is set first, so a hook calling cancelar() again
 * returns at once.
 */
#include "core/network/cancelacion.h"

void Cancelacion::cancelar() {
    if (cancelada_) return;
    cancelada_ = true;
    // The local list keeps the loop valid even if a hook destroys this object.
    auto hooks = std::move(hooks_);
    hooks_.clear();
    for (auto &hook : hooks) hook();
}

void Cancelacion::alCancelar(std::function<void()> hook) {
    if (cancelada_) {
        hook();
        return;
    }
    hooks_.push_back(std::move(hook));
}
