/*
 * Verifies how the websocket endpoint is derived from the API base URL, and how the connection URL
 * is then built from it. The derivation is checked directly and through the stored setting, which
 * is shared state that the test puts back afterwards.
 */
#include "core/network/realtime_config.h"

#include "core/config/settings.h"
#include "core/realtime/reverb_client.h"

#include <gtest/gtest.h>

TEST(RealtimeConfigTest, SchemeHostAndPortFollowTheBaseUrl) {
    struct Case {
        const char *baseUrl;
        RealtimeConfig expected;
    };
    // Only scheme and host carry over. The port depends on the scheme alone, so 8443 and 8000 are
    // dropped in favour of 443 and 8080, and the path is ignored.
    const Case cases[] = {
        {"https://api.velmora.app", {"wss", "api.velmora.app", 443}},
        {"https://api.velmora.app:8443/v1/", {"wss", "api.velmora.app", 443}},
        {"HTTPS://Api.Velmora.App", {"wss", "api.velmora.app", 443}},
        {"http://localhost:8000/api", {"ws", "localhost", 8080}},
        {"http://10.0.0.5", {"ws", "10.0.0.5", 8080}},
    };
    const QUrl before = settings::apiBaseUrl();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.baseUrl);
        EXPECT_EQ(RealtimeConfig::fromBaseUrl(QUrl(c.baseUrl)), c.expected);
        settings::setApiBaseUrl(QUrl(c.baseUrl));
        EXPECT_EQ(RealtimeConfig::current(), c.expected);
    }
    // Reached even after a mismatch, because EXPECT does not leave the test.
    settings::setApiBaseUrl(before);
}

TEST(RealtimeConfigTest, ConnectionUrlCarriesTheKeyAndProtocol) {
    EXPECT_EQ(ReverbClient::connectionUrl(RealtimeConfig::fromBaseUrl(QUrl("https://api.velmora.app/v1")),
                                          "abcdefghijklmnopqrstu12")
                  .toString(),
              "wss://api.velmora.app:443/app/abcdefghijklmnopqrstu12?client=velmora-desktop&version=1.0&protocol=7");
    EXPECT_EQ(settings::realtimeAppKey().size(), 23);
}
