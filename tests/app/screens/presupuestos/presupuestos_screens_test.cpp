// The quotes section and a quote's detail offscreen against the scripted service: rows, states,
// the customer's notice, who may do what, and the actions of the detail.
#include "sent_requests.h"
#include "app/screens/ventas/ventas_pages_fixture.h"

#include "controllers/presupuestos_controller.h"
#include "screens/presupuestos/aviso_cliente.h"
#include "screens/presupuestos/convertir_venta_dialog.h"
#include "screens/presupuestos/estado_presupuesto_chip.h"
#include "screens/presupuestos/presupuesto_detail_screen.h"
#include "screens/presupuestos/presupuesto_form_screen.h"
#include "screens/presupuestos/presupuestos_list_screen.h"
#include "screens/ventas/anular_venta_dialog.h"
#include "screens/ventas/venta_detail_screen.h"
#include "models/articulo_model.h"
#include "compuerta_por_turnos.h"
#include "plain_text_check.h"
#include "app/screens/presupuestos/cotizacion_json.h"

#include <QPointer>
#include <QPushButton>

#include <functional>

using test::Answer;
using test::OJson;

namespace presupuestos_screens_test {

using test::cotizacionJson;

// Drives the quote pages as a user would, by clicks and typing, and checks what they show, what
// they send to the scripted service and which page ends up on the stack. Each test scripts the
// answers first, then opens a page, acts, and waits for a visible effect before counting requests.
// Quotes are built as ordered JSON, changed per case, and either served by the service or turned
// straight into a model through a dump and a parse. The fakes for the clipboard, printing and the
// browser record what the pages hand them. Signing in as another user changes which actions are
// offered.
PresupuestoModel modelo(OJson j) { return PresupuestoModel::fromJson(Json::parse(j.dump())); }

class PresupuestosScreensTest : public test::VentasPagesFixture {
protected:
    // The list provider is dealt with first, while the service and the rest of the base fixture
    // still exist; the base teardown comes last.
    void TearDown() override {
        quieto(presupuestos_controller::presupuestosListProvider);
        VentasPagesFixture::TearDown();
    }
    // Serves the quote under its own id before opening the page, because the page asks for it on
    // its own, and returns once the number is on screen. The check is an EXPECT since an ASSERT
    // cannot be used in a function that returns a value.
    PresupuestoDetailScreen *detalle(const OJson &p = cotizacionJson()) {
        service.on("GET", "/presupuestos/" + p["id"].get<std::string>(), Answer::json(p));
        auto *screen = open(new PresupuestoDetailScreen(QString::fromStdString(p["id"].get<std::string>())));
        EXPECT_TRUE(waitShown(QStringLiteral("numero")));
        return screen;
    }
    // A label that is not shown gives a marker text instead of a null pointer, so a comparison
    // fails with a readable message and the test goes on.
    QString texto(const QString &nombre) {
        auto *l = shown<QLabel>(nombre);
        return l ? l->text() : QStringLiteral("<no se ve>");
    }
    bool visible(const QString &nombre) { return shown(nombre) != nullptr; }
    // Looks the button up by its visible text, for choices in a dialog that are picked by caption.
    // Hidden buttons with the same text are passed over, and finding none fails the test without
    // stopping it.
    void tocarBotonDelDialogo(const QString &texto) {
        for (auto *b : dialog()->findChildren<QPushButton *>())
            if (b->text() == texto && b->isVisible()) {
                b->click();
                return;
            }
        ADD_FAILURE() << "no button " << texto.toStdString();
    }
};

} // namespace presupuestos_screens_test

using namespace presupuestos_screens_test;

