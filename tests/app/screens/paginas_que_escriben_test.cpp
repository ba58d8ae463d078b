// Pages that write. Every form page that saves, with its save answered while another page covers
// it (the bell opened the notifications meanwhile): the form leaves, the page on top stays, the
// window says how the save ended, and neither a second press while it ran nor one once it ended
// sends again. And the writing buttons of detail pages: busy while their request runs.
#include "app/screens/dos_pulsaciones.h"
#include "app/screens/socios/socios_pages_fixture.h"
#include "compuerta_por_turnos.h"
#include "local_database.h"
#include "screenshot.h"

#include "models/cliente_model.h"
#include "models/empleado_model.h"
#include "models/rutina_model.h"
#include "models/socio_model.h"
#include "models/venta_model.h"
#include "core/widgets/boton_ocupado.h"
#include "core/widgets/floating_action_button.h"
#include "screens/articulos/ajustar_stock_dialog.h"
#include "screens/articulos/articulo_detail_screen.h"
#include "screens/articulos/articulo_form_screen.h"
#include "screens/clientes/cliente_form_screen.h"
#include "screens/dispositivos/dispositivos_list_screen.h"
#include "screens/empleados/empleado_form_screen.h"
#include "screens/empleados/empleado_permisos_screen.h"
#include "screens/proveedores/proveedor_form_screen.h"
#include "screens/rutinas/rutina_form_screen.h"
#include "screens/rutinas/rutina_screen.h"
#include "screens/servicios/asignar_servicio_screen.h"
#include "screens/servicios/servicio_form_screen.h"
#include "screens/socios/campo_de_texto.h"
#include "screens/socios/socio_form_screen.h"
#include "screens/ventas/anular_venta_dialog.h"
#include "screens/ventas/nota_credito_form_screen.h"
#include "screens/ventas/venta_detail_screen.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <functional>

using test::Answer;
using test::OJson;

