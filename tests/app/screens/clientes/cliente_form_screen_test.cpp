// Editing a customer: the fields filled from the record, the body sent, what is refused before
// sending, and what a save reloads.
#include "app/screens/clientes/clientes_pages_fixture.h"
#include "compuerta_por_turnos.h"

#include "controllers/clientes_controller.h"
#include "core/json/json_read.h"
#include "core/theme/palette.h"
#include "core/widgets/interruptor.h"
#include "screens/clientes/cliente_form_screen.h"

#include <QComboBox>

using test::Answer;
using test::OJson;
using namespace std::chrono_literals;

namespace cliente_form_test {

// Goes through text so that the model is built by the same parser that reads an answer.
ClienteModel clienteDe(const OJson &json) { return ClienteModel::fromJson(Json::parse(json.dump())); }

class ClienteFormScreenTest : public test::ClientesPagesFixture {
protected:
    // Over a page of its own, as the detail opens it.
    ClienteFormScreen *abrirFormulario(const OJson &json = test::clienteJson()) {
        // A form that saves closes itself, so it needs a page underneath to return to. The blank
        // page is added only when the stack is empty.
        if (!pages()->top()) open(new QWidget);
        return open(new ClienteFormScreen(clienteDe(json)));
    }
    // The field is used without a null check, so the form must already be on screen.
    QString campo(const char *nombre) const { return shown<AppTextField>(QString::fromLatin1(nombre))->text(); }
    QComboBox *condicion() const { return shown<QComboBox>(QStringLiteral("condicionIva")); }
};

} // namespace cliente_form_test

using cliente_form_test::ClienteFormScreenTest;

// The form is built from a record handed to it, so no answer has to be scripted here.
TEST_F(ClienteFormScreenTest, StartsFromTheCustomerAsGiven) {
    abrirFormulario();
    // The null e-mail gives an empty field, the discount of 15 is shown as a plain number, and the
    // limit of 10000 cents reads "100.00".
    const QStringList valores = {campo("nombre"),   campo("dniCuit"), campo("direccion"), campo("telefono"),
                                 campo("email"),    campo("zona"),    campo("descuento"), campo("limite")};
    EXPECT_EQ(valores, QStringList({"Lucía Pérez", "27301112224", "San Martín 1200", "2615550101", "", "Centro", "15",
                                    "100.00"}));
    QStringList etiquetas;
    // The order of the labels is checked too, because another test picks "Exento" by its index, 3.
    for (int i = 0; i < condicion()->count(); ++i) etiquetas << condicion()->itemText(i);
    EXPECT_EQ(etiquetas, QStringList({"Consumidor Final", "Responsable Inscripto", "Monotributista", "Exento"}));
    EXPECT_EQ(condicion()->currentText(), "Monotributista");
    EXPECT_TRUE(shown<Interruptor>(QStringLiteral("activo"))->isChecked());
    test::grabToPng(pages()->window(), QStringLiteral("cliente_formulario"));

    OJson sinNada = test::clienteJson("c2");
    // A discount of zero and a limit of null both leave their field empty, though they are sent
    // differently: an empty discount goes as 0 and an empty limit as null.
    sinNada["porcentaje_descuento"] = 0;
    sinNada["limite_cuenta_corriente"] = nullptr;
    sinNada["activo"] = false;
    abrirFormulario(sinNada);
    EXPECT_EQ(campo("descuento"), "");
    EXPECT_EQ(campo("limite"), "");
    EXPECT_FALSE(shown<Interruptor>(QStringLiteral("activo"))->isChecked());
}

// Bodies are compared as text, so the order of the fields counts as much as their values.
TEST_F(ClienteFormScreenTest, SendsTheFieldsTypedInTheirOrderLeavingEmptyOnesOut) {
    struct Case {
        const char *name;
        std::function<void()> editar;
        std::string body;
    };
    // Typed values are trimmed, and a blank document, phone or e-mail is left out of the body. The
    // discount and the limit are always present in these bodies: cleared, they go as 0 and null. A
    // limit typed as "1500,5" becomes 150050 cents.
    const std::vector<Case> cases = {
        {"unchanged", [] {},
         R"({"nombre":"Lucía Pérez","dni_cuit":"27301112224","condicion_iva":"monotributista","direccion":"San Martín 1200",)"
         R"("telefono":"2615550101","zona":"Centro","porcentaje_descuento":15,"limite_cuenta_corriente":10000,"activo":true})"},
        {"cleared and changed",
         [this] {
             type(QStringLiteral("nombre"), QStringLiteral("  Lucía P.  "));
             type(QStringLiteral("dniCuit"), QStringLiteral("   "));
             type(QStringLiteral("telefono"), QString());
             type(QStringLiteral("email"), QStringLiteral(" lu@mail.com "));
             type(QStringLiteral("descuento"), QString());
             type(QStringLiteral("limite"), QStringLiteral("1500,5"));
             condicion()->setCurrentIndex(3);
             QTest::mouseClick(shown<Interruptor>(QStringLiteral("activo")), Qt::LeftButton);
         },
         R"({"nombre":"Lucía P.","condicion_iva":"exento","direccion":"San Martín 1200","email":"lu@mail.com",)"
         R"("zona":"Centro","porcentaje_descuento":0,"limite_cuenta_corriente":150050,"activo":false})"},
        {"no limit", [this] { type(QStringLiteral("limite"), QStringLiteral("  ")); },
         R"({"nombre":"Lucía Pérez","dni_cuit":"27301112224","condicion_iva":"monotributista","direccion":"San Martín 1200",)"
         R"("telefono":"2615550101","zona":"Centro","porcentaje_descuento":15,"limite_cuenta_corriente":null,"activo":true})"},
    };
    service.on("PUT", "/clientes/c1", Answer::json(test::clienteJson()));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the previous case's request, so that the first one found below belongs to this
        // case.
        service.clearRequests();
        auto *form = abrirFormulario();
        // Runs after the form is open, because the edits type into the fields on screen.
        c.editar();
        form->guardar();
        ASSERT_TRUE(test::waitUntil([&] { return !service.requests("PUT", "/clientes/c1").empty(); }));
        EXPECT_EQ(service.requests("PUT", "/clientes/c1").at(0).body, c.body);
        // The form closes after a save. Waiting for that keeps the next case from typing into the
        // old one.
        EXPECT_TRUE(test::waitUntil([&] { return top<ClienteFormScreen>() == nullptr; }));
    }
}

