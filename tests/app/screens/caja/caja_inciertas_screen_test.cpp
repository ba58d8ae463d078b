// The register page's writes of unknown outcome belong to their register: a kept movement is
// sent again only while its own register is the open one, and only discarded once it is not;
// a kept opening is settled by a read that shows the register it made, or a later one.
#include "app/screens/caja/caja_pages_fixture.h"

#include "controllers/escrituras_inciertas.h"
#include "core/formato/formato.h"
#include "core/network/resultado_incierto.h"
#include "providers/sync_providers.h"
#include "screens/caja/abrir_caja_dialog.h"
#include "screens/caja/caja_screen.h"
#include "screens/caja/cerrar_caja_dialog.h"
#include "screens/caja/movimiento_dialog.h"
#include "screens/caja/resultado_cierre_dialog.h"

#include <QLabel>

using test::Answer;
using test::OJson;

namespace caja_inciertas_screen {

// Follows writes of unknown outcome from the moment they are kept until they are sent again,
// discarded or settled by a read. Entries reach the guard either through the page, when a POST is
// answered with 502 or 503, or directly through guardada() and guardar(). A press on the page's
// button then decides between a question about the kept write and the usual form, and the tests
// tell the questions apart by the dialog's object name. The scripted GET of /caja/actual says
// which register is open, so it is replaced before the step whose read should see the change.
// Guard contents and recorded requests show the result.
class CajaInciertasScreenTest : public test::CajaPagesFixture {
protected:
    // Read from the container at each call and not held, because one test resets the container
    // between its cases.
    std::shared_ptr<GuardaDeEscrituras> guarda() { return container().read(escrituras_inciertas::guardaProvider); }
    // Waits on the object name, the only thing these tests use to tell the two questions about a
    // kept write apart. It is false if no dialog of that name turns up in time.
    bool dialogoLlamado(const char *nombre) {
        return test::waitUntil([&] { return dialog() && dialog()->objectName() == QLatin1String(nombre); });
    }
    // Gives an empty string when no question is shown, so a failed expectation prints an empty
    // text and the test goes on.
    QString pregunta() const {
        auto *label = shown<QLabel>(QStringLiteral("pregunta"));
        return label ? label->text() : QString();
    }
    // A kept write as the register page leaves it, made now.
    EscrituraIncierta guardada(const QString &id, const char *tipo, const QString &registroId, const char *ruta,
                               const QString &descripcion, qint64 monto) {
        // The id and amount stand both in the entry and in its body, as in a real request, since
        // the body is what goes out again. The time comes from the test's clock, so a register
        // opened "60 seconds later" is exactly that far from the entry.
        OrderedJson cuerpo;
        cuerpo["id"] = id.toStdString();
        cuerpo["monto"] = monto;
        cuerpo["device_id"] = "dev-1";
        return {id, QString::fromLatin1(tipo), registroId, descripcion, monto, timers.now(), QStringLiteral("Ana"),
                QString::fromLatin1(ruta), cuerpo};
    }
    // An open register with a chosen id, opening time and counter name. The time is sent in UTC,
    // while nombreDeCaja() builds its phrase from local time, so the two agree only if the page
    // converts it.
    static OJson cajaJson(const std::string &id, const QDateTime &abierta, const char *nombre = "Mostrador 1") {
        OJson caja = test::cajaAbiertaJson(id);
        caja["created_at"] = abierta.toUTC().toString(Qt::ISODate).toStdString();
        caja["nombre_dispositivo"] = nombre;
        return caja;
    }
    static QString nombreDeCaja(const QDateTime &abierta, const QString &nombre) {
        return QStringLiteral("la caja abierta el ") + formato::fechaHoraCorta(abierta.toLocalTime()) +
               QStringLiteral(" en ") + nombre;
    }
};

// The issue's own case through the page: a withdrawal of $800 of unknown outcome in register
// c1; c1 is closed and c2 opened; the next "Registrar movimiento" names c1 and only discards.
TEST_F(CajaInciertasScreenTest, AKeptWithdrawalOfAClosedRegisterIsNeverSentIntoTheNextOne) {
    const QDateTime abiertaC1 = timers.now().addSecs(-3600);
    service.on("GET", "/caja/actual", Answer::json(cajaJson("c1", abiertaC1)));
    auto *page = abrirPagina();
    // Counts at each call, so it can be compared again at the end of the test.
    const auto movimientos = [&] { return service.requests("POST", "/caja/movimiento").size(); };

    // A 502 leaves it open whether the service recorded the withdrawal, which is why the page
    // keeps it. A plain refusal would settle the matter.
    service.on("POST", "/caja/movimiento", Answer::json(502, {{"message", "Bad Gateway"}}));
    // An ASSERT inside a helper only returns from that helper. This wrapper stops the test too, so
    // the later steps do not run on a dialog that did not open.
    ASSERT_NO_FATAL_FAILURE(moverEnDialogo(QStringLiteral("retiro"), QStringLiteral("800"), QStringLiteral("Depósito en el banco")));
    EXPECT_TRUE(waitForMessage(resultado_incierto::mensaje()));
    ASSERT_TRUE(test::waitUntil([&] { return !page->isBusy(); }));
    ASSERT_EQ(guarda()->todas().size(), 1u);
    // A copy, because the entry leaves the guard when it is discarded and its id is still checked
    // afterwards.
    const EscrituraIncierta retiro = guarda()->todas().front();
    EXPECT_EQ(retiro.registroId, "c1") << "kept with the register it was made in";

    // c1 is closed and c2 opened, through the page.
    OJson cerrada = cajaJson("c1", abiertaC1);
    cerrada["estado"] = "cerrada";
    service.on("POST", "/caja/cerrar", Answer::json(cerrada));
    // Set before closing, so that a read made from then on finds no register open.
    service.on("GET", "/caja/actual", Answer::json(404, test::sinCajaJson()));
    ASSERT_NO_FATAL_FAILURE(cerrarEnDialogo(QStringLiteral("9700")));
    ASSERT_TRUE(waitShown(QStringLiteral("sinCaja")));
    // c2 has another counter name, so a question that says "Mostrador 1" can only be talking about
    // c1. It also opens after the withdrawal was kept: that would settle a kept opening, but must
    // leave a kept movement alone.
    const OJson c2 = cajaJson("c2", timers.now().addSecs(600), "Mostrador 2");
    service.on("POST", "/caja/abrir", Answer::json(c2));
    service.on("GET", "/caja/actual", Answer::json(c2));
    click(QStringLiteral("abrirCaja"));
    ASSERT_TRUE(waitDialog<AbrirCajaDialog>()) << "a kept movement is no opening: nothing is asked first";
    type(QStringLiteral("montoInicial"), QStringLiteral("100"));
    click(QStringLiteral("abrir"));
    ASSERT_TRUE(waitShown(QStringLiteral("resumenCard")));
    ASSERT_TRUE(test::waitUntil([&] { return !page->isBusy(); }));

    click(QStringLiteral("registrarMovimiento"));
    ASSERT_TRUE(dialogoLlamado("movimientoDeOtraCajaDialog"));
    EXPECT_TRUE(pregunta().startsWith(QStringLiteral("Retiro de caja: Depósito en el banco por ") + formato::pesos(800)))
        << pregunta().toStdString();
    EXPECT_TRUE(pregunta().contains(QStringLiteral("Se hizo en ") + nombreDeCaja(abiertaC1, QStringLiteral("Mostrador 1")) +
                                    QStringLiteral(", que ya se cerró")))
        << pregunta().toStdString();
    // Neither sending again nor making another movement is offered here, so the choices left are
    // leaving and discarding.
    EXPECT_EQ(shown(QStringLiteral("reenviar")), nullptr);
    EXPECT_EQ(shown(QStringLiteral("otra")), nullptr);
    test::grabToPng(dialog(), "caja_movimiento_de_otra_caja");
    clickShown(QStringLiteral("cancelar"));
    ASSERT_TRUE(waitNoDialog());
    EXPECT_TRUE(guarda()->contiene(retiro.id)) << "leaving keeps it";

    // Discarding asks first; "Cancelar" there keeps it too.
    click(QStringLiteral("registrarMovimiento"));
    ASSERT_TRUE(dialogoLlamado("movimientoDeOtraCajaDialog"));
    clickShown(QStringLiteral("descartar"));
    ASSERT_TRUE(waitShown(QStringLiteral("confirmarDescarte")));
    test::grabToPng(dialog(), "caja_movimiento_de_otra_caja_descartar");
    clickShown(QStringLiteral("cancelar"));
    ASSERT_TRUE(waitNoDialog());
    EXPECT_TRUE(guarda()->contiene(retiro.id));

    click(QStringLiteral("registrarMovimiento"));
    ASSERT_TRUE(dialogoLlamado("movimientoDeOtraCajaDialog"));
    // Discarding takes two presses: the first brings up the confirmation and the second removes
    // the entry.
    clickShown(QStringLiteral("descartar"));
    clickShown(QStringLiteral("confirmarDescarte"));
    ASSERT_TRUE(waitDialog<MovimientoDialog>()) << "then the new movement the user came for";
    EXPECT_FALSE(guarda()->contiene(retiro.id));
    clickShown(QStringLiteral("cancelar"));
    ASSERT_TRUE(waitNoDialog());
    // The one request is the first attempt, answered with 502. Opening c2 and discarding the entry
    // added none.
    EXPECT_EQ(movimientos(), 1u) << "the kept withdrawal never went into c2";
}

// Which dialog a kept movement gets, by the register it carries, with c1 open: its own register
// sends it again exactly as it went; any other (closed, known or not, or none recorded in an
// entry kept before movements carried one) only discards, and nothing is sent.
TEST_F(CajaInciertasScreenTest, AKeptMovementIsSentAgainOnlyIntoItsOwnRegister) {
    const QDateTime abiertaC0 = timers.now().addDays(-1);
    {
        // Puts c0 in the local table as a closed register, so the question can name its opening
        // time and counter. c9 is put nowhere, which is why its text only says "otra caja".
        auto db = container().read(sync_providers::appDatabaseProvider);
        test::runSync(db->into(db->localCajas)
                          .insert(LocalCajasCompanion::insert({.id = QStringLiteral("c0"),
                                                               .montoInicial = 300000,
                                                               .estado = QStringLiteral("cerrada"),
                                                               .deviceId = QStringLiteral("dev-1"),
                                                               .nombreDispositivo = std::optional<QString>("Caja 2"),
                                                               .ocurridaEn = abiertaC0,
                                                               .cerradaEn = std::optional<QDateTime>(abiertaC0.addSecs(3600)),
                                                               .pendienteSync = false})));
    }
    struct Caso {
        QString registroId;
        const char *dialogo;
        QString dice;
    };
    const Caso casos[] = {
        {QStringLiteral("c1"), "escrituraInciertaDialog", QStringLiteral("Si la enviás de nuevo")},
        {QStringLiteral("c0"), "movimientoDeOtraCajaDialog",
         QStringLiteral("Se hizo en ") + nombreDeCaja(abiertaC0, QStringLiteral("Caja 2")) + QStringLiteral(", que ya se cerró")},
        {QStringLiteral("c9"), "movimientoDeOtraCajaDialog", QStringLiteral("Se hizo en otra caja, que ya se cerró")},
        {QString(), "movimientoDeOtraCajaDialog", QStringLiteral("No sabemos en qué caja se hizo, así que no se puede enviar a esta.")},
    };
    service.on("GET", "/caja/actual", Answer::json(test::cajaAbiertaJson("c1")));
    service.on("POST", "/caja/movimiento", Answer::json({{"id", "m"}, {"tipo", "ingreso"}, {"monto", 500}}));
    auto *page = abrirPagina();
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.registroId.toStdString());
        // The ids come out as m-c1, m-c0, m-c9 and plain "m-" for the entry without a register, so
        // they stay distinct across the cases.
        const EscrituraIncierta kept = guardada(QStringLiteral("m-") + caso.registroId, "movimientoDeCaja", caso.registroId,
                                                "/caja/movimiento", QStringLiteral("Ingreso de caja: Cambio"), 500);
        // Each case ends with its entry sent or discarded, so the next press asks about the entry
        // kept here and not an earlier one.
        guarda()->guardar(kept);
        click(QStringLiteral("registrarMovimiento"));
        ASSERT_TRUE(dialogoLlamado(caso.dialogo));
        EXPECT_TRUE(pregunta().contains(caso.dice)) << pregunta().toStdString();
        // Only the register that is open gets its movement sent, and the body must equal the kept
        // one whole, id included. This case comes first, so the count of one also has to hold
        // through the three that discard.
        if (caso.registroId == QLatin1String("c1")) {
            clickShown(QStringLiteral("reenviar"));
            ASSERT_TRUE(test::waitUntil([&] { return service.requests("POST", "/caja/movimiento").size() == 1u && !page->isBusy(); }));
            EXPECT_EQ(service.requests("POST", "/caja/movimiento").at(0).json(), kept.cuerpo);
            EXPECT_FALSE(guarda()->contiene(kept.id));
        } else {
            EXPECT_EQ(shown(QStringLiteral("reenviar")), nullptr);
            clickShown(QStringLiteral("descartar"));
            clickShown(QStringLiteral("confirmarDescarte"));
            ASSERT_TRUE(waitDialog<MovimientoDialog>());
            // The new movement's form opens after the discard; cancelling it leaves the page ready
            // for the next case and sends nothing.
            clickShown(QStringLiteral("cancelar"));
            ASSERT_TRUE(waitNoDialog());
            EXPECT_FALSE(guarda()->contiene(kept.id));
        }
    }
    EXPECT_EQ(service.requests("POST", "/caja/movimiento").size(), 1u) << "only the one of this register was sent";
}

