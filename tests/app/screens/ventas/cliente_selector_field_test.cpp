// The customer selector, its search dialog and the new-customer dialog against the scripted
// service (and the local database for a customer made without a connection).
#include "app/screens/caja/caja_pages_fixture.h"

#include "core/widgets/list_tile.h"
#include "screens/ventas/cliente_buscador_dialog.h"
#include "screens/ventas/cliente_selector_field.h"
#include "screens/ventas/nuevo_cliente_dialog.h"

#include <QLineEdit>
#include <QVBoxLayout>

using test::Answer;
using test::OJson;
using namespace std::chrono_literals;

namespace cliente_selector_test {

// A customer without a document is sent with an explicit null "dni_cuit", not with the key left
// out, so the model's parser meets the key in both forms. The VAT condition is fixed, as no test
// here varies it.
OJson clienteJson(const char *id, const char *nombre, std::optional<const char *> dni = std::nullopt) {
    OJson c = {{"id", id}, {"nombre", nombre}, {"condicion_iva", "consumidor_final"}};
    c["dni_cuit"] = dni ? OJson(*dni) : OJson(nullptr);
    return c;
}

// Gives the paged envelope of a list answer holding a single page: current page and last page are
// both 1, so the answer announces nothing further to fetch.
OJson pagina(std::vector<OJson> clientes) {
    return {{"data", clientes}, {"current_page", 1}, {"last_page", 1}, {"total", clientes.size()}};
}

class ClienteSelectorTest : public test::CajaPagesFixture {
protected:
    // A nullopt entry is a report of "no customer". It differs from an empty vector, which means
    // that the field reported nothing.
    std::vector<std::optional<ClienteModel>> avisados; // what the field reported, in order
    ClienteSelectorField *campo = nullptr;

