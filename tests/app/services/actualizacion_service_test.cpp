/*
 * Checks the update service against the fake HTTP service and the fake address launcher. The tests
 * take the service from the container, script the answers it will get, run its tasks to the end
 * and then read back the recorded requests or opened addresses. They fix that the version query
 * stays anonymous, that a failed query gives an empty result and no exception, and that only https
 * addresses are opened.
 */
#include "services/actualizacion_service.h"

#include "providers/auth_providers.h"
#include "app_fixture.h"

using test::Answer;

namespace {

const nlohmann::ordered_json kPublicada{{"version", "1.4.0"},
                                        {"ultima_build", 4},
                                        {"url_descarga", "https://descargas.example.com/velmora.dmg"}};

class Actualizacion : public test::AppFixture {
protected:
    std::shared_ptr<ActualizacionService> servicio() {
        return container().read(actualizacion_service::actualizacionServiceProvider);
    }
};

} // namespace

TEST_F(Actualizacion, AsksForTheVersionWithoutTheSignInToken) {
    service.on("GET", "/app-version", Answer::json(kPublicada));
    service.on("GET", "/me", Answer::json({{"id", "u"}}));
    auto shared = container().read(auth_providers::apiClientProvider);
    // The token is set before the query; otherwise the missing authorization header below would
    // prove nothing.
    shared->setToken(QStringLiteral("tok-secreto"));

    const auto v = test::runSync(servicio()->consultar());
    ASSERT_TRUE(v);
    EXPECT_EQ(v->ultimaBuild, 4);
    // Taken before the "/me" call, which then becomes the last request.
    const auto r = service.last();
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.path, "/app-version");
    EXPECT_EQ(r.query, "producto=gimnasio&plataforma=mac");
    EXPECT_EQ(r.header("accept"), "application/json");
    EXPECT_FALSE(r.hasHeader("authorization"));

    // The shared client, meanwhile, still signs its own requests.
    test::runSync(shared->get(QStringLiteral("/me")));
    EXPECT_EQ(service.last().header("authorization"), "Bearer tok-secreto");
}

TEST_F(Actualizacion, AnyFailureAnswersNone) {
    // One answer is used per call, in this order: an error status, text that is not JSON, a build
    // number sent as the string "4", and a cut connection.
    service.on("GET", "/app-version",
               std::vector<Answer>{Answer::json(500, {{"message", "caído"}}), Answer::text(200, "no es json"),
                                   Answer::json({{"version", "1"}, {"ultima_build", "4"}}), Answer::dropped()});
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(test::runSync(servicio()->consultar())) << i;
    service.stop();
    EXPECT_FALSE(test::runSync(servicio()->consultar()));
}

TEST_F(Actualizacion, OpensOnlySecureDownloadAddresses) {
    EXPECT_TRUE(test::runSync(servicio()->abrirDescarga(QStringLiteral("https://descargas.example.com/a.dmg"))));
    for (const char *address : {"http://descargas.example.com/a.dmg", "file:///tmp/a.dmg", "/a.dmg", ""})
        EXPECT_FALSE(test::runSync(servicio()->abrirDescarga(QString::fromLatin1(address)))) << address;
    // Five calls were made but only one address is recorded, so the refused ones never got to the
    // launcher.
    ASSERT_EQ(fakes.urlLauncher->opened.size(), 1u);
    EXPECT_EQ(fakes.urlLauncher->opened[0], QUrl("https://descargas.example.com/a.dmg"));

    // A launcher that fails turns even an https address into false: the result needs both the
    // scheme and the launch to be good.
    fakes.urlLauncher->succeed = false;
    EXPECT_FALSE(test::runSync(servicio()->abrirDescarga(QStringLiteral("https://descargas.example.com/a.dmg"))));
}
