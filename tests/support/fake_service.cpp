/*
 * Runs a real HTTP server on a free local port and answers from routes scripted by the test. A
 * request is turned into a RecordedRequest, reported to the check on writes, logged, and then
 * passed to dispatch(), whose Answer decides delay, broken connection, status and body. Handlers
 * run on the server's worker threads while the test uses its own, so routes, log and stop flag are
 * guarded by `mutex_`. Stopping wakes delayed answers, joins the server thread and keeps the port
 * reserved until the service is destroyed.
 */
#include "fake_service.h"

#include "escrituras_sin_mapa.h"
#include "puerto_reservado.h"

#include <httplib.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <regex>
#include <stdexcept>

namespace test {
namespace {

std::string lower(std::string s) {
    // Taken as unsigned char because tolower is undefined for negative values, which a plain char
    // may hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The ports of stopped services, kept until each service is destroyed: a client of the test
// still sending there is refused rather than answered by another test's server.
std::mutex reservasMutex;
std::map<const FakeService *, PuertoReservado> reservas;

void reservarPuerto(const FakeService *servicio, int port) {
    std::lock_guard lock(reservasMutex);
    // stop() can run twice, once from the test and again from the destructor; the count check
    // keeps a single reservation per service.
    if (port > 0 && !reservas.count(servicio)) reservas.emplace(servicio, PuertoReservado(port));
}

void liberarPuerto(const FakeService *servicio) {
    std::lock_guard lock(reservasMutex);
    reservas.erase(servicio);
}

// A pattern starting with "^" is a regular expression that must cover the whole path:
// "^/ventas/[0-9]+" matches "/ventas/12" but not "/ventas/12/pagos". Other patterns must equal the
// path exactly.
bool matches(const std::string &pattern, const std::string &path) {
    if (!pattern.empty() && pattern[0] == '^') return std::regex_match(path, std::regex(pattern));
    return pattern == path;
}

} // namespace

// Names are stored in lower case, so the lookup ignores case. A missing header gives an empty
// string; hasHeader() tells it apart from an empty one.
std::string RecordedRequest::header(const std::string &name) const {
    auto it = headers.find(lower(name));
    return it == headers.end() ? std::string() : it->second;
}

bool RecordedRequest::hasHeader(const std::string &name) const { return headers.count(lower(name)) > 0; }

FakeService::FakeService() : server_(std::make_unique<httplib::Server>()) {
    // A delayed or held answer occupies a worker until it leaves; with 32 of them, other requests
    // are still served meanwhile.
    server_->new_task_queue = [] { return new httplib::ThreadPool(32); };
    server_->set_tcp_nodelay(true); // answers leave at once, as from a real server
    auto handle = [this](const httplib::Request &req, httplib::Response &res, const httplib::ContentReader &reader) {
        RecordedRequest r;
        r.method = req.method;
        r.path = req.path;
        r.target = req.target;
        const auto q = req.target.find('?');
        // Cut from the raw target, so it keeps its percent-encoding: "/x?a=1%202" gives "a=1%202".
        r.query = q == std::string::npos ? std::string() : req.target.substr(q + 1);
        // Copied before the erase below, so the record still shows the Accept-Encoding that the
        // client sent.
        for (const auto &[k, v] : req.headers) r.headers.emplace(lower(k), v);
        // Answers leave uncompressed (the library would pick brotli at its slowest setting when
        // the client offers it): it reads the header when it writes the answer.
        const_cast<httplib::Request &>(req).headers.erase("Accept-Encoding");
        if (req.is_multipart_form_data()) {
            reader(
                [&](const httplib::MultipartFormData &file) {
                    // Opens a part with empty content; the second callback appends to the latest
                    // part, as its data may come in several pieces.
                    r.parts.push_back({file.name, file.filename, file.content_type, ""});
                    return true;
                },
                [&](const char *data, size_t n) {
                    r.parts.back().content.append(data, n);
                    return true;
                });
        } else {
            reader([&](const char *data, size_t n) {
                r.body.append(data, n);
                return true;
            });
        }
        const bool simulacion = std::any_of(r.parts.begin(), r.parts.end(), [](const RecordedPart &p) {
            return p.name == "simular" && p.content == "1";
        });
        // For a write under watch this can wait up to two seconds on the worker thread, and the
        // request enters the log only afterwards.
        escrituras_sin_mapa::anotar(r.method, r.path, simulacion);
        {
            // Logged before the answer is worked out, so a test can see a request whose answer is
            // still being held.
            std::lock_guard lock(mutex_);
            log_.push_back(r);
        }
        const Answer a = dispatch(r);
        if (a.delay.count() > 0) sleepUnlessStopped(a.delay);
        if (a.drop) {
            // Announces 1000 bytes and then supplies none, so the client sees the transfer break
            // off instead of an HTTP error.
            res.set_content_provider(1000, "application/json", [](size_t, size_t, httplib::DataSink &) { return false; });
            return;
        }
        res.status = a.status;
        for (const auto &[k, v] : a.headers) res.set_header(k, v);
        if (!a.body.empty() || !a.contentType.empty()) res.set_content(a.body, a.contentType);
    };
    auto noBody = [handle](const httplib::Request &req, httplib::Response &res) {
        // GET and DELETE: the server has already read any body.
        httplib::ContentReader bodyReader(
            [&req](httplib::ContentReceiver receive) {
                // An empty body counts as read successfully without calling the receiver.
                return req.body.empty() || receive(req.body.data(), req.body.size());
            },
            [](httplib::MultipartContentHeader, httplib::ContentReceiver) { return true; });
        handle(req, res, bodyReader);
    };
    server_->Get(".*", noBody);
    server_->Delete(".*", noBody);
    server_->Post(".*", handle);
    server_->Put(".*", handle);
    server_->Patch(".*", handle);

    // Binding happens here, not on the thread, so the port is known and a failure can be thrown to
    // the test.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("FakeService: cannot bind");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeService::~FakeService() {
    stop();
    liberarPuerto(this);
}

// The flag is set and announced first, otherwise the join would sit out any running delay. The
// port is reserved before the server is told to stop. Calling it again is harmless to the thread,
// which is joined only once.
void FakeService::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    reservarPuerto(this, port_);
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

void FakeService::sleepUnlessStopped(std::chrono::milliseconds d) {
    std::unique_lock lock(mutex_);
    // Waiting releases `mutex_`, so other requests go on being logged and routed. Returns at once
    // if the service is already stopping.
    stopped_.wait_for(lock, d, [this] { return stopping_; });
}

QString FakeService::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }

void FakeService::on(const std::string &method, const std::string &path, Answer answer) {
    on(method, path, Handler([answer](const RecordedRequest &) { return answer; }));
}

void FakeService::on(const std::string &method, const std::string &path, std::vector<Answer> answers) {
    // An empty list would make `list.size() - 1` below wrap around to a huge index.
    if (answers.empty()) throw std::invalid_argument("FakeService::on: no answers");
    // Held by shared pointer because dispatch() copies the handler for each request; a position
    // stored in the handler itself would start over every time. With answers A and B, three
    // requests get A, B and B.
    auto state = std::make_shared<std::pair<std::vector<Answer>, size_t>>(std::move(answers), 0);
    on(method, path, Handler([state](const RecordedRequest &) {
           auto &[list, next] = *state;
           const Answer a = list[std::min(next, list.size() - 1)];
           ++next;
           return a;
       }));
}

void FakeService::on(const std::string &method, const std::string &path, Handler handler) {
    std::lock_guard lock(mutex_);
    // A later route for the same method and path replaces the earlier one.
    routes_.erase(std::remove_if(routes_.begin(), routes_.end(),
                                 [&](const Route &r) { return r.method == method && r.path == path; }),
                  routes_.end());
    routes_.push_back({method, path, std::move(handler)});
}

void FakeService::clearRoutes() {
    std::lock_guard lock(mutex_);
    routes_.clear();
}

// Searches from the newest route back, so "/ventas/7" added after "^/ventas/.*" wins for that
// path. The handler is copied under the lock and called without it: it may block for long, or call
// on() or requests(), which take the same mutex.
Answer FakeService::dispatch(const RecordedRequest &request) {
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        for (auto it = routes_.rbegin(); it != routes_.rend(); ++it) {
            if (it->method == request.method && matches(it->path, request.path)) {
                handler = it->handler;
                break;
            }
        }
    }
    if (!handler) return Answer::json(404, {{"message", "No route for " + request.method + " " + request.path}});
    return handler(request);
}

std::vector<RecordedRequest> FakeService::requests() const {
    std::lock_guard lock(mutex_);
    return log_;
}

// Uses the routes' matching rules, so a "^" pattern works here too. Works on copies, in order of
// logging.
std::vector<RecordedRequest> FakeService::requests(const std::string &method, const std::string &path) const {
    std::vector<RecordedRequest> out;
    for (auto &r : requests())
        if (r.method == method && matches(path, r.path)) out.push_back(r);
    return out;
}

RecordedRequest FakeService::last() const {
    std::lock_guard lock(mutex_);
    if (log_.empty()) throw std::runtime_error("FakeService: no request received");
    return log_.back();
}

void FakeService::clearRequests() {
    std::lock_guard lock(mutex_);
    log_.clear();
}

// Counts everything logged since the last clearRequests(), and is satisfied by `count` or more. Qt
// events are processed between checks so that work on the test's thread, such as sending the
// awaited requests, can proceed.
bool FakeService::waitForRequests(size_t count, std::chrono::milliseconds timeout) const {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeout.count()) {
        if (requests().size() >= count) return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    // A last look after the deadline catches a request logged during the final pass, and makes a
    // zero timeout a plain check.
    return requests().size() >= count;
}

} // namespace test
