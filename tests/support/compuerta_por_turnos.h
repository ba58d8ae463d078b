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
// after ten seconds). retener(answer) is a route handler that holds `answer` for the first turn;
// retenerEnTurno(answers, i) answers in turn like a list given to FakeService::on (the last one
// repeats) and holds only the answer at index i, for the first turn.
// The gate the test declares opens for good when it goes out of scope, so a test that stops at a
// failed assertion does not leave the service's thread waiting; the copies handlers hold do not.

#include "fake_service.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace test {

class CompuertaPorTurnos {
public:
    CompuertaPorTurnos() = default;
    CompuertaPorTurnos(const CompuertaPorTurnos &otra) : estado_(otra.estado_), duena_(false) {}
    CompuertaPorTurnos(CompuertaPorTurnos &&otra) noexcept
        : estado_(otra.estado_), duena_(std::exchange(otra.duena_, false)) {}
    CompuertaPorTurnos &operator=(const CompuertaPorTurnos &) = delete;
    ~CompuertaPorTurnos() {
        if (duena_) abrirTodo();
    }

    void abrir() const {
        std::lock_guard lock(estado_->mutex);
        if (estado_->abiertas < INT_MAX) ++estado_->abiertas;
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

    FakeService::Handler retenerEnTurno(std::vector<Answer> answers, size_t retenida) const {
        auto siguiente = std::make_shared<std::atomic<size_t>>(0);
        return [gate = *this, answers = std::move(answers), retenida, siguiente](const RecordedRequest &) {
            const size_t i = (*siguiente)++;
            if (i == retenida) gate.esperar();
            return answers.at(std::min(i, answers.size() - 1));
        };
    }

private:
    struct Estado {
        std::mutex mutex;
        std::condition_variable cambio;
        int abiertas = 0;
    };
    std::shared_ptr<Estado> estado_ = std::make_shared<Estado>();
    bool duena_ = true; // false in copies
};

} // namespace test