namespace paginas_que_escriben_test {

// Runs two tables of pages through the same steps: the request is held at a gate, the page is
// checked while it waits, then the gate opens and the outcome is checked. Each row says how to
// open a page, which request it must send, what the service answers and how to press the button.
// The rows are built by fixture methods because their lambdas use its typing and clicking helpers.
// The JSON builders feed both the scripted answers and the models that pages are opened with, the
// latter through a dump and parse into the other JSON type.
Json comoJson(const OJson &j) { return Json::parse(j.dump()); }

// Both the customer the form opens with and the answer to its PUT. The answer keeps the old name
// whatever was typed, as the test looks only at the notice and the navigation.
OJson clienteGuardado() {
    return {{"id", "c1"},          {"nombre", "Lucía Pérez"}, {"dni_cuit", "27301112224"},
            {"condicion_iva", "monotributista"}, {"porcentaje_descuento", 0}, {"activo", true},
            {"limite_cuenta_corriente", nullptr}};
}

// Serves as the created article, as the detail page's article and as the answer to a stock
// adjustment.
OJson articuloGuardado() {
    return {{"id", "a9"},          {"descripcion", "Agua"},       {"codigo_barras", nullptr}, {"precio_costo", 0},
            {"precio_venta", 100000}, {"stock_actual", 0},        {"stock_minimo", 0},        {"alicuota_iva", 21},
            {"activo", true},      {"precio_vigente", 100000}, {"promocion_vigente", false}};
}

// Already has a name and an exercise, so the routine form can be saved without typing anything.
OJson rutinaGuardada() {
    return {{"id", "r1"},
            {"nombre", "Fuerza"},
            {"items", {{{"dia", 1}, {"nombre", "Plancha"}, {"series", 3}}}},
            {"created_at", "2025-09-02T15:00:00Z"}};
}

OJson ventaConDosLineas() {
    // Each line costs 1000 a unit, so 3 and 1 units give subtotals of 3000 and 1000, which add up
    // to the sale's total of 4000.
    const auto linea = [](const char *id, const char *nombre, qint64 cantidad) {
        return OJson{{"id", id},
                     {"articulo_id", std::string("a-") + id},
                     {"articulo", {{"descripcion", nombre}}},
                     {"cantidad", cantidad},
                     {"precio_unitario", 1000},
                     {"subtotal", cantidad * 1000}};
    };
    return {{"id", "v1"},          {"numero", 12},         {"total", 4000},       {"subtotal", 4000},
            {"descuento", 0},      {"forma_pago", "efectivo"}, {"tipo_comprobante", "X"}, {"estado", "completada"},
            {"created_at", "2025-03-05T12:07:00Z"}, {"items", {linea("i1", "Agua", 3), linea("i2", "Barra", 1)}}};
}

// One form that saves and closes. The method and path are used twice, to script the held answer
// and to count the requests sent, so they must match exactly what the form sends.
struct Formulario {
    // Labels the failures of this row and names its screenshots, with spaces turned into
    // underscores.
    const char *nombre;
    // Makes a new page at each call; the test pushes it on the navigator.
    std::function<QWidget *()> abrir;
    const char *metodo;
    const char *ruta;
    // Not given at once: the test holds it until another page covers the form.
    Answer respuesta;
    std::function<void()> enviar; // fills what the save needs and presses the button that sends
    const char *boton;            // the button that sends
    const char *aviso;            // what the window says once saved under another page
};

// A button of a page whose click writes.
using BotonQueEscribe = test::Pulsacion;

class PaginasQueEscribenTest : public test::SociosPagesFixture {
protected:
    std::vector<state::Override> overrides() override {
        std::vector<state::Override> o = SociosPagesFixture::overrides();
        // Added to the base fixture's overrides, not in their place, so its pages keep what they
        // already rely on.
        o.push_back(test::localDatabaseOverride(file));
        return o;
    }
    // These answers serve all rows of a table: between rows the tests clear the recorded requests
    // and script only the write under test.
    void SetUp() override {
        SociosPagesFixture::SetUp();
        fakes.secureStore->values.insert(QStringLiteral("device_id"), QStringLiteral("dev-1"));
        // What the forms and the pages they refresh read around the save.
        service.on("GET", "/arca/estado", Answer::json({{"activo", false}}));
        service.on("GET", "/articulos", Answer::json(test::paginaDe(OJson::array())));
        service.on("GET", "/empleados", Answer::json(OJson::array()));
        service.on("GET", "/proveedores", Answer::json(test::paginaDe(OJson::array())));
        // At least one service is needed, or the membership form would have no first entry to
        // choose.
        service.on("GET", "/gimnasio/servicios", Answer::json(OJson::array({test::servicioJson("p1", "Pase libre", 1999)})));
        service.on("GET", "/gimnasio/socios/s1/membresias", Answer::json(OJson::array()));
        service.on("GET", "/gimnasio/socios/s1/rutinas", Answer::json(OJson::array()));
        service.on("GET", "/gimnasio/rutinas/r1", Answer::json(rutinaGuardada()));
        service.on("GET", "/tenant/mercadopago/status", Answer::json({{"connected", false}}));
        // A 404 here stands for having no cash register open, and the forms must still save.
        service.on("GET", "/caja/actual", Answer::json(404, {{"message", "Sin caja"}}));
        service.on("GET", "/ventas/v1/notas-credito", Answer::json(OJson::array()));
        service.on("GET", "/ventas/v1", Answer::json(ventaConDosLineas()));
        service.on("GET", "/articulos/a1", Answer::json(articuloGuardado()));
        service.on("GET", "/articulos/a1/movimientos", Answer::json(test::paginaDe(OJson::array())));
        service.on("GET", "/dispositivos",
                   Answer::json(OJson::array({{{"id", "d1"},
                                               {"nombre", "Mostrador"},
                                               {"primera_vez_at", "2025-01-10T08:00:00"},
                                               {"ultima_vez_at", "2025-02-03T19:45:00"},
                                               {"desactivado_at", nullptr},
                                               {"tiene_caja_abierta", false}}})));
    }
    void TearDown() override {
        // Pages still reading would keep the service's connection open.
        nav.reset();
        // Lets whatever the destroyed pages left queued run before the base takes its own parts
        // down.
        test::processEvents();
        SociosPagesFixture::TearDown();
    }
    // For the member form's own field type, which the typing helpers do not find because they look
    // for AppTextField. A missing field is reported by the lookup and then skipped.
    void escribir(const char *campo, const QString &texto) {
        if (auto *c = child<CampoDeTexto>(QString::fromLatin1(campo))) c->setText(texto);
    }
    void elegirPrimero(const char *combo) {
        QComboBox *c = nullptr;
        // The combo may appear only after the services have been read, so it is waited for. A
        // failed assertion leaves just this function; the caller goes on and fails later, when no
        // request arrives.
        ASSERT_TRUE(test::waitUntil([&] { return (c = shown<QComboBox>(QString::fromLatin1(combo))) != nullptr; }));
        c->setCurrentIndex(0);
        // Setting the index from code does not emit activated, which Qt keeps for a user's choice,
        // so it is emitted by hand.
        emit c->activated(0);
    }
    // The chip of that label among the payment methods.
    void formaDePago(const QString &etiqueta) {
        for (auto *b : shown<QWidget>(QStringLiteral("formaPago"))->findChildren<QPushButton *>())
            if (b->text() == etiqueta && b->isVisible()) QTest::mouseClick(b, Qt::LeftButton);
        // The page redraws on a later turn, so events run before the next button is looked for.
        test::processEvents();
    }