TEST(AvisoClienteTest, TheFirstNoticeThatAppliesWithItsColourAndDate) {
    const QDateTime marzo5(QDate(2025, 3, 5), QTime(9, 7));
    EXPECT_EQ(aviso_cliente::cuando(marzo5), "05/03 a las 09:07");
    // The service sends UTC and the notice shows local time. Building the expected text through
    // toLocalTime keeps the cases valid in whatever time zone the test runs.
    const QString cuando = aviso_cliente::cuando(QDateTime(QDate(2025, 3, 5), QTime(12, 7), Qt::UTC).toLocalTime());
    // `cambios` is laid over the base quote. An empty `texto` means that no notice is expected,
    // and then `color` is not looked at.
    struct Caso {
        OJson cambios;
        std::optional<QString> texto;
        QColor color;
    };
    // The cases fix the order of precedence. An answer from the customer wins over the rest, an
    // expired quote wins over one that was opened, and an opened one wins over a link merely
    // created. Being expired stops counting once the quote is voided, so that case falls through
    // to the link notice. A null or unreadable answer date only drops the date from the sentence.
    const std::vector<Caso> casos{
        {{{"respuesta", "aceptado"}, {"respondido_at", "2025-03-05T12:07:00Z"}},
         "El cliente lo aceptó el " + cuando + ". Ya podés convertirlo en venta.", QColor(0x1E9E6F)},
        {{{"respuesta", "aceptado"}, {"estado", "convertido"}, {"respondido_at", "2025-03-05T12:07:00Z"}},
         "El cliente lo aceptó el " + cuando + ".", QColor(0x1E9E6F)},
        {{{"respuesta", "aceptado"}, {"respondido_at", nullptr}}, QStringLiteral("El cliente lo aceptó. Ya podés convertirlo en venta."),
         QColor(0x1E9E6F)},
        {{{"respuesta", "rechazado"}, {"respondido_at", "nunca"}}, QStringLiteral("El cliente lo rechazó."), QColor(0xE0505F)},
        {{{"vencido", true}, {"visto_at", "2025-03-05T12:07:00Z"}},
         QStringLiteral("Está vencido. Duplicalo para mandarle uno con los precios de hoy."), QColor(0xE8A23C)},
        {{{"vencido", true}, {"estado", "anulado"}, {"enlace", "https://p/x"}},
         QStringLiteral("Enviado: el cliente todavía no lo abrió."), QColor(0x5B6386)},
        {{{"visto_at", "2025-03-05T12:07:00Z"}, {"enlace", "https://p/x"}}, "El cliente lo abrió el " + cuando + ".",
         QColor(0x3D4FA8)},
        {OJson::object(), std::nullopt, {}},
    };
    for (const Caso &c : casos) {
        OJson j = cotizacionJson();
        for (const auto &[k, v] : c.cambios.items()) j[k] = v;
        const auto aviso = aviso_cliente::avisoDe(modelo(j));
        // Has to stop the test on a mismatch, as the lines below dereference both optionals.
        ASSERT_EQ(aviso.has_value(), c.texto.has_value()) << c.cambios.dump();
        if (!aviso) continue;
        EXPECT_EQ(aviso->texto, *c.texto) << c.cambios.dump();
        EXPECT_EQ(aviso->color, c.color) << c.cambios.dump();
    }
    // The chip's colour and the label's differ in order: voided after being accepted is green.
    OJson anuladoAceptado = cotizacionJson();
    anuladoAceptado["estado"] = "anulado";
    anuladoAceptado["respuesta"] = "aceptado";
    EXPECT_EQ(EstadoPresupuestoChip::colorDe(modelo(anuladoAceptado)), QColor(0x1E9E6F));
    EXPECT_EQ(modelo(anuladoAceptado).etiquetaEstado(), "Anulado");
}

TEST_F(PresupuestosScreensTest, TheListShowsRowsAndANewQuoteOpensInItsDetail) {
    // A quote without customer or date, to see the row fall back to a single "-" instead of
    // showing an empty separator.
    OJson sinCliente = cotizacionJson("p2", 8);
    sinCliente.erase("cliente");
    sinCliente.erase("cliente_id");
    sinCliente.erase("created_at");
    sinCliente["vencido"] = true;
    service.on("GET", "/presupuestos", Answer::json(test::paginaJson(OJson::array({cotizacionJson(), sinCliente}))));
    auto *lista = open(new PresupuestosListScreen);
    ASSERT_TRUE(settledList(lista->lista()));
    EXPECT_EQ(filas(lista->lista()), (QStringList{"Presupuesto #7 | 01/03/2025 · Ana Pérez", "Presupuesto #8 | -"}));
    EXPECT_EQ(montos(lista->lista()), (QStringList{"$ 72", "$ 72"}));
    auto chips = lista->findChildren<EstadoPresupuestoChip *>();
    // Stops here on a wrong count, since the second chip is read by index below.
    ASSERT_EQ(chips.size(), 2);
    EXPECT_EQ(chips[1]->text(), "Vencido");
    EXPECT_TRUE(visible(QStringLiteral("nuevoPresupuesto")));
    EXPECT_EQ(test::richTextRendered(lista), QStringList());
    test::grabToPng(lista, QStringLiteral("presupuestos_lista"));

    // The new quote saved in the form opens in its detail over the list.
    service.on("POST", "/presupuestos", Answer::json(201, cotizacionJson("p3", 9)));
    service.on("GET", "/presupuestos/p3", Answer::json(cotizacionJson("p3", 9)));
    click(QStringLiteral("nuevoPresupuesto"));
    ASSERT_TRUE(waitForTop<PresupuestoFormScreen>());
    auto *form = top<PresupuestoFormScreen>();
    // Adding an article opens a dialog for its line. The line has to be confirmed and the dialog
    // gone before the form can be saved.
    form->agregarArticulo(ArticuloModel::fromJson(
        Json{{"id", "a1"}, {"descripcion", "Proteína"}, {"precio_costo", 1}, {"precio_venta", 4000}}));
    ASSERT_TRUE(waitDialog<FormDialog>());
    clickShown(QStringLiteral("confirmar"));
    ASSERT_TRUE(waitNoDialog());
    click(QStringLiteral("guardar"));
    ASSERT_TRUE(waitForTop<PresupuestoDetailScreen>());
    EXPECT_EQ(top<PresupuestoDetailScreen>()->presupuestoId(), "p3");
    // The depth is the list plus the detail: the form gave up its place, so going back leads to
    // the list and not to a form already saved.
    EXPECT_EQ(pages()->depth(), 2);
}

