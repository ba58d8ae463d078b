// The provider container: building, watching, selecting, listening, invalidating, releasing.
#include "fake_timers.h"
#include "run_sync.h"

#include "core/state/state.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using state::AsyncValue;
using state::ProviderContainer;
using state::Ref;

namespace {

struct Counter : state::Notifier<int> {
    int build() override { return 0; }
    void increment() { setState(state() + 1); }
};

struct Profile {
    QString name;
    int age = 0;
    // Equality over both fields lets the container tell a real change from a repeated one: setting
    // an equal profile notifies nobody.
    bool operator==(const Profile &) const = default;
};

struct ProfileNotifier : state::Notifier<Profile> {
    Profile build() override { return {QStringLiteral("Ana"), 30}; }
    void set(Profile p) { setState(std::move(p)); }
};

} // namespace

TEST(Container, CreatesLazilyOncePerContainer) {
    int builds = 0;
    // Returns the build number, so the value read tells which build produced it: a repeated 1
    // means the stored state was used.
    state::Provider<int> p{[&builds](Ref) { return ++builds; }};
    ProviderContainer a, b;
    EXPECT_FALSE(a.exists(p));
    EXPECT_EQ(a.read(p), 1);
    EXPECT_EQ(a.read(p), 1);
    EXPECT_EQ(b.read(p), 2); // each container holds its own state
    EXPECT_EQ(builds, 2);
}

TEST(Container, WatchRebuildsTheDependentWhenTheDependencyChanges) {
    static const state::NotifierProvider<Counter> counter;
    int builds = 0;
    state::Provider<QString> label{[&builds](Ref ref) {
        ++builds;
        return QStringLiteral("n=%1").arg(ref.watch(counter));
    }};
    ProviderContainer c;
    EXPECT_EQ(c.read(label), QStringLiteral("n=0"));
    c.read(counter.notifier())->increment();
    // The label has no listener and no event is processed in between, so the read itself has to
    // notice the changed counter and rebuild.
    EXPECT_EQ(c.read(label), QStringLiteral("n=1")); // a read of a stale provider rebuilds it
    EXPECT_EQ(builds, 2);
}

TEST(Container, SelectRebuildsOnlyWhenTheSelectedPartChanges) {
    static const state::NotifierProvider<ProfileNotifier> profile;
    int builds = 0;
    state::Provider<QString> greeting{[&builds](Ref ref) {
        ++builds;
        // The selector narrows the dependency to the name. Going from Ana, 30 to Ana, 31 selects
        // an equal string, so the greeting is not built again.
        return QStringLiteral("Hola ") + ref.watch(profile.select([](const Profile &p) { return p.name; }));
    }};
    ProviderContainer c;
    // Keeps the greeting watched, so that a change rebuilds it during processEvents(). The build
    // counts below are checked before any further read could cause a rebuild.
    auto keep = c.listen<QString>(greeting, [](const QString *, const QString &) {});
    EXPECT_EQ(c.read(greeting), QStringLiteral("Hola Ana"));

    c.read(profile.notifier())->set({QStringLiteral("Ana"), 31}); // only the age changed
    test::processEvents();
    EXPECT_EQ(builds, 1);

    c.read(profile.notifier())->set({QStringLiteral("Bea"), 31});
    test::processEvents();
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(c.read(greeting), QStringLiteral("Hola Bea"));
}

TEST(Container, ListenReportsPreviousAndNextOnChangesOnly) {
    static const state::NotifierProvider<ProfileNotifier> profile;
    ProviderContainer c;
    std::vector<std::pair<int, int>> seen;
    auto sub = c.listen<Profile>(profile, [&](const Profile *prev, const Profile &next) {
        // The previous state comes as a pointer and may be null, which is recorded as -1. The
        // expected list has no -1, since each reported change had a state before it.
        seen.emplace_back(prev ? prev->age : -1, next.age);
    });
    auto n = c.read(profile.notifier());
    n->set({QStringLiteral("Ana"), 31});
    n->set({QStringLiteral("Ana"), 31}); // equal: no call
    n->set({QStringLiteral("Ana"), 32});
    sub.cancel();
    n->set({QStringLiteral("Ana"), 40}); // no longer listening
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{30, 31}, {31, 32}}));
}

TEST(Container, OnDisposeRunsOnInvalidateAndOnRelease) {
    std::vector<QString> events;
    state::Provider<int> p{[&events](Ref ref) {
        events.push_back(QStringLiteral("build"));
        ref.onDispose([&events] { events.push_back(QStringLiteral("dispose")); });
        return 1;
    }};
    {
        // The inner block destroys the container before the events are compared, which gives the
        // last "dispose". The list is declared outside because the callbacks still write to it
        // during that destruction.
        ProviderContainer c;
        c.read(p);
        c.invalidate(p);
        c.read(p);
    }
    EXPECT_EQ(events, (std::vector<QString>{"build", "dispose", "build", "dispose"}));
}