// A kept opening (kept now) and what the read of this computer's register shows: the register
// it made, or one opened at or after it, settles it without a word; an older one or none does not.
TEST_F(CajaInciertasScreenTest, AKeptOpeningIsSettledByAReadShowingALaterOpening) {
    struct Caso {
        const char *nombre;
        std::optional<OJson> caja;
        bool resuelta;
    };
    // The entry is dated now and has the id k1. Openings 60 seconds later or at the same instant
    // settle it by time. k1 itself is dated 5 seconds earlier and settles it by id alone. c0, an
    // hour older under another id, and an empty answer leave it kept.
    const Caso casos[] = {
        {"opened later", cajaJson("c2", timers.now().addSecs(60)), true},
        {"opened at the same time", cajaJson("c2", timers.now()), true},
        {"the one it made, dated before", cajaJson("k1", timers.now().addSecs(-5)), true},
        {"opened before", cajaJson("c0", timers.now().addSecs(-3600)), false},
        {"none open", std::nullopt, false},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        resetContainer();
        // Kept before the page opens, because it is the page's first read that has to settle it.
        guarda()->guardar(guardada(QStringLiteral("k1"), "cajaAbierta", QString(), "/caja/abrir",
                                   QStringLiteral("Apertura de caja"), 100000));
        service.on("GET", "/caja/actual", caso.caja ? Answer::json(*caso.caja) : Answer::json(404, test::sinCajaJson()));
        pages()->replaceAll(new CajaScreen);
        pages()->window()->show();
        ASSERT_TRUE(waitShown(QStringLiteral("contenidoCaja")));
        // Exactly one of the two must be true: either the entry is still kept or the case counts
        // as settled.
        EXPECT_NE(guarda()->contiene(QStringLiteral("k1")), caso.resuelta);
        EXPECT_TRUE(messages().isEmpty()) << messages().join(" | ").toStdString();
    }
}

