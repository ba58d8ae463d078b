// The "Remitos" section: the list, a note's detail with its conversion and void, the form.
#include "sent_requests.h"
#include "screens/remitos/remito_detail_screen.h"
#include "screens/remitos/remito_form_screen.h"
#include "screens/remitos/remitos_list_screen.h"
#include "screens/ventas/venta_detail_screen.h"

#include "app/screens/compras/compras_pages_fixture.h"
#include "controllers/remitos_controller.h"
#include "core/widgets/primary_button.h"
#include "plain_text_check.h"
#include "screens/ventas/anular_venta_dialog.h"
#include "screens/ventas/articulo_search_field.h"
#include "screens/ventas/item_cantidad_dialog.h"

#include <QPointer>
#include <QPushButton>

using test::Answer;
using test::OJson;
using test::waitUntil;

namespace remitos_screens_test {

// Follows a note from the list through its detail to a sale or a void, and from the form to a new
// note. Each test prepares the service's answers, opens a page, acts through its buttons and
// dialogs, and compares the visible texts with the requests that were sent. The JSON helper leaves
// out the state or the customer when given null, which is how the missing-field cases are made.
// Two tests hold an answer back so that another page can be opened on top while the request is
// running, and then check which pages remain.
OJson remitoJson(const char *id, qint64 numero, OJson estado = "vigente", OJson cliente = "Ana Gómez") {
    OJson r = {{"id", id},
               {"numero", numero},
               {"total", 300000},
               {"created_at", "2025-03-05T12:07:00Z"},
               {"vendedor", {{"name", "Beto"}}},
               {"items", {{{"articulo", {{"descripcion", "Barra"}}}, {"cantidad", 2}, {"precio_unitario", 150000},
                           {"subtotal", 300000}}}}};
    if (!estado.is_null()) r["estado"] = estado;
    if (!cliente.is_null()) r["cliente"] = {{"nombre", cliente}};
    return r;
}

} // namespace remitos_screens_test

using namespace remitos_screens_test;

class RemitosScreensTest : public test::ComprasPagesFixture {
protected:
    // The list provider is dealt with first, while what the base fixture owns still exists; the
    // base TearDown has to come last.
    void TearDown() override {
        quieto(remitos_controller::remitosListProvider);
        test::ComprasPagesFixture::TearDown();
    }
    // Picks `codigo` among the chips of the open conversion dialog and confirms.
    void convertirCon(const char *codigo) {
        click("convertir");
        ASSERT_TRUE(waitUntil([&] { return dialog() != nullptr; }));
        // The chips are matched by their "codigo" property and not by their text, so the test uses
        // the same codes that the request carries. Hidden buttons are skipped.
        for (auto *b : dialog()->findChildren<QPushButton *>())
            if (b->property("codigo").toString() == codigo && b->isVisible()) QTest::mouseClick(b, Qt::LeftButton);
        confirmarEnDialogo("confirmar");
        ASSERT_TRUE(waitNoDialog());
        // Lets the work queued by the closing dialog run. Returning from here does not mean that
        // the conversion was sent: it may have been refused, or still be on its way, so the caller
        // checks that.
        test::processEvents();
    }
};

TEST_F(RemitosScreensTest, TheListShowsEachNoteWithItsStateColour) {
    // The first note has no state and must read as "Vigente". The last has an unknown one, which
    // is shown as it came and takes the same colour as a current note.
    service.on("GET", "/remitos", Answer::json(test::paginaConRegistros({remitoJson("r1", 7, nullptr), remitoJson("r2", 6, "convertido"),
                                                               remitoJson("r3", 5, "anulado"), remitoJson("r4", 4, "pausado")})));
    auto *lista = open(new RemitosListScreen);
    ASSERT_TRUE(settledList(lista->lista()));
    EXPECT_EQ(filas(lista->lista()).value(0), "Remito #7 | 05/03/2025");
    // Amounts are in cents: 300000 is shown as $3000.00.
    EXPECT_EQ(montos(lista->lista()).value(0), "$3000.00");
    EXPECT_EQ(textos(lista, "estado"), (QStringList{"Vigente", "Convertido", "Anulado", "pausado"}));
    QStringList colores;
    for (auto *l : lista->findChildren<QLabel *>("estado")) colores << l->styleSheet();
    EXPECT_TRUE(colores.value(0).contains("#3d9e7a"));
    EXPECT_TRUE(colores.value(1).contains("#1e9e6f"));
    EXPECT_TRUE(colores.value(2).contains("#e0505f"));
    EXPECT_TRUE(colores.value(3).contains("#3d9e7a"));
    EXPECT_TRUE(button("nuevoRemito"));
    EXPECT_TRUE(test::richTextRendered(nav.get()).isEmpty());
    test::grabToPng(nav.get(), "remitos_list");

    // This user may consult sales but has no right to create notes, so besides the empty text the
    // button for a new note must be missing.
    firmarComo(test::user(QStringLiteral("Mira"), {"vendedor"}, {"Vendedor"}, {"consultar_ventas"}));
    service.on("GET", "/remitos", Answer::json(test::paginaConRegistros(OJson::array())));
    lista = open(new RemitosListScreen);
    ASSERT_TRUE(settledList(lista->lista()));
    EXPECT_EQ(lista->lista()->mensaje(), "Todavía no hay remitos");
    EXPECT_FALSE(button("nuevoRemito"));
}

