#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>

namespace async {

using std::chrono::milliseconds;

// A started timer. Destroying the handle (or calling cancel) stops it.
class TimerHandle {
public:
    virtual ~TimerHandle() = default;
    virtual void cancel() = 0;
    virtual bool isActive() const = 0;
};

// Where time comes from: the wall clock and the timers of the run. Tests install a fake one
// so that 2 s, 20 s, 120 s or 6 h can pass without waiting.
class TimerSource {
public:
    virtual ~TimerSource() = default;
    virtual QDateTime now() const = 0;
    // Calls `callback` once after `delay` (repeatedly every `delay` when `repeat`), on the UI loop.
    virtual std::unique_ptr<TimerHandle> start(milliseconds delay, bool repeat,
                                               std::function<void()> callback) = 0;
};

// The source in use; the real one unless a test installed another.
TimerSource &timers();
// Installs `source` (not owned) for the rest of the run or until reset with nullptr.
void setTimers(TimerSource *source);

inline QDateTime now() { return timers().now(); }

inline std::unique_ptr<TimerHandle> singleShot(milliseconds delay, std::function<void()> callback) {
    return timers().start(delay, false, std::move(callback));
}
inline std::unique_ptr<TimerHandle> periodic(milliseconds interval, std::function<void()> callback) {
    return timers().start(interval, true, std::move(callback));
}

// co_await async::sleep(500ms): resumes on the UI loop after the delay of the current source.
class SleepAwaiter {
public:
    explicit SleepAwaiter(milliseconds delay) : delay_(delay) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) {
        timer_ = timers().start(delay_, false, [handle] { handle.resume(); });
    }
    void await_resume() noexcept { timer_.reset(); }

private:
    milliseconds delay_;
    std::unique_ptr<TimerHandle> timer_;
};

inline SleepAwaiter sleep(milliseconds delay) { return SleepAwaiter(delay); }

} // namespace async
