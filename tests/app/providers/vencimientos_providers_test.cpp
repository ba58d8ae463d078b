// The expiration lists: one request per state, released when nothing watches them.
#include "providers/vencimientos_providers.h"

#include "app_fixture.h"
#include "signed_in.h"

using test::Answer;
using OJ = nlohmann::ordered_json;

namespace vencimientos_test {

// The list is empty because the tests tell the answers apart by the counts in the summary.
OJ respuestaDeVencimientos(int porVencer, int vencidos) {
    return {{"data", OJ::array()},
            {"resumen", {{"por_vencer", porVencer}, {"vencidos", vencidos}}},
            {"aviso_dias", 7},
            {"dias_vencidos", 30}};
}

class VencimientosProvidersTest : public test::AppFixture {
protected:
    std::vector<state::Override> overrides() override { return {test::signedInAs(test::user("Ana"))}; }
};

TEST_F(VencimientosProvidersTest, EachStateAsksForItsOwnListAndIsReleasedWhenUnwatched) {
    // The answer depends on the query: por_vencer is 1 for "vencidos" and 4 otherwise, so the
    // value read shows which request it came from.
    service.on("GET", "/gimnasio/vencimientos", [](const test::RecordedRequest &r) {
        return r.query == "estado=vencidos" ? Answer::json(respuestaDeVencimientos(1, 5))
                                            : Answer::json(respuestaDeVencimientos(4, 5));
    });
    using vencimientos_providers::vencimientosProvider;
    using Estado = state::AsyncValue<VencimientosModel>;
    // Only the "por_vencer" list is watched; "vencidos" is read below without a listener.
    async::Subscription watcher =
        container().listen<Estado>(vencimientosProvider(QStringLiteral("por_vencer")), [](const Estado *, const Estado &) {});
    const VencimientosModel porVencer =
        test::runSync(container().read(vencimientosProvider(QStringLiteral("por_vencer")).future()));
    EXPECT_EQ(porVencer.porVencer, 4);
    EXPECT_EQ(service.last().query, "estado=por_vencer");
    EXPECT_EQ(test::runSync(container().read(vencimientosProvider(QStringLiteral("vencidos")).future())).porVencer, 1);
    EXPECT_EQ(service.last().query, "estado=vencidos");
    // One request for each state: listening and then reading the same state share a single one.
    EXPECT_EQ(service.requests().size(), 2u);

    // Watched: read again without a request. Unwatched: released, so the next read asks again.
    test::runSync(container().read(vencimientosProvider(QStringLiteral("por_vencer")).future()));
    EXPECT_EQ(service.requests().size(), 2u);
    // Assigning an empty subscription drops the listener. The release may wait for the event loop,
    // so events run before the next read.
    watcher = async::Subscription();
    test::processEvents();
    test::runSync(container().read(vencimientosProvider(QStringLiteral("por_vencer")).future()));
    EXPECT_EQ(service.requests().size(), 3u);
}

TEST_F(VencimientosProvidersTest, AFailedOrMalformedAnswerLeavesTheListFailed) {
    using vencimientos_providers::vencimientosProvider;
    // The second answer has status 200 but no "resumen": an incomplete body is an error too, not a
    // summary of zeros.
    const Answer fallas[] = {Answer::json(500, {{"message", "caído"}}),
                             Answer::json({{"data", OJ::array()}, {"aviso_dias", 7}, {"dias_vencidos", 30}})};
    for (const Answer &falla : fallas) {
        service.on("GET", "/gimnasio/vencimientos", falla);
        // Invalidates the lists of all states, so the second round asks again instead of meeting
        // the error kept from the first.
        container().invalidateFamily(vencimientosProvider);
        // Unlike a provider that turns failures into empty data, this one passes the error on to
        // whoever awaits it.
        EXPECT_ANY_THROW(test::runSync(container().read(vencimientosProvider(QStringLiteral("por_vencer")).future())));
    }
}

} // namespace vencimientos_test