TEST_F(PresupuestosScreensTest, TheListTellsEmptyAndFailedAndHidesNewWithoutThePermission) {
    // The user changes before the page is opened, so the page is built with these permissions.
    // Being able to consult sales is enough to see the list but not to create a quote.
    firmarComo(test::user(QStringLiteral("Caja"), {}, {}, {QStringLiteral("consultar_ventas")}));
    service.on("GET", "/presupuestos", Answer::json(test::paginaJson(OJson::array())));
    auto *lista = open(new PresupuestosListScreen);
    ASSERT_TRUE(settledList(lista->lista()));
    EXPECT_EQ(lista->lista()->mensaje(), "Todavía no hay presupuestos");
    EXPECT_FALSE(visible(QStringLiteral("nuevoPresupuesto")));
}

TEST_F(PresupuestosScreensTest, AnAcceptedQuoteOffersConversionAndNoEditing) {
    OJson j = cotizacionJson();
    j["respuesta"] = "aceptado";
    j["respondido_at"] = "2025-03-05T12:07:00Z";
    j["respuesta_comentario"] = "Perfecto, lo retiro el lunes";
    // The seller's name carries markup, which must reach the screen as literal characters. The
    // richTextRendered check further down covers the whole page for the same reason.
    j["vendedor"]["name"] = test::markup.toStdString();
    detalle(j);
    // Only the ending is compared, because the part before it holds a date in local time.
    EXPECT_TRUE(texto(QStringLiteral("avisoTexto")).endsWith(" Ya podés convertirlo en venta."));
    EXPECT_EQ(texto(QStringLiteral("avisoComentario")), "\"Perfecto, lo retiro el lunes\"");
    EXPECT_EQ(texto(QStringLiteral("fechas")), "01/03/2025 · Válido hasta el 31/03/2025");
    EXPECT_EQ(texto(QStringLiteral("cliente")), "Cliente: Ana Pérez");
    EXPECT_EQ(texto(QStringLiteral("vendedor")), "Cargado por: " + test::markup);
    EXPECT_EQ(texto(QStringLiteral("subtotal")), "$ 80");
    EXPECT_EQ(texto(QStringLiteral("descuento")), "- $ 8");
    EXPECT_EQ(texto(QStringLiteral("total")), "$ 72");
    for (const char *b : {"convertir", "anular", "duplicar", "imprimir", "compartirPdf", "whatsapp", "copiarEnlace"})
        EXPECT_TRUE(visible(QString::fromUtf8(b))) << b;
    // Once the customer has accepted, the quote can be converted, voided or duplicated, but its
    // content no longer changes.
    EXPECT_FALSE(visible(QStringLiteral("editar")));
    EXPECT_EQ(test::richTextRendered(pages()->top()), QStringList());
    test::grabToPng(pages()->top(), QStringLiteral("presupuesto_detalle_aceptado"));
}

