#include "standin_process.h"

#include "semilla_compartida.h"

#include <httplib.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <stdexcept>

namespace test {

namespace {

httplib::Headers standinHeaders(const std::string &token) { return {{"Authorization", "Bearer " + token}}; }

} // namespace

// Defined here, as the destructor is, because the header just declares QProcess and unique_ptr
// needs the whole type to destroy it.
StandinProcess::StandinProcess() = default;

StandinProcess::~StandinProcess() { stop(); }

void StandinProcess::start(int port) {
    stop();
    // A first start begins from the shared seed rather than seeding its own.
    const QString datos = dir_.filePath(QStringLiteral("negocio.sqlite"));
    // A restart finds the file and keeps what the earlier run wrote; the shared seed is asked for
    // just when the file is missing.
    if (!QFile::exists(datos) && !QFile::copy(semillaCompartida(), datos))
        throw std::runtime_error("No se pudo copiar el comercio de prueba");
    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::SeparateChannels);
    process_->setStandardErrorFile(dir_.filePath(QStringLiteral("standin.log")), QIODevice::Append);
    process_->start(QStringLiteral(VELMORA_STANDIN_EXE),
                    {QStringLiteral("--port=%1").arg(port), QStringLiteral("--data=") + datos,
                     QStringLiteral("--test-controls")});
    // The address and the sign-ins are printed together once it listens (the first start seeds
    // the demo business first).
    static const QRegularExpression address(QStringLiteral("http://127\\.0\\.0\\.1:(\\d+)"));
    static const QRegularExpression admin(QStringLiteral("Administrador \\([^)]*\\): (\\S+)  contraseña: (\\S+)"));
    static const QRegularExpression cashier(QStringLiteral("Cajero \\([^)]*\\): (\\S+)  contraseña: (\\S+)"));
    // The bytes are gathered and decoded from the beginning on each pass, so a character such as ñ
    // split between two reads still comes out whole.
    QByteArray out;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000) {
        process_->waitForReadyRead(200);
        out += process_->readAllStandardOutput();
        const QString text = QString::fromUtf8(out);
        const auto a = address.match(text), b = admin.match(text), c = cashier.match(text);
        if (a.hasMatch() && b.hasMatch() && c.hasMatch()) {
            port_ = a.captured(1).toInt();
            adminEmail_ = b.captured(1);
            adminPassword_ = b.captured(2);
            cashierEmail_ = c.captured(1);
            cashierPassword_ = c.captured(2);
            // A token from the run before is not carried over to the new process.
            token_.clear();
            return;
        }
        // Looked at after reading, so what a process printed before it ended is still matched, or
        // shown in the error.
        if (process_->state() == QProcess::NotRunning) break;
    }
    throw std::runtime_error("El servicio de prueba no arrancó: " + out.toStdString());
}

void StandinProcess::stop() {
    if (!process_) return;
    if (process_->state() != QProcess::NotRunning) {
        // The port is reserved before the process is told to end, so it is not left free in
        // between. port_ is 0 until a start has read the address.
        if (port_ > 0) reserva_ = PuertoReservado(port_);
        process_->terminate();
        // It ends at once unless a client keeps a connection open, which it would wait out
        // (its keep-alive, seconds). Every answer it gave is already written: end it then.
        if (!process_->waitForFinished(500)) process_->kill();
        process_->waitForFinished(5000);
    }
    process_.reset();
}

// The empty token matters: without it call() would ask token() for one, which signs in through
// here again without end.
std::string StandinProcess::signIn(const QString &email, const QString &password) {
    const Answer a = call("POST", "/login", {{"email", email.toStdString()}, {"password", password.toStdString()}}, "");
    if (a.status != 200) throw std::runtime_error("No se pudo ingresar al servicio de prueba: " + a.body.dump());
    return a.body.at("token").get<std::string>();
}

std::string StandinProcess::token() {
    if (token_.empty()) token_ = signIn(adminEmail_, adminPassword_);
    return token_;
}

StandinProcess::Answer StandinProcess::call(const std::string &method, const std::string &pathAndQuery,
                                            const nlohmann::json &body, const std::optional<std::string> &token) {
    httplib::Client client("127.0.0.1", port_);
    const std::string bearer = token ? *token : this->token();
    httplib::Headers headers;
    if (!bearer.empty()) headers = standinHeaders(bearer);
    const std::string text = body.is_null() ? std::string() : body.dump();
    httplib::Result r = method == "GET"      ? client.Get(pathAndQuery, headers)
                        : method == "PUT"    ? client.Put(pathAndQuery, headers, text, "application/json")
                        : method == "DELETE" ? client.Delete(pathAndQuery, headers, text, "application/json")
                                             : client.Post(pathAndQuery, headers, text, "application/json");
    // No answer gives status 0 and a null body instead of throwing, so a test can check for it; a
    // body that is not JSON does throw, in the parse below.
    if (!r) return {};
    return {r->status, r->body.empty() ? nlohmann::json() : nlohmann::json::parse(r->body)};
}

nlohmann::json StandinProcess::get(const std::string &pathAndQuery) {
    Answer a = call("GET", pathAndQuery);
    if (a.status != 200) throw std::runtime_error("GET " + pathAndQuery + " -> " + std::to_string(a.status));
    // A member of a local is not moved on return by itself; the move saves copying the whole
    // answer.
    return std::move(a.body);
}

void StandinProcess::answerLate(const std::string &method, const std::string &path, std::chrono::milliseconds delay,
                                int times) {
    httplib::Client client("127.0.0.1", port_);
    const nlohmann::json body{{"metodo", method}, {"ruta", path}, {"ms", delay.count()}, {"veces", times}};
    const auto r = client.Post("/__standin/demora", body.dump(), "application/json");
    if (!r || r->status != 204) throw std::runtime_error("El servicio de prueba no aceptó la demora");
}

// Uses the same control as answerLate, with no delay, for one request, plus the status to give;
// cutAnswer passes -1 here.
void StandinProcess::answerAs(const std::string &method, const std::string &path, int status) {
    httplib::Client client("127.0.0.1", port_);
    const nlohmann::json body{{"metodo", method}, {"ruta", path}, {"ms", 0}, {"veces", 1}, {"estado", status}};
    const auto r = client.Post("/__standin/demora", body.dump(), "application/json");
    if (!r || r->status != 204) throw std::runtime_error("El servicio de prueba no aceptó la respuesta");
}

} // namespace test
