// The real Secret Service keychain, run by scripts/with-keyring inside a private session bus.
#include "plugins/keychain_store.h"
#include "run_sync.h"

#include <gtest/gtest.h>

using host::plugins::KeychainStore;

// Both stores use the same key under different service names, so the last read shows that
// overwriting and removing in one leaves the other's entry alone.
TEST(KeychainStore, WritesReadsAndDeletesEntriesOfItsOwnService) {
    KeychainStore store(QStringLiteral("velmora-test"));
    KeychainStore other(QStringLiteral("velmora-test-other"));

    // The ñ checks that text outside ASCII survives the round trip.
    test::runSync(store.write(QStringLiteral("auth_token"), QStringLiteral("tok-ñ-1")));
    test::runSync(other.write(QStringLiteral("auth_token"), QStringLiteral("other")));
    EXPECT_EQ(test::runSync(store.read(QStringLiteral("auth_token"))), QStringLiteral("tok-ñ-1"));

    test::runSync(store.write(QStringLiteral("auth_token"), QStringLiteral("tok-2")));
    EXPECT_EQ(test::runSync(store.read(QStringLiteral("auth_token"))), QStringLiteral("tok-2"));

    test::runSync(store.remove(QStringLiteral("auth_token")));
    // A removed entry reads as no value, which is distinct from an empty string.
    EXPECT_EQ(test::runSync(store.read(QStringLiteral("auth_token"))), std::nullopt);
    EXPECT_EQ(test::runSync(other.read(QStringLiteral("auth_token"))), QStringLiteral("other"));
}

TEST(KeychainStore, MissingEntriesReadAsNoneAndDeleteWithoutError) {
    KeychainStore store(QStringLiteral("velmora-test"));
    EXPECT_EQ(test::runSync(store.read(QStringLiteral("never-written"))), std::nullopt);
    // Removing an absent entry is accepted, so callers can clear a key without reading it first.
    EXPECT_NO_THROW(test::runSync(store.remove(QStringLiteral("never-written"))));
}