TEST_F(PresupuestosScreensTest, WhoMayDoWhatFollowsStateAndPermissions) {
    OJson anulado = cotizacionJson();
    anulado["estado"] = "anulado";
    anulado["motivo_anulacion"] = "Desistió";
    // Without a discount the subtotal would equal the total, so its row is hidden.
    anulado["descuento"] = 0;
    detalle(anulado);
    EXPECT_EQ(texto(QStringLiteral("motivoAnulacion")), "Motivo de anulación: Desistió");
    EXPECT_FALSE(visible(QStringLiteral("subtotal")));
    // A voided quote keeps only the actions that do not bring it back: it can be neither converted
    // nor edited, and its link is no longer handed out.
    for (const char *b : {"convertir", "anular", "editar", "whatsapp", "copiarEnlace"}) EXPECT_FALSE(visible(QString::fromUtf8(b))) << b;
    EXPECT_TRUE(visible(QStringLiteral("duplicar")));
    test::grabToPng(pages()->top(), QStringLiteral("presupuesto_detalle_anulado"));

    // From here the quote is an ordinary one again, so what is hidden comes from the permissions.
    // Entering returns is enough to void, while converting, editing and duplicating need more.
    // Printing, sharing and sending the link stay available.
    firmarComo(test::user(QStringLiteral("Dev"), {}, {}, {QStringLiteral("ingresar_devoluciones")}));
    detalle();
    EXPECT_TRUE(visible(QStringLiteral("anular")));
    for (const char *b : {"convertir", "editar", "duplicar"}) EXPECT_FALSE(visible(QString::fromUtf8(b))) << b;
    for (const char *b : {"imprimir", "compartirPdf", "whatsapp", "copiarEnlace"}) EXPECT_TRUE(visible(QString::fromUtf8(b))) << b;
}

TEST_F(PresupuestosScreensTest, LinkPrintAndShareActions) {
    // The answers are used in order, one per request: a good address, one with plain http, and a
    // failure. The clicks below follow that order, so adding a click that asks for the link shifts
    // the answers of the ones after it.
    service.on("POST", "/presupuestos/p1/enlace",
               std::vector<Answer>{Answer::json({{"enlace", "https://p.example/abc"}, {"texto", "Hola"},
                                                 {"whatsapp", "https://wa.me/?text=abc"}}),
                                   Answer::json({{"enlace", "https://p.example/abc"}, {"texto", "Hola"},
                                                 {"whatsapp", "http://wa.me/?text=abc"}}),
                                   Answer::json(500, {{"message", "Sin servicio"}})});
    detalle();
    click(QStringLiteral("whatsapp"));
    ASSERT_TRUE(test::waitUntil([&] { return !fakes.urlLauncher->opened.empty(); }));
    EXPECT_EQ(fakes.urlLauncher->opened.at(0), QUrl("https://wa.me/?text=abc"));
    click(QStringLiteral("whatsapp")); // an address that is not https is not opened
    EXPECT_TRUE(test::waitUntil([&] { return messages().join("").startsWith("No se pudo abrir WhatsApp: "); }));
    // The message was waited for first, so the second attempt is already over when this count is
    // read.
    EXPECT_EQ(fakes.urlLauncher->opened.size(), 1u);
    click(QStringLiteral("copiarEnlace"));
    EXPECT_TRUE(waitForMessage(QStringLiteral("No se pudo crear el enlace: Sin servicio")));
    // A failed link must leave what the user had on the clipboard untouched.
    EXPECT_TRUE(fakes.clipboard->value.isEmpty());
    // Scripts the route anew, so that copying can now succeed after the failure above.
    service.on("POST", "/presupuestos/p1/enlace",
               Answer::json({{"enlace", "https://p.example/abc"}, {"texto", "Hola"}, {"whatsapp", "https://wa.me/x"}}));
    click(QStringLiteral("copiarEnlace"));
    EXPECT_TRUE(waitForMessage(QStringLiteral("Enlace copiado. Pegalo en un mail o mensaje.")));
    EXPECT_EQ(fakes.clipboard->value, "https://p.example/abc");

    click(QStringLiteral("imprimir"));
    ASSERT_TRUE(test::waitUntil([&] { return !fakes.printing->printed.empty(); }));
    EXPECT_EQ(fakes.printing->printed.at(0).name, "Presupuesto 7 - Ana Pérez.pdf");
    // A PDF file starts with these bytes, so this shows that a real document reached the printer
    // and not an error text.
    EXPECT_TRUE(fakes.printing->printed.at(0).pdf.startsWith("%PDF"));
    click(QStringLiteral("compartirPdf"));
    ASSERT_TRUE(test::waitUntil([&] { return !fakes.printing->shared.empty(); }));
    EXPECT_EQ(fakes.printing->shared.at(0).name, "Presupuesto 7 - Ana Pérez.pdf");
}

