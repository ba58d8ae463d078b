/*
 * Runs SecureStorageService against a fake key store and a fake machine lookup. The device id
 * tests follow its order of choice: the stored value first, then an id derived from the machine
 * identifier, then a random one, with a new id written back. The rest cover store failures,
 * entries that must not touch each other, and tablet token reads that overlap. Many calls use
 * separate service objects, so what those calls share cannot live in one object.
 */
#include "services/secure_storage_service.h"

#include "app_fixture.h"

#include "core/async/tasks.h"
#include "core/platform/platform.h"

#include <QUuid>

using SecureStorage = test::AppFixture;

namespace secure_storage_test {

// A store whose reads wait until the test lets them go, as a keychain answers later.
class StoreThatHoldsReads : public test::FakeSecureStore {
public:
    // The call is noted before the wait, so a test can count reads that have not been answered
    // yet. The value is looked up only after the release and therefore reflects writes made in the
    // meantime.
    platform::Task<std::optional<QString>> read(const QString &key) override {
        calls.push_back(QStringLiteral("read ") + key);
        co_await held.wait();
        if (!values.contains(key)) co_return std::nullopt;
        co_return values.value(key);
    }
    // Has to be notified again for reads that begin after an earlier release.
    async::Waiters held;
};

// Each call has its own service object, kept alive by the coroutine while the read is pending. The
// result goes through the pointer, so the variable behind it must outlive the task.
async::Task<void> readTabletTokenInto(std::optional<QString> *into) {
    const SecureStorageService service;
    auto read = service.getTabletToken();
    *into = co_await std::move(read);
}

} // namespace secure_storage_test

// A version 5 UUID is computed from its input, so the same machine gets the same id every time.
// The expected ids show the version as the first digit of the third group: 52ee, 5a55, 5174. The
// vector with ñ also fixes how text outside ASCII is encoded.
TEST_F(SecureStorage, DeviceIdIsTheVersion5UuidOfTheMachineIdentifier) {
    const std::pair<const char *, const char *> vectors[] = {
        {"3d1219c7c4c5404aaa1f6d2a48adfda4", "823f821f-c4d5-52ee-9a9d-f252d0d9ebd0"},
        {"https://example.com", "4fd35a71-71ef-5a55-a9d9-aa75c889a6d0"},
        {"C02XL0GHJGH6-ñ", "59c1f4ca-6e4d-5174-8f95-692d5da60277"},
    };
    for (const auto &[guid, expected] : vectors) {
        SCOPED_TRACE(guid);
        // An id left from the previous round would be returned as stored, and the new identifier
        // would never be used.
        fakes.secureStore->values.clear();
        fakes.deviceInfo->guid = QString::fromUtf8(guid);
        SecureStorageService s;
        EXPECT_EQ(test::runSync(s.getOrCreateDeviceId()), QString::fromLatin1(expected));
        EXPECT_EQ(fakes.secureStore->values.value("device_id"), QString::fromLatin1(expected));
    }
    // Lost from the keychain: the same id comes back.
    fakes.secureStore->values.clear();
    // The identifier is still that of the last round of the loop; this guards the expected id
    // below if the vectors are reordered.
    ASSERT_EQ(fakes.deviceInfo->guid, QString::fromUtf8("C02XL0GHJGH6-ñ"));
    EXPECT_EQ(test::runSync(SecureStorageService().getOrCreateDeviceId()),
              QStringLiteral("59c1f4ca-6e4d-5174-8f95-692d5da60277"));
}

// The stored value is not checked for being a UUID, and an entry with an empty value still counts
// as stored. The lookup counter must not move in either case.
TEST_F(SecureStorage, StoredDeviceIdIsReturnedAsStoredWithoutALookup) {
    for (const QString &stored : {QStringLiteral("no-es-un-uuid"), QString()}) {
        fakes.secureStore->values.insert("device_id", stored);
        const int lookups = fakes.deviceInfo->lookups;
        EXPECT_EQ(test::runSync(SecureStorageService().getOrCreateDeviceId()), stored);
        EXPECT_EQ(fakes.deviceInfo->lookups, lookups);
    }
}

// A failed lookup, a missing identifier and an empty one all lead to a random id. The second call
// must return the first one's id, which it can only do if that was stored.
TEST_F(SecureStorage, WithoutAMachineIdentifierARandomIdIsStoredOnce) {
    struct Case {
        const char *name;
        std::optional<QString> guid;
        bool fail;
    };
    for (const Case &c : {Case{"lookup fails", std::nullopt, true}, Case{"no identifier", std::nullopt, false},
                          Case{"empty identifier", QString(), false}}) {
        SCOPED_TRACE(c.name);
        fakes.secureStore->values.clear();
        fakes.deviceInfo->guid = c.guid;
        fakes.deviceInfo->fail = c.fail;
        SecureStorageService s;
        const QString id = test::runSync(s.getOrCreateDeviceId());
        EXPECT_EQ(QUuid(id).version(), QUuid::Random);
        EXPECT_EQ(test::runSync(s.getOrCreateDeviceId()), id);
    }
}

