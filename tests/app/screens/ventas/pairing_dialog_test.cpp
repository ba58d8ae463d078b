// The point of sale's phone pairing: the session it uses, its QR code, and the codes the phone
// scans going into the cart.
#include "screens/ventas/pairing_dialog.h"

#include "controllers/cart_controller.h"
#include "controllers/venta_en_curso.h"
#include "core/widgets/barrera_de_dialogo.h"
#include "core/widgets/codigo_qr_widget.h"
#include "compuerta_por_turnos.h"
#include "pairing_fixture.h"
#include "plain_text_check.h"
#include "screens/ventas/vista_emparejamiento.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using test::Answer;

namespace pairing_dialog_test {

// The lookup answer for an article of the business itself, marked by the origin "comercio". These
// go into the cart; a suggestion from another origin does not.
nlohmann::ordered_json articuloPropio(const std::string &id, const std::string &descripcion) {
    return {{"origen", "comercio"},
            {"articulo", {{"id", id}, {"descripcion", descripcion}, {"precio_costo", 500}, {"precio_venta", 1000}}}};
}

// Adds the barcode lookup to the pairing fixture. A scan goes from escanear() through the realtime
// server to the dialog, which looks the code up on the service, adds a line and puts an own
// article into the cart. The tests wait for canalUnido() before scanning, since the codes reach
// the dialog over that channel.
class PairingDialogTest : public test::PairingFixture {
protected:
    void SetUp() override {
        PairingFixture::SetUp();
        // The code chooses the outcome: own article, suggestion, server error or, for anything not
        // listed, a 404. It is compared as it stands in the request target, still percent-encoded,
        // so a scanned "a/b" has to arrive as "a%2Fb" to find its article.
        service.on("GET", "^/articulos/buscar-codigo/.*", test::FakeService::Handler([](const test::RecordedRequest &r) {
            const std::string codigo = r.target.substr(std::string("/articulos/buscar-codigo/").size());
            if (codigo == "7790001") return Answer::json(articuloPropio("a1", "Agua mineral 500 ml"));
            if (codigo == "SUGERIDO")
                return Answer::json({{"origen", "openfoodfacts"}, {"sugerencia", {{"descripcion", "Galletitas"}}}});
            if (codigo == "ROTO") return Answer::json(500, {{"message", "Error interno"}});
            if (codigo == "a%2Fb") return Answer::json(articuloPropio("a2", "Barra <b>proteica</b>"));
            return Answer::json(404, {{"message", "No encontrado"}});
        }));
    }

    PairingDialog *abrir() { return PairingDialog::abrir(ventana.get(), cliente()); }

