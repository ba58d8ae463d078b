/*
 * Reading the API client provider again gives the same client, so a token set through one read is
 * sent as the bearer header of a request made through the next read.
 */
#include "app_fixture.h"

#include "core/config/settings.h"
#include "providers/auth_providers.h"

class AuthProvidersTest : public test::AppFixture {};

TEST_F(AuthProvidersTest, OneSharedClientOverTheConfiguredService) {
    service.on("GET", "/me", test::Answer::json({{"id", "u1"}}));
    const auto client = container().read(auth_providers::apiClientProvider);
    ASSERT_TRUE(client);
    EXPECT_EQ(container().read(auth_providers::apiClientProvider), client);
    client->setToken(QStringLiteral("t"));
    test::runSync(container().read(auth_providers::apiClientProvider)->get("/me"));
    EXPECT_EQ(service.last().header("authorization"), "Bearer t");
}
