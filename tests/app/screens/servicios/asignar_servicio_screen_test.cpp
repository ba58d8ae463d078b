// Assigning and charging a plan: the total, the charge by cash and by card terminal, and what
// a retry sends after a failure.
#include "core/network/resultado_incierto.h"
#include "screens/servicios/asignar_servicio_screen.h"
#include "controllers/cobro_membresia.h"
#include "screens/servicios/cobro_con_point.h"
#include "screens/ventas/efectivo_pago_dialog.h"

#include "app/screens/servicios/asignar_servicio_fixture.h"
#include "compuerta_por_turnos.h"
#include "core/network/api_error.h"
#include "core/widgets/campo_monto.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

using test::Answer;
using test::OJson;

// Drives the page that assigns a plan to member s1 through its own widgets, against a scripted
// service and a replaced card terminal. Pressing "cobrar" takes the payment first and only then
// posts the membership, so the tests compare what the terminal was asked with the bodies the
// service received. Answers have to be registered before the press that uses them. Replacing the
// pages stands for leaving the page, and resetting the container as well stands for a new run,
// where only what was written to disk can come back.
class AsignarServicioScreenTest : public test::AsignarServicioFixture {
protected:
    // The base fixture is set up first, then the terminal is replaced by a callback that notes the
    // total and finishes at once, so no test waits for a device. It reads respuestaPoint when
    // called, so a test can still change the answer after SetUp.
    void SetUp() override {
        test::AsignarServicioFixture::SetUp();
        cobro_con_point::registrar([this](QWidget *, qint64 total, cobro_con_point::Seguimiento,
                                          cobro_con_point::AlTerminar fin) {
            totalesCobrados.push_back(total);
            fin(respuestaPoint);
        });
    }

    // What the terminal reports at the end of a charge. "ord-77" travels on as mp_order_id, while
    // "manual" counts as paid but sends no order id.
    std::optional<QString> respuestaPoint = QStringLiteral("ord-77");
    // Totals in cents, in the order the terminal was asked. Its size proves that a retry charged
    // nothing more, and it stays empty when the payment is a transfer.
    std::vector<qint64> totalesCobrados;
};

TEST_F(AsignarServicioScreenTest, TheTotalTakesTheMembersDiscountHalfAwayFromZero) {
    auto *s = abrir();
    // With no plan chosen there is nothing to charge, so the total is zero and the button is
    // disabled.
    EXPECT_EQ(shown<QLabel>("total")->text(), "$0.00");
    EXPECT_FALSE(button("cobrar")->isEnabled());
    QStringList entradas;
    for (int i = 0; i < shown<QComboBox>("servicio")->count(); ++i) entradas << shown<QComboBox>("servicio")->itemText(i);
    // The entries show list prices. The member's discount appears only in the total: 1999 cents
    // less 10 percent is 1799.1, which becomes 1799.
    EXPECT_EQ(entradas, (QStringList{"Pase libre · $19.99", "Pilates · $50.00"}));
    elegir(0);
    EXPECT_EQ(s->total(), 1799);
    EXPECT_EQ(shown<QLabel>("total")->text(), "$17.99");
    EXPECT_EQ(shown<QLabel>("terminos")->text(), "1 mes · Ingresos ilimitados");
    EXPECT_EQ(service.requests("GET", "/gimnasio/servicios")[0].query, "");
    test::grabToPng(nav.get(), "asignar_servicio");
}

TEST_F(AsignarServicioScreenTest, CancellingTheCashDialogSendsNothingAndMakesNoId) {
    auto *s = abrir();
    elegir(0);
    click("cobrar");
    ASSERT_TRUE(waitDialog<EfectivoPagoDialog>());
    click("cancelar");
    ASSERT_TRUE(waitNoDialog());
    // Pending events are run first, so that a request queued by the cancelled dialog would be seen
    // by the next check.
    test::processEvents();
    EXPECT_TRUE(asignaciones().empty());
    // The id is made only once the payment goes ahead; a cancelled dialog leaves nothing to
    // resume.
    EXPECT_FALSE(s->asignacionId().has_value());
    click("cobrar");
    EXPECT_TRUE(waitDialog<EfectivoPagoDialog>()) << "a second press asks for the cash again";
}