    // Searching backwards from position 0 can match only at the start of the path, so this keeps
    // the lookups and leaves out the session and channel requests.
    std::vector<test::RecordedRequest> busquedas() const {
        std::vector<test::RecordedRequest> found;
        for (const auto &r : service.requests())
            if (r.path.rfind("/articulos/buscar-codigo/", 0) == 0) found.push_back(r);
        return found;
    }
    std::vector<CartItem> carrito() { return container().read(cart_controller::cartProvider); }
    static QString error(PairingDialog *d) { return d->findChild<QLabel *>("errorEmparejamiento")->text(); }
    static bool visible(PairingDialog *d, const char *nombre) { return d->findChild<QWidget *>(nombre)->isVisible(); }
};

TEST_F(PairingDialogTest, FirstOpeningCreatesAndKeepsTheSessionShowsItsQrCodeAndJoinsItsChannel) {
    PairingDialog *d = abrir();
    ASSERT_TRUE(test::waitUntil([&] { return d->vista()->codigoQr() != nullptr; }));
    EXPECT_EQ(d->vista()->codigoQr()->texto(), "zintra-pos:pt-nuevo");
    EXPECT_EQ(d->vista()->codigoQr()->size(), QSize(220, 220));
    EXPECT_FALSE(visible(d, "celularEmparejado"));
    EXPECT_FALSE(visible(d, "lineasEscaneadas"));
    EXPECT_EQ(d->windowTitle(), "Emparejar celular");
    EXPECT_EQ(guardado("sesion_pos_id"), "ses-nueva");
    EXPECT_EQ(guardado("sesion_pos_pairing_token"), "pt-nuevo");
    // With nothing kept there is no session to confirm, so the dialog goes straight to creating
    // one.
    EXPECT_TRUE(service.requests("POST", "/sesiones-pos/parear").empty());
    ASSERT_EQ(service.requests("POST", "/sesiones-pos").size(), 1u);

    ASSERT_TRUE(canalUnido("ses-nueva"));
    // The channel is authorised with the signed-in user's token, not with the pairing token.
    EXPECT_EQ(service.requests("POST", "/broadcasting/auth").back().header("authorization"),
              "Bearer " + test::kTokenDeSesion.toStdString());

    const QString png = test::grabToPng(d, "pairing_dialog_qr");
    // Empty when zbarimg is not installed, and then the decoding check is skipped; the text given
    // to the widget has been checked above either way.
    if (const auto leidos = qrLeidos(png)) {
        EXPECT_EQ(*leidos, QStringList({"zintra-pos:pt-nuevo"}));
    }
}

TEST_F(PairingDialogTest, AKeptSessionTheServiceConfirmsIsUsedWithoutAQrCode) {
    guardarSesion("ses-guardada", "pt-guardado");
    service.on("POST", "/sesiones-pos/parear", Answer::json({{"id", "otra-id"}}));
    PairingDialog *d = abrir();
    ASSERT_TRUE(test::waitUntil([&] { return visible(d, "celularEmparejado"); }));
    EXPECT_EQ(d->vista()->codigoQr(), nullptr);
    EXPECT_EQ(d->findChild<QLabel *>("avisoEmparejado")->text(),
              "Celular ya emparejado — escaneá y se agrega solo al carrito.");
    // The confirmation carries the kept pairing token alone, without the kept id.
    EXPECT_EQ(service.requests("POST", "/sesiones-pos/parear").at(0).json(),
              nlohmann::ordered_json({{"pairing_token", "pt-guardado"}}));
    EXPECT_TRUE(service.requests("POST", "/sesiones-pos").empty());
    // The answer's id does not replace the kept one.
    ASSERT_TRUE(canalUnido("ses-guardada"));
    EXPECT_EQ(guardado("sesion_pos_id"), "ses-guardada");
    test::grabToPng(d, "pairing_dialog_emparejado");
}

TEST_F(PairingDialogTest, AKeptSessionThatCannotBeConfirmedIsReplacedByANewOne) {
    // An error status, a dropped connection and a successful answer without an id all have to lead
    // to the same replacement.
    const std::pair<const char *, Answer> answers[] = {
        {"rejected", Answer::json(404, {{"message", "La sesión de emparejamiento no existe."}})},
        {"no answer", Answer::dropped()},
        {"no id", Answer::json({{"ok", true}})},
    };
    for (const auto &[name, answer] : answers) {
        SCOPED_TRACE(name);
        guardarSesion("ses-vieja", "pt-viejo");
        service.on("POST", "/sesiones-pos/parear", answer);
        // The log is emptied each round, or the delete and write of an earlier round would satisfy
        // the search below.
        fakes.secureStore->calls.clear();
        PairingDialog *d = abrir();
        ASSERT_TRUE(test::waitUntil([&] { return d->vista()->codigoQr() != nullptr; }));
        EXPECT_EQ(d->vista()->codigoQr()->texto(), "zintra-pos:pt-nuevo");
        EXPECT_FALSE(visible(d, "errorEmparejamiento"));
        EXPECT_EQ(guardado("sesion_pos_id"), "ses-nueva");
        EXPECT_EQ(guardado("sesion_pos_pairing_token"), "pt-nuevo");
        const auto &calls = fakes.secureStore->calls;
        const auto borrado = std::find(calls.begin(), calls.end(), "delete sesion_pos_id");
        ASSERT_NE(borrado, calls.end());
        // Compares places in the call log: the old id has to be deleted before the new one is
        // written.
        EXPECT_LT(borrado - calls.begin(), std::find(calls.begin(), calls.end(), "write sesion_pos_id") - calls.begin());
        ASSERT_TRUE(canalUnido("ses-nueva"));
        // Closes this round's dialog and waits for its connection to end, so that the next round
        // starts with none open.
        d->botonConfirmar()->click();
        ASSERT_TRUE(test::waitUntil([this] { return pusher.openCount() == 0; }));
    }
}

TEST_F(PairingDialogTest, AStartThatFailsShowsOnlyItsErrorLine) {
    // One way for the start to fail. preparar breaks a single thing in a working setup; an empty
    // error means that only the common beginning of the message is checked.
    struct Caso {
        const char *name;
        std::function<void()> preparar;
        QString error;
    };
    const Caso casos[] = {
        {"no sign-in token", [this] { fakes.secureStore->values.remove("auth_token"); },
         "No pudimos iniciar el emparejamiento: Sesión no válida."},
        {"session refused",
         [this] { service.on("POST", "/sesiones-pos", Answer::json(403, {{"message", "No tenés permiso."}})); },
         {}},
        {"malformed session", [this] { service.on("POST", "/sesiones-pos", Answer::json(201, {{"id", "s"}})); }, {}},
        {"keychain write fails", [this] { fakes.secureStore->failWrites = true; },
         "No pudimos iniciar el emparejamiento: keychain write failed"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.name);
        // Restores the working setup before preparar() breaks it again: clearing the store also
        // removes the token and any session kept in an earlier round, so the token has to be put
        // back.
        fakes.secureStore->values.clear();
        fakes.secureStore->values.insert("auth_token", test::kTokenDeSesion);
        fakes.secureStore->failWrites = false;
        service.on("POST", "/sesiones-pos", Answer::json(201, {{"id", "ses-nueva"}, {"pairing_token", "pt-nuevo"}}));
        service.clearRequests();
        caso.preparar();
        PairingDialog *d = abrir();
        ASSERT_TRUE(test::waitUntil([&] { return visible(d, "errorEmparejamiento"); }));
        if (!caso.error.isEmpty()) {
            EXPECT_EQ(error(d), caso.error);
        }
        EXPECT_TRUE(error(d).startsWith("No pudimos iniciar el emparejamiento: "));
        // A widget that was never created counts as hidden, as the QR code may not exist when no
        // session was obtained.
        for (const char *oculto : {"progresoEmparejamiento", "celularEmparejado", "usarOtroCelular", "codigoQr"}) {
            const auto *w = d->findChild<QWidget *>(oculto);
            EXPECT_TRUE(!w || !w->isVisible()) << oculto;
        }
        // No realtime connection is opened, even when the service did give a session and only
        // keeping it failed.
        EXPECT_TRUE(pusher.connections().empty());
        if (QString(caso.name) == "no sign-in token") {
            // Without a token the start stops before anything is sent.
            EXPECT_TRUE(service.requests().empty());
            test::grabToPng(d, "pairing_dialog_error");
        }
        d->botonConfirmar()->click();
    }
}

TEST_F(PairingDialogTest, ScannedCodesAreLookedUpAndOwnArticlesGoIntoTheCartNewestLineFirst) {
    PairingDialog *d = abrir();
    ASSERT_TRUE(canalUnido("ses-nueva"));
    // Sends one code and waits until the dialog has the given total of lines. Each lookup
    // therefore ends before the next scan is sent, which makes the order of the lines predictable.
    const auto escanearYEsperar = [&](const QString &codigo, int lineas) {
        escanear("ses-nueva", {{"codigo", codigo.toStdString()}});
        return test::waitUntil([&] { return d->lineas().size() == lineas; });
    };
    ASSERT_TRUE(escanearYEsperar("7790001", 1));
    ASSERT_TRUE(escanearYEsperar("7790001", 2));
    ASSERT_TRUE(escanearYEsperar("DESCONOCIDO", 3));
    ASSERT_TRUE(escanearYEsperar("SUGERIDO", 4));
    ASSERT_TRUE(escanearYEsperar("ROTO", 5));
    ASSERT_TRUE(escanearYEsperar("a/b", 6));
    EXPECT_EQ(d->lineas(), QStringList({"✓ Barra <b>proteica</b>", "✗ ROTO — error al buscar",
                                        "✗ SUGERIDO — no encontrado, cargalo primero",
                                        "✗ DESCONOCIDO — no encontrado, cargalo primero", "✓ Agua mineral 500 ml",
                                        "✓ Agua mineral 500 ml"}));
    EXPECT_EQ(busquedas().back().target, "/articulos/buscar-codigo/a%2Fb");

    // The repeated code has two lines in the dialog but one item in the cart, with quantity 2. The
    // three codes that gave no own article left nothing there.
    const auto items = carrito();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].articulo.id, "a1");
    EXPECT_EQ(items[0].cantidad, 2);
    EXPECT_EQ(items[1].articulo.id, "a2");
    EXPECT_EQ(fakes.sound->played.size(), 3u);
    EXPECT_TRUE(visible(d, "lineasEscaneadas"));
    EXPECT_TRUE(visible(d, "codigoQr"));
    // One description holds <b> tags; they have to appear as typed, with no label rendering them
    // as formatting.
    EXPECT_EQ(test::richTextRendered(d), QStringList());
    test::grabToPng(d, "pairing_dialog_lineas");
}

