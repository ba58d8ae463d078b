// Reading the settings: the base URL must be an http(s) address with a host.
#include "core/config/settings.h"

#include <gtest/gtest.h>

TEST(Settings, BaseUrlIsAcceptedOnlyAsHttpOrHttpsWithAHost) {
    // The scheme may be in capitals and spaces around the address are tolerated, while a space
    // inside the host, as in the list below, is refused.
    for (const char *good : {"https://api.example.com", "http://127.0.0.1:8000/api/", "HTTPS://Api.Example.com/v1",
                             " https://api.example.com "}) {
        SCOPED_TRACE(good);
        ASSERT_TRUE(settings::parseApiBaseUrl(good).has_value());
        EXPECT_FALSE(settings::parseApiBaseUrl(good)->host().isEmpty());
    }
    // "http:/x" has an accepted scheme but only a path after it, so it fails for want of a host.
    for (const char *bad : {"", "notaurl", "ftp://x", "file:///tmp/x", "https://", "http:/x", "//api.example.com",
                            "api.example.com", "https://exa mple.com", "javascript:alert(1)"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(settings::parseApiBaseUrl(bad).has_value());
    }
}

TEST(Settings, ARefusedValueLeavesTheSettingsAsTheyWere) {
    const QUrl before = settings::apiBaseUrl();
    const QString keyBefore = settings::realtimeAppKey();
    // The key and the first URL are valid and come before the bad one, yet neither may be applied:
    // a single refused value discards the whole reading.
    const auto outcome =
        settings::readFromEnvironment({"velmora", "--realtime-key=k", "--api-url=https://ok.example.com", "--api-url=x"});
    EXPECT_EQ(outcome.kind, settings::ReadOutcome::refused);
    EXPECT_TRUE(outcome.message.startsWith("--api-url: \"x\"")) << outcome.message.toStdString();
    EXPECT_EQ(settings::apiBaseUrl(), before);
    EXPECT_EQ(settings::realtimeAppKey(), keyBefore);

    // Arguments count in order: whichever comes first, the bad URL or --help, decides the outcome.
    EXPECT_EQ(settings::readFromEnvironment({"velmora", "--api-url=x", "--help"}).kind, settings::ReadOutcome::refused);
    EXPECT_EQ(settings::readFromEnvironment({"velmora", "--help", "--api-url=x"}).kind, settings::ReadOutcome::help);
    EXPECT_EQ(settings::apiBaseUrl(), before);
}
