// The session scope: what a reset forgets, rebuilds or releases, and what it leaves alone.
#include "fake_timers.h"
#include "run_sync.h"

#include "core/state/state.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using state::AsyncValue;
using state::ProviderContainer;
using state::Ref;

namespace session_scope_test {

// Stands for the service: whose data it answers, and how often it was asked.
struct Business {
    QString name = QStringLiteral("A");
    int asked = 0;
};

async::Task<QString> figuresOf(std::shared_ptr<Business> b) {
    ++b->asked;
    const QString name = b->name;
    co_await async::sleep(10ms);
    co_return QStringLiteral("cifras de ") + name;
}

struct Cart : state::Notifier<QStringList> {
    QStringList build() override { return {}; }
    void set(QStringList items) { setState(std::move(items)); }
};

class SessionScope : public ::testing::Test {
protected:
    test::FakeTimers timers;
    test::FakeTimersScope scope{timers};
    std::shared_ptr<Business> business = std::make_shared<Business>();
};

TEST_F(SessionScope, AResetForgetsTheDataOfTheSessionBefore) {
    static const state::NotifierProvider<Cart> cart{{.sessionScoped = true}};
    static const state::Provider<int> cartSize{[](Ref ref) { return int(ref.watch(cart).size()); },
                                               {.sessionScoped = true}};
    static const state::Provider<QString> setting{[](Ref) { return QStringLiteral("ajuste"); }};
    auto b = business;
    const state::FutureProvider<QString> figures{[b](Ref) { return figuresOf(b); }, {.sessionScoped = true}};
    ProviderContainer c;
    std::vector<AsyncValue<QString>> seen;
    auto watchFigures = c.listen<AsyncValue<QString>>(figures, [&](auto *, const auto &s) { seen.push_back(s); });
    auto watchCart = c.listen<QStringList>(cart, [](auto *, auto &) {});
    timers.advance(10ms);
    auto oldCart = c.read(cart.notifier());
    oldCart->set({QStringLiteral("agua")});
    EXPECT_EQ(c.read(cartSize), 1);
    c.read(setting);

    business->name = QStringLiteral("B");
    seen.clear();
    c.resetSession(true); // a sign-in
    test::processEvents();
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(seen.front().isLoading());
    EXPECT_FALSE(seen.front().hasValue()) << "the loading state carries nothing of the session before";
    timers.advance(10ms);
    EXPECT_EQ(c.read(figures).value(), QStringLiteral("cifras de B"));
    EXPECT_TRUE(c.read(cart).isEmpty());
    EXPECT_FALSE(c.exists(cartSize)) << "nobody watched it: released";
    EXPECT_EQ(c.read(cartSize), 0);
    EXPECT_TRUE(c.exists(setting)) << "not session-scoped";

    // The notifier of the session before is cut off: a late write of it stores nothing.
    EXPECT_FALSE(oldCart->mounted());
    EXPECT_NE(c.read(cart.notifier()), oldCart);
    oldCart->set({QStringLiteral("tarde")});
    EXPECT_TRUE(c.read(cart).isEmpty());
}

TEST_F(SessionScope, AfterASignOutAWatchedProviderAsksNothingUntilRead) {
    auto b = business;
    const state::FutureProvider<QString> figures{[b](Ref) { return figuresOf(b); }, {.sessionScoped = true}};
    ProviderContainer c;
    auto sub = c.listen<AsyncValue<QString>>(figures, [](auto *, auto &) {});
    timers.advance(10ms);
    ASSERT_EQ(business->asked, 1);

    c.resetSession(false); // a sign-out, with the page still open
    test::processEvents();
    timers.advance(10ms);
    EXPECT_EQ(business->asked, 1);
    const auto s = c.read(figures); // read again: computed afresh, nothing of the session before
    EXPECT_TRUE(s.isLoading());
    EXPECT_FALSE(s.hasValue());
    EXPECT_EQ(business->asked, 2);
}

} // namespace session_scope_test