TEST_F(AsignarServicioScreenTest, CashPaidAssignsRefreshesAndCloses) {
    service.on("POST", "/gimnasio/socios/s1/membresias",
               Answer::json(201, test::membresiaJson("m1", "Pase libre", {{"vigente", true}})));
    abrir();
    elegir(0);
    click("cobrar");
    ASSERT_TRUE(waitDialog<EfectivoPagoDialog>());
    // 20 pesos cover the 17.99 due, so the dialog can be confirmed.
    dialog<EfectivoPagoDialog>()->campoMonto()->setText(QStringLiteral("20"));
    click("confirmar");
    ASSERT_TRUE(waitForMessage("Pase libre asignado a Ana Pérez."));
    ASSERT_EQ(asignaciones().size(), 1u);
    const OJson body = asignaciones()[0].json();
    // Exactly four fields: id, servicio_id, forma_pago and device_id. A cash payment carries
    // neither an order id nor an amount.
    EXPECT_EQ(body.size(), 4u);
    EXPECT_EQ(body["servicio_id"], "p1");
    EXPECT_EQ(body["forma_pago"], "efectivo");
    EXPECT_EQ(body["device_id"], "dev-1");
    // This also depends on OJson keeping the order of the keys: sorted by name, device_id would
    // come first.
    EXPECT_EQ(std::string(body.begin().key()), "id");
    EXPECT_TRUE(test::waitUntil([&] { return top<AsignarServicioScreen>() == nullptr; }));
    EXPECT_FALSE(service.requests("GET", "/caja/actual").empty()) << "this device's register is read again";
}

TEST_F(AsignarServicioScreenTest, AfterAnApprovedCardAndNoAnswerTheRetrySkipsTheTerminalAndResendsTheSameIds) {
    // The answers are used in turn: the first request loses its connection, the second is
    // recorded.
    service.on("POST", "/gimnasio/socios/s1/membresias",
               std::vector<Answer>{Answer::dropped(), Answer::json(201, test::membresiaJson("m1", "Pilates"))});
    auto *s = abrir();
    elegir(1);
    formaDePago("Tarjeta");
    click("cobrar");
    ASSERT_TRUE(waitForMessage(
        "Ya se cobró, pero el servidor no confirmó la asignación: no sabemos si se registró. Tocá de nuevo: no se "
        "vuelve a cobrar ni se registra dos veces."));
    // Pilates costs 5000 cents, less 10 percent is 4500.
    EXPECT_EQ(totalesCobrados, (std::vector<qint64>{4500}));
    // Plan and payment are locked because the card has already paid for this pair; a retry with
    // another choice would not match the charge.
    EXPECT_FALSE(shown<QComboBox>("servicio")->isEnabled());
    EXPECT_FALSE(shown<QWidget>("formaPago")->isEnabled());
    click("cobrar");
    ASSERT_TRUE(test::waitUntil([&] { return asignaciones().size() == 2; }));
    EXPECT_EQ(totalesCobrados.size(), 1u) << "the terminal is not asked again";
    const OJson primera = asignaciones()[0].json(), segunda = asignaciones()[1].json();
    EXPECT_EQ(primera["mp_order_id"], "ord-77");
    // The whole bodies are compared, so the retry repeats the assignment id and the order id
    // together with the plan and the form of payment.
    EXPECT_EQ(segunda, primera);
    EXPECT_EQ(QString::fromStdString(primera["id"].get<std::string>()), *s->asignacionId());
}

TEST_F(AsignarServicioScreenTest, ACardRecordedWithoutTheTerminalSendsNoOrderId) {
    // Set before the press, since the callback reads it at that moment.
    respuestaPoint = QStringLiteral("manual");
    // A 422 is a definite refusal, so the page shows the service's own message and not the one for
    // an unknown outcome.
    service.on("POST", "/gimnasio/socios/s1/membresias", Answer::json(422, {{"message", "El servicio no está activo."}}));
    abrir();
    elegir(0);
    formaDePago("Tarjeta");
    click("cobrar");
    ASSERT_TRUE(waitForMessage("El servicio no está activo."));
    EXPECT_FALSE(asignaciones()[0].json().contains("mp_order_id"));
}