// With no machine identifier every generated id is different, so two calls that each made their
// own would disagree. With an identifier both would derive the same value and hide the mistake.
TEST_F(SecureStorage, OverlappingFirstCallsShareTheStoredId) {
    fakes.deviceInfo->guid.reset();
    SecureStorageService a, b;
    auto first = a.getOrCreateDeviceId();
    // Begun before the first task has been run to its end, and from another object.
    auto second = b.getOrCreateDeviceId();
    const QString one = test::runSync(std::move(first));
    const QString two = test::runSync(std::move(second));
    EXPECT_EQ(one, two);
    EXPECT_EQ(fakes.secureStore->values.value("device_id"), one);
    EXPECT_EQ(std::count(fakes.secureStore->calls.begin(), fakes.secureStore->calls.end(), QString("write device_id")), 1);
}

// An id that could not be stored is not returned as if it had been: the error is passed on.
TEST_F(SecureStorage, StoreFailuresReachTheCaller) {
    fakes.secureStore->failWrites = true;
    EXPECT_THROW(test::runSync(SecureStorageService().getOrCreateDeviceId()), platform::PlatformError);
    EXPECT_THROW(test::runSync(SecureStorageService().saveTabletToken("t")), platform::PlatformError);
    fakes.secureStore->failReads = true;
    EXPECT_THROW(test::runSync(SecureStorageService().getTabletToken()), platform::PlatformError);
}

TEST_F(SecureStorage, EntriesAreKeptApartAndPairingGoesInOrder) {
    SecureStorageService s;
    test::runSync(s.saveToken("tok"));
    test::runSync(s.saveTabletToken("tablet"));
    test::runSync(s.saveDeviceNombre(""));
    test::runSync(s.savePairingSession("ses-1", "pair-1"));
    EXPECT_EQ(test::runSync(s.getPairingSessionId()), "ses-1");
    EXPECT_EQ(test::runSync(s.getPairingSessionToken()), "pair-1");
    EXPECT_EQ(test::runSync(s.getDeviceNombre()), QString(""));

    test::runSync(s.deleteToken());
    EXPECT_EQ(test::runSync(s.getToken()), std::nullopt);
    EXPECT_EQ(test::runSync(s.getTabletToken()), "tablet");

    // Forgets the earlier calls, so that the list below holds only the deletions. The session id
    // goes first and its token second, and the repeat sends both again without looking whether
    // they exist.
    fakes.secureStore->calls.clear();
    test::runSync(s.deletePairingSession());
    test::runSync(s.deletePairingSession()); // nothing left: still fine
    EXPECT_EQ(fakes.secureStore->calls,
              (std::vector<QString>{"delete sesion_pos_id", "delete sesion_pos_pairing_token", "delete sesion_pos_id",
                                    "delete sesion_pos_pairing_token"}));
}

TEST_F(SecureStorage, OverlappingTabletTokenReadsAskTheStoreOnceAndAWriteMakesTheNextReadAskAgain) {
    using namespace secure_storage_test;
    auto store = std::make_shared<StoreThatHoldsReads>();
    store->values.insert("tablet_token", "tab-1");
    platform::Services services = fakes.services();
    services.secureStore = store;
    platform::setServices(services);
    const auto reads = [&] { return std::count(store->calls.begin(), store->calls.end(), QString("read tablet_token")); };

    // The start switch and the update gate ask at the same time: one read answers both.
    std::optional<QString> first, second;
    auto a = readTabletTokenInto(&first);
    auto b = readTabletTokenInto(&second);
    // Both tasks have already started and neither has been answered, so a count of one means the
    // second joined the first.
    EXPECT_EQ(reads(), 1);
    store->held.notifyAll();
    test::runSync(std::move(a));
    test::runSync(std::move(b));
    EXPECT_EQ(first, "tab-1");
    EXPECT_EQ(second, "tab-1");

    // A read that began before a removal answers no read asked after it.
    std::optional<QString> before = QStringLiteral("unset"), after = QStringLiteral("unset");
    auto c = readTabletTokenInto(&before);
    // Only reads are held by this store, so the removal finishes while the read before it is still
    // waiting.
    test::runSync(SecureStorageService().deleteTabletToken());
    auto d = readTabletTokenInto(&after);
    // One shared read, the one before the removal and the one after it. Had the last joined the
    // pending read, the count would be 2.
    EXPECT_EQ(reads(), 3);
    store->held.notifyAll();
    test::runSync(std::move(c));
    test::runSync(std::move(d));
    // The variable began as "unset", so nullopt can only have come from the read.
    EXPECT_EQ(after, std::nullopt);

    // Settled reads are not kept: the next one asks the store again.
    store->values.insert("tablet_token", "tab-2");
    std::optional<QString> later;
    auto e = readTabletTokenInto(&later);
    store->held.notifyAll();
    test::runSync(std::move(e));
    EXPECT_EQ(later, "tab-2");
    EXPECT_EQ(reads(), 4);
    // Undoes the swap made above, so the fixture's own store is in use again.
    platform::setServices(fakes.services());
}
