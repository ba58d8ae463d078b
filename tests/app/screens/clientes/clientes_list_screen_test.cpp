// The customer list: the service's first page, a customer created here without a connection
// shown at once and then, once the service took it, as the service's row.
#include "app/screens/clientes/clientes_pages_fixture.h"
#include "plain_text_check.h"

#include "core/offline/sync_service.h"
#include "providers/clientes_providers.h"
#include "screens/clientes/cliente_detail_screen.h"
#include "screens/clientes/cliente_list_item.h"
#include "screens/clientes/clientes_list_screen.h"

using test::Answer;
using test::OJson;

namespace clientes_list_test {

class ClientesListScreenTest : public test::ClientesPagesFixture {
protected:
    // Waits for the first load to end, with a result or an error, so that the rows or the message
    // can be read right away.
    ClientesListScreen *abrirLista() {
        auto *page = open(new ClientesListScreen);
        EXPECT_TRUE(test::waitUntil([&] { return !page->pagina()->cargando(); }));
        return page;
    }
    // Taken from the same container as the page, so a customer created through it reaches the list
    // on screen.
    std::shared_ptr<ClientesRepository> repo() {
        return container().read(clientes_providers::clientesRepositoryProvider);
    }
};

} // namespace clientes_list_test

using clientes_list_test::ClientesListScreenTest;

TEST_F(ClientesListScreenTest, ListsTheCustomersAndOpensOne) {
    OJson inactivo = test::clienteJson("c2", "Bruno Díaz");
    // Without a document number the row starts with the tax condition and leaves no stray
    // separator. An inactive customer has "Inactivo" added at the end.
    inactivo["dni_cuit"] = nullptr;
    inactivo["condicion_iva"] = "responsable_inscripto";
    inactivo["activo"] = false;
    service.on("GET", "/clientes", Answer::json(test::paginaDe(OJson::array({test::clienteJson(), inactivo}))));
    auto *page = abrirLista();
    EXPECT_EQ(test::filasDeLista(page->pagina()), QStringList({"Lucía Pérez | 27301112224 · Monotributista",
                                                     "Bruno Díaz | Responsable Inscripto · Inactivo"}));
    // The first page is asked for with no query in the address.
    EXPECT_EQ(service.last().target, "/clientes");
    test::grabToPng(pages()->window(), QStringLiteral("clientes_lista"));

    // Scripted before the click, because opening the row makes the detail page ask for this
    // customer at once.
    servirCliente("c2", inactivo, test::cuentaJson(0));
    // The cast gives null if the row is of another type, so it is checked before its tile is used.
    auto *fila = dynamic_cast<ClienteListItem *>(page->pagina()->filas().at(1));
    ASSERT_NE(fila, nullptr);
    QTest::mouseClick(fila->tile(), Qt::LeftButton);
    ASSERT_TRUE(waitForTop<ClienteDetailScreen>());
    EXPECT_EQ(top<ClienteDetailScreen>()->clienteId(), "c2");

    // The list is now empty at the service, but the page shows it only after the refresh below.
    service.on("GET", "/clientes", Answer::json(test::paginaDe(OJson::array())));
    pages()->pop();
    pressRefresh();
    EXPECT_TRUE(test::waitUntil([&] { return page->pagina()->mensaje() == "Todavía no hay clientes."; }));
}

TEST_F(ClientesListScreenTest, ACustomerCreatedOfflineShowsAtOnceAndThenAsTheServicesRow) {
    service.on("GET", "/clientes", Answer::json(test::paginaDe(OJson::array({test::clienteJson()}))));
    auto *page = abrirLista();
    // The connection drops without an answer, which is what makes the new customer wait on this
    // computer instead of being refused.
    service.on("POST", "/clientes", Answer::dropped());
    // crear() still returns a customer although the request failed, and its id is needed further
    // down.
    const ClienteModel creado =
        test::runSync(repo()->crear({{"nombre", "Juan Gómez"}, {"condicion_iva", "consumidor_final"}}));
    ASSERT_TRUE(test::waitUntil([&] { return test::filasDeLista(page->pagina()).size() == 2; }));
    // The customer still waiting comes first, ahead of the service's rows, and is marked as
    // pending.
    EXPECT_EQ(test::filasDeLista(page->pagina()).at(0), "Juan Gómez | Consumidor Final · Pendiente de sincronizar");
    // A customer the service does not know yet has no detail to open.
    QTest::mouseClick(dynamic_cast<ClienteListItem *>(page->pagina()->filas().at(0))->tile(), Qt::LeftButton);
    test::processEvents();
    EXPECT_EQ(top<ClientesListScreen>(), page);
    test::grabToPng(pages()->window(), QStringLiteral("clientes_lista_pendiente"));

    // The service answers under the id given when the customer was created. That shared id lets
    // the accepted record take the place of the waiting one instead of adding a second row.
    OJson aceptado = test::clienteJson(creado.id.toStdString(), "Juan Gómez");
    aceptado["dni_cuit"] = nullptr;
    aceptado["condicion_iva"] = "consumidor_final";
    service.on("POST", "/clientes", Answer::json(201, aceptado));
    service.on("GET", "/sync/pull",
               Answer::json({{"changes", {{"clientes", {aceptado}}}}, {"server_time", "2026-03-07T10:00:00Z"}}));
    service.on("GET", "/clientes", Answer::json(test::paginaDe(OJson::array({aceptado, test::clienteJson()}))));
    // The sync sends the waiting creation again, which now gets a 201. The accepted customer is
    // also in the pull and in the list, so all three answers agree.
    test::runSync(container().read(sync_providers::syncServiceProvider)->sincronizar());
    EXPECT_TRUE(test::waitUntil([&] {
        // The whole list is compared, so a leftover pending mark or a duplicate of the customer
        // would fail.
        return test::filasDeLista(page->pagina()) == QStringList({"Juan Gómez | Consumidor Final", "Lucía Pérez | 27301112224 · Monotributista"});
    }));
    EXPECT_EQ(service.requests("POST", "/clientes").size(), 2u) << "one attempt, one replay";
}

TEST_F(ClientesListScreenTest, OutsideTextIsShownAsTyped) {
    // Both texts that the row takes from the record, the name and the document number, carry the
    // markup.
    OJson cliente = test::clienteJson("c1", "Lucía " + test::markup.toStdString());
    cliente["dni_cuit"] = test::markup.toStdString();
    service.on("GET", "/clientes", Answer::json(test::paginaDe(OJson::array({cliente}))));
    abrirLista();
    EXPECT_TRUE(test::showsText(pages()->window(), test::markup));
    EXPECT_EQ(test::richTextRendered(pages()->window()), QStringList());
}
