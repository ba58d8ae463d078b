// The customer providers: a customer created without a connection shows at once, is sent once
// when the connection returns and is then the service's row; customers of one session are gone
// for the next.
#include "local_database_fixture.h"

#include "escrituras_sin_mapa.h"
#include "controllers/auth_controller.h"
#include "controllers/clientes_controller.h"
#include "core/offline/sync_service.h"
#include "providers/auth_providers.h"
#include "providers/clientes_providers.h"

using test::Answer;
using OJson = nlohmann::ordered_json;
namespace clc = clientes_controller;

namespace clientes_controller_test {

// The same shape serves as a row of the list, as the detail and as the service's answer to a
// creation.
OJson cliente(const std::string &id, const std::string &nombre) {
    return {{"id", id}, {"nombre", nombre}, {"condicion_iva", "consumidor_final"}};
}

// The row count is taken before data is moved into the result, since a moved-from value no longer
// holds its rows. Page 1 of 1 tells the reader that there is nothing further to fetch.
OJson paginaDe(OJson data) {
    const auto total = data.size();
    return {{"data", std::move(data)}, {"current_page", 1}, {"last_page", 1}, {"total", total}};
}

class ClientesControllerTest : public test::LocalDatabaseFixture {
protected:
    // Gives an empty list while there is no value, so loading and a page without rows look the
    // same. The tests therefore wait for the names they expect instead of reading once.
    std::vector<QString> nombresDeLaLista() {
        std::vector<QString> out;
        const auto lista = container().read(clc::clientesListProvider);
        if (const auto *pagina = lista.valueOrNull())
            for (const auto &c : pagina->data) out.push_back(c.nombre);
        return out;
    }
    // Names of the customers still waiting to be sent, with the same empty result when there is no
    // value yet.
    std::vector<QString> pendientes() {
        std::vector<QString> out;
        if (const auto *v = container().read(clc::clientesPendientesProvider).valueOrNull())
            for (const auto &c : *v) out.push_back(c.nombre);
        return out;
    }
};

} // namespace clientes_controller_test

using clientes_controller_test::ClientesControllerTest;
using clientes_controller_test::cliente;
using clientes_controller_test::paginaDe;

TEST_F(ClientesControllerTest, AnOfflineCustomerShowsAtOnceIsSentOnceAndIsThenTheServicesRow) {
    // Straight through the repository, then the queue's replay.
    const test::escrituras_sin_mapa::FueraDelMapa porDebajo;
    // The token is set by hand because this test never goes through a login.
    container().read(auth_providers::apiClientProvider)->setToken(QStringLiteral("tok-1"));
    service.on("GET", "/clientes", Answer::json(paginaDe({cliente("c1", "Ana")})));
    // Both subscriptions have empty callbacks and are there to keep the providers listened to
    // until the test ends, as an open page would.
    auto lista = container().listen<state::AsyncValue<PaginatedResponse<ClienteModel>>>(
        clc::clientesListProvider, [](const auto *, const auto &) {});
    auto pendientesVivos = container().listen<state::AsyncValue<std::vector<ClienteModel>>>(
        clc::clientesPendientesProvider, [](const auto *, const auto &) {});
    // The first load must be over before the connection drops, so that the single GET counted
    // below is this one.
    ASSERT_TRUE(test::waitUntil([&] { return nombresDeLaLista() == std::vector<QString>{"Ana"}; }));

    // The creation gets no answer, yet crear still returns a customer with an id, and Bruno
    // appears among the pending ones.
    service.on("POST", "/clientes", Answer::dropped());
    auto repo = container().read(clientes_providers::clientesRepositoryProvider);
    const ClienteModel creado = test::runSync(repo->crear({{"nombre", "Bruno"}, {"condicion_iva", "consumidor_final"}}));
    ASSERT_TRUE(test::waitUntil([&] { return pendientes() == std::vector<QString>{"Bruno"}; }));
    EXPECT_EQ(service.requests("GET", "/clientes").size(), 1u) << "nothing to reload while it is pending";

    // The connection returns: the replay sends it once, the list is read again and holds the
    // service's row.
    service.clearRequests();
    // The service's row reuses the id given while offline. That shared id is what makes the
    // pending customer and the accepted one the same record.
    OJson aceptado = cliente(creado.id.toStdString(), "Bruno");
    service.on("POST", "/clientes", Answer::json(201, aceptado));
    service.on("GET", "/clientes", Answer::json(paginaDe({cliente("c1", "Ana"), aceptado})));
    // The replay also pulls changes, and these carry Bruno too. He arrives by the POST answer, the
    // pull and the list, and must still be listed once.
    service.on("GET", "/sync/pull", Answer::json({{"changes", {{"clientes", {aceptado}}}}, {"server_time", "2026-03-07T10:00:00Z"}}));
    test::runSync(container().read(sync_providers::syncServiceProvider)->sincronizar());
    ASSERT_TRUE(test::waitUntil([&] { return pendientes().empty(); }));
    ASSERT_TRUE(test::waitUntil([&] { return nombresDeLaLista() == std::vector<QString>{"Ana", "Bruno"}; }));
    // Counted since clearRequests, so the dropped attempt is left out: one POST from the replay
    // and one reload of the list, even though both the write and the pull concern customers.
    EXPECT_EQ(service.requests("POST", "/clientes").size(), 1u);
    EXPECT_EQ(service.requests("GET", "/clientes").size(), 1u);
}

TEST_F(ClientesControllerTest, TheCustomersOfOneSessionAreGoneForTheNext) {
    // The auth controller starts out loading, and the login waits until that has settled.
    ASSERT_TRUE(test::waitUntil([&] { return !container().read(auth_controller::authControllerProvider).isLoading(); }));
    const OJson sesion = {{"token", "tok-a"},
                          {"user",
                           {{"id", "ua"},
                            {"name", "Usuario"},
                            {"email", "u@gym.com"},
                            {"roles", {{{"slug", "admin_comercio"}, {"name", "Administrador"}}}},
                            {"tenant", {{"nombre_comercio", "Gym Centro"}}}}}};
    service.on("POST", "/login", Answer::json(sesion));
    auto auth = container().read(auth_controller::authControllerProvider.notifier());
    test::runSync(auth->login("u@gym.com", "secreta"));
    service.on("GET", "/clientes", Answer::json(paginaDe({cliente("c1", "Ana")})));
    service.on("GET", "/clientes/c1", Answer::json(cliente("c1", "Ana")));
    // Awaiting both futures makes the providers exist with loaded data. Without this the checks
    // after the logout would pass for providers that had never been created.
    test::runSync(container().read(clc::clientesListProvider.future()));
    test::runSync(container().read(clc::clienteDetailProvider("c1").future()));

    service.on("POST", "/logout", Answer::json(OJson::object()));
    test::runSync(auth->logout());
    // Lets work queued by the logout run before asking whether the providers are still there.
    test::processEvents();
    EXPECT_FALSE(container().exists(clc::clientesListProvider));
    // The detail provider is keyed by customer id, so the same "c1" must be used to ask about the
    // instance loaded above.
    EXPECT_FALSE(container().exists(clc::clienteDetailProvider("c1")));
}
