// The business's notices: read as the service sends them; any failure is the empty list.
#include "providers/notificaciones_providers.h"

#include "app_fixture.h"
#include "signed_in.h"

using test::Answer;

class NotificacionesProvidersTest : public test::AppFixture {
protected:
    std::vector<state::Override> overrides() override { return {test::signedInAs(test::user("Ana"))}; }

    NotificacionesModel leer() {
        container().invalidate(notificaciones_providers::notificacionesProvider);
        return test::runSync(container().read(notificaciones_providers::notificacionesProvider.future()));
    }
};

TEST_F(NotificacionesProvidersTest, TheListAsSentAndEveryFailureAsTheEmptyList) {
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
    EXPECT_EQ(m.data[1].nivel, "aviso");
    EXPECT_EQ(m.data[1].detalle, "");
    EXPECT_EQ(m.data[1].cantidad, 0);
    EXPECT_FALSE(m.data[1].esAlerta());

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
        EXPECT_EQ(leer(), NotificacionesModel{});
        EXPECT_FALSE(container().read(notificaciones_providers::notificacionesProvider).hasError());
    }
}