// The case through the page: an opening of unknown outcome; another opening made
// instead and shown; that register closed. "Abrir caja" then asks nothing about the first one.
TEST_F(CajaInciertasScreenTest, AnOpeningOvertakenByALaterOneIsNotOfferedAfterItsRegisterCloses) {
    service.on("GET", "/caja/actual", Answer::json(404, test::sinCajaJson()));
    auto *page = abrirPagina();
    // Starts from the opening form and does not press "Abrir caja", since the form is reached
    // directly the first time and through "otra" the second. It returns once the page is idle and
    // no dialog is left.
    const auto abrir = [&] {
        ASSERT_TRUE(waitDialog<AbrirCajaDialog>());
        type(QStringLiteral("montoInicial"), QStringLiteral("100"));
        click(QStringLiteral("abrir"));
        ASSERT_TRUE(test::waitUntil([&] { return !page->isBusy() && !dialog(); }));
    };
    service.on("POST", "/caja/abrir", Answer::json(503, {{"message", "Service Unavailable"}}));
    click(QStringLiteral("abrirCaja"));
    ASSERT_NO_FATAL_FAILURE(abrir());
    EXPECT_TRUE(waitForMessage(resultado_incierto::mensaje()));
    ASSERT_EQ(guarda()->todas().size(), 1u);

    // Moves the clock two minutes on, so c2 is dated after the opening kept by the 503 and the
    // read that shows c2 can settle it.
    timers.setNow(timers.now().addSecs(120));
    const OJson c2 = cajaJson("c2", timers.now());
    service.on("POST", "/caja/abrir", Answer::json(c2));
    service.on("GET", "/caja/actual", Answer::json(c2));
    click(QStringLiteral("abrirCaja"));
    ASSERT_TRUE(dialogoLlamado("escrituraInciertaDialog"));
    // Asks for a different opening and leaves the first one kept. What removes it is the read of
    // c2, checked below.
    clickShown(QStringLiteral("otra"));
    ASSERT_NO_FATAL_FAILURE(abrir());
    ASSERT_TRUE(waitShown(QStringLiteral("resumenCard")));
    EXPECT_TRUE(guarda()->todas().empty()) << "the register shown open settles the opening kept before it";

    OJson cerrada = c2;
    cerrada["estado"] = "cerrada";
    service.on("POST", "/caja/cerrar", Answer::json(cerrada));
    // From here reads find no register, so nothing but the earlier read of c2 can account for the
    // missing question.
    service.on("GET", "/caja/actual", Answer::json(404, test::sinCajaJson()));
    ASSERT_NO_FATAL_FAILURE(cerrarEnDialogo(QStringLiteral("100")));
    click(QStringLiteral("abrirCaja"));
    EXPECT_TRUE(waitDialog<AbrirCajaDialog>()) << "nothing of the first opening is left to offer";
}

