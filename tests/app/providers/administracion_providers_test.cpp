// The month, grouping and list providers of the employees and reports sections.
#include "providers/empleados_providers.h"
#include "providers/reportes_providers.h"

#include "app_fixture.h"
#include "fake_timers.h"
#include "signed_in.h"

using test::Answer;

namespace {

using EstadoDeSesion = state::AsyncValue<std::optional<UserModel>>;

// The dates stay in January 2024 whatever month is requested. That does no harm, because the
// commission test looks at the address of each request and not at the contents of the answer.
nlohmann::ordered_json reporteVacio() {
    return {{"desde", "2024-01-01"}, {"hasta", "2024-01-31"}, {"empleados", nlohmann::json::array()}};
}

} // namespace

// Every test here starts signed in, with a fixed clock and empty reports already routed. The tests
// then change a notifier or the session, let events run, wait for the provider through settled,
// and inspect the last request or the value.
class AdministracionProvidersTest : public test::AppFixture {
protected:
    std::vector<state::Override> overrides() override {
        return {test::signedInAs(test::user("Ana", {"admin_comercio"}, {"Administrador"}))};
    }
    void SetUp() override {
        test::AppFixture::SetUp();
        // The providers start on the month of this date. February 2024 is in a leap year, so the
        // first range must end on the 29th, which a fixed 28 would miss.
        timers.setNow(QDateTime(QDate(2024, 2, 15), QTime(15, 0)));
        service.on("GET", "/empleados/comisiones", Answer::json(reporteVacio()));
        // One pattern answers all report groupings, so switching from rubro to zona needs no new
        // route.
        service.on("GET", "^/reportes/.*", Answer::json(nlohmann::json::array()));
    }
    // Reads the provider's future and runs it to completion, so a request made by a recalculation
    // is already recorded when the caller looks at service.last().
    template <typename T> T settled(const state::FutureProvider<T> &p) {
        return test::runSync(container().read(p.future()));
    }

    test::FakeTimers timers;
    // Members are built in order and destroyed in reverse, so the scope is set up from timers that
    // already exist and ends before they do. Swapping the two declarations would break both.
    test::FakeTimersScope scope{timers};
};

TEST_F(AdministracionProvidersTest, CommissionsFollowTheChosenMonth) {
    // The subscription is kept until the end of the test, so the provider has a listener while the
    // month changes. The callbacks are empty because only the requests matter.
    auto sub = container().listen<state::AsyncValue<ComisionesReporteModel>>(
        empleados_providers::comisionesReporteProvider, [](auto *, auto &) {});
    settled(empleados_providers::comisionesReporteProvider);
    EXPECT_EQ(service.last().target, "/empleados/comisiones?desde=2024-02-01&hasta=2024-02-29");

    auto mes = container().read(empleados_providers::comisionesMesProvider.notifier());
    // The steps add up rather than starting over: February goes to March, three steps back cross
    // the year into December 2023, and one step forward returns to January 2024.
    const struct {
        void (MesNotifier::*paso)();
        int veces;
        const char *target;
    } pasos[] = {
        {&MesNotifier::siguiente, 1, "/empleados/comisiones?desde=2024-03-01&hasta=2024-03-31"},
        {&MesNotifier::anterior, 3, "/empleados/comisiones?desde=2023-12-01&hasta=2023-12-31"},
        {&MesNotifier::siguiente, 1, "/empleados/comisiones?desde=2024-01-01&hasta=2024-01-31"},
    };
    for (const auto &p : pasos) {
        // The steps of a row are taken together before events run, and only the last request is
        // compared, so the months passed through on the way are not checked.
        for (int i = 0; i < p.veces; ++i) ((*mes).*p.paso)();
        test::processEvents();
        settled(empleados_providers::comisionesReporteProvider);
        EXPECT_EQ(service.last().target, p.target);
    }
    // The chosen month is held as its first day, and the range sent to the server is worked out
    // from it.
    EXPECT_EQ(container().read(empleados_providers::comisionesMesProvider), QDate(2024, 1, 1));
    EXPECT_EQ(container().read(reportes_providers::reporteMesProvider), QDate(2024, 2, 1))
        << "each report keeps its own month";
}

TEST_F(AdministracionProvidersTest, SalesReportFollowsGroupingAndMonth) {
    auto sub = container().listen<state::AsyncValue<std::vector<ReporteFilaModel>>>(
        reportes_providers::reporteDataProvider, [](auto *, auto &) {});
    settled(reportes_providers::reporteDataProvider);
    EXPECT_EQ(service.last().target, "/reportes/ventas-por-rubro?desde=2024-02-01&hasta=2024-02-29");

    // Only the path changes, to ventas-por-zona; the February range is kept.
    container().read(reportes_providers::reporteTipoProvider.notifier())->elegir(TipoReporte::zona);
    test::processEvents();
    settled(reportes_providers::reporteDataProvider);
    EXPECT_EQ(service.last().target, "/reportes/ventas-por-zona?desde=2024-02-01&hasta=2024-02-29");

    // A day in the middle of the month selects the whole month: 20 December becomes the 1st to the
    // 31st. The zona grouping chosen before stays in force.
    container().read(reportes_providers::reporteMesProvider.notifier())->elegir(QDate(2025, 12, 20));
    test::processEvents();
    settled(reportes_providers::reporteDataProvider);
    EXPECT_EQ(service.last().target, "/reportes/ventas-por-zona?desde=2025-12-01&hasta=2025-12-31");
}

TEST_F(AdministracionProvidersTest, AnotherSignInNeverSeesTheEmployeesOfTheOneBefore) {
    service.on("GET", "/empleados",
               Answer::json(nlohmann::json::array({{{"id", "e1"}, {"name", "De Gym Sur"}, {"email", "a@x"},
                                                     {"status", "active"}}})));
    auto sub = container().listen<state::AsyncValue<std::vector<EmpleadoModel>>>(
        empleados_providers::empleadosListProvider, [](auto *, auto &) {});
    EXPECT_EQ(settled(empleados_providers::empleadosListProvider).at(0).name, "De Gym Sur");

    // Signed out: nothing is asked for and nothing is shown.
    auto auth = container().read(auth_controller::authControllerProvider.notifier());
    // Forgets the request made for the first session, so the emptiness check below and the final
    // count cover only what happens from here on.
    service.clearRequests();
    // The session is replaced directly in the controller, so the test needs no login or logout
    // answers from the service.
    auth->setState(EstadoDeSesion::data(std::nullopt));
    test::processEvents();
    EXPECT_TRUE(settled(empleados_providers::empleadosListProvider).empty());
    EXPECT_TRUE(service.requests().empty());

    // Another business: asked for again.
    service.on("GET", "/empleados",
               Answer::json(nlohmann::json::array({{{"id", "e9"}, {"name", "De Gym Norte"}, {"email", "b@x"},
                                                     {"status", "active"}}})));
    UserModel otro = test::user("Bruno", {"admin_comercio"}, {"Administrador"});
    // The roles are the same as in the first session, so the id is set explicitly to make this a
    // different person rather than a renamed one.
    otro.id = "u2";
    auth->setState(EstadoDeSesion::data(otro));
    test::processEvents();
    EXPECT_EQ(settled(empleados_providers::empleadosListProvider).at(0).name, "De Gym Norte");
    // Counted since clearRequests, so it spans the signed-out stretch too: exactly one read for
    // the new session, with no repeats.
    EXPECT_EQ(service.requests("GET", "/empleados").size(), 1u);
}