// An attempt the service may have recorded (a cut connection, a gateway's 502) says so, locks
// the plan and keeps the assignment id beyond the page: a later visit sends the same id.
class AsignarServicioSinDesenlace : public AsignarServicioScreenTest,
                                    public ::testing::WithParamInterface<std::pair<const char *, Answer>> {};

// Runs once for each failure listed in Fallas. A transfer is used so that the uncertainty concerns
// the assignment alone, with no card charge to change the message.
TEST_P(AsignarServicioSinDesenlace, LocksThePlanAndKeepsItsIdForTheRetry) {
    service.on("POST", "/gimnasio/socios/s1/membresias", GetParam().second);
    abrir();
    elegir(0);
    formaDePago("Transferencia");
    click("cobrar");
    ASSERT_TRUE(waitForMessage(resultado_incierto::mensaje()));
    EXPECT_FALSE(shown<QComboBox>("servicio")->isEnabled());
    EXPECT_TRUE(totalesCobrados.empty());
    // The attempt is kept by member id in the provider, outside the page, which is what lets a
    // later page find it.
    const auto guardado = container().read(cobro_membresia::cobrosMembresiaProvider.notifier())->de("s1");
    ASSERT_TRUE(guardado && guardado->asignacionId);
    const auto primero = service.requests("POST", "/gimnasio/socios/s1/membresias").at(0).json();
    EXPECT_EQ(primero["id"], guardado->asignacionId->toStdString());

    // Another visit, the same id.
    service.on("POST", "/gimnasio/socios/s1/membresias",
               Answer::json(201, test::membresiaJson("m1", "Pase libre", {{"vigente", true}})));
    // Only the page goes; the container stays, so this is a second visit within the same run.
    pages()->replaceAll(new QWidget);
    auto *otra = abrir();
    EXPECT_EQ(otra->asignacionId(), guardado->asignacionId);
    // No plan or form of payment is chosen on this visit: the kept attempt brings them back, and
    // one press is enough to resend.
    click("cobrar");
    ASSERT_TRUE(test::waitUntil([&] { return service.requests("POST", "/gimnasio/socios/s1/membresias").size() == 2; }));
    EXPECT_EQ(service.requests("POST", "/gimnasio/socios/s1/membresias").at(1).json()["id"], primero["id"]);
}

// The first of each pair becomes the end of the test's name, so it has to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Fallas, AsignarServicioSinDesenlace,
                         ::testing::Values(std::pair{"cortada", Answer::dropped()},
                                           std::pair{"gateway", Answer::json(502, {{"message", "Bad Gateway"}})}),
                         [](const auto &info) { return std::string(info.param.first); });

