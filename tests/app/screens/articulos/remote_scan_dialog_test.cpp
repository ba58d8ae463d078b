// The article form's remote scan: the pairing start-up of the point of sale, closing with the
// first code the phone scans.
#include "screens/articulos/remote_scan_dialog.h"

#include "app/screens/ventas/pairing_fixture.h"
#include "compuerta_por_turnos.h"
#include "core/widgets/codigo_qr_widget.h"
#include "screens/ventas/vista_emparejamiento.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

using test::Answer;
using namespace std::chrono_literals;

namespace remote_scan_dialog_test {

// Opens the scan dialog against the scripted service and the fake channel server, and records what
// it closes with. The tests follow a pairing from session to joined channel to scanned code, then
// the ways it stops short: cancelling, closing early and having no sign-in token.
class RemoteScanDialogTest : public test::PairingFixture {
protected:
    // Opens the dialog; `resultado` gets what it closes with.
    QPointer<RemoteScanDialog> abrir() {
        // The callback writes into the fixture, so the fixture has to outlive the dialog. The
        // returned QPointer turns null once the dialog is destroyed, which lets a test check that
        // it is gone.
        return RemoteScanDialog::abrir(
            ventana.get(),
            [this](std::optional<QString> codigo) {
                cerrado = true;
                resultado = std::move(codigo);
            },
            cliente());
    }

    // Kept apart from the result because cancelling yields nullopt, which is also the initial
    // value of resultado.
    bool cerrado = false;
    std::optional<QString> resultado;
};

TEST_F(RemoteScanDialogTest, ClosesWithTheFirstOfTwoCodes) {
    auto d = abrir();
    // The QR code appears asynchronously, so it must exist before its text is read.
    ASSERT_TRUE(test::waitUntil([&] { return d->vista()->codigoQr() != nullptr; }));
    EXPECT_EQ(d->vista()->codigoQr()->texto(), "zintra-pos:pt-nuevo");
    EXPECT_EQ(d->findChild<QLabel *>("notaQr")->text(),
              "Después escaneá el código de barras del producto — se completa solo. Queda emparejado para todo el día.");
    // The channel has to be joined before the codes are sent, or nobody would be listening for
    // them.
    ASSERT_TRUE(canalUnido("ses-nueva"));
    test::grabToPng(d, "remote_scan_dialog_qr");

    // Sent together: both arrive in one turn of the event loop.
    escanear("ses-nueva", {{"codigo", "7790001112223"}});
    escanear("ses-nueva", {{"codigo", "SEGUNDO"}});
    ASSERT_TRUE(test::waitUntil([&] { return cerrado; }));
    EXPECT_EQ(resultado, QString("7790001112223"));
    // The checks after this wait give the second code its chance: a dialog that handled both would
    // have replaced 7790001112223 with SEGUNDO.
    ASSERT_TRUE(test::waitUntil([this] { return pusher.openCount() == 0; }));
    test::processEvents();
    EXPECT_TRUE(d.isNull());
    EXPECT_EQ(resultado, QString("7790001112223"));
}

TEST_F(RemoteScanDialogTest, CancelClosesWithNothingAndKeepsThePairing) {
    // With a session already stored and the service accepting it, the dialog goes straight to the
    // paired notice and shows no QR code.
    guardarSesion("ses-guardada", "pt-guardado");
    service.on("POST", "/sesiones-pos/parear", Answer::json({{"id", "ses-guardada"}}));
    auto d = abrir();
    ASSERT_TRUE(test::waitUntil([&] {
        auto *emparejado = d->findChild<QWidget *>("celularEmparejado");
        return emparejado && emparejado->isVisible();
    }));
    EXPECT_EQ(d->findChild<QLabel *>("avisoEmparejado")->text(), "Celular ya emparejado — escaneá el código de barras.");
    EXPECT_EQ(d->vista()->codigoQr(), nullptr);
    ASSERT_TRUE(canalUnido("ses-guardada"));
    test::grabToPng(d, "remote_scan_dialog_emparejado");

    d->findChild<QPushButton *>("cancelar")->click();
    // Checked without waiting, so the callback must run within the click itself.
    ASSERT_TRUE(cerrado);
    EXPECT_EQ(resultado, std::nullopt);
    EXPECT_EQ(guardado("sesion_pos_id"), "ses-guardada");
}

TEST_F(RemoteScanDialogTest, ClosingWhileTheSessionIsCreatedNeverConnects) {
    test::CompuertaPorTurnos creacion;
    service.on("POST", "/sesiones-pos",
               creacion.retener(Answer::json(201, {{"id", "ses-lenta"}, {"pairing_token", "pt-lento"}})));
    auto d = abrir();
    // Cancelling only after the request has gone out puts the close between the request and its
    // held answer.
    ASSERT_TRUE(service.waitForRequests(1));
    d->findChild<QPushButton *>("cancelar")->click();
    ASSERT_TRUE(cerrado);
    creacion.abrir();
    // The answer arrives and is kept, but no channel is joined.
    ASSERT_TRUE(test::waitUntil([this] { return guardado("sesion_pos_pairing_token") == "pt-lento"; }));
    // Extra event processing gives a late connection time to show up before its absence is
    // checked.
    test::processEvents(20);
    EXPECT_TRUE(pusher.connections().empty());
    EXPECT_TRUE(service.requests("POST", "/broadcasting/auth").empty());
}

TEST_F(RemoteScanDialogTest, WithoutASignInTokenItShowsWhyAndSendsNothing) {
    // Removed before the dialog opens, so the start-up finds no token at its first step.
    fakes.secureStore->values.remove("auth_token");
    auto d = abrir();
    ASSERT_TRUE(test::waitUntil([&] {
        auto *error = d->findChild<QLabel *>("errorEmparejamiento");
        return error && error->isVisible();
    }));
    EXPECT_EQ(d->findChild<QLabel *>("errorEmparejamiento")->text(), "No pudimos iniciar el escaneo: Sesión no válida.");
    EXPECT_TRUE(service.requests().empty());
    EXPECT_TRUE(pusher.connections().empty());
}

} // namespace remote_scan_dialog_test