    // The lambdas hold the fixture's pointer, so the rows must not outlive the test that asked for
    // them.
    std::vector<Formulario> formularios() {
        // Local to this method, so the membership row captures it by value; a reference would
        // dangle once the table is returned.
        const SocioModel socio = SocioModel::fromJson(comoJson(test::socioJson("s1", "Ana Pérez")));
        return {
            {"plan", [] { return new ServicioFormScreen(std::nullopt); }, "POST", "/gimnasio/servicios",
             Answer::json(201, {{"id", "p9"}}),
             [this] {
                 type(QStringLiteral("nombre"), QStringLiteral("Funcional"));
                 type(QStringLiteral("precio"), QStringLiteral("1500"));
                 click(QStringLiteral("guardar"));
             },
             "guardar", "Servicio guardado"},
            {"member", [] { return new SocioFormScreen(std::nullopt); }, "POST", "/gimnasio/socios",
             Answer::json(201, test::socioJson("s9", "Ana Pérez")),
             [this] {
                 escribir("nombre", QStringLiteral("Ana Pérez"));
                 escribir("dni", QStringLiteral("30123456"));
                 click(QStringLiteral("guardar"));
             },
             "guardar", "Socio guardado"},
            {"customer", [] { return new ClienteFormScreen(ClienteModel::fromJson(comoJson(clienteGuardado()))); },
             "PUT", "/clientes/c1", Answer::json(clienteGuardado()),
             [this] {
                 // The new name is the only change made to the customer; the rest comes from the
                 // model the form opened with.
                 type(QStringLiteral("nombre"), QStringLiteral("Lucía Gómez"));
                 click(QStringLiteral("guardar"));
             },
             "guardar", "Cliente guardado"},
            {"supplier", [] { return new ProveedorFormScreen(std::nullopt); }, "POST", "/proveedores",
             Answer::json(201, {{"id", "p9"}, {"nombre", "Nuevo SA"}}),
             [this] {
                 type(QStringLiteral("nombre"), QStringLiteral("Nuevo SA"));
                 click(QStringLiteral("guardar"));
             },
             "guardar", "Proveedor guardado"},
            {"article", [] { return new ArticuloFormScreen; }, "POST", "/articulos", Answer::json(201, articuloGuardado()),
             [this] {
                 typeShown(QStringLiteral("descripcion"), QStringLiteral("Agua"));
                 typeShown(QStringLiteral("precioVenta"), QStringLiteral("1000"));
                 clickShown(QStringLiteral("guardar"));
             },
             "guardar", "Artículo guardado"},
            {"employee", [] { return new EmpleadoFormScreen; }, "POST", "/empleados",
             Answer::json(201, test::empleadoJson("e9", "Bruno")),
             [this] {
                 // Sets the three texts whole, without key events; the other forms built on these
                 // fields are typed into.
                 child<AppTextField>(QStringLiteral("nombre"))->setText(QStringLiteral("Bruno"));
                 child<AppTextField>(QStringLiteral("email"))->setText(QStringLiteral("b@gym.ar"));
                 child<AppTextField>(QStringLiteral("password"))->setText(QStringLiteral("123456"));
                 click(QStringLiteral("guardar"));
             },
             "guardar", "Empleado guardado"},
            {"permissions",
             [] { return new EmpleadoPermisosScreen(EmpleadoModel::fromJson(comoJson(test::empleadoJson("e2", "Bruno")))); },
             "PUT", "/empleados/e2", Answer::json(test::empleadoJson("e2", "Bruno")),
             [this] { click(QStringLiteral("guardar")); }, "guardar", "Permisos guardados"},
            {"routine",
             [] { return new RutinaFormScreen(QStringLiteral("s1"), RutinaModel::fromJson(comoJson(rutinaGuardada()))); },
             "PUT", "/gimnasio/rutinas/r1", Answer::json(rutinaGuardada()), [this] { click(QStringLiteral("guardar")); },
             "guardar", "Rutina guardada"},
            {"routine deleted",
             [] { return new RutinaScreen(QStringLiteral("r1"), QStringLiteral("s1"), QStringLiteral("Ana Pérez")); },
             "DELETE", "/gimnasio/rutinas/r1", Answer::empty(),
             [this] {
                 click(QStringLiteral("borrar"));
                 // The page's button only asks; the DELETE goes out with this confirmation. The
                 // row still names "borrar", because that is the button left on the page to press
                 // again.
                 clickShown(QStringLiteral("confirmarBorrar"));
             },
             "borrar", "Rutina borrada"},
            {"credit note", [] { return new NotaCreditoFormScreen(VentaModel::fromJson(comoJson(ventaConDosLineas()))); },
             "POST", "/ventas/v1/notas-credito",
             Answer::json(201, {{"id", "n2"}, {"numero", 4}, {"total", 1000}, {"motivo", "roto"},
                                {"created_at", "2025-03-06T15:00:00Z"}, {"items", OJson::array()}}),
             [this] {
                 // Adds one unit to be credited. The helper presses only the first visible button
                 // of that name, even if several lines have one.
                 clickShown(QStringLiteral("mas"));
                 type(QStringLiteral("motivo"), QStringLiteral("roto"));
                 click(QStringLiteral("generar"));
             },
             "generar", "Nota de crédito generada"},
            {"membership", [socio] { return new AsignarServicioScreen(socio); }, "POST", "/gimnasio/socios/s1/membresias",
             Answer::json(201, test::membresiaJson("m1", "Pase libre")),
             [this] {
                 // The service and the payment method are chosen before charging, as the button
                 // sends what is selected at that moment.
                 elegirPrimero("servicio");
                 formaDePago(QStringLiteral("Transferencia"));
                 click(QStringLiteral("cobrar"));
             },
             "cobrar", "Pase libre asignado a Ana Pérez."},
        };
    }