TEST_F(PairingDialogTest, CodesThatAreTooLongOrHoldControlCharactersAreIgnored) {
    PairingDialog *d = abrir();
    ASSERT_TRUE(canalUnido("ses-nueva"));
    // One character over the limit: 129 is ignored, while the 128 sent last is looked up. That
    // last code also marks the end, since its line appears after the others were sent.
    escanear("ses-nueva", {{"codigo", std::string(129, '7')}});
    escanear("ses-nueva", {{"codigo", "77\n90"}});
    escanear("ses-nueva", {{"codigo", "77\x7f"}});
    escanear("ses-nueva", {{"codigo", std::string(128, '8')}});
    ASSERT_TRUE(test::waitUntil([&] { return d->lineas().size() == 1; }));
    // Gives a line from one of the ignored codes a chance to appear before the list is compared.
    test::processEvents(10);
    EXPECT_EQ(d->lineas(), QStringList({"✗ " + QString(128, '8') + " — no encontrado, cargalo primero"}));
    EXPECT_EQ(busquedas().size(), 1u);
}

TEST_F(PairingDialogTest, ClosingLeavesTheChannelAndALateAnswerOrCodeChangesNothing) {
    // Holds back the lookup's answer until abrir(), so the dialog can be closed while the lookup
    // is still running.
    test::CompuertaPorTurnos busqueda;
    service.on("GET", "/articulos/buscar-codigo/7790001", busqueda.retener(Answer::json(articuloPropio("a1", "Agua"))));
    // Closing deletes the dialog, and the QPointer then turns null, which the test checks further
    // down.
    QPointer<PairingDialog> d = abrir();
    ASSERT_TRUE(canalUnido("ses-nueva"));
    escanear("ses-nueva", {{"codigo", "7790001"}});
    ASSERT_TRUE(service.waitForRequests(service.requests().size() + 1));
    d->botonConfirmar()->click(); // "Listo" while the lookup runs
    ASSERT_TRUE(test::waitUntil([this] { return pusher.openCount() == 0; }));
    test::processEvents();
    EXPECT_TRUE(d.isNull());
    const size_t antes = busquedas().size();
    busqueda.abrir();
    test::processEvents(20);
    // Waits in real time, because the released answer still has to travel back from the service
    // before it could change anything.
    QTest::qWait(400); // the late answer arrives
    EXPECT_TRUE(carrito().empty());
    EXPECT_EQ(busquedas().size(), antes);
    // The session stays kept for the next opening.
    EXPECT_EQ(guardado("sesion_pos_id"), "ses-nueva");
}

