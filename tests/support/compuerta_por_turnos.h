#pragma once

// Holds answers of the scripted service until the test lets them through, so a test can look
// at a page while its request runs, or answer requests out of order. Copies share one gate:
// capture it by value in the route's handler.
//
//   test::CompuertaPorTurnos compuerta;
//   service.on("POST", "/x", [compuerta](const test::RecordedRequest &) {
//       compuerta.esperar(1);
//       return test::Answer::empty();
//   });
//   ... the request runs, its answer held ...
//   compuerta.abrir();          // the first held answer goes
//
// esperar(turno), on the service's thread, returns once abrir() was called `turno` times (or
// after ten seconds). retener(answer) is a route handler that holds `answer` for the first turn.

#include "fake_service.h"

#include <chrono>
#include <climits>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace test {

class CompuertaPorTurnos {
public:
    void abrir() const {
        std::lock_guard lock(estado_->mutex);
        ++estado_->abiertas;
        estado_->cambio.notify_all();
    }
    void abrirTodo() const {
        std::lock_guard lock(estado_->mutex);
        estado_->abiertas = INT_MAX;
        estado_->cambio.notify_all();
    }
    void esperar(int turno = 1) const {
        std::unique_lock lock(estado_->mutex);
        estado_->cambio.wait_for(lock, std::chrono::seconds(10), [&] { return estado_->abiertas >= turno; });
    }

    FakeService::Handler retener(Answer answer) const {
        return [gate = *this, answer = std::move(answer)](const RecordedRequest &) {
            gate.esperar();
            return answer;
        };
    }

private:
    struct Estado {
        std::mutex mutex;
        std::condition_variable cambio;
        int abiertas = 0;
    };
    std::shared_ptr<Estado> estado_ = std::make_shared<Estado>();
};

} // namespace test