    // The callback plays the owner of the field: it records the report and hands the customer back
    // through setCliente. Label checks after a choice therefore cover the whole round trip. The
    // lambda reads the campo member when it runs, so it can be written before the constructor has
    // returned the pointer.
    void abrirCampo(std::optional<ClienteModel> inicial) {
        auto *page = new QWidget;
        auto *v = new QVBoxLayout(page);
        campo = new ClienteSelectorField(std::move(inicial), [this](std::optional<ClienteModel> c) {
            // The copy is recorded before the move on the next step. In the other order the record
            // would hold a moved-from customer.
            avisados.push_back(c);
            campo->setCliente(std::move(c));
        });
        v->addWidget(campo);
        v->addStretch(1);
        open(page);
    }
    ClienteBuscadorDialog *buscador() { return dialog<ClienteBuscadorDialog>(); }
    // ASSERT_TRUE returns from the function it stands in, so this helper has to stay void, and a
    // failed wait ends the helper but not the test that called it.
    void elegir() {
        QTest::mouseClick(campo, Qt::LeftButton);
        ASSERT_TRUE(waitDialog<ClienteBuscadorDialog>());
    }
    // Reads the visible customer rows of the top page as "title / subtitle", or the title alone
    // when there is no subtitle, so one list comparison checks rows, order and document together.
    QStringList filas() const {
        QStringList out;
        for (auto *f : pages()->top()->findChildren<ListTile *>(QStringLiteral("cliente")))
            if (f->isVisible()) out << f->title() + (f->subtitle().isEmpty() ? QString() : " / " + f->subtitle());
        return out;
    }
};

// The name carries markup, and the label must return it character for character.
TEST_F(ClienteSelectorTest, WithoutACustomerTheFinalConsumerAndWithOneItsNameAndAWayToRemoveIt) {
    abrirCampo(std::nullopt);
    EXPECT_EQ(textOf(QStringLiteral("clienteNombre")), "Consumidor final");
    EXPECT_EQ(shown(QStringLiteral("quitarCliente")), nullptr);
    test::grabToPng(campo, QStringLiteral("cliente_selector_sin_cliente"));

    ClienteModel ana = ClienteModel::fromJson(clienteJson("c1", "<b>Ana</b> Gómez", "20-1"));
    // Setting the customer from outside must not count as a report: after the removal below,
    // avisados holds one entry, not two.
    campo->setCliente(ana);
    test::processEvents();
    EXPECT_EQ(textOf(QStringLiteral("clienteNombre")), "<b>Ana</b> Gómez");
    ASSERT_NE(shown(QStringLiteral("quitarCliente")), nullptr);
    test::grabToPng(campo, QStringLiteral("cliente_selector_con_cliente"));
    click(QStringLiteral("quitarCliente"));
    test::processEvents();
    EXPECT_EQ(dialog(), nullptr) << "removing opens nothing";
    ASSERT_EQ(avisados.size(), 1u);
    EXPECT_EQ(avisados[0], std::nullopt);
    EXPECT_EQ(textOf(QStringLiteral("clienteNombre")), "Consumidor final");
}

// Pins the pause before a search at 350 ms on the test's own timers: nothing has been sent at 349
// ms, and one more millisecond sends the request. No real time has to pass for that.
TEST_F(ClienteSelectorTest, TheSearchAsksAfterTypingStopsAndATapChoosesTheCustomer) {
    service.on("GET", "/clientes",
               Answer::json(pagina({clienteJson("c1", "Ana Gómez", "20-11111111-1"), clienteJson("c2", "Ana Ruiz")})));
    abrirCampo(std::nullopt);
    elegir();
    EXPECT_NE(shown(QStringLiteral("sinResultados")), nullptr);
    EXPECT_EQ(textOf(QStringLiteral("sinResultados")), "Buscá para ver resultados");
    // One second is well past the 350 ms pause, so an empty request list shows that blanks are
    // dropped, not merely delayed.
    type(QStringLiteral("buscarCliente"), QStringLiteral("   "));
    timers.advance(1s);
    EXPECT_TRUE(service.requests("GET", "/clientes").empty()) << "blanks ask nothing";
    type(QStringLiteral("buscarCliente"), QStringLiteral("ana"));
    timers.advance(349ms);
    EXPECT_TRUE(service.requests("GET", "/clientes").empty());
    timers.advance(1ms);
    // The answer arrives through the event loop, so the rows are awaited before requests are
    // counted. The second customer has no document, hence a row without " / ".
    ASSERT_TRUE(test::waitUntil([&] { return filas().size() == 2; }));
    const auto pedidos = service.requests("GET", "/clientes");
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].target, "/clientes?search=ana");
    EXPECT_EQ(filas(), (QStringList{"Ana Gómez / 20-11111111-1", "Ana Ruiz"}));
    test::grabToPng(buscador(), QStringLiteral("cliente_buscador"));
    // Index 1 is the second row, so getting "c2" back shows that the tapped row is used and not
    // simply the first one.
    QTest::mouseClick(pages()->top()->findChildren<ListTile *>(QStringLiteral("cliente"))[1], Qt::LeftButton);
    ASSERT_TRUE(waitNoDialog());
    ASSERT_EQ(avisados.size(), 1u);
    EXPECT_EQ(avisados[0]->id, "c2");
    EXPECT_EQ(textOf(QStringLiteral("clienteNombre")), "Ana Ruiz");
}

// Both ways out close the dialog, but only one reports. Cancel leaves avisados empty and the name
// in place; the final consumer button adds a single nullopt, and the size of 1 also confirms that
// the earlier cancel added nothing late.
TEST_F(ClienteSelectorTest, FinalConsumerGivesNoneAndCancelChangesNothing) {
    abrirCampo(ClienteModel::fromJson(clienteJson("c1", "Ana Gómez")));
    elegir();
    click(QStringLiteral("cancelar"));
    ASSERT_TRUE(waitNoDialog());
    EXPECT_TRUE(avisados.empty());
    EXPECT_EQ(textOf(QStringLiteral("clienteNombre")), "Ana Gómez");
    elegir();
    click(QStringLiteral("consumidorFinal"));
    ASSERT_TRUE(waitNoDialog());
    ASSERT_EQ(avisados.size(), 1u);
    EXPECT_EQ(avisados[0], std::nullopt);
}

