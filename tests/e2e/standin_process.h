#pragma once

// The stand-in service (tools/standin) as a process of the test: its own data file in a
// temporary directory, started and stopped by the test, with its test controls on. Requests
// of the test's own go to its HTTP API, signed in as the demo administrator.

#include "puerto_reservado.h"

#include <nlohmann/json.hpp>

#include <QString>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

class QProcess;

namespace test {

class StandinProcess {
public:
    StandinProcess();
    ~StandinProcess();
    StandinProcess(const StandinProcess &) = delete;
    StandinProcess &operator=(const StandinProcess &) = delete;

    // Starts it on `port` (0: a free one) and waits until it listens; throws when it does not.
    void start(int port = 0);
    // Ends it (as Ctrl-C would; killed when it waits on a connection a client left open) and
    // waits until it is gone. Its port stays this test's (connections refused; a start on it
    // again still binds) until this object goes.
    void stop();

    int port() const { return port_; }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }
    // The demo administrator's sign-in, as printed at start.
    const QString &adminEmail() const { return adminEmail_; }
    const QString &adminPassword() const { return adminPassword_; }

    struct Answer {
        int status = 0; // 0: no answer
        nlohmann::json body;
    };
    // A request to its API as the administrator (or with `token`; "" sends none).
    Answer call(const std::string &method, const std::string &pathAndQuery, const nlohmann::json &body = nullptr,
                const std::optional<std::string> &token = std::nullopt);
    // GET on its API; throws unless the answer is 200.
    nlohmann::json get(const std::string &pathAndQuery);
    // Signs in and answers the token.
    std::string signIn(const QString &email, const QString &password);
    // The demo cashier's sign-in, as printed at start.
    const QString &cashierEmail() const { return cashierEmail_; }
    const QString &cashierPassword() const { return cashierPassword_; }
    // The next `times` requests of `method` `path` are carried out at once and answered `delay` later.
    void answerLate(const std::string &method, const std::string &path, std::chrono::milliseconds delay, int times = 1);
    // The next request of `method` `path` is carried out, and answered `status` (a gateway's 502).
    void answerAs(const std::string &method, const std::string &path, int status);
    // The next request of `method` `path` is carried out, and its answer cut off half-way.
    void cutAnswer(const std::string &method, const std::string &path) { answerAs(method, path, -1); }

private:
    std::string token();

    QTemporaryDir dir_;
    std::unique_ptr<QProcess> process_;
    int port_ = 0;
    PuertoReservado reserva_;
    QString adminEmail_, adminPassword_, cashierEmail_, cashierPassword_;
    std::string token_;
};

} // namespace test
