#include "services/secure_storage_service.h"

#include "app_fixture.h"

#include <QUuid>

using SecureStorage = test::AppFixture;

TEST_F(SecureStorage, DeviceIdIsTheVersion5UuidOfTheMachineIdentifier) {
    const std::pair<const char *, const char *> vectors[] = {
        {"3d1219c7c4c5404aaa1f6d2a48adfda4", "823f821f-c4d5-52ee-9a9d-f252d0d9ebd0"},
        {"https://example.com", "4fd35a71-71ef-5a55-a9d9-aa75c889a6d0"},
        {"C02XL0GHJGH6-ñ", "59c1f4ca-6e4d-5174-8f95-692d5da60277"},
    };
    for (const auto &[guid, expected] : vectors) {
        SCOPED_TRACE(guid);
        fakes.secureStore->values.clear();
        fakes.deviceInfo->guid = QString::fromUtf8(guid);
        SecureStorageService s;
        EXPECT_EQ(test::runSync(s.getOrCreateDeviceId()), QString::fromLatin1(expected));
        EXPECT_EQ(fakes.secureStore->values.value("device_id"), QString::fromLatin1(expected));
    }
    // Lost from the keychain: the same id comes back.
    fakes.secureStore->values.clear();
    ASSERT_EQ(fakes.deviceInfo->guid, QString::fromUtf8("C02XL0GHJGH6-ñ"));
    EXPECT_EQ(test::runSync(SecureStorageService().getOrCreateDeviceId()),
              QStringLiteral("59c1f4ca-6e4d-5174-8f95-692d5da60277"));
}

TEST_F(SecureStorage, StoredDeviceIdIsReturnedAsStoredWithoutALookup) {
    for (const QString &stored : {QStringLiteral("no-es-un-uuid"), QString()}) {
        fakes.secureStore->values.insert("device_id", stored);
        const int lookups = fakes.deviceInfo->lookups;
        EXPECT_EQ(test::runSync(SecureStorageService().getOrCreateDeviceId()), stored);
        EXPECT_EQ(fakes.deviceInfo->lookups, lookups);
    }
}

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

TEST_F(SecureStorage, OverlappingFirstCallsShareTheStoredId) {
    fakes.deviceInfo->guid.reset();
    SecureStorageService a, b;
    auto first = a.getOrCreateDeviceId();
    auto second = b.getOrCreateDeviceId();
    const QString one = test::runSync(std::move(first));
    const QString two = test::runSync(std::move(second));
    EXPECT_EQ(one, two);
    EXPECT_EQ(fakes.secureStore->values.value("device_id"), one);
    EXPECT_EQ(std::count(fakes.secureStore->calls.begin(), fakes.secureStore->calls.end(), QString("write device_id")), 1);
}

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

    fakes.secureStore->calls.clear();
    test::runSync(s.deletePairingSession());
    test::runSync(s.deletePairingSession()); // nothing left: still fine
    EXPECT_EQ(fakes.secureStore->calls,
              (std::vector<QString>{"delete sesion_pos_id", "delete sesion_pos_pairing_token", "delete sesion_pos_id",
                                    "delete sesion_pos_pairing_token"}));
}