TEST(Container, AutoDisposeReleasesWhenTheLastListenerGoes) {
    int disposed = 0;
    state::Provider<int> kept{[](Ref) { return 1; }};
    state::Provider<int> released{[&disposed](Ref ref) {
                                      ref.onDispose([&disposed] { ++disposed; });
                                      return 2;
                                  },
                                  {.autoDispose = true}};
    ProviderContainer c;
    auto a = c.listen<int>(released, [](const int *, const int &) {});
    auto b = c.listen<int>(released, [](const int *, const int &) {});
    c.read(kept);
    a.cancel();
    test::processEvents();
    EXPECT_TRUE(c.exists(released)); // one listener is left
    b.cancel();
    test::processEvents();
    EXPECT_FALSE(c.exists(released));
    EXPECT_EQ(disposed, 1);
    EXPECT_TRUE(c.exists(kept));
}

TEST(Container, AutoDisposeDependencyLivesWhileItsDependentDoes) {
    // Nothing listens to the leaf directly; only the watch made while building the parent keeps
    // this auto-dispose provider alive.
    state::Provider<int> leaf{[](Ref) { return 5; }, {.autoDispose = true}};
    state::Provider<int> parent{[&leaf](Ref ref) { return ref.watch(leaf) * 2; }, {.autoDispose = true}};
    ProviderContainer c;
    auto sub = c.listen<int>(parent, [](const int *, const int &) {});
    EXPECT_EQ(c.read(parent), 10);
    test::processEvents();
    EXPECT_TRUE(c.exists(leaf));
    sub.cancel();
    test::processEvents();
    // A second turn, because the leaf loses its last watcher only when the parent is released, and
    // its own release check can come after that.
    test::processEvents();
    EXPECT_FALSE(c.exists(parent));
    EXPECT_FALSE(c.exists(leaf));
}

TEST(Container, FamilyKeepsOneStatePerArgumentAndInvalidatesThemAll) {
    std::map<QString, int> builds;
    state::ProviderFamily<QString, QString> upper{[&builds](Ref, QString id) {
        // Counted per argument, so the test can tell a rebuild of one key from a rebuild of the
        // whole family.
        ++builds[id];
        return id.toUpper();
    }};
    ProviderContainer c;
    EXPECT_EQ(c.read(upper(QStringLiteral("a"))), QStringLiteral("A"));
    EXPECT_EQ(c.read(upper(QStringLiteral("b"))), QStringLiteral("B"));
    EXPECT_EQ(c.read(upper(QStringLiteral("a"))), QStringLiteral("A"));
    EXPECT_EQ(builds[QStringLiteral("a")], 1);

    c.invalidate(upper(QStringLiteral("a"))); // one key
    c.read(upper(QStringLiteral("a")));
    c.read(upper(QStringLiteral("b")));
    EXPECT_EQ(builds[QStringLiteral("a")], 2);
    // The count for "b" is still 1: invalidating one argument leaves the states of the others in
    // place.
    EXPECT_EQ(builds[QStringLiteral("b")], 1);

    c.invalidateFamily(upper); // every key
    c.read(upper(QStringLiteral("a")));
    c.read(upper(QStringLiteral("b")));
    EXPECT_EQ(builds[QStringLiteral("a")], 3);
    EXPECT_EQ(builds[QStringLiteral("b")], 2);
}

TEST(Container, OverridesReplaceProvidersAndFamilies) {
    state::Provider<int> answer{[](Ref) { return 1; }};
    state::ProviderFamily<int, int> doubled{[](Ref, int n) { return n * 2; }};
    // Overrides are given at construction and hold for this container only. The family override
    // replaces the function for any argument, so 3 gives -3 and not 6, while the plain container
    // still answers 1.
    ProviderContainer c({answer.overrideWithValue(42), doubled.overrideWith([](Ref, int n) { return -n; })});
    EXPECT_EQ(c.read(answer), 42);
    EXPECT_EQ(c.read(doubled(3)), -3);
    ProviderContainer plain;
    EXPECT_EQ(plain.read(answer), 1);
}

TEST(Container, CircularDependencyFailsInsteadOfLooping) {
    // A level of indirection: the provider calls body, which is filled in once self exists and
    // watches self again. The read therefore asks for a provider that is still being built, and
    // has to throw instead of recursing without end.
    static std::function<int(Ref)> body;
    static const state::Provider<int> self{[](Ref ref) { return body(ref); }};
    body = [](Ref ref) { return ref.watch(self) + 1; };
    ProviderContainer c;
    EXPECT_THROW(c.read(self), state::CircularDependencyError);
}

TEST(Container, ListenersHearOfASynchronousBuildOnlyAfterItReturns) {
    // A listener that reads the provider again while it is being built must not see a cycle.
    static int builds = 0;
    // This coroutine never suspends, so its result is ready while the provider is still being
    // built. That is the moment at which a listener called too early would find the build
    // unfinished.
    static const state::FutureProvider<int> ready{[](Ref) -> async::Task<int> { co_return ++builds; }};
    ProviderContainer c;
    std::vector<int> seen;
    auto sub = c.listen<AsyncValue<int>>(ready, [&](auto *, const AsyncValue<int> &next) {
        // Reads the same provider from within its own notification, which works only once the
        // build has returned.
        if (next.hasValue()) seen.push_back(c.read(ready).value());
    });
    c.invalidate(ready);
    test::processEvents();
    // Build 1 happens when the listener is added and is not reported to it. The invalidation leads
    // to build 2, which must be heard exactly once.
    EXPECT_EQ(seen, std::vector<int>{2});
}
