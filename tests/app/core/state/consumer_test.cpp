/*
 * Checks that a consumer runs its render callback again when a provider it watched changes, and
 * that it stops with its widget. Changes only mark the render as due; processEvents() runs it, so
 * several changes in one turn cost one render. Each render also decides anew which providers stay
 * watched.
 */
#include "run_sync.h"

#include "core/state/state.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {
struct ConsumerCounter : state::Notifier<int> {
    int build() override { return 0; }
    void increment() { setState(state() + 1); }
};
const state::NotifierProvider<ConsumerCounter> consumerCounterProvider;
} // namespace

TEST(Consumer, RendersOncePerTurnAndStopsWithTheWidget) {
    state::ProviderContainer c;
    state::ProviderScope scope(c);
    auto *widget = new QWidget;
    int renders = 0;
    int last = -1;
    // Declared before the consumer is made and captured by reference, because the callback needs
    // the pointer that new returns. The first render is started by hand afterwards.
    state::Consumer *consumer = nullptr;
    consumer = new state::Consumer(widget, [&] {
        ++renders;
        last = consumer->watch(consumerCounterProvider);
    });
    consumer->renderNow();
    auto counter = c.read(consumerCounterProvider.notifier());
    counter->increment();
    counter->increment();
    counter->increment();
    EXPECT_EQ(renders, 1); // not yet: the render waits for the next turn
    test::processEvents();
    EXPECT_EQ(renders, 2);
    EXPECT_EQ(last, 3);

    std::vector<int> heard;
    consumer->listen<int>(consumerCounterProvider, [&](const int *, const int &n) { heard.push_back(n); });
    delete widget;
    // The notifier belongs to the container, not to the widget, so it can still change after the
    // delete; neither the render nor the listener may run.
    counter->increment();
    test::processEvents();
    EXPECT_EQ(renders, 2);
    EXPECT_TRUE(heard.empty());
}

TEST(Consumer, DropsWatchesItNoLongerMakes) {
    state::ProviderContainer c;
    state::ProviderScope scope(c);
    int disposed = 0;
    state::ProviderFamily<int, int> item{[&disposed](state::Ref ref, int id) {
                                             ref.onDispose([&disposed] { ++disposed; });
                                             return id;
                                         },
                                         {.autoDispose = true}};
    QWidget widget;
    int id = 1;
    state::Consumer *consumer = nullptr;
    consumer = new state::Consumer(&widget, [&] { consumer->watch(item(id)); });
    consumer->renderNow();
    test::processEvents();
    EXPECT_TRUE(c.exists(item(1)));
    // The next render watches item(2) in place of item(1), which loses its only watcher and is
    // released.
    id = 2;
    consumer->renderNow();
    test::processEvents();
    EXPECT_FALSE(c.exists(item(1)));
    EXPECT_TRUE(c.exists(item(2)));
    EXPECT_EQ(disposed, 1);
}
