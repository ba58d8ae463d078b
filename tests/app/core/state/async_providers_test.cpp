// Asynchronous providers: loading and data states, automatic retry, settled values.
#include "fake_timers.h"
#include "run_sync.h"

#include "core/state/state.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using state::AsyncValue;
using state::ProviderContainer;
using state::Ref;

namespace {

// The test and the provider's closure hold one instance through a shared_ptr, so the count carries
// over from one computation to the next. The count is raised before the comparison: failUntil = 0
// lets the first call succeed, and failUntil = 1 makes call 1 throw and call 2 return 2.
struct Failing {
    int calls = 0;
    int failUntil = 1000; // calls below this fail
};

// Takes the shared_ptr by value so that the coroutine frame owns a reference while it sleeps. The
// count goes up only after the sleep, so a computation still within its 10 ms is not in calls yet.
async::Task<int> compute(std::shared_ptr<Failing> f) {
    co_await async::sleep(10ms);
    const int call = ++f->calls;
    if (call <= f->failUntil) throw std::runtime_error("falla " + std::to_string(call));
    co_return call;
}

class AsyncState : public ::testing::Test {
protected:
    // Declared before scope, which is built from it: members are destroyed in reverse order, so
    // the scope ends while the timers still exist.
    test::FakeTimers timers;
    test::FakeTimersScope scope{timers};
};

} // namespace

TEST_F(AsyncState, FutureProviderGoesFromLoadingToData) {
    auto f = std::make_shared<Failing>();
    f->failUntil = 0;
    state::FutureProvider<int> p{[f](Ref) { return compute(f); }};
    ProviderContainer c;
    std::vector<AsyncValue<int>> seen;
    // The final true asks for the current state as well, which is why two entries are expected:
    // loading first, then the data.
    auto sub = c.listen<AsyncValue<int>>(p, [&](auto *, const AsyncValue<int> &s) { seen.push_back(s); }, true);
    EXPECT_TRUE(c.read(p).isLoading());
    timers.advance(10ms);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(seen[1].isData());
    EXPECT_EQ(seen[1].value(), 1);
}

TEST_F(AsyncState, FailedComputationIsRetriedOnTheDefaultSchedule) {
    auto f = std::make_shared<Failing>();
    state::FutureProvider<int> p{[f](Ref) { return compute(f); }};
    ProviderContainer c;
    // The listener does nothing but keep the provider watched; a retry does not start for a
    // provider that nobody watches.
    auto sub = c.listen<AsyncValue<int>>(p, [](auto *, auto &) {});
    c.read(p);
    std::vector<qint64> delays;
    // The bound of 15 only guards against an endless schedule. The loop is expected to leave by
    // the break at i = 10, when the eleventh failure leaves no timer pending.
    for (int i = 0; i < 15; ++i) {
        timers.advance(10ms); // the computation fails
        const auto pending = timers.pending();
        if (pending.empty()) break;
        delays.push_back(pending.front().count());
        EXPECT_TRUE(c.read(p).isError());
        timers.advance(pending.front()); // the retry starts
        EXPECT_TRUE(c.read(p).isLoading());
        EXPECT_TRUE(c.read(p).hasError()); // a retry keeps the failure it follows
    }
    // The delay doubles from 200 ms and stops growing at 6400 ms: 200 * 2^5 = 6400 is reached at
    // the sixth retry, and the last four repeat it.
    EXPECT_EQ(delays, (std::vector<qint64>{200, 400, 800, 1600, 3200, 6400, 6400, 6400, 6400, 6400}));
    EXPECT_EQ(f->calls, 11); // the first try and ten retries
    EXPECT_EQ(c.read(p).errorText(), QStringLiteral("falla 11"));
}

TEST_F(AsyncState, RetryRuleCanBeOverriddenPerProvider) {
    auto f = std::make_shared<Failing>();
    f->failUntil = 1;
    std::vector<int> asked;
    // The retry rule gets the number of retries already made and the failure. It answers with the
    // delay before the next try, or nullopt to give up and leave the error as the state.
    state::FutureProvider<int> p{[f](Ref) { return compute(f); },
                                 {.retry = [&asked](int retries, std::exception_ptr) -> std::optional<std::chrono::milliseconds> {
                                      asked.push_back(retries);
                                      if (retries >= 1) return std::nullopt;
                                      return 500ms;
                                  }}};
    ProviderContainer c;
    auto sub = c.listen<AsyncValue<int>>(p, [](auto *, auto &) {});
    c.read(p);
    timers.advance(10ms);
    EXPECT_EQ(timers.pending(), (std::vector<std::chrono::milliseconds>{500ms}));
    // 500 ms of waiting plus the 10 ms of the second computation. The sleep starts in the middle
    // of this advance, so the timers must also run what is scheduled on the way.
    timers.advance(510ms);
    EXPECT_TRUE(c.read(p).isData());
    EXPECT_EQ(c.read(p).value(), 2);
    // The rule is asked once, with 0 retries made, after the first failure. The second computation
    // succeeds, so the nullopt branch is not reached here.
    EXPECT_EQ(asked, (std::vector<int>{0}));
}

