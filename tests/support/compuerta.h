#pragma once

// Holds the answers of a fake-service route until the test releases them (the test's own
// thread keeps running Qt meanwhile), to look at a page while its request runs.
//   test::Compuerta compuerta;
//   service.on("POST", "/compras", [&](const test::RecordedRequest &) {
//       compuerta.esperar();
//       return Answer::json(201, compra);
//   });
//   ...  compuerta.abrir();

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace test {

struct Compuerta {
    std::mutex mutex;
    std::condition_variable cambio;
    bool abierta = false;
    void abrir() {
        std::lock_guard lock(mutex);
        abierta = true;
        cambio.notify_all();
    }
    // Waits until opened, at most 10 s.
    void esperar() {
        std::unique_lock lock(mutex);
        cambio.wait_for(lock, std::chrono::seconds(10), [&] { return abierta; });
    }
};

} // namespace test