    // Here the page stays open after the request, so its button can be seen to come back. That is
    // why the routine deletion is refused with a 422: when it succeeds, as in the table of forms,
    // the page closes.
    std::vector<BotonQueEscribe> botones() {
        return {
            {"void a sale", [] { return new VentaDetailScreen(QStringLiteral("v1")); }, "POST", "/ventas/v1/anular",
             Answer::json(ventaConDosLineas()),
             [this] {
                 click(QStringLiteral("anular"));
                 AnularVentaDialog *d = nullptr;
                 // Searched from the window and not from the top page, so it is found whichever of
                 // the two the dialog hangs from.
                 ASSERT_TRUE(test::waitUntil([&] { return (d = nav->window()->findChild<AnularVentaDialog *>()) != nullptr; }));
                 d->campo()->lineEdit()->setText(QStringLiteral("Cargada dos veces"));
                 // The page and the dialog both have a button named "anular"; searching inside the
                 // dialog presses the one that sends.
                 QTest::mouseClick(d->findChild<QAbstractButton *>(QStringLiteral("anular")), Qt::LeftButton);
             },
             "anular"},
            {"adjust stock", [] { return new ArticuloDetailScreen(QStringLiteral("a1")); }, "POST",
             "/articulos/a1/ajustar-stock", Answer::json(articuloGuardado()),
             [this] {
                 clickShown(QStringLiteral("ajustarStock"));
                 // The fields exist only once the dialog is open. If it never opens, this leaves
                 // the lambda and the test stops later, at the count of requests.
                 ASSERT_TRUE(waitDialog<AjustarStockDialog>());
                 typeShown(QStringLiteral("cantidad"), QStringLiteral("3"));
                 typeShown(QStringLiteral("motivo"), QStringLiteral("Conteo"));
                 clickShown(QStringLiteral("confirmar"));
             },
             "ajustarStock"},
            {"deactivate a terminal", [] { return new DispositivosListScreen; }, "POST", "/dispositivos/d1/desactivar",
             Answer::empty(), [this] { click(QStringLiteral("accion")); }, "accion"},
            {"delete a routine",
             [] { return new RutinaScreen(QStringLiteral("r1"), QStringLiteral("s1"), QStringLiteral("Ana Pérez")); },
             "DELETE", "/gimnasio/rutinas/r1", Answer::json(422, {{"message", "No se puede."}}),
             [this] {
                 click(QStringLiteral("borrar"));
                 clickShown(QStringLiteral("confirmarBorrar"));
             },
             "borrar"},
            {"routine link for WhatsApp",
             [] { return new RutinaScreen(QStringLiteral("r1"), QStringLiteral("s1"), QStringLiteral("Ana Pérez")); },
             "POST", "/gimnasio/rutinas/r1/enlace",
             Answer::json({{"enlace", "https://gym/r/1"}, {"whatsapp", "https://wa.me/?text=https%3A%2F%2Fgym%2Fr%2F1"}}),
             [this] { click(QStringLiteral("whatsapp")); }, "whatsapp"},
            {"routine link refused",
             [] { return new RutinaScreen(QStringLiteral("r1"), QStringLiteral("s1"), QStringLiteral("Ana Pérez")); },
             "POST", "/gimnasio/rutinas/r1/enlace", Answer::json(500, {{"message", "caído"}}),
             [this] { click(QStringLiteral("copiarEnlace")); }, "copiarEnlace"},
        };
    }
    // Busy as the shared helper shows it, or as a floating button does.
    static bool ocupado(QAbstractButton *b) {
        // A floating button keeps its own busy state, so it is asked directly; other buttons go
        // through the shared helper.
        if (auto *fab = dynamic_cast<FloatingActionButton *>(b)) return fab->ocupado();
        return boton_ocupado::esta(b);
    }

