#include "escrituras_sin_mapa.h"

#include "controllers/mapa_de_escrituras.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <regex>
#include <thread>
#include <vector>

namespace test::escrituras_sin_mapa {

namespace {

std::atomic<bool> vigilando{false};
std::atomic<int> fuera{0};
std::mutex mutex;
std::string testActual;
std::vector<std::string> sinMapa;

bool escribe(const std::string &method) {
    return method == "POST" || method == "PUT" || method == "PATCH" || method == "DELETE";
}

// Requests that change nothing a page of the signed-in user shows.
bool noCambiaPaginas(const std::string &path) {
    static const std::regex exentas(
        // the session: sign-in and out, the business chosen, the password; the signed-in user's
        // and business's own data, which the session takes from the answer
        "/(login|logout|register|forgot-password|reset-password|me|tenant|tenants?/.*|auth/.*)"
        // the kiosk, which runs with no user's session, and this computer made one: that ends
        // the user's session before the kiosk shows, so no page is left to read again
        "|/gimnasio/tablet/(verificar|salir)|/gimnasio/tablets"
        // pairing a phone as a scanner, and its channel
        "|/sesiones-pos(/parear)?|/broadcasting/auth"
        // links to share and a connection check
        "|/ventas/[^/]+/factura/enlace|/gimnasio/rutinas/[^/]+/enlace|/arca/probar");
    return std::regex_match(path, exentas);
}

// The write's request leaves as it is made, just before the write is known to the map: it gets
// a moment to become known.
bool seConoce() {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (mapa_de_escrituras::escriturasEnCurso() == 0) {
        if (std::chrono::steady_clock::now() > limite) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class Vigia : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &info) override {
        const std::string archivo = info.file() ? info.file() : "";
        {
            std::lock_guard lock(mutex);
            testActual = std::string(info.test_suite_name()) + "." + info.name();
        }
        vigilando = archivo.find("/tests/app/screens/") != std::string::npos ||
                    archivo.find("/tests/app/controllers/") != std::string::npos;
    }
    void OnTestEnd(const ::testing::TestInfo &) override { vigilando = false; }
};

class Informe : public ::testing::Environment {
    void TearDown() override {
        std::lock_guard lock(mutex);
        for (const std::string &s : sinMapa) ADD_FAILURE() << "a write outside the map of writes: " << s;
    }
};

} // namespace

FueraDelMapa::FueraDelMapa() { ++fuera; }
FueraDelMapa::~FueraDelMapa() { --fuera; }

void anotar(const std::string &method, const std::string &path, bool simulacion) {
    if (!vigilando || fuera > 0 || simulacion || !escribe(method) || noCambiaPaginas(path) || seConoce()) return;
    std::lock_guard lock(mutex);
    sinMapa.push_back(testActual + ": " + method + " " + path);
}

void instalar() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new Vigia);
    ::testing::AddGlobalTestEnvironment(new Informe);
}

} // namespace test::escrituras_sin_mapa
