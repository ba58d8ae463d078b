/*
 * Keeps a list of timer entries and a clock that moves only when told to. Starting a timer shares
 * its entry with a handle that holds it weakly, and cancelling only clears the entry's flag.
 * Advancing the clock drops the cleared entries, then fires the due ones one at a time.
 */
#include "fake_timers.h"

#include <QCoreApplication>

#include <algorithm>

namespace test {

struct FakeTimers::Entry {
    QDateTime due;
    std::chrono::milliseconds interval;
    bool repeat = false;
    bool active = true;
    quint64 seq = 0;
    std::function<void()> callback;
};

namespace {
class Handle final : public async::TimerHandle {
public:
    explicit Handle(std::weak_ptr<void> entry, bool *activeFlag) : entry_(std::move(entry)), active_(activeFlag) {}
    // Dropping the handle stops the timer, so whoever starts one must keep it.
    ~Handle() override { cancel(); }
    void cancel() override {
        // The flag lives inside the entry, so it may be touched only while the weak pointer has
        // not expired.
        if (!entry_.expired()) *active_ = false;
    }
    bool isActive() const override { return !entry_.expired() && *active_; }

private:
    std::weak_ptr<void> entry_;
    bool *active_;
};
} // namespace

FakeTimers::FakeTimers(QDateTime start) : now_(std::move(start)) {}

FakeTimers::~FakeTimers() = default;

std::unique_ptr<async::TimerHandle> FakeTimers::start(std::chrono::milliseconds delay, bool repeat,
                                                      std::function<void()> callback) {
    auto e = std::make_shared<Entry>();
    e->due = now_.addMSecs(delay.count());
    e->interval = delay;
    e->repeat = repeat;
    e->seq = nextSeq_++;
    e->callback = std::move(callback);
    entries_.push_back(e);
    started_.push_back(delay);
    return std::make_unique<Handle>(std::weak_ptr<void>(e), &e->active);
}

void FakeTimers::advance(std::chrono::milliseconds by) {
    const QDateTime target = now_.addMSecs(by.count());
    QCoreApplication::processEvents();
    while (true) {
        // Searched afresh on each pass, because a callback may start or cancel timers.
        std::erase_if(entries_, [](const auto &e) { return !e->active; });
        std::shared_ptr<Entry> next;
        // Equal due times fire in the order started.
        for (auto &e : entries_)
            if (e->due <= target && (!next || e->due < next->due || (e->due == next->due && e->seq < next->seq)))
                next = e;
        if (!next) break;
        now_ = next->due;
        if (next->repeat) {
            // At least 1 ms forward, or a zero interval would never get past the target: advancing
            // 10 ms fires such a timer 11 times, at 0 to 10.
            next->due = next->due.addMSecs(std::max<qint64>(1, next->interval.count()));
        } else {
            // Cleared before the callback runs, so the handle already reads inactive inside it.
            next->active = false;
        }
        auto callback = next->callback;
        callback();
        QCoreApplication::processEvents();
    }
    now_ = target;
}

std::vector<std::chrono::milliseconds> FakeTimers::pending() const {
    std::vector<std::shared_ptr<Entry>> active;
    for (auto &e : entries_)
        if (e->active) active.push_back(e);
    std::sort(active.begin(), active.end(), [](auto &a, auto &b) { return a->due < b->due; });
    std::vector<std::chrono::milliseconds> out;
    for (auto &e : active) out.push_back(std::chrono::milliseconds(now_.msecsTo(e->due)));
    return out;
}

} // namespace test
