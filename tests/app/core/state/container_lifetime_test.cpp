// How long the container keeps what: a provider somebody awaits, a retry nobody waits for, its
// own records of released providers, and the container under its consumers.
#include "fake_timers.h"
#include "run_sync.h"

#include "core/state/state.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <malloc.h>

using namespace std::chrono_literals;
using state::AsyncValue;
using state::ProviderContainer;
using state::Ref;

namespace container_lifetime_test {

// The fail flag is read after the sleep and the count goes up on failures too, so a test can
// change the outcome between computations and still count every finished one.
struct Attempts {
    int calls = 0;
    bool fail = false;
};

async::Task<int> attempt(std::shared_ptr<Attempts> a) {
    co_await async::sleep(10ms);
    const int call = ++a->calls;
    if (a->fail) throw std::runtime_error("falla");
    co_return call;
}

class Lifetime : public ::testing::Test {
protected:
    test::FakeTimers timers;
    test::FakeTimersScope scope{timers};
};

TEST_F(Lifetime, AnAwaitedAutoDisposeProviderLivesUntilItSettles) {
    auto a = std::make_shared<Attempts>();
    state::FutureProvider<int> p{[a](Ref) { return attempt(a); }, {.autoDispose = true}};
    ProviderContainer c;
    // No listener is added: the pending task alone has to hold the provider through the release
    // check.
    auto task = c.read(p.future());
    test::processEvents(); // the release check of a provider read once runs here
    EXPECT_TRUE(c.exists(p));
    timers.advance(10ms);
    EXPECT_EQ(test::runSync(std::move(task)), 1);
    test::processEvents();
    EXPECT_FALSE(c.exists(p)) << "released once nobody awaits it";
}

TEST_F(Lifetime, ARetryWaitsForSomebodyToWatch) {
    for (const bool autoDispose : {true, false}) {
        SCOPED_TRACE(autoDispose ? "auto-dispose" : "kept");
        auto a = std::make_shared<Attempts>();
        a->fail = true;
        state::FutureProvider<int> p{[a](Ref) { return attempt(a); }, {.autoDispose = autoDispose}};
        ProviderContainer c;
        auto sub = c.listen<AsyncValue<int>>(p, [](auto *, auto &) {});
        timers.advance(10ms);
        ASSERT_EQ(a->calls, 1);
        ASSERT_EQ(timers.pending(), std::vector<std::chrono::milliseconds>{200ms});
        sub.cancel(); // the last watcher goes before the retry is due
        // Well past the 200 ms retry, so a timer that still started a computation would raise
        // calls to 2.
        timers.advance(10s);
        EXPECT_EQ(a->calls, 1);
        if (autoDispose) {
            EXPECT_FALSE(c.exists(p));
            continue;
        }
        // A kept provider computes afresh when somebody looks again.
        a->fail = false;
        // Listening again starts the second computation instead of resuming the retry, hence the
        // value 2 after 10 ms.
        sub = c.listen<AsyncValue<int>>(p, [](auto *, auto &) {});
        EXPECT_TRUE(c.read(p).isLoading());
        timers.advance(10ms);
        EXPECT_EQ(c.read(p).value(), 2);
    }
}

TEST_F(Lifetime, ReleasedProvidersLeaveNothingBehind) {
    state::ProviderFamily<int, int> item{[](Ref, int id) { return id; }, {.autoDispose = true}};
    ProviderContainer c;
    const auto cycle = [&](int from, int count) {
        for (int i = from; i < from + count; ++i) {
            c.read(item(i));
            // The provider has to be released within its own round; otherwise the measurement
            // would count live providers.
            c.flush(); // released: nobody watches it
            QCoreApplication::sendPostedEvents();
        }
    };
    // A first run of 1000 lets one-time allocations and container tables settle before the
    // measurement. The second run uses new ids, 1000 to 20999, so each round creates a provider
    // state of its own.
    cycle(0, 1000);
    const size_t before = mallinfo2().uordblks;
    cycle(1000, 20000);
    const size_t after = mallinfo2().uordblks;
    // The subtraction is unsigned, so a shrinking heap is counted as 0 instead of wrapping round.
    // 512 KiB over 20000 providers allows about 26 bytes each, too little for a forgotten record.
    EXPECT_LT(after > before ? after - before : 0, 512u * 1024u) << "memory held per released provider";
}

struct Counter : state::Notifier<int> {
    int build() override { return 0; }
};

TEST_F(Lifetime, AConsumerDoesNotKeepItsContainerAlive) {
    static const state::NotifierProvider<Counter> counter;
    auto c = std::make_unique<ProviderContainer>();
    // A weak pointer observes the core without keeping it alive, so it expires only if the
    // consumer holds no owning reference.
    std::weak_ptr<state::detail::ContainerCore> core = c->core();
    QWidget widget;
    state::Consumer *consumer = nullptr;
    {
        // The scope needs to cover only the construction: the consumer finds its container here
        // and still reaches it after the block ends.
        state::ProviderScope scope(*c);
        consumer = new state::Consumer(&widget, [&] { consumer->watch(counter); });
    }
    consumer->renderNow();
    EXPECT_EQ(consumer->read(counter), 0);
    // The container goes first while widget and consumer are still alive; a later read must throw
    // rather than touch a destroyed core.
    c.reset();
    EXPECT_TRUE(core.expired());
    EXPECT_THROW(consumer->read(counter), state::DisposedError);
}

} // namespace container_lifetime_test