// A discount or limit that does not read exactly would wipe the stored value: it is refused.
TEST_F(ClienteFormScreenTest, RefusesWhatCannotBeSentWithTheFieldsMessage) {
    const QString descuento = QStringLiteral("El descuento tiene que ser un número entero entre 0 y 100.");
    const QString limite = QStringLiteral("El límite de cuenta corriente no es un monto válido.");
    struct Case {
        const char *campo;
        QString texto;
        QString mensaje;
    };
    // The discount must be a whole number, so "10.5" is refused, and so are -5 and 101 on either
    // side of the range. The limit accepts a single decimal separator, but "1.000,50", with a
    // thousands point as well, is refused.
    const Case cases[] = {
        {"nombre", "   ", "El nombre es obligatorio"},
        {"descuento", "10.5", descuento}, {"descuento", "-5", descuento}, {"descuento", "101", descuento},
        {"descuento", "diez", descuento}, {"limite", "abc", limite},      {"limite", "-5", limite},
        {"limite", "1.000,50", limite},
    };
    auto *form = abrirFormulario();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.texto.toStdString());
        type(QString::fromLatin1(c.campo), c.texto);
        form->guardar();
        EXPECT_TRUE(waitForMessage(c.mensaje));
        // A refusal must not leave the form in its saving state, or the next attempt would be
        // ignored.
        EXPECT_FALSE(form->guardando());
        // Puts back a value that passes, so the next message can come only from the next case's
        // field. The name needs some text, while the discount and the limit may be empty.
        type(QString::fromLatin1(c.campo), c.campo == std::string("nombre") ? QStringLiteral("Lucía") : QString());
    }
    // Gives a request that was wrongly started the chance to reach the service before the test
    // checks that there was none.
    test::processEvents();
    EXPECT_TRUE(service.requests("PUT", "/clientes/c1").empty());
    EXPECT_EQ(top<ClienteFormScreen>(), form);
}

TEST_F(ClienteFormScreenTest, ASaveReloadsTheCustomerAndTheListAndAFailureKeepsTheForm) {
    servirCliente("c1", test::clienteJson(), test::cuentaJson(0));
    service.on("GET", "/clientes", Answer::json(test::paginaDe(OJson::array({test::clienteJson()}))));
    // The customer and the list are both read before the save, so each already holds a value that
    // the save has to make stale.
    test::runSync(container().read(clientes_controller::clienteDetailProvider(QStringLiteral("c1")).future()));
    test::runSync(container().read(clientes_controller::clientesListProvider.future()));

    test::CompuertaPorTurnos rechazo;
    // The refusal is held back so that the form can be observed while it is still saving.
    service.on("PUT", "/clientes/c1", rechazo.retener(Answer::json(422, {{"message", "El DNI ya existe."}})));
    auto *form = abrirFormulario();
    click(QStringLiteral("guardar"));
    EXPECT_TRUE(form->guardando());
    // A second save during the first, called directly so that the state of the button plays no
    // part.
    form->guardar();
    rechazo.abrir();
    ASSERT_TRUE(waitForMessage(QStringLiteral("Error al guardar: El DNI ya existe.")));
    EXPECT_EQ(service.requests("PUT", "/clientes/c1").size(), 1u) << "a second press while saving sends nothing";
    // After a failure the same form stays on top and can be used again; the second half of the
    // test saves from it.
    EXPECT_EQ(top<ClienteFormScreen>(), form);
    EXPECT_FALSE(form->guardando());

    OJson guardado = test::clienteJson();
    guardado["nombre"] = "Lucía Gómez";
    service.on("PUT", "/clientes/c1", Answer::json(guardado));
    // The reload asks the service for the customer, so this answer must carry the new name as well
    // as the one to the PUT.
    service.on("GET", "/clientes/c1", Answer::json(guardado));
    type(QStringLiteral("nombre"), QStringLiteral("Lucía Gómez"));
    click(QStringLiteral("guardar"));
    ASSERT_TRUE(test::waitUntil([&] { return top<ClienteFormScreen>() == nullptr; }));
    EXPECT_TRUE(test::waitUntil([&] {
        const auto c = container().read(clientes_controller::clienteDetailProvider(QStringLiteral("c1")));
        // The value may be missing while the customer reloads, so it is checked before the name is
        // read.
        return c.valueOrNull() && c.valueOrNull()->nombre == "Lucía Gómez";
    }));
    // Nothing watches the list here: reading it asks again.
    container().read(clientes_controller::clientesListProvider);
    // The first request is the read at the start of the test. A second one shows that the save
    // discarded the list already held.
    EXPECT_TRUE(test::waitUntil([&] { return service.requests("GET", "/clientes").size() == 2; }));
}