TEST_F(PairingDialogTest, AClickOutsideClosesTheDialog) {
    QPointer<PairingDialog> d = abrir();
    ASSERT_TRUE(canalUnido("ses-nueva"));
    // The barrier covers the whole window behind the dialog and receives the clicks made outside
    // it. It has to go away with the dialog, or it would go on covering the window.
    QWidget *barrera = barrera_de_dialogo::de(ventana.get());
    ASSERT_NE(barrera, nullptr);
    EXPECT_EQ(barrera->geometry(), ventana->rect());
    QTest::mouseClick(barrera, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(test::waitUntil([this] { return pusher.openCount() == 0; }));
    test::processEvents();
    EXPECT_TRUE(d.isNull());
    EXPECT_EQ(barrera_de_dialogo::de(ventana.get()), nullptr);
}

TEST_F(PairingDialogTest, AnotherPhoneForgetsTheKeptSessionAndShowsTheQrCodeOfANewOne) {
    guardarSesion("ses-guardada", "pt-guardado");
    service.on("POST", "/sesiones-pos/parear", Answer::json({{"id", "ses-guardada"}}));
    PairingDialog *d = abrir();
    ASSERT_TRUE(canalUnido("ses-guardada"));
    // Puts a line in the list first, so that the switch to another phone has something to clear.
    escanear("ses-guardada", {{"codigo", "7790001"}});
    ASSERT_TRUE(test::waitUntil([&] { return d->lineas().size() == 1; }));
    // Taken before the switch, because latest() gives the newer connection afterwards.
    auto &primera = pusher.latest();

    d->findChild<QPushButton *>("usarOtroCelular")->click();
    ASSERT_TRUE(test::waitUntil([&] { return d->vista()->codigoQr() != nullptr; }));
    EXPECT_TRUE(d->lineas().isEmpty());
    EXPECT_FALSE(visible(d, "lineasEscaneadas"));
    EXPECT_EQ(d->vista()->codigoQr()->texto(), "zintra-pos:pt-nuevo");
    EXPECT_FALSE(primera.open);
    EXPECT_EQ(guardado("sesion_pos_id"), "ses-nueva");
    // canalUnido() looks at the latest connection, so the second one has to exist before it is
    // asked about the new channel.
    ASSERT_TRUE(pusher.waitForConnections(2));
    ASSERT_TRUE(canalUnido("ses-nueva"));
    EXPECT_EQ(pusher.openCount(), 1);
}

// A card charge held by the point of sale: what the phone scans waits aside, its line says so,
// and it joins the cart once the charge is recorded or given up.
TEST_F(PairingDialogTest, ScansDuringAHeldChargeWaitAsideAndJoinTheCartAfter) {
    auto enCurso = container().read(venta_en_curso::ventaEnCursoProvider.notifier());
    // An article already in the cart when the charge begins; the scanned one is told apart from it
    // by its id and its place.
    container().read(cart_controller::cartProvider.notifier())->agregar(ArticuloModel{.id = QStringLiteral("a5")});
    enCurso->guardarCobroPoint(QStringLiteral("ord-1"), std::nullopt, 1000);
    PairingDialog *d = abrir();
    ASSERT_TRUE(canalUnido("ses-nueva"));
    escanear("ses-nueva", {{"codigo", "7790001"}});
    ASSERT_TRUE(test::waitUntil([&] { return d->lineas().size() == 1; }));
    EXPECT_EQ(d->lineas(), QStringList({"✓ Agua mineral 500 ml — apartado: se agrega cuando termine el cobro"}));
    ASSERT_EQ(carrito().size(), 1u);
    EXPECT_EQ(carrito()[0].articulo.id, "a5");
    test::grabToPng(d, "pairing_dialog_apartado");

    // Asking for the set-aside articles while the charge is held moves nothing.
    enCurso->soltarApartados();
    EXPECT_EQ(carrito().size(), 1u) << "the charge still holds the cart";
    // limpiar() ends the charge and leaves a5 in the cart. The same call as before now moves the
    // scanned article over, behind a5, and empties the waiting list, so it cannot be added a
    // second time.
    enCurso->limpiar();
    enCurso->soltarApartados();
    ASSERT_EQ(carrito().size(), 2u);
    EXPECT_EQ(carrito()[1].articulo.id, "a1");
    EXPECT_TRUE(container().read(venta_en_curso::ventaEnCursoProvider).apartados.empty());
}

} // namespace pairing_dialog_test