TEST_F(PresupuestosScreensTest, ConvertingVoidingAndDuplicating) {
    // The stored device id travels in the conversion request, where it is checked as "dev-1".
    fakes.secureStore->values.insert(QStringLiteral("device_id"), QStringLiteral("dev-1"));
    OJson sinCliente = cotizacionJson();
    sinCliente.erase("cliente");
    sinCliente.erase("cliente_id");
    detalle(sinCliente);
    // On account without a customer: refused before anything is sent.
    click(QStringLiteral("convertir"));
    ASSERT_TRUE(waitDialog<ConvertirVentaDialog>());
    tocarBotonDelDialogo(QStringLiteral("Cuenta corriente"));
    test::grabToPng(dialog(), QStringLiteral("presupuesto_convertir_dialogo"));
    clickShown(QStringLiteral("confirmar"));
    EXPECT_TRUE(waitForMessage(
        QStringLiteral("Este presupuesto no tiene cliente asociado, no se puede facturar a cuenta corriente.")));
    // Read after the message has appeared, when the refusal has already been decided.
    EXPECT_TRUE(service.requests("POST", "/presupuestos/p1/convertir-venta").empty());

    // A void with a blank reason does nothing; with one it is sent and the quote read again.
    service.on("POST", "/presupuestos/p1/anular", Answer::json(cotizacionJson()));
    click(QStringLiteral("anular"));
    ASSERT_TRUE(waitDialog<AnularVentaDialog>());
    EXPECT_EQ(dialog<AnularVentaDialog>()->titulo()->text(), "Anular presupuesto");
    typeShown(QStringLiteral("motivo"), QStringLiteral("   "));
    QTest::mouseClick(dialog<AnularVentaDialog>()->botonConfirmar(), Qt::LeftButton);
    ASSERT_TRUE(waitNoDialog());
    // Gives a request sent by mistake a turn of the event loop to go out, so that the empty list
    // below means something.
    test::processEvents();
    EXPECT_TRUE(service.requests("POST", "/presupuestos/p1/anular").empty());
    // The detail has already read the quote at least once, so the reload is recognised by the
    // count growing past this value.
    const size_t lecturas = service.requests("GET", "/presupuestos/p1").size();
    click(QStringLiteral("anular"));
    ASSERT_TRUE(waitDialog<AnularVentaDialog>());
    typeShown(QStringLiteral("motivo"), QStringLiteral(" Desistió "));
    QTest::mouseClick(dialog<AnularVentaDialog>()->botonConfirmar(), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return service.requests("GET", "/presupuestos/p1").size() > lecturas; }));
    // The reason is sent trimmed. The blank attempt sent nothing, which makes this the first
    // request of its route.
    EXPECT_EQ(service.requests("POST", "/presupuestos/p1/anular").at(0).body, R"({"motivo":"Desistió"})");

    // Converting in cash opens the new sale in place of the quote.
    service.on("POST", "/presupuestos/p1/convertir-venta", Answer::json(201, test::ventaJson("v9", 99)));
    service.on("GET", "/ventas/v9", Answer::json(test::ventaJson("v9", 99)));
    service.on("GET", "/ventas/v9/notas-credito", Answer::json(OJson::array()));
    click(QStringLiteral("convertir"));
    ASSERT_TRUE(waitDialog<ConvertirVentaDialog>());
    // Nothing is picked this time: cash and receipt type "X" are what the dialog starts with, as
    // the body below shows.
    clickShown(QStringLiteral("confirmar"));
    ASSERT_TRUE(waitForTop<VentaDetailScreen>());
    EXPECT_EQ(top<VentaDetailScreen>()->ventaId(), "v9");
    // The id is new on each run, so it is replaced by "*" before comparing; the rest of the body
    // is compared as text, field order included.
    EXPECT_EQ(test::conIdComodin(service.requests("POST", "/presupuestos/p1/convertir-venta").at(0).body),
              R"({"id":"*","tipo_comprobante":"X","forma_pago":"efectivo","device_id":"dev-1"})");
    EXPECT_EQ(pages()->depth(), 1);

    // Duplicating replaces the detail with the new quote's.
    pages()->replaceAll(new QWidget);
    service.on("POST", "/presupuestos/p1/duplicar", Answer::json(201, cotizacionJson("p5", 12)));
    service.on("GET", "/presupuestos/p5", Answer::json(cotizacionJson("p5", 12)));
    detalle();
    click(QStringLiteral("duplicar"));
    // The old and the new page are of the same type, so waiting for the type alone would succeed
    // at once. The id tells them apart, and the null check comes first because the top page may be
    // of another type while they change.
    ASSERT_TRUE(test::waitUntil([&] { return top<PresupuestoDetailScreen>() && top<PresupuestoDetailScreen>()->presupuestoId() == "p5"; }));
    EXPECT_TRUE(waitForMessage(QStringLiteral("Se creó el presupuesto #12 con los precios de hoy.")));
    EXPECT_EQ(pages()->depth(), 2);
}