// A kept opening sent again that the service had recorded, its register closed since: the page
// says so instead of doing nothing.
TEST_F(CajaInciertasScreenTest, AResentOpeningWhoseRegisterClosedSinceSaysSo) {
    service.on("GET", "/caja/actual", Answer::json(404, test::sinCajaJson()));
    guarda()->guardar(guardada(QStringLiteral("k1"), "cajaAbierta", QString(), "/caja/abrir",
                               QStringLiteral("Apertura de caja"), 100000));
    auto *page = abrirPagina();
    // The answer carries the kept entry's own id, k1, so it is the register that opening made,
    // already closed. That settles the outcome and the entry goes, yet there is no open register
    // to show, hence the message.
    OJson cerrada = cajaJson("k1", timers.now().addSecs(-5));
    cerrada["estado"] = "cerrada";
    service.on("POST", "/caja/abrir", Answer::json(cerrada));
    click(QStringLiteral("abrirCaja"));
    ASSERT_TRUE(dialogoLlamado("escrituraInciertaDialog"));
    clickShown(QStringLiteral("reenviar"));
    EXPECT_TRUE(waitForMessage(QStringLiteral("Esa apertura ya estaba registrada y su caja ya se cerró.")));
    EXPECT_TRUE(test::waitUntil([&] { return !page->isBusy(); }));
    EXPECT_TRUE(guarda()->todas().empty());
    EXPECT_NE(shown(QStringLiteral("sinCaja")), nullptr);
}

} // namespace caja_inciertas_screen