TEST_F(RemitosScreensTest, TheDetailConvertsANoteIntoASaleAndRefusesAnAccountSaleWithoutCustomer) {
    // The note has no customer, which matters only for the sale on account: that conversion is
    // refused and the one by card goes through.
    service.on("GET", "/remitos/r1", Answer::json(remitoJson("r1", 7, "vigente", nullptr)));
    service.on("GET", "/ventas/v9", Answer::json(test::ventaJsonDeRemito()));
    service.on("GET", "/ventas/v9/notas-credito", Answer::json(OJson::array()));
    service.on("POST", "/remitos/r1/convertir-venta", Answer::json(201, test::ventaJsonDeRemito()));
    // The device id is part of the conversion request, so it is stored before the page needs it.
    fakes.secureStore->values.insert(QStringLiteral("device_id"), QStringLiteral("dev-1"));
    // A page is placed beneath so that the depth at the end tells a replacement from a push. With
    // the note replaced there are two pages, and going back leaves one; with the sale pushed over
    // the note, two would be left.
    nav->push(new QWidget);
    auto *detalle = open(new RemitoDetailScreen(QStringLiteral("r1")));
    ASSERT_TRUE(waitShown("contenidoRemito"));
    EXPECT_EQ(textos(detalle, "encabezado"), QStringList{"Remito #7"});
    EXPECT_EQ(textos(detalle, "chip"), QStringList{"Vigente"});
    EXPECT_EQ(textos(detalle, "vendedor"), QStringList{"Cargado por: Beto"});
    EXPECT_TRUE(textos(detalle, "cliente").isEmpty());
    EXPECT_EQ(textos(detalle, "total"), QStringList{"$3000.00"});
    test::grabToPng(nav.get(), "remito_detail");

    convertirCon("cuenta_corriente");
    EXPECT_TRUE(waitForMessage("Este remito no tiene cliente asociado, no se puede facturar a cuenta corriente."));
    // The refusal happens on the page: nothing reaches the service, and the note can still be
    // converted in the next step.
    EXPECT_EQ(pedidos("POST", "/remitos/r1/convertir-venta"), 0u);

    convertirCon("tarjeta");
    ASSERT_TRUE(waitForTop<VentaDetailScreen>()) << "the sale's detail takes the note's place";
    EXPECT_EQ(top<VentaDetailScreen>()->ventaId(), "v9");
    // The id is generated anew, so it is masked with "*" before the comparison. The rest of the
    // body is compared as text, including the order of its keys.
    EXPECT_EQ(test::conIdComodin(service.requests("POST", "/remitos/r1/convertir-venta").at(0).body),
              R"({"id":"*","tipo_comprobante":"X","forma_pago":"tarjeta","device_id":"dev-1"})");
    nav->pop();
    EXPECT_EQ(nav->depth(), 1) << "going back from the sale skips the note";
}

