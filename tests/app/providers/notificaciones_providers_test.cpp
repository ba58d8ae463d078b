// The business's notices: read as the service sends them; any failure is the empty list, marked
// as a failed read.
#include "providers/notificaciones_providers.h"

#include "app_fixture.h"
#include "signed_in.h"

using test::Answer;

// Ana is signed in through a provider override, so the test scripts no login and only the notices
// are asked for.
class NotificacionesProvidersTest : public test::AppFixture {
protected:
    std::vector<state::Override> overrides() override { return {test::signedInAs(test::user("Ana"))}; }

    // Invalidating first makes each call compute the provider anew; otherwise a later call could
    // return the value kept from an earlier answer and the failure cases would not be exercised.
    NotificacionesModel leer() {
        container().invalidate(notificaciones_providers::notificacionesProvider);
        return test::runSync(container().read(notificaciones_providers::notificacionesProvider.future()));
    }
};

TEST_F(NotificacionesProvidersTest, TheListAsSentAndEveryFailureAsTheEmptyListOfAFailedRead) {
    // The second item has a null nivel and neither detalle nor cantidad, so null and absent fields
    // are both covered. The missing total must read as 0 although two items came.
    service.on("GET", "/notificaciones",
               Answer::json({{"data",
                              {{{"tipo", "stock"}, {"nivel", "alerta"}, {"titulo", "Sin stock"}, {"detalle", "3 artículos"},
                                {"cantidad", 3}},
                               {{"tipo", "point"}, {"titulo", "Cobro sin venta"}, {"nivel", nullptr}}}}}));
    const NotificacionesModel m = leer();
    EXPECT_EQ(m.total, 0); // not counted from the list
    ASSERT_EQ(m.data.size(), 2u);
    EXPECT_TRUE(m.data[0].esAlerta());
    EXPECT_EQ(m.data[0].cantidad, 3);
    // A null nivel reads as "aviso", which esAlerta() does not count as an alert.
    EXPECT_EQ(m.data[1].nivel, "aviso");
    EXPECT_EQ(m.data[1].detalle, "");
    EXPECT_EQ(m.data[1].cantidad, 0);
    EXPECT_FALSE(m.data[1].esAlerta());
    EXPECT_FALSE(m.lecturaFallida);

    // Each row fails at another point: the status, a body with a total but no list, one bad item
    // inside a list, and a connection with no answer at all.
    const struct {
        const char *caso;
        Answer answer;
    } fallas[] = {
        {"error answer", Answer::json(500, {{"message", "caído"}})},
        {"no list", Answer::json({{"total", 4}})},
        {"an item without a title", Answer::json({{"total", 1}, {"data", {{{"tipo", "stock"}}}}})},
        {"no answer", Answer::dropped()},
    };
    for (const auto &f : fallas) {
        SCOPED_TRACE(f.caso);
        service.on("GET", "/notificaciones", f.answer);
        // The whole model is compared, so nothing of a half-read answer may remain: the total of 4
        // sent without a list must come back as 0.
        EXPECT_EQ(leer(), NotificacionesModel{.lecturaFallida = true});
        // The failure travels as data, not as a provider error; lecturaFallida is what tells it
        // from a business with no notices.
        EXPECT_FALSE(container().read(notificaciones_providers::notificacionesProvider).hasError());
    }
}

class NotificacionesDeUnNegocioTest : public test::AppFixture {
protected:
    // The override and the test body start from the same user, so each step below changes only the
    // field it means to change.
    static UserModel ana() {
        UserModel u = test::user("Ana");
        u.tenantId = QStringLiteral("t1");
        u.nombreComercio = QStringLiteral("Gym");
        return u;
    }
    std::vector<state::Override> overrides() override { return {test::signedInAs(ana())}; }
};

TEST_F(NotificacionesDeUnNegocioTest, ReadAgainOnlyWhenTheUserOrTheBusinessNameChanges) {
    service.on("GET", "/notificaciones", Answer::json({{"total", 2}, {"data", nlohmann::ordered_json::array()}}));
    const auto pedidos = [&] { return service.requests("GET", "/notificaciones").size(); };
    using Estado = state::AsyncValue<NotificacionesModel>;
    // Kept for the whole test: while something listens, the provider reacts to a change of user by
    // itself, without a read.
    async::Subscription bell =
        container().listen<Estado>(notificaciones_providers::notificacionesProvider, [](const Estado *, const Estado &) {});
    ASSERT_TRUE(test::waitUntil([&] { return pedidos() == 1; }));
    auto auth = container().read(auth_controller::authControllerProvider.notifier());

    // The qualified call is needed because the new variable hides the function of the same name.
    UserModel ana = NotificacionesDeUnNegocioTest::ana();
    ana.permissions = QStringList{QStringLiteral("consultar_ventas")};
    auth->setState(state::AsyncValue<std::optional<UserModel>>::data(ana));
    // An unwanted request would go out asynchronously, so pending events run before the count is
    // checked.
    test::processEvents();
    EXPECT_EQ(pedidos(), 1u) << "another permission is not a reason to ask";

    ana.nombreComercio = QStringLiteral("Gym Centro");
    auth->setState(state::AsyncValue<std::optional<UserModel>>::data(ana));
    EXPECT_TRUE(test::waitUntil([&] { return pedidos() == 2; })) << "the business was renamed";
    // The request being recorded does not mean its answer was read, so this waits for the total of
    // 2 as well.
    EXPECT_TRUE(test::waitUntil([&] {
        const auto s = container().read(notificaciones_providers::notificacionesProvider);
        return s.isData() && s.value().total == 2;
    }));

    // Signing out gives the default model, with lecturaFallida false: having nobody to ask for is
    // not a failed read.
    auth->setState(state::AsyncValue<std::optional<UserModel>>::data(std::nullopt));
    EXPECT_TRUE(test::waitUntil([&] {
        const auto s = container().read(notificaciones_providers::notificacionesProvider);
        return s.isData() && s.value() == NotificacionesModel{};
    })) << "signed out: the empty list";
    EXPECT_EQ(pedidos(), 2u) << "nobody to ask for";

    UserModel beto = test::user("Beto");
    beto.id = QStringLiteral("u2");
    auth->setState(state::AsyncValue<std::optional<UserModel>>::data(beto));
    EXPECT_TRUE(test::waitUntil([&] { return pedidos() == 3; })) << "another user signed in";
}
