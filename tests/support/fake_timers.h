#pragma once

// Time under the test's control: timers fire only when the test advances the clock.

#include "core/async/timers.h"


#include <memory>
#include <vector>

namespace test {

class FakeTimers : public async::TimerSource {
public:
    explicit FakeTimers(QDateTime start = QDateTime(QDate(2026, 12, 16), QTime(12, 0), Qt::UTC));
    ~FakeTimers() override;

    QDateTime now() const override { return now_; }
    std::unique_ptr<async::TimerHandle> start(std::chrono::milliseconds delay, bool repeat,
                                              std::function<void()> callback) override;

    // Moves the clock forward, firing every timer that falls due, in order, and running the
    // event loop's pending work after each.
    void advance(std::chrono::milliseconds by);
    // Moves the clock without firing anything.
    void setNow(const QDateTime &t) { now_ = t; }

    // Delays of the timers still waiting, soonest first.
    std::vector<std::chrono::milliseconds> pending() const;
    // The delay of every timer ever started, in order.
    const std::vector<std::chrono::milliseconds> &started() const { return started_; }

private:
    struct Entry;
    QDateTime now_;
    quint64 nextSeq_ = 0;
    std::vector<std::shared_ptr<Entry>> entries_;
    std::vector<std::chrono::milliseconds> started_;
};

// Installs a FakeTimers for the scope.
class FakeTimersScope {
public:
    explicit FakeTimersScope(FakeTimers &timers) { async::setTimers(&timers); }
    ~FakeTimersScope() { async::setTimers(nullptr); }
};

} // namespace test