// The card was charged and the membership not saved: leaving the page, and even a new run,
// keeps the charge and the assignment id; opening the page again offers to finish it and sends
// the same ids without asking the terminal again.
TEST_F(AsignarServicioScreenTest, AnApprovedCardChargeOutlivesThePageAndTheRun) {
    service.on("POST", "/gimnasio/socios/s1/membresias", Answer::dropped());
    auto *s = abrir();
    elegir(1);
    formaDePago("Tarjeta");
    click("cobrar");
    ASSERT_TRUE(waitForMessage(
        "Ya se cobró, pero el servidor no confirmó la asignación: no sabemos si se registró. Tocá de nuevo: no se "
        "vuelve a cobrar ni se registra dos veces."));
    // Copied out now, because the page behind s is replaced below and must not be used after that.
    const QString asignacion = *s->asignacionId();
    const OJson primera = asignaciones().at(0).json();

    // The first pass keeps the container, the second resets it and so depends on the disk. Neither
    // presses "cobrar", so the service has still received a single assignment when the loop ends.
    for (const bool nuevaCorrida : {false, true}) {
        SCOPED_TRACE(nuevaCorrida ? "a new run" : "the page left and opened again");
        pages()->replaceAll(new QWidget);
        test::processEvents();
        if (nuevaCorrida) resetContainer();
        auto *otra = abrir();
        ASSERT_TRUE(test::waitUntil([&] { return shown("avisoCobroRetenido") != nullptr; }));
        EXPECT_EQ(otra->asignacionId(), asignacion);
        EXPECT_EQ(otra->ordenId(), QStringLiteral("ord-77"));
        // Item 1 is Pilates, the plan that was charged; the page selects it again by itself.
        EXPECT_EQ(shown<QComboBox>("servicio")->currentText(), shown<QComboBox>("servicio")->itemText(1));
        EXPECT_FALSE(shown<QComboBox>("servicio")->isEnabled());
        EXPECT_FALSE(shown<QWidget>("formaPago")->isEnabled());
        if (!nuevaCorrida) test::grabToPng(otra, QStringLiteral("asignar_servicio_cobro_retenido"));
    }
    service.on("POST", "/gimnasio/socios/s1/membresias", Answer::json(201, test::membresiaJson("m1", "Pilates")));
    click("cobrar");
    ASSERT_TRUE(test::waitUntil([&] { return asignaciones().size() == 2; }));
    EXPECT_EQ(asignaciones()[1].json(), primera);
    EXPECT_EQ(totalesCobrados.size(), 1u) << "the terminal is asked once";
    // The kept charge is dropped once the service has recorded the membership. This is waited for
    // before the next run starts, which could otherwise find the charge again.
    ASSERT_TRUE(test::waitUntil([&] {
        return !container().read(cobro_membresia::cobrosMembresiaProvider.notifier())->de("s1").has_value();
    }));

    // Recorded: a new visit starts afresh.
    pages()->replaceAll(new QWidget);
    // Reset so that the fresh start is checked against the disk too, not only against memory.
    resetContainer();
    auto *nueva = abrir();
    EXPECT_EQ(nueva->asignacionId(), std::nullopt);
    EXPECT_EQ(shown("avisoCobroRetenido"), nullptr);
}

// The flag tells whether the member has already been charged. With it, the texts for a failed
// connection or an unknown outcome add that a retry does not charge again.
TEST(AsignarServicioMensajes, Table) {
    const auto respuesta = [](OJson body) { return std::make_exception_ptr(ApiError(ApiResponse{422, Json(body), {}})); };
    // An error made from text alone stands for a request that never got through, unlike
    // enviadoSinRespuesta below, which may have been recorded.
    const auto sinRespuesta = std::make_exception_ptr(ApiError(QStringLiteral("refused")));
    using asignar_servicio_screen::mensajeDe;
    EXPECT_EQ(mensajeDe(sinRespuesta, false), "Asignar un servicio necesita conexión. Revisá tu internet y probá de nuevo.");
    EXPECT_EQ(mensajeDe(sinRespuesta, true),
              "Ya se cobró, pero no se pudo guardar. Revisá la conexión y tocá de nuevo: no se vuelve a cobrar.");
    EXPECT_EQ(mensajeDe(respuesta({{"message", "Sin caja abierta."}}), false), "Sin caja abierta.");
    // A message that is not text, or a body that is an array, gives the general text instead of
    // failing.
    EXPECT_EQ(mensajeDe(respuesta({{"message", 3}}), false), "No pudimos asignar el servicio. Probá de nuevo.");
    EXPECT_EQ(mensajeDe(respuesta(OJson::array()), true), "No pudimos asignar el servicio. Probá de nuevo.");
    // An exception other than ApiError is accepted as well and gets the general text.
    EXPECT_EQ(mensajeDe(std::make_exception_ptr(std::runtime_error("x")), false),
              "No pudimos asignar el servicio. Probá de nuevo.");
    // It may have reached the service: an answer after the time-out, a cut connection, a gateway.
    for (const auto &quiza : {std::make_exception_ptr(ApiError::enviadoSinRespuesta(QStringLiteral("receive time-out"))),
                              std::make_exception_ptr(ApiError(ApiResponse{502, Json(nullptr), {}})),
                              std::make_exception_ptr(ApiError(ApiResponse{504, Json(nullptr), {}}))}) {
        EXPECT_EQ(mensajeDe(quiza, false), resultado_incierto::mensaje());
        EXPECT_EQ(mensajeDe(quiza, true), "Ya se cobró, pero el servidor no confirmó la asignación: no sabemos si se "
                                          "registró. Tocá de nuevo: no se vuelve a cobrar ni se registra dos veces.");
    }
}

