#pragma once

// Lets whoever started a request abort it, as a search that a newer keystroke supersedes:
//
//   auto cancelacion = std::make_shared<Cancelacion>();
//   ref.onDispose([cancelacion] { cancelacion->cancelar(); });
//   co_await client.get("/articulos", query, {.cancelacion = cancelacion});
//
// A request aborted this way fails with SolicitudCancelada, never with ApiError: it is no
// "no answer", so nothing falls back to the local copy.

#include <functional>
#include <stdexcept>
#include <vector>

class SolicitudCancelada : public std::runtime_error {
public:
    SolicitudCancelada() : std::runtime_error("solicitud cancelada") {}
};

class Cancelacion {
public:
    // Runs every hook once; later calls do nothing.
    void cancelar();
    bool cancelada() const { return cancelada_; }
    // `hook` runs on cancelar(), at once when already cancelled.
    void alCancelar(std::function<void()> hook);

private:
    bool cancelada_ = false;
    std::vector<std::function<void()>> hooks_;
};