TEST_F(RemitosScreensTest, AConversionUnderAnotherPageTakesOnlyTheNotesPlace) {
    service.on("GET", "/remitos/r1", Answer::json(remitoJson("r1", 7)));
    service.on("GET", "/ventas/v9", Answer::json(test::ventaJsonDeRemito()));
    service.on("GET", "/ventas/v9/notas-credito", Answer::json(OJson::array()));
    test::CompuertaPorTurnos compuerta;
    // The conversion is held at the service, which leaves time to open another page over the note
    // before the answer arrives.
    service.on("POST", "/remitos/r1/convertir-venta", compuerta.retener(Answer::json(201, test::ventaJsonDeRemito())));
    fakes.secureStore->values.insert(QStringLiteral("device_id"), QStringLiteral("dev-1"));
    auto *debajo = open(new QWidget);
    // QPointer turns null when the page is destroyed, so the test can wait for the note to go
    // without touching a deleted object.
    QPointer<RemitoDetailScreen> detalle = open(new RemitoDetailScreen(QStringLiteral("r1")));
    ASSERT_TRUE(waitShown("contenidoRemito"));
    convertirCon("efectivo");
    // The request must be on its way before the other page opens; otherwise the test would not
    // cover an answer that arrives underneath.
    ASSERT_TRUE(waitUntil([&] { return pedidos("POST", "/remitos/r1/convertir-venta") == 1; }));

    // The bell opens another page over the note while the conversion runs.
    auto *encima = open(new QWidget);
    compuerta.abrir();
    ASSERT_TRUE(waitUntil([&] { return detalle.isNull(); })) << "the note leaves";
    EXPECT_EQ(pages()->top(), encima) << "the page on top stays";
    // The three pages are the one below, the sale in the note's place and the one on top. Popping
    // them one by one confirms that order.
    EXPECT_EQ(pages()->depth(), 3);
    EXPECT_TRUE(waitForMessage("Remito convertido en venta"));
    pages()->pop();
    ASSERT_TRUE(top<VentaDetailScreen>()) << "the sale is where the note was";
    EXPECT_EQ(top<VentaDetailScreen>()->ventaId(), "v9");
    pages()->pop();
    EXPECT_EQ(pages()->top(), debajo);
    EXPECT_EQ(pedidos("POST", "/remitos/r1/convertir-venta"), 1u);
}

TEST_F(RemitosScreensTest, AVoidSendsItsReasonAndTheReloadedNoteOffersNoAction) {
    // The first answer serves the opening of the page and the second the reload after the void.
    service.on("GET", "/remitos/r1", std::vector<Answer>{Answer::json(remitoJson("r1", 7)),
                                                          Answer::json([] {
                                                              OJson r = remitoJson("r1", 7, "anulado");
                                                              // Only the reloaded note carries the reason; the
                                                              // answer to the void itself does not. The text found
                                                              // further down therefore proves that the page read
                                                              // the note again.
                                                              r["motivo_anulacion"] = "No lo retiró";
                                                              return r;
                                                          }())});
    service.on("POST", "/remitos/r1/anular", Answer::json(remitoJson("r1", 7, "anulado")));
    auto *detalle = open(new RemitoDetailScreen(QStringLiteral("r1")));
    ASSERT_TRUE(waitShown("contenidoRemito"));
    EXPECT_EQ(textos(detalle, "cliente"), QStringList{"Cliente: Ana Gómez"});
    click("anular");
    ASSERT_TRUE(waitDialog<AnularVentaDialog>());
    EXPECT_EQ(dialog<AnularVentaDialog>()->titulo()->text(), "Anular remito");
    typeShown("motivo", "No lo retiró");
    confirmarEnDialogo("anular");
    // Waits for the chip to change, because the dialog closes before the reloaded note is on the
    // page.
    ASSERT_TRUE(waitUntil([&] { return textos(detalle, "chip") == QStringList{"Anulado"}; }));
    EXPECT_EQ(service.requests("POST", "/remitos/r1/anular").at(0).body, R"({"motivo":"No lo retiró"})");
    EXPECT_EQ(textos(detalle, "motivoAnulacion"), QStringList{"Motivo de anulación: No lo retiró"});
    EXPECT_FALSE(enLaPagina("anular"));
    EXPECT_FALSE(enLaPagina("convertir"));
    EXPECT_TRUE(messages().isEmpty()) << "a void shows no message";
}