TEST_F(ClienteSelectorTest, ACustomerMadeOnTheSpotIsChosenAtOnce) {
    // The expected body is compared as dumped text, so the order of its keys counts: "nombre"
    // stands before "condicion_iva", and "telefono" comes last when it is sent.
    struct Case {
        const char *name;
        QString telefono;
        Answer answer;
        std::string cuerpo;      // sent without "id"
        bool local = false;      // kept offline
    };
    // The phone loses its outer blanks and keeps the inner ones: " 261 555 1234 " is sent as "261
    // 555 1234". A phone of blanks only drops the key altogether instead of sending an empty text.
    const std::vector<Case> cases = {
        {"with a phone", QStringLiteral(" 261 555 1234 "), Answer::json(201, clienteJson("srv-1", "Juan Pérez")),
         R"({"nombre":"Juan Pérez","condicion_iva":"consumidor_final","telefono":"261 555 1234"})"},
        {"blank phone", QStringLiteral("  "), Answer::json(201, clienteJson("srv-1", "Juan Pérez")),
         R"({"nombre":"Juan Pérez","condicion_iva":"consumidor_final"})"},
        {"without a connection", QString(), Answer::dropped(), R"({"nombre":"Juan Pérez","condicion_iva":"consumidor_final"})",
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Reports and recorded requests pile up across the loop, while the checks below expect
        // none before a valid save and exactly one after it, so both are emptied for each case.
        avisados.clear();
        service.clearRequests();
        service.on("POST", "/clientes", c.answer);
        abrirCampo(std::nullopt);
        elegir();
        click(QStringLiteral("nuevoCliente"));
        ASSERT_TRUE(waitDialog<NuevoClienteDialog>());
        click(QStringLiteral("guardar")); // a blank name does nothing
        test::processEvents();
        EXPECT_TRUE(service.requests("POST", "/clientes").empty());
        type(QStringLiteral("nombre"), QStringLiteral("  Juan Pérez "));
        type(QStringLiteral("telefono"), c.telefono);
        click(QStringLiteral("guardar"));
        ASSERT_TRUE(waitNoDialog()) << "both dialogs close";
        ASSERT_EQ(service.requests("POST", "/clientes").size(), 1u);
        OJson enviado = service.requests("POST", "/clientes")[0].json();
        // The id in the body is not known to the test beforehand, so it is taken out before the
        // text comparison.
        enviado.erase("id");
        EXPECT_EQ(enviado.dump(), c.cuerpo);
        ASSERT_EQ(avisados.size(), 1u);
        ASSERT_TRUE(avisados[0].has_value());
        EXPECT_EQ(avisados[0]->nombre, "Juan Pérez");
        // With the connection dropped there is no id from the service. The chosen customer must
        // then carry the id sent in the request, so both stand for the same record.
        if (c.local) { EXPECT_EQ(avisados[0]->id, QString::fromStdString(service.requests("POST", "/clientes")[0].json()["id"])); }
        EXPECT_EQ(textOf(QStringLiteral("clienteNombre")), "Juan Pérez");
    }
}

// After a refusal the form has to be usable again: the dialog is still open, it is no longer
// saving, the name is still typed, and the field has reported no customer.
TEST_F(ClienteSelectorTest, ARefusedCreationIsToldAndKeepsWhatWasTyped) {
    service.on("POST", "/clientes", Answer::json(422, {{"message", "El DNI ya existe"}}));
    abrirCampo(std::nullopt);
    elegir();
    click(QStringLiteral("nuevoCliente"));
    ASSERT_TRUE(waitDialog<NuevoClienteDialog>());
    type(QStringLiteral("nombre"), QStringLiteral("Juan"));
    click(QStringLiteral("guardar"));
    // Only the start of the message is fixed here. The messages seen so far are printed on
    // failure, since the wait alone would not tell what was shown instead.
    ASSERT_TRUE(test::waitUntil([&] {
        return !messages().isEmpty() && messages().constFirst().startsWith("No pudimos crear el cliente: ");
    })) << messages().join(" | ").toStdString();
    ASSERT_NE(dialog<NuevoClienteDialog>(), nullptr);
    EXPECT_FALSE(dialog<NuevoClienteDialog>()->guardando());
    EXPECT_EQ(shown<AppTextField>(QStringLiteral("nombre"))->text(), "Juan");
    test::grabToPng(dialog<NuevoClienteDialog>(), QStringLiteral("nuevo_cliente"));
    EXPECT_TRUE(avisados.empty());
}

} // namespace cliente_selector_test