    // Lives from before SetUp until after TearDown, so it is there whenever the overrides are
    // asked for in between.
    test::TempDatabaseFile file;
};

} // namespace paginas_que_escriben_test

using namespace paginas_que_escriben_test;

// All the forms run within one fixture, one after another. A failed ASSERT ends the whole loop,
// while a failed EXPECT lets the remaining checks and rows go on.
TEST_F(PaginasQueEscribenTest, AFormSavedUnderAnotherPageLeavesAloneSaysSoAndCannotSendAgain) {
    for (const Formulario &f : formularios()) {
        SCOPED_TRACE(f.nombre);
        // Drops the previous row's pages and leaves a blank one, kept to check at the end what
        // lies under the form.
        nav->replaceAll(new QWidget);
        QWidget *debajo = nav->top();
        // Starts the count at zero for this row, so the comparisons with 1 hold whatever earlier
        // rows sent.
        service.clearRequests();
        test::CompuertaPorTurnos compuerta;
        // The request is recorded when it arrives but its answer waits for the gate, which keeps
        // the save running as long as the checks need.
        service.on(f.metodo, f.ruta, compuerta.retener(f.respuesta));
        // Becomes null when the form is deleted, which is how the test learns that it closed
        // itself.
        QPointer<QWidget> form = open(f.abrir());
        const auto enviados = [&] { return service.requests(f.metodo, f.ruta).size(); };
        f.enviar();
        ASSERT_TRUE(test::waitUntil([&] { return enviados() == 1; }));

        // Pressed again while the request runs: nothing more goes out.
        QPointer<QAbstractButton> boton = form->findChild<QAbstractButton *>(QString::fromLatin1(f.boton));
        ASSERT_NE(boton, nullptr);
        // Called straight after the first request, with no wait for the button to look disabled:
        // either the disabled button or the form itself has to stop this press.
        boton->click();
        const QString foto = QStringLiteral("formulario_cubierto_") + QString::fromUtf8(f.nombre).replace(u' ', u'_');
        test::grabToPng(nav.get(), foto + QStringLiteral("_guardando"));
        // ... nor once the save has ended, as the form leaves.
        bool pulsadoAlCerrar = false;
        // Presses once more at the moment the form is taken off the navigator, while its button
        // still exists. The form is the connection's context, so the handler goes away with it.
        QObject::connect(nav.get(), &Navigator::popped, form.data(), [&](QWidget *page) {
            // Other pages leave the navigator too, so only the form's own exit counts, and only
            // while the button is alive.
            if (page != form || !boton) return;
            pulsadoAlCerrar = true;
            boton->click();
        });

        // The bell opens another page over the form while it saves.
        QWidget *encima = open(new QWidget);
        compuerta.abrir();
        ASSERT_TRUE(test::waitUntil([&] { return form.isNull(); })) << "the form closes itself";
        // Proves that the press at closing took place; otherwise the count below could pass
        // without having tested it.
        EXPECT_TRUE(pulsadoAlCerrar);
        EXPECT_EQ(nav->top(), encima) << "the page on top stays";
        EXPECT_TRUE(encima->isVisible());
        // There were three pages, the blank one, the form and the covering one; only the form has
        // gone, so two remain.
        EXPECT_EQ(nav->depth(), 2);
        EXPECT_TRUE(waitForMessage(QString::fromUtf8(f.aviso)));
        test::grabToPng(nav.get(), foto + QStringLiteral("_guardado_debajo"));
        // Gives a request wrongly sent by the press at closing time to show up before the count.
        test::processEvents(5);
        EXPECT_EQ(enviados(), 1u);
        nav->pop();
        // With the covering page popped, the blank one shows again: the form was removed from the
        // middle of the stack, not just hidden.
        EXPECT_EQ(nav->top(), debajo);
    }
}