// A conversion or a duplicate that finishes while another page covers the quote (the bell
// opened the notifications) puts its page where the quote was: the page on top stays.
TEST_F(PresupuestosScreensTest, AConversionOrADuplicateUnderAnotherPageTakesOnlyTheQuotesPlace) {
    fakes.secureStore->values.insert(QStringLiteral("device_id"), QStringLiteral("dev-1"));
    service.on("GET", "/ventas/v9", Answer::json(test::ventaJson("v9", 99)));
    service.on("GET", "/ventas/v9/notas-credito", Answer::json(OJson::array()));
    service.on("GET", "/presupuestos/p5", Answer::json(cotizacionJson("p5", 12)));
    // `pedir` starts the action on the quote's page, `respuesta` is what the service holds back,
    // and `esLaNueva` recognises the page that must appear in the quote's place.
    struct Caso {
        const char *nombre;
        const char *ruta;
        Answer respuesta;
        std::function<void()> pedir;
        std::function<bool(QWidget *)> esLaNueva;
        QString aviso;
    };
    // Both actions run through the same steps below. An ASSERT inside a lambda only leaves the
    // lambda; the loop then stops at its wait for the request, which never arrives.
    const std::vector<Caso> casos = {
        {"conversion", "/presupuestos/p1/convertir-venta", Answer::json(201, test::ventaJson("v9", 99)),
         [&] {
             click(QStringLiteral("convertir"));
             ASSERT_TRUE(waitDialog<ConvertirVentaDialog>());
             clickShown(QStringLiteral("confirmar"));
         },
         [](QWidget *w) {
             auto *venta = dynamic_cast<VentaDetailScreen *>(w);
             return venta && venta->ventaId() == "v9";
         },
         QStringLiteral("Presupuesto convertido en venta")},
        {"duplicate", "/presupuestos/p1/duplicar", Answer::json(201, cotizacionJson("p5", 12)),
         [&] { click(QStringLiteral("duplicar")); },
         [](QWidget *w) {
             auto *otro = dynamic_cast<PresupuestoDetailScreen *>(w);
             return otro && otro->presupuestoId() == "p5";
         },
         QStringLiteral("Se creó el presupuesto #12 con los precios de hoy.")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case starts from a single plain page, which makes the depths below the same for
        // both.
        pages()->replaceAll(new QWidget);
        QWidget *debajo = pages()->top();
        test::CompuertaPorTurnos compuerta;
        // The answer is held until the gate opens, which leaves time to put another page on top
        // while the request is still running.
        service.on("POST", c.ruta, compuerta.retener(c.respuesta));
        // A QPointer turns null when its object is deleted, so it can be used to wait for the page
        // to go; a plain pointer would be left dangling.
        QPointer<PresupuestoDetailScreen> presupuesto = detalle();
        c.pedir();
        // The request has to reach the service before the quote is covered, or the test would not
        // show an action that finishes underneath.
        ASSERT_TRUE(test::waitUntil([&] { return service.requests("POST", c.ruta).size() == 1; }));

        auto *encima = open(new QWidget);
        compuerta.abrir();
        ASSERT_TRUE(test::waitUntil([&] { return presupuesto.isNull(); })) << "the quote leaves";
        EXPECT_EQ(pages()->top(), encima) << "the page on top stays";
        // The plain page, the new page and the one on top: one page was swapped for another, so
        // the depth is the same as before the answer.
        EXPECT_EQ(pages()->depth(), 3);
        EXPECT_TRUE(waitForMessage(c.aviso));
        // Taking the top page away uncovers the replacement, and a second pop shows that nothing
        // else was left between it and the bottom page.
        pages()->pop();
        EXPECT_TRUE(c.esLaNueva(pages()->top())) << "in the quote's place";
        pages()->pop();
        EXPECT_EQ(pages()->top(), debajo);
        EXPECT_EQ(service.requests("POST", c.ruta).size(), 1u);
        service.clearRequests();
    }
}