TEST_F(AsyncState, DisposeAndInvalidateStopAWaitingRetry) {
    for (const bool invalidate : {false, true}) {
        SCOPED_TRACE(invalidate ? "invalidate" : "dispose");
        auto f = std::make_shared<Failing>();
        // The dispose case needs autoDispose so that cancelling the only listener releases the
        // provider; the invalidate case keeps its listener and does without it.
        state::FutureProvider<int> p{[f](Ref) { return compute(f); }, {.autoDispose = !invalidate}};
        ProviderContainer c;
        auto sub = c.listen<AsyncValue<int>>(p, [](auto *, auto &) {});
        timers.advance(10ms);
        ASSERT_EQ(f->calls, 1);
        ASSERT_FALSE(timers.pending().empty());
        if (invalidate) {
            c.invalidate(p); // builds again at once, with a fresh retry count
            test::processEvents();
            timers.advance(10ms);
            EXPECT_EQ(f->calls, 2);
            // A delay of 200 ms, not the 400 ms of a second retry, shows that the invalidation
            // restarted the count.
            EXPECT_EQ(timers.pending().front(), 200ms);
        } else {
            sub.cancel();
            test::processEvents();
            EXPECT_FALSE(c.exists(p));
            // Far beyond the 200 ms the retry was waiting for: had it survived the release, calls
            // would be 2.
            timers.advance(10s);
            EXPECT_EQ(f->calls, 1);
        }
    }
}

TEST_F(AsyncState, InvalidateKeepsThePreviousValueWhileLoading) {
    auto f = std::make_shared<Failing>();
    f->failUntil = 0;
    state::FutureProvider<int> p{[f](Ref) { return compute(f); }};
    ProviderContainer c;
    auto sub = c.listen<AsyncValue<int>>(p, [](auto *, auto &) {});
    timers.advance(10ms);
    c.invalidate(p);
    test::processEvents();
    const auto s = c.read(p);
    EXPECT_TRUE(s.isLoading());
    // The second computation is still in its sleep and would give 2, so a value of 1 can only come
    // from the state before the invalidation.
    EXPECT_EQ(s.value(), 1);
}

TEST_F(AsyncState, FutureGivesTheSettledValueOrRethrows) {
    auto ok = std::make_shared<Failing>();
    ok->failUntil = 0;
    state::FutureProvider<int> good{[ok](Ref) { return compute(ok); }};
    // The co_return is never reached, but it makes the lambda a coroutine, so the exception ends
    // up in the task instead of leaving the call itself. The retry rule answers with an empty
    // optional, so the failure is final.
    state::FutureProvider<int> bad{[](Ref) -> async::Task<int> {
                                       throw std::runtime_error("mal");
                                       co_return 0;
                                   },
                                   {.retry = [](int, std::exception_ptr) { return std::optional<std::chrono::milliseconds>(); }}};
    // Captures good by reference, which holds because good is declared first and so outlives this
    // provider. The result is 10 + 1 = 11.
    state::FutureProvider<int> sum{[&good](Ref ref) -> async::Task<int> { co_return 10 + co_await ref.watch(good.future()); }};
    ProviderContainer c;
    test::FakeTimersScope none(timers);
    // Reading the future starts the computation. The clock has to advance before runSync, because
    // the sleep inside compute ends only when the fake timers move.
    auto task = c.read(sum.future());
    timers.advance(10ms);
    EXPECT_EQ(test::runSync(std::move(task)), 11);
    EXPECT_THROW(test::runSync(c.read(bad.future())), std::runtime_error);
}

namespace {
struct Session : state::AsyncNotifier<QString> {
    async::Task<QString> build() override {
        co_await async::sleep(100ms);
        co_return QStringLiteral("restored");
    }
    // Writes the state without a call token, even while build() is still sleeping.
    void signIn() { setState(AsyncValue<QString>::data(QStringLiteral("signed in"))); }
};
} // namespace

TEST_F(AsyncState, AsyncNotifierStateSetDuringBuildIsNotOverwrittenByTheBuild) {
    static const state::AsyncNotifierProvider<Session> session;
    ProviderContainer c;
    auto sub = c.listen<AsyncValue<QString>>(session, [](auto *, auto &) {});
    c.read(session.notifier())->signIn();
    // Goes past the 100 ms of build(), so its "restored" does arrive and has to be dropped in
    // favour of the state set by signIn().
    timers.advance(200ms);
    EXPECT_EQ(c.read(session).value(), QStringLiteral("signed in"));
}