TEST_F(PaginasQueEscribenTest, AWritingButtonIsBusyWhileItsRequestRunsAndASecondPressSendsNothing) {
    for (const BotonQueEscribe &c : botones()) {
        SCOPED_TRACE(c.nombre);
        nav->replaceAll(new QWidget);
        service.clearRequests();
        test::CompuertaPorTurnos compuerta;
        service.on(c.metodo, c.ruta, compuerta.retener(c.respuesta));
        QPointer<QWidget> pagina = open(c.abrir());
        // Detail pages read their data first, so the button may not be there right after opening.
        ASSERT_TRUE(waitShown(QString::fromLatin1(c.boton)));
        c.pulsar();
        const auto enviados = [&] { return service.requests(c.metodo, c.ruta).size(); };
        ASSERT_TRUE(test::waitUntil([&] { return enviados() == 1; }));
        // The dialog that asked must be gone by now, so that one found after the second press
        // could only come from that press.
        ASSERT_TRUE(waitNoDialog());

        // Looked up after the request left and the dialog closed: the page may have replaced its
        // button, and a dialog may have one of the same name.
        QPointer<QAbstractButton> boton = shown<QAbstractButton>(QString::fromLatin1(c.boton));
        ASSERT_NE(boton, nullptr);
        // The busy look arrives with a redraw, so it is waited for; once it shows, the button must
        // be disabled as well.
        EXPECT_TRUE(test::waitUntil([&] { return ocupado(boton); })) << "busy while the request runs";
        EXPECT_FALSE(boton->isEnabled());
        test::grabToPng(nav.get(), QStringLiteral("boton_ocupado_") + QString::fromUtf8(c.nombre).replace(u' ', u'_'));
        QTest::mouseClick(boton, Qt::LeftButton);
        test::processEvents(5);
        EXPECT_EQ(dialog(), nullptr) << "a second press asks nothing";
        compuerta.abrir();
        EXPECT_TRUE(test::waitUntil([&] {
            // Looked up at each try, because the redraw after the answer may replace the button.
            // Refused requests must free it just as successful ones do.
            auto *b = shown<QAbstractButton>(QString::fromLatin1(c.boton));
            return b && !ocupado(b) && b->isEnabled();
        })) << "the button comes back when it ends";
        // Counted last, so it covers the press made while busy and anything the page did once the
        // answer came.
        EXPECT_EQ(enviados(), 1u);
    }
}
