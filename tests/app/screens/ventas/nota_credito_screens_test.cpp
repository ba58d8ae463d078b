// The credit-note form of a sale and the "Notas de crédito" section.
#include "sent_requests.h"
#include "screens/notas_credito/notas_credito_list_screen.h"
#include "screens/ventas/nota_credito_form_screen.h"

#include "app/screens/ventas/ventas_pages_fixture.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/refresh_action.h"
#include "compuerta_por_turnos.h"
#include "plain_text_check.h"

#include <QLabel>

using test::Answer;
using test::waitUntil;
using test::OJson;

// Scripts the service for both screens and drives the form by the object names of its widgets.
// subtitulos() and boton() search under nav->top(), so they work only while the form is the top
// page. posts() counts the notes sent, which is how the tests tell a check made in the form from a
// refusal by the service.
class NotaCreditoScreensTest : public test::VentasPagesFixture {
protected:
    void SetUp() override {
        test::VentasPagesFixture::SetUp();
        // Units 1 of "Agua" went back in an earlier note.
        service.on("GET", "/ventas/v1/notas-credito",
                   Answer::json(OJson::array({test::notaCreditoJson(
                       "n1", 3, 1000, "vencida", {{{"venta_item_id", "i1"}, {"articulo", {{"descripcion", "Agua"}}},
                                                   {"cantidad", 1}, {"precio_unitario", 1000}, {"subtotal", 1000}}})})));
        service.on("GET", "/notas-credito", Answer::json(test::paginaJson(OJson::array())));
    }
    // Waits until the first line says "Disponibles", which appears only once the earlier note has
    // been read and subtracted: 3 sold less 1 returned leaves 2. Without the wait, a test could
    // press buttons before the limits are known.
    NotaCreditoFormScreen *abrirFormulario() {
        auto *form = open(new NotaCreditoFormScreen(VentaModel::fromJson(Json::parse(test::ventaJson().dump()))));
        EXPECT_TRUE(test::waitUntil([&] { return subtitulos().value(0).contains("Disponibles"); }));
        return form;
    }
    QStringList subtitulos() const {
        QStringList out;
        for (auto *l : nav->top()->findChildren<QLabel *>("subtitulo")) out << l->text();
        return out;
    }
    // Rows count from 0: row 0 has 2 units left to return, row 1 has 1. The index must exist, as
    // at() does not accept one out of range.
    QAbstractButton *boton(int linea, const char *nombre) const {
        return nav->top()->findChildren<QWidget *>("linea").at(linea)->findChild<QAbstractButton *>(nombre);
    }
    // Lets the click's immediate effects run but does not wait for an answer from the service; the
    // tests wait for the message they expect.
    void generar() {
        QTest::mouseClick(child<PrimaryButton>("generar"), Qt::LeftButton);
        test::processEvents();
    }
    size_t posts() const { return service.requests("POST", "/ventas/v1/notas-credito").size(); }
};

TEST_F(NotaCreditoScreensTest, TheFormOffersWhatIsLeftChecksBeforeSendingAndSendsOnlyChosenLines) {
    nav->push(new QWidget);
    abrirFormulario();
    EXPECT_EQ(nav->top()->findChild<QLabel *>("titulo")->text(), "Nota de crédito — venta #12");
    EXPECT_EQ(subtitulos(), (QStringList{"Vendidos: 3 · Disponibles: 2", "Vendidos: 1"}));
    EXPECT_FALSE(boton(0, "menos")->isEnabled());

    // Nothing chosen: that message first, even with no reason.
    generar();
    EXPECT_TRUE(waitForMessage("Indicá al menos una cantidad a devolver"));
    // One press more than the 2 units left, to show that the quantity stops there.
    for (int i = 0; i < 3; ++i) QTest::mouseClick(boton(0, "mas"), Qt::LeftButton);
    EXPECT_EQ(nav->top()->findChildren<QLabel *>("cantidad").at(0)->text(), "2") << "stops at what is left";
    EXPECT_FALSE(boton(0, "mas")->isEnabled());
    // A reason made only of spaces counts as none. The quantity check passes now, so this second
    // message can come up.
    type("motivo", "   ");
    generar();
    EXPECT_TRUE(waitForMessage("Contá el motivo de la devolución"));
    EXPECT_EQ(posts(), 0u);

    service.on("POST", "/ventas/v1/notas-credito", Answer::json(201, test::notaCreditoJson("n2", 4, 2000, "roto")));
    type("motivo", "  roto ");
    generar();
    ASSERT_TRUE(waitForMessage("Nota de crédito generada"));
    // The id is compared as "*", so its value does not matter here. The reason goes out without
    // its outer spaces, and the second line, left at 0, is not in the items.
    EXPECT_EQ(test::conIdComodin(service.requests("POST", "/ventas/v1/notas-credito").at(0).body),
              R"({"id":"*","motivo":"roto","items":[{"venta_item_id":"i1","cantidad":2}]})");
    EXPECT_TRUE(waitUntil([&] { return top<NotaCreditoFormScreen>() == nullptr; })) << "the form closes";
}