// A kept charges file that cannot be read is set aside as it is, never overwritten by the next
// kept charge: it may hold a card already charged.
TEST_F(AsignarServicioScreenTest, AnUnreadableKeptChargesFileIsSetAsideNotOverwritten) {
    // The lost answer makes the page keep this attempt, which creates the file that is damaged
    // below.
    service.on("POST", "/gimnasio/socios/s1/membresias", Answer::dropped());
    abrir();
    elegir(0);
    formaDePago("Transferencia");
    click("cobrar");
    ASSERT_TRUE(waitForMessage(resultado_incierto::mensaje()));
    // The file is looked up by name under the data directory, so the test does not depend on the
    // folder it lives in.
    QDirIterator buscar(QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")), {QStringLiteral("cobros_membresia.json")},
                        QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(buscar.hasNext());
    const QFileInfo archivo(buscar.next());
    {
        // The inner block closes the file, so the cut-off JSON is fully written before the next
        // run reads it.
        QFile f(archivo.filePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("{\"cobros\": [{\"socio_id\": ");
    }

    pages()->replaceAll(new QWidget);
    // Without a new container the charge would still be in memory and the damaged file might not
    // be read.
    resetContainer();
    auto *otra = abrir();
    EXPECT_EQ(otra->asignacionId(), std::nullopt);
    // Part of the name given to the set-aside file varies, hence the pattern.
    const QStringList apartados = archivo.dir().entryList({QStringLiteral("cobros_membresia.ilegible-*.json")}, QDir::Files);
    ASSERT_EQ(apartados.size(), 1);
    QFile apartado(archivo.dir().filePath(apartados.at(0)));
    ASSERT_TRUE(apartado.open(QIODevice::ReadOnly));
    // The content has to match byte for byte: it is moved aside, not repaired or rewritten.
    EXPECT_EQ(apartado.readAll(), "{\"cobros\": [{\"socio_id\": ");

    elegir(0);
    formaDePago("Transferencia");
    click("cobrar");
    ASSERT_TRUE(test::waitUntil([&] { return QFile::exists(archivo.filePath()); }));
    // Keeping a new attempt creates the usual file again and leaves the same single set-aside file
    // in place.
    EXPECT_EQ(archivo.dir().entryList({QStringLiteral("cobros_membresia.ilegible-*.json")}, QDir::Files), apartados);
}

// A membership whose answer is awaited is on disk before its request leaves: a run that ends
// then comes back with the same assignment id, never a new one.
TEST_F(AsignarServicioScreenTest, AnAssignmentInFlightIsKeptOnDiskAndTheNextRunSendsTheSameId) {
    // Holds the answer back and is never released here, so the request stays unanswered while the
    // disk is examined.
    test::CompuertaPorTurnos compuerta;
    service.on("POST", "/gimnasio/socios/s1/membresias", compuerta.retener(Answer::json(201, OJson::object())));
    auto *pagina = abrir();
    elegir(0);
    formaDePago("Transferencia");
    click("cobrar");
    // Goes on once the POST has arrived; from then on the service might record it.
    ASSERT_TRUE(service.waitForRequests(1) && test::waitUntil([&] { return asignaciones().size() == 1u; }));
    const std::optional<QString> id = pagina->asignacionId();
    ASSERT_TRUE(id);
    QDirIterator buscar(QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")), {QStringLiteral("cobros_membresia.json")},
                        QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(buscar.hasNext()) << "kept before its answer came";
    QFile archivo(buscar.next());
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    const QByteArray contenido = archivo.readAll();
    // Looks for the id in the raw bytes, so the check does not depend on how the file is laid out.
    EXPECT_TRUE(contenido.contains(id->toUtf8())) << contenido.toStdString();

    // The run ends here: the next one finds it of unknown outcome, under the same id.
    pages()->replaceAll(new QWidget);
    resetContainer();
    auto *otra = abrir();
    EXPECT_EQ(otra->asignacionId(), id);
}
