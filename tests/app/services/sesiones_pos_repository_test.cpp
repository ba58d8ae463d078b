// SesionesPosRepository against the fake service.
#include "providers/sesiones_pos_providers.h"

#include "app_fixture.h"
#include "core/json/json_read.h"

using test::Answer;

class SesionesPosRepositoryTest : public test::AppFixture {
protected:
    std::shared_ptr<SesionesPosRepository> repo() {
        return container().read(sesiones_pos_providers::sesionesPosRepositoryProvider);
    }
};

// Creating reads two keys and ignores the extra one. Pairing returns the id from its own answer,
// here ses-otra, which differs from ses-1 so that the two cannot be confused.
TEST_F(SesionesPosRepositoryTest, CreatesAndConfirmsSessions) {
    service.on("POST", "/sesiones-pos", Answer::json(201, {{"id", "ses-1"}, {"pairing_token", "pt-abc"}, {"extra", 1}}));
    service.on("POST", "/sesiones-pos/parear", Answer::json({{"id", "ses-otra"}}));

    EXPECT_EQ(test::runSync(repo()->crear()), (SesionPosModel{"ses-1", "pt-abc"}));
    EXPECT_EQ(test::runSync(repo()->parear("pt-abc")), "ses-otra");

    // The requests are in the order sent: the creation, then the pairing with its token.
    const auto log = service.requests();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].target, "/sesiones-pos");
    EXPECT_EQ(log[0].body, "");
    EXPECT_EQ(log[1].target, "/sesiones-pos/parear");
    EXPECT_EQ(log[1].body, R"({"pairing_token":"pt-abc"})");
    EXPECT_EQ(log[1].header("content-type"), "application/json");
    EXPECT_EQ(repo(), repo()); // one repository for the run
}

// A good status is not enough: a missing token, a numeric id and a null token each make the
// creation fail, and a pairing answer without an id fails as well.
TEST_F(SesionesPosRepositoryTest, MalformedAnswersAndRefusalsFail) {
    for (const auto &answer : {nlohmann::ordered_json{{"id", "s"}}, nlohmann::ordered_json{{"id", 1}, {"pairing_token", "p"}},
                               nlohmann::ordered_json{{"id", "s"}, {"pairing_token", nullptr}}}) {
        service.on("POST", "/sesiones-pos", Answer::json(answer));
        EXPECT_THROW(test::runSync(repo()->crear()), json_read::TypeError) << answer.dump();
    }
    service.on("POST", "/sesiones-pos/parear", Answer::json({{"ok", true}}));
    EXPECT_THROW(test::runSync(repo()->parear("p")), json_read::TypeError);
    service.on("POST", "/sesiones-pos/parear", Answer::json(404, {{"message", "Sesión no encontrada"}}));
    // Caught by hand because the status has to be read from the error. ADD_FAILURE covers the case
    // where nothing is thrown.
    try {
        test::runSync(repo()->parear("p"));
        ADD_FAILURE() << "no error";
    } catch (const ApiError &e) {
        EXPECT_EQ(e.status(), 404);
    }
}