TEST_F(NotaCreditoScreensTest, ARefusalKeepsTheFormAndTheButtonIsOffWhileTheRequestRuns) {
    // The handler waits on this gate, so the request stays unanswered until abrir(). That keeps
    // the form busy long enough to look at it and to press the button again.
    test::CompuertaPorTurnos compuerta;
    service.on("POST", "/ventas/v1/notas-credito", [&](const test::RecordedRequest &) {
        compuerta.esperar();
        return Answer::json(422, {{"message", "La venta ya fue devuelta."}, {"errors", OJson::object()}});
    });
    auto *form = abrirFormulario();
    QTest::mouseClick(boton(1, "mas"), Qt::LeftButton);
    type("motivo", "roto");
    generar();
    // The request has to reach the service before the busy state is checked and the second press
    // is made.
    EXPECT_TRUE(waitUntil([&] { return posts() == 1; }));
    EXPECT_TRUE(form->ocupada());
    generar();
    compuerta.abrir();
    EXPECT_TRUE(waitForMessage("No se pudo generar: La venta ya fue devuelta."));
    EXPECT_EQ(posts(), 1u) << "a second press while it ran sent nothing";
    EXPECT_EQ(top<NotaCreditoFormScreen>(), form);
    EXPECT_TRUE(waitUntil([&] { return !form->ocupada(); }));
    // The chosen quantities survive the refusal, so the user can try again without entering them
    // anew.
    EXPECT_EQ(form->cantidadesADevolver(), (std::vector<qint64>{0, 1}));
}

TEST_F(NotaCreditoScreensTest, TheListShowsTheNotesAndIsReadAgainAfterANoteIsMade) {
    // The first read gets one note and the next gets two, so the list can reach two rows only by
    // asking again. The note built with nullptr as its last argument has no sale number to show
    // and reads "venta #-".
    service.on("GET", "/notas-credito",
               std::vector<Answer>{Answer::json(test::paginaJson(OJson::array({test::notaCreditoJson(
                                       "n1", 3, 150050, "vencida", OJson::array(), nullptr)}))),
                                   Answer::json(test::paginaJson(OJson::array(
                                       {test::notaCreditoJson("n2", 4, 2000, "roto"),
                                        test::notaCreditoJson("n1", 3, 150050, "vencida", OJson::array(), nullptr)})))});
    auto *lista = open(new NotasCreditoListScreen);
    ASSERT_TRUE(settledList(lista->lista()));
    EXPECT_EQ(filas(lista->lista()), QStringList{"NC #3 — venta #- | 06/03/2025 · vencida"});
    // Amounts are in hundredths and shown as negative: 150050 becomes -$1500.50.
    EXPECT_EQ(montos(lista->lista()), QStringList{"-$1500.50"});
    EXPECT_TRUE(test::richTextRendered(nav.get()).isEmpty());

    service.on("POST", "/ventas/v1/notas-credito", Answer::json(201, test::notaCreditoJson("n2", 4, 2000, "roto")));
    abrirFormulario();
    QTest::mouseClick(boton(1, "mas"), Qt::LeftButton);
    type("motivo", "roto");
    generar();
    // The form was opened over the list, so the list being on top again means that the form has
    // closed. The new read may still be running then, hence the separate wait for two rows.
    ASSERT_TRUE(waitForTop<NotasCreditoListScreen>());
    EXPECT_TRUE(waitUntil([&] { return lista->lista()->filas().size() == 2; }));
    EXPECT_EQ(filas(lista->lista()).value(0), "NC #4 — venta #12 | 06/03/2025 · roto");
    test::grabToPng(nav.get(), "notas_credito_list");
}

TEST_F(NotaCreditoScreensTest, TheListSaysWhenThereIsNothingOrItFailed) {
    auto *lista = open(new NotasCreditoListScreen);
    ASSERT_TRUE(settledList(lista->lista()));
    EXPECT_EQ(lista->lista()->mensaje(), "Todavía no hay notas de crédito");
    // Replaces the empty page from SetUp(), which the first read has already used, so that the
    // refresh meets an error.
    service.on("GET", "/notas-credito", Answer::json(500, {{"message", "x"}}));
    nav->top()->findChild<RefreshAction *>("actualizar")->trigger();
    EXPECT_TRUE(waitUntil([&] { return lista->lista()->mensaje().startsWith("Error: "); }));
}
