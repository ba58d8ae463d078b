/*
 * Supplies the clock and timers behind the async helpers. Callers go through timers(), which picks
 * the installed source or else the real one, built on QTimer. The choice is made at each call, so
 * replacing the source does not affect timers already started.
 */
#include "core/async/timers.h"

#include <QTimer>

namespace async {
namespace {

class QtTimerHandle final : public TimerHandle {
public:
    QtTimerHandle(milliseconds delay, bool repeat, std::function<void()> callback)
        : timer_(new QTimer) {
        timer_->setSingleShot(!repeat);
        timer_->setInterval(delay);
        // Short delays get millisecond accuracy; from 2000 ms on Qt may shift the timeout by about
        // 5 % to group wake-ups. So 1999 is precise and 2000 coarse.
        timer_->setTimerType(delay.count() < 2000 ? Qt::PreciseTimer : Qt::CoarseTimer);
        // The callback may destroy this handle while the timer emits: the timer is released
        // later, and the callback is shared so that it outlives the handle.
        auto shared = std::make_shared<std::function<void()>>(std::move(callback));
        QObject::connect(timer_, &QTimer::timeout, [shared] { (*shared)(); });
        timer_->start();
    }
    ~QtTimerHandle() override {
        // Deletion waits for the event loop, so the timer must be stopped first or it could still
        // fire.
        timer_->stop();
        timer_->deleteLater();
    }
    void cancel() override { timer_->stop(); }
    bool isActive() const override { return timer_->isActive(); }

private:
    QTimer *timer_;
};

class RealTimerSource final : public TimerSource {
public:
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
    std::unique_ptr<TimerHandle> start(milliseconds delay, bool repeat,
                                       std::function<void()> callback) override {
        return std::make_unique<QtTimerHandle>(delay, repeat, std::move(callback));
    }
};

RealTimerSource &realSource() {
    static RealTimerSource source;
    return source;
}

// Not owned: it must stay alive until it is replaced or reset.
TimerSource *installed = nullptr;

} // namespace

TimerSource &timers() { return installed ? *installed : realSource(); }

void setTimers(TimerSource *source) { installed = source; }

} // namespace async