TEST_F(AsyncState, WatchingAFutureRunsTheDependentOncePerComputation) {
    auto f = std::make_shared<Failing>();
    f->failUntil = 0;
    // Static so that the lambda of dependent, which captures nothing, can reach it.
    static int runs = 0;
    runs = 0;
    static const state::FutureProvider<int> source{[f](Ref) { return compute(f); }};
    static const state::FutureProvider<int> dependent{[](Ref ref) -> async::Task<int> {
        ++runs;
        // Watching the future, not the state, ties the dependent to a computation as a whole: the
        // step from loading to data finishes this await instead of starting another run.
        co_return 100 + co_await ref.watch(source.future());
    }};
    ProviderContainer c;
    auto sub = c.listen<AsyncValue<int>>(dependent, [](auto *, auto &) {});
    timers.advance(10ms);
    test::processEvents();
    EXPECT_EQ(c.read(dependent).value(), 101);
    EXPECT_EQ(runs, 1) << "the end of the computation it awaited does not run it again";

    c.invalidate(source); // a new computation: the dependent runs once more
    test::processEvents();
    timers.advance(10ms);
    test::processEvents();
    EXPECT_EQ(c.read(dependent).value(), 102);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(f->calls, 2);
}

namespace {
// Answers `text` after `delay`, through a call of its own.
struct Lookup : state::AsyncNotifier<QString> {
    async::Task<QString> build() override {
        co_await async::sleep(50ms);
        co_return QStringLiteral("inicial");
    }
    // The call token is taken before the first suspension, so calls rank by when they began and
    // not by when they finish. Each setState with the token stores its state only while no later
    // call has begun.
    async::Task<void> search(QString text, std::chrono::milliseconds delay) {
        auto keep = keepAlive();
        const state::Call call = beginCall();
        setState(call, AsyncValue<QString>::loading());
        co_await async::sleep(delay);
        setState(call, AsyncValue<QString>::data(text));
    }
};

// The same for a synchronous notifier.
struct Label : state::Notifier<QString> {
    QString build() override { return QString(); }
    // A synchronous notifier has no loading state to show, so the old text stays until the result
    // of the latest call is stored.
    async::Task<void> load(QString text, std::chrono::milliseconds delay) {
        auto keep = keepAlive();
        const state::Call call = beginCall();
        co_await async::sleep(delay);
        setState(call, text);
    }
};
} // namespace

TEST_F(AsyncState, OnlyTheLatestCallOfANotifierStoresItsResult) {
    static const state::AsyncNotifierProvider<Lookup> lookup;
    static const state::NotifierProvider<Label> label;
    ProviderContainer c;
    auto sub = c.listen<AsyncValue<QString>>(lookup, [](auto *, auto &) {});
    auto n = c.read(lookup.notifier());

    // A call begun during the build supersedes it; an older, slower call loses to a newer one.
    auto slow = n->search(QStringLiteral("vieja"), 300ms);
    // The build would end at 50 ms, this call at 100 ms and the slow one at 300 ms. The advance of
    // 400 ms lets all three finish, so the last to finish is not the one that wins.
    auto fast = n->search(QStringLiteral("nueva"), 100ms);
    timers.advance(400ms);
    EXPECT_TRUE(c.read(lookup).isData());
    EXPECT_EQ(c.read(lookup).value(), QStringLiteral("nueva"));

    // A plain setState, an invalidation (a new build) and a release are later calls too.
    auto late = n->search(QStringLiteral("tarde"), 100ms);
    n->setState(AsyncValue<QString>::data(QStringLiteral("fijada")));
    timers.advance(200ms);
    EXPECT_EQ(c.read(lookup).value(), QStringLiteral("fijada"));
    // The new build ends at 50 ms and this search at 100 ms, so "inicial" survives only if the
    // older call is refused when it finishes later.
    auto beforeRebuild = n->search(QStringLiteral("antes"), 100ms);
    c.invalidate(lookup);
    test::processEvents();
    timers.advance(200ms);
    EXPECT_EQ(c.read(lookup).value(), QStringLiteral("inicial"));

    auto m = c.read(label.notifier());
    auto older = m->load(QStringLiteral("uno"), 300ms);
    auto newer = m->load(QStringLiteral("dos"), 100ms);
    timers.advance(400ms);
    EXPECT_EQ(c.read(label), QStringLiteral("dos"));
}

TEST_F(AsyncState, StreamProviderFollowsTheStream) {
    async::StreamController<int> source;
    // The stream controller is captured by reference and declared first, so it outlives both the
    // provider and the container that listens to it.
    state::StreamProvider<int> p{[&source](Ref) { return source.stream(); }};
    ProviderContainer c;
    EXPECT_TRUE(c.read(p).isLoading());
    source.add(1);
    EXPECT_EQ(c.read(p).value(), 1);
    source.addError(std::make_exception_ptr(std::runtime_error("corte")));
    EXPECT_TRUE(c.read(p).isError());
    // An error from the stream keeps the last value, and it does not end the subscription: the
    // next event turns the state back into data.
    EXPECT_EQ(c.read(p).value(), 1);
    source.add(2);
    EXPECT_TRUE(c.read(p).isData());
    c.dispose();
    EXPECT_FALSE(source.hasListener());
}
