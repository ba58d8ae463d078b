#pragma once

// Drives a task to its end inside a test, running the event loop; rethrows its failure.
// (QCoro::waitFor hangs when the task throws.)


#include <QCoroTask>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

namespace test {

class TimeoutError : public std::runtime_error {
public:
    TimeoutError() : std::runtime_error("runSync: the task did not finish in time") {}
};

namespace detail {
template <typename T> struct SyncState {
    std::optional<T> value;
    std::exception_ptr error;
    bool done = false;
    QEventLoop *loop = nullptr;
};
template <> struct SyncState<void> {
    std::exception_ptr error;
    bool done = false;
    QEventLoop *loop = nullptr;
};

template <typename T> QCoro::Task<void> drive(QCoro::Task<T> task, std::shared_ptr<SyncState<T>> s) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
        } else {
            s->value.emplace(co_await std::move(task));
        }
    } catch (...) {
        s->error = std::current_exception();
    }
    s->done = true;
    if (s->loop) s->loop->quit();
}
} // namespace detail

template <typename T>
T runSync(QCoro::Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    auto s = std::make_shared<detail::SyncState<T>>();
    detail::drive(std::move(task), s);
    if (!s->done) {
        QEventLoop loop;
        s->loop = &loop;
        QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
        loop.exec();
        s->loop = nullptr;
    }
    if (!s->done) throw TimeoutError();
    if (s->error) std::rethrow_exception(s->error);
    if constexpr (!std::is_void_v<T>) return std::move(*s->value);
}

// Runs the event loop until `condition` holds or the time is up; answers the condition.
template <typename F> bool waitUntil(F condition, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition()) loop.quit();
    });
    poll.start(2);
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    if (!condition()) loop.exec();
    return condition();
}

// Lets the event loop run the work queued so far (one or more turns), deleteLater included.
void processEvents(int turns = 3);

} // namespace test