TEST_F(RemitosScreensTest, TheFormAsksQuantitiesAndAConfirmationBeforeSending) {
    service.on("GET", "/remitos", Answer::json(test::paginaConRegistros(OJson::array())));
    service.on("GET", "/articulos", Answer::json(test::paginaConRegistros({test::articuloCompradoJson("a1", "Barra", 500)})));
    service.on("POST", "/remitos", Answer::json(201, remitoJson("r1", 7)));
    open(new RemitosListScreen);
    click("nuevoRemito");
    ASSERT_TRUE(waitForTop<RemitoFormScreen>());
    auto *form = top<RemitoFormScreen>();
    EXPECT_EQ(child<QLabel>("clienteNombre")->text(), "Consumidor final");
    // With no lines the form stops at the message and does not reach the confirmation.
    click("generar");
    EXPECT_TRUE(waitForMessage("Agregá al menos un artículo"));

    // Adds one article as a user would: search, Return, quantity dialog, add. It also checks the
    // quantity that the dialog proposes, which depends on whether the article is already in the
    // form.
    const auto elegir = [&](const char *propuestaEsperada, const char *cantidad) {
        auto *campo = form->buscador()->campo();
        // Removes the text of the previous search, which would otherwise be joined with the new
        // one.
        campo->lineEdit()->clear();
        QTest::keyClicks(campo->lineEdit(), "barra");
        QTest::keyClick(campo->lineEdit(), Qt::Key_Return);
        ASSERT_TRUE(waitDialog<ItemCantidadDialog>());
        auto *d = dialog<ItemCantidadDialog>();
        // The proposal is read before it is overwritten, and compared once the dialog has closed.
        const QString propuesta = d->campoCantidad()->text();
        d->campoCantidad()->setText(QString::fromLatin1(cantidad));
        QTest::mouseClick(d->botonAgregar(), Qt::LeftButton);
        ASSERT_TRUE(waitNoDialog());
        test::processEvents();
        EXPECT_EQ(propuesta, propuestaEsperada);
    };
    elegir("1", "2");
    // The article is already in the form with 2, so 2 is proposed. Entering 5 replaces it and
    // gives 5, not 7.
    elegir("2", "5");
    ASSERT_EQ(form->lineas().size(), 1u) << "one line per article; its quantity is replaced";
    EXPECT_EQ(form->lineas().at(0).cantidad, 5);
    // The total is in cents: 5 units at 150000 each give 750000.
    EXPECT_EQ(form->total(), 750000);
    test::grabToPng(nav.get(), "remito_form");

    click("generar");
    ASSERT_TRUE(waitUntil([&] { return dialog() != nullptr; }));
    EXPECT_EQ(dialog<FormDialog>()->titulo()->text(), "Confirmar remito");
    // Cancelling sends nothing and keeps the form with its line, so the same note can be generated
    // below.
    confirmarEnDialogo("cancelar");
    ASSERT_TRUE(waitNoDialog());
    test::processEvents();
    EXPECT_EQ(pedidos("POST", "/remitos"), 0u);

    // The list was already read when its page opened, so the count is taken now and the check at
    // the end asks for a higher one.
    const size_t listas = pedidos("GET", "/remitos");
    click("generar");
    ASSERT_TRUE(waitUntil([&] { return dialog() != nullptr; }));
    confirmarEnDialogo("confirmar");
    ASSERT_TRUE(waitForTop<RemitosListScreen>());
    // The request names the article and its quantity but carries no price or total.
    EXPECT_EQ(test::conIdComodin(service.requests("POST", "/remitos").at(0).body), R"({"id":"*","items":[{"articulo_id":"a1","cantidad":5}]})");
    EXPECT_TRUE(waitUntil([&] { return pedidos("GET", "/remitos") > listas; })) << "the list is read again";
}

TEST_F(RemitosScreensTest, ANoteSavedUnderAnotherPageClosesItselfTellsSoAndIsNotSentAgain) {
    service.on("GET", "/articulos", Answer::json(test::paginaConRegistros({test::articuloCompradoJson("a1", "Barra", 500)})));
    test::CompuertaPorTurnos compuerta;
    // Holding the answer keeps the form waiting for its save, which is the state in which another
    // page gets opened over it.
    service.on("POST", "/remitos", compuerta.retener(Answer::json(201, remitoJson("r1", 7))));
    auto *debajo = open(new QWidget);
    QPointer<RemitoFormScreen> form = open(new RemitoFormScreen);
    auto *campo = form->buscador()->campo();
    QTest::keyClicks(campo->lineEdit(), "barra");
    QTest::keyClick(campo->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(waitDialog<ItemCantidadDialog>());
    // The quantity proposed by the dialog is accepted as it is, since the amount plays no part in
    // this test.
    QTest::mouseClick(dialog<ItemCantidadDialog>()->botonAgregar(), Qt::LeftButton);
    ASSERT_TRUE(waitNoDialog());
    test::processEvents();
    click("generar");
    ASSERT_TRUE(waitUntil([&] { return dialog() != nullptr; }));
    confirmarEnDialogo("confirmar");
    // The shared check needs a save that has reached the service and is still held, so this wait
    // comes before it.
    ASSERT_TRUE(waitUntil([&] { return pedidos("POST", "/remitos") == 1; }));

    cerradoDebajoDeOtraPagina(form, debajo, compuerta, "Remito generado");
    // Counted after the form has closed itself, so a second send caused by its closing would show
    // up here.
    EXPECT_EQ(pedidos("POST", "/remitos"), 1u);
}
