#pragma once

// The scripted central service for tests: an HTTP server on 127.0.0.1 (port chosen by the
// system) answering per-test routes, and recording every request it receives.

#include <nlohmann/json.hpp>

#include <QString>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace test {

struct RecordedPart {
    std::string name;
    std::string filename;
    std::string contentType;
    std::string content;
};

struct RecordedRequest {
    std::string method;
    std::string path;   // without the query
    std::string query;  // raw, as sent (without "?")
    std::string target; // path and query, as sent
    std::multimap<std::string, std::string> headers; // names in lower case
    std::string body;                   // exact bytes (empty for multipart: see parts)
    std::vector<RecordedPart> parts;    // multipart forms, in the order sent

    // The header's value, or empty; `name` is case-insensitive.
    std::string header(const std::string &name) const;
    bool hasHeader(const std::string &name) const;
    // The body parsed as JSON, keeping key order.
    nlohmann::ordered_json json() const { return nlohmann::ordered_json::parse(body); }
};

// What a route answers.
struct Answer {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;
    std::chrono::milliseconds delay{0}; // wait before answering
    bool drop = false;                  // close the connection without a full answer

    static Answer json(int status, const nlohmann::ordered_json &body) {
        return Answer{status, body.dump(), "application/json", {}, {}, false};
    }
    static Answer json(const nlohmann::ordered_json &body) { return json(200, body); }
    static Answer text(int status, std::string body, std::string contentType = "text/plain") {
        return Answer{status, std::move(body), std::move(contentType), {}, {}, false};
    }
    static Answer empty(int status = 204) { return Answer{status, "", "", {}, {}, false}; }
    static Answer dropped() {
        Answer a;
        a.drop = true;
        return a;
    }
    Answer after(std::chrono::milliseconds d) const {
        Answer a = *this;
        a.delay = d;
        return a;
    }
};

class FakeService {
public:
    using Handler = std::function<Answer(const RecordedRequest &)>;

    FakeService();
    ~FakeService();
    FakeService(const FakeService &) = delete;
    FakeService &operator=(const FakeService &) = delete;

    QString baseUrl() const;
    int port() const { return port_; }

    // `path` is matched exactly, or as a regular expression when it starts with "^".
    void on(const std::string &method, const std::string &path, Answer answer);
    // Answers in turn; the last one repeats.
    void on(const std::string &method, const std::string &path, std::vector<Answer> answers);
    void on(const std::string &method, const std::string &path, Handler handler);
    void clearRoutes();

    std::vector<RecordedRequest> requests() const;
    std::vector<RecordedRequest> requests(const std::string &method, const std::string &path) const;
    RecordedRequest last() const; // throws when none
    void clearRequests();
    // Waits (running the Qt event loop) until `count` requests have arrived.
    bool waitForRequests(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

    // Stops answering: later requests are refused.
    void stop();

private:
    struct Route {
        std::string method;
        std::string path;
        Handler handler;
    };
    Answer dispatch(const RecordedRequest &request);
    void sleepUnlessStopped(std::chrono::milliseconds d);

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::vector<Route> routes_;
    std::vector<RecordedRequest> log_;
    std::condition_variable stopped_;
    bool stopping_ = false;
};

} // namespace test
