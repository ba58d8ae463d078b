// Every write that moves money or stock sends its intent's client id as its first key "id":
// the id belongs to the user's intent, not to what it sends (two writes of the same content are
// two ids), and a failure that may have reached the service keeps the write, with its route
// and body, in the business's guarda until an answer settles it.
#include "app_fixture.h"
#include "compuerta_por_turnos.h"
#include "local_database_fixture.h"

#include "core/network/api_error.h"
#include "core/network/respuesta_ilegible.h"
#include "core/network/resultado_incierto.h"
#include "core/offline/guarda_de_escrituras.h"
#include "providers/articulos_providers.h"
#include "providers/clientes_providers.h"
#include "providers/compras_providers.h"
#include "providers/notas_credito_providers.h"
#include "providers/presupuestos_providers.h"
#include "providers/proveedores_providers.h"
#include "providers/remitos_providers.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

using test::Answer;

namespace escritura_unica_test {

// Runs a table of nine writes through their repositories and checks what the guarda holds after
// each outcome. escrituras() supplies the rows, nueva() ties a fresh intent to the fixture's
// guarda, and the fixture's enviar() sends it and returns the body for comparison. The guarda is
// the shared state: a write is entered before its request leaves, stays there after an uncertain
// failure, and goes once a success or a refusal settles it. An intent works with the guarda it was
// made with, so a test that replaces guarda must do so before calling nueva().
struct Escritura {
    // Also becomes the intent's tipo and part of its description, so it must differ between rows
    // for their kept writes to be told apart.
    std::string nombre;
    std::string ruta; // the route's path on the fake service
    // Sends the write under `i`; `otra` sends a different one (another amount, say).
    std::function<void(state::ProviderContainer &, const IntencionDeEscritura &i, bool otra)> enviar;
    // When false, an odd body in a 2xx cannot cause a reading error, so the test of unreadable
    // answers passes over the row.
    bool leeLaRespuesta = true; // false: what the service answers is not read
};

// Lets each row name just its provider, with the repository's type deduced from it.
template <typename P> auto repo(state::ProviderContainer &c, const P &provider) { return c.read(provider); }

// Each row ends in runSync, so a failed request comes out of enviar as an exception. The id comes
// from `i` alone, and `otra` changes one value of the content, such as 100 to 200, without
// touching the id. A new kind of write that moves money or stock needs a row here to be covered by
// the tests that loop over the table.
std::vector<Escritura> escrituras() {
    return {
        {"pago de cliente", "/clientes/c1/pagos",
         [](state::ProviderContainer &c, const IntencionDeEscritura &i, bool otra) {
             test::runSync(repo(c, clientes_providers::clientesRepositoryProvider)
                               ->registrarPago(i, "c1", "efectivo", otra ? 200 : 100, std::nullopt));
         }},
        {"pago a proveedor", "/proveedores/p1/pagos",
         [](state::ProviderContainer &c, const IntencionDeEscritura &i, bool otra) {
             test::runSync(repo(c, proveedores_providers::proveedoresRepositoryProvider)
                               ->registrarPago(i, "p1", "transferencia", otra ? 200 : 100, QStringLiteral("Factura")));
         }},
        {"compra", "/compras",
         [](state::ProviderContainer &c, const IntencionDeEscritura &i, bool otra) {
             // A purchase line takes a whole article, where the delivery note and the credit note
             // below take bare ids. The id is enough to build the request.
             ArticuloModel a;
             a.id = QStringLiteral("a1");
             test::runSync(repo(c, compras_providers::comprasRepositoryProvider)
                               ->crear(i, {"p1", "cuenta_corriente", true, {}, {{a, otra ? 5 : 4, 1250}}}));
         }},
        {"remito", "/remitos",
         [](state::ProviderContainer &c, const IntencionDeEscritura &i, bool otra) {
             test::runSync(repo(c, remitos_providers::remitosRepositoryProvider)->crear(i, std::nullopt, {{"a1", otra ? 3 : 2}}));
         }},
        {"nota de crédito", "/ventas/v1/notas-credito",
         [](state::ProviderContainer &c, const IntencionDeEscritura &i, bool otra) {
             test::runSync(repo(c, notas_credito_providers::notasCreditoRepositoryProvider)
                               ->crear(i, "v1", {{"vi1", otra ? 2 : 1}}, QStringLiteral("Roto")));
         }},
        {"ajuste de stock", "/articulos/a1/ajustar-stock",
         [](state::ProviderContainer &c, const IntencionDeEscritura &i, bool otra) {
             test::runSync(repo(c, articulos_providers::articulosRepositoryProvider)->ajustarStock(i, "a1", otra ? -2 : 5, "Conteo"));
         },
         false},
        {"precios masivos", "/articulos/actualizar-precios-masivo",
         [](state::ProviderContainer &c, const IntencionDeEscritura &i, bool otra) {
             test::runSync(repo(c, articulos_providers::articulosRepositoryProvider)
                               ->actualizarPreciosMasivo(i, "precio_venta", QStringLiteral("Villa"), std::nullopt, "porcentaje", otra ? 5 : 10));
         }},
        {"presupuesto a venta", "/presupuestos/q1/convertir-venta",
         [](state::ProviderContainer &c, const IntencionDeEscritura &i, bool otra) {
             test::runSync(repo(c, presupuestos_providers::presupuestosRepositoryProvider)
                               ->convertirAVenta(i, "q1", otra ? "tarjeta" : "efectivo"));
         }},
        {"remito a venta", "/remitos/r1/convertir-venta",
         [](state::ProviderContainer &c, const IntencionDeEscritura &i, bool otra) {
             test::runSync(repo(c, remitos_providers::remitosRepositoryProvider)->convertirAVenta(i, "r1", otra ? "tarjeta" : "efectivo"));
         }},
    };
}

class EscrituraUnicaTest : public test::AppFixture {
protected:
    void SetUp() override {
        test::AppFixture::SetUp();
        // With a device id already stored, a purchase finds one and does not have to make it
        // before sending.
        fakes.secureStore->values.insert(QStringLiteral("device_id"), QStringLiteral("dev-1"));
    }
    // Each call gives a new id, even for the same row. The amount 1234 matches nothing in the
    // bodies sent, so finding it in a kept write shows that it came from the intent and not from
    // the request.
    IntencionDeEscritura nueva(const Escritura &e) {
        return IntencionDeEscritura::nueva(QString::fromStdString(e.nombre), QStringLiteral("r1"),
                                           QStringLiteral("Una ") + QString::fromStdString(e.nombre), 1234,
                                           QStringLiteral("Ana"), guarda);
    }
    // Sends `e` under `i` and answers the body its request carried.
    nlohmann::ordered_json enviar(const Escritura &e, const IntencionDeEscritura &i, bool otra = false) {
        // Earlier sends to the same route are forgotten, so the count of one below speaks of this
        // send alone.
        service.clearRequests();
        try {
            e.enviar(container(), i, otra);
        } catch (const std::exception &) {
            // Refused, unanswered or unreadable: only what was sent matters here.
        }
        const auto pedidos = service.requests("POST", e.ruta);
        // The null JSON returned here has no "id", so a caller that goes on to ask for it throws
        // and fails as well.
        if (pedidos.size() != 1) {
            ADD_FAILURE() << pedidos.size() << " requests";
            return {};
        }
        // ordered_json keeps the keys as they came, so begin() is the first key sent. A plain json
        // object would sort them and could put another key first.
        const auto cuerpo = nlohmann::ordered_json::parse(pedidos.front().body);
        EXPECT_EQ(cuerpo.begin().key(), "id");
        return cuerpo;
    }

    // Built without a path, this one is given no file. The tests about the disk put another in its
    // place.
    std::shared_ptr<GuardaDeEscrituras> guarda = std::make_shared<GuardaDeEscrituras>();
};

} // namespace escritura_unica_test

using namespace escritura_unica_test;

TEST_F(EscrituraUnicaTest, TheIdIsTheIntentsAndTwoIntentsOfTheSameContentAreTwoWrites) {
    for (const Escritura &e : escrituras()) {
        SCOPED_TRACE(e.nombre);
        // One answer serves all the rows, though not every row can read it: a purchase, for one,
        // needs an id and a total. The fixture's enviar() swallows that error, and the guarda
        // still empties, because a 201 settles the write whether it is read or not.
        service.on("POST", e.ruta, Answer::json(201, {{"saldo", 0}, {"actualizados", 0}}));
        const IntencionDeEscritura primera = nueva(e);
        const IntencionDeEscritura segunda = nueva(e);
        // The rest of the test means nothing if both intents share an id, so it stops here.
        ASSERT_NE(primera.id, segunda.id);
        EXPECT_EQ(enviar(e, primera).at("id"), primera.id.toStdString());
        EXPECT_EQ(enviar(e, segunda).at("id"), segunda.id.toStdString())
            << "a second write of the same content is another write, not the first one again";
        EXPECT_TRUE(guarda->todas().empty());
    }
}

// Which failures may have reached the service: those keep the write for a retry under its id.
TEST_F(EscrituraUnicaTest, AFailureThatMayHaveReachedTheServiceKeepsTheWriteUntilAnAnswerSettlesIt) {
    // The split does not follow the 4xx and 5xx classes: 401, 403, 408 and 429 keep the write with
    // the server errors, while 400, 404, 409 and 422 are verdicts on the write and settle it.
    const struct {
        const char *nombre;
        std::function<Answer()> respuesta;
        bool guardada;
    } fallas[] = {
        {"connection closed after sending", [] { return Answer::dropped(); }, true},
        {"408", [] { return Answer::json(408, {{"message", "x"}}); }, true},
        {"429", [] { return Answer::json(429, {{"message", "x"}}); }, true},
        {"500", [] { return Answer::json(500, {{"message", "x"}}); }, true},
        {"502", [] { return Answer::text(502, "Bad Gateway", "text/html"); }, true},
        {"503", [] { return Answer::json(503, {{"message", "x"}}); }, true},
        {"504", [] { return Answer::text(504, "Gateway Timeout", "text/html"); }, true},
        // The session and the permission are checked before the write is looked at.
        {"401", [] { return Answer::json(401, {{"message", "Unauthenticated."}}); }, true},
        {"403", [] { return Answer::json(403, {{"message", "Forbidden."}}); }, true},
        {"409", [] { return Answer::json(409, {{"message", "No."}}); }, false},
        {"400", [] { return Answer::json(400, {{"message", "No."}}); }, false},
        {"422", [] { return Answer::json(422, {{"message", "No."}, {"errors", nlohmann::json::object()}}); }, false},
        {"404", [] { return Answer::json(404, {{"message", "No."}}); }, false},
    };
    for (const Escritura &e : escrituras()) {
        for (const auto &f : fallas) {
            SCOPED_TRACE(e.nombre + " / " + f.nombre);
            // Replaces the answer that the previous pass left on this route.
            service.on("POST", e.ruta, f.respuesta());
            // A fresh intent for each pair of write and failure, so nothing is carried over by id
            // from one pass to the next.
            const IntencionDeEscritura i = nueva(e);
            const auto cuerpo = enviar(e, i);
            if (!f.guardada) {
                EXPECT_TRUE(guarda->todas().empty()) << "a refusal settles it";
                continue;
            }
            // Has to stop the test on failure, since front() on an empty list is undefined. The
            // count of exactly one also relies on the previous pass having settled its own write.
            ASSERT_EQ(guarda->todas().size(), 1u);
            const EscrituraIncierta kept = guarda->todas().front();
            EXPECT_EQ(kept.id, i.id);
            EXPECT_EQ(kept.tipo, i.tipo);
            EXPECT_EQ(kept.registroId, QStringLiteral("r1"));
            EXPECT_EQ(kept.descripcion, i.descripcion);
            EXPECT_EQ(kept.monto, 1234);
            EXPECT_EQ(kept.quien, QStringLiteral("Ana"));
            EXPECT_TRUE(kept.cuando.isValid());
            // The comparison is of the text, so a change in key order would fail too, not just a
            // changed value.
            EXPECT_EQ(kept.cuerpo.dump(), cuerpo.dump()) << "kept exactly as it went, to be sent again";
            EXPECT_EQ(kept.ruta.toStdString(), e.ruta);

            // Sent again under the same intent and answered: settled.
            service.on("POST", e.ruta, Answer::json(201, {{"saldo", 0}, {"actualizados", 0}}));
            // The retry uses the same `i`, not a new intent. With a new id the service could take
            // it for a second write, and the kept one would stay unsettled.
            EXPECT_EQ(enviar(e, i).at("id"), i.id.toStdString());
            EXPECT_TRUE(guarda->todas().empty());
        }
    }
}

TEST_F(EscrituraUnicaTest, AWriteThatCertainlyDidNotLeaveChangesNothingKept) {
    // A copy, not a reference: escrituras() returns a temporary vector, and a reference to its
    // first element would dangle after this line.
    const Escritura e = escrituras().front();
    // The first attempt ends in a 502, which leaves the write kept. The second then fails in a way
    // that proves nothing about the first.
    service.on("POST", e.ruta, Answer::json(502, {{"message", "x"}}));
    const IntencionDeEscritura i = nueva(e);
    enviar(e, i);
    ASSERT_EQ(guarda->todas().size(), 1u);
    service.stop(); // refused: nothing went out
    try {
        // Calls the row's own function, because the fixture's enviar() would swallow the exception
        // and report the absence of a request as a failure.
        e.enviar(container(), i, false);
        ADD_FAILURE() << "no service";
    } catch (const ApiError &error) {
        // This flag separates a connection that was refused from a failure after the bytes may
        // have gone out.
        EXPECT_FALSE(error.quizaRecibido());
    }
    ASSERT_EQ(guarda->todas().size(), 1u) << "the earlier attempt may still be on the service";
    EXPECT_EQ(guarda->todas().front().id, i.id);
}

TEST_F(EscrituraUnicaTest, AWriteThatCertainlyDidNotLeaveIsNotKept) {
    const Escritura e = escrituras().front();
    service.stop();
    // Same refused connection, but with no earlier attempt: the guarda goes back to what it held
    // before the call, which is one write in the test above and none here.
    EXPECT_THROW(e.enviar(container(), nueva(e), false), ApiError);
    EXPECT_TRUE(guarda->todas().empty()) << "refused before sending: it was not recorded";
}

TEST_F(EscrituraUnicaTest, AnAnsweredWriteWhoseAnswerCannotBeReadCountsAsRecorded) {
    for (const Escritura &e : escrituras()) {
        if (!e.leeLaRespuesta) continue;
        SCOPED_TRACE(e.nombre);
        // Two ways of being unreadable: a body that is not JSON at all, and valid JSON without the
        // fields the repository needs. Both must end in the same exception, and one of another
        // type would escape the catch and fail the test.
        for (const Answer &ilegible : {Answer::text(201, "<html>ok</html>", "text/html"), Answer::json(201, {{"x", 1}})}) {
            service.on("POST", e.ruta, ilegible);
            try {
                e.enviar(container(), nueva(e), false);
                ADD_FAILURE() << "read";
            } catch (const RespuestaIlegible &) {
                // current_exception() refers to the caught error only while its handler runs, so
                // these checks have to stay inside the catch.
                EXPECT_TRUE(resultado_incierto::registradaSinLeer(std::current_exception()));
                // The fallback text "No se pudo" must not be used here. Telling the user that a
                // recorded write failed would invite them to enter it again.
                EXPECT_EQ(resultado_incierto::textoDeFalla(std::current_exception(), QStringLiteral("No se pudo")),
                          resultado_incierto::mensajeDeRegistrada());
            }
            EXPECT_TRUE(guarda->todas().empty()) << "a 2xx settles it, read or not";
        }
    }
}

// A run that ends while the request is awaited leaves the write on disk, of unknown outcome.
TEST_F(EscrituraUnicaTest, TheWriteIsOnDiskBeforeItsRequestLeavesAndUntilItsAnswerComes) {
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("escrituras_inciertas.json"));
    // Has to come before nueva(), which passes on the guarda the fixture holds at that moment.
    guarda = std::make_shared<GuardaDeEscrituras>(archivo);
    const Escritura e = escrituras().front();
    test::CompuertaPorTurnos compuerta;
    // The gate holds the answer back until abrir(), which keeps the write in flight while the file
    // is examined.
    service.on("POST", e.ruta, compuerta.retener(Answer::json(201, {{"saldo", 0}})));
    const IntencionDeEscritura i = nueva(e);
    // Started without runSync, which would wait for an answer that the gate is still holding. It
    // sends what the first row of the table sends, so e.ruta is its route.
    auto envio = repo(container(), clientes_providers::clientesRepositoryProvider)
                     ->registrarPago(i, "c1", "efectivo", 100, std::nullopt);
    bool terminado = false;
    // The flag is raised on success and on failure alike, since the exception is ignored: this
    // test is about the file, not the result.
    async::whenDone(async::sinValor(std::move(envio)), [&](std::exception_ptr) { terminado = true; });
    // From here the service has the request, so whatever the file holds now was written no later
    // than the sending.
    ASSERT_TRUE(service.waitForRequests(1));

    // What a new run finds now: the write as it went, marked as being sent.
    const std::vector<EscrituraIncierta> enDisco = GuardaDeEscrituras(archivo).todas();
    ASSERT_EQ(enDisco.size(), 1u);
    EXPECT_EQ(enDisco.front().id, i.id);
    // The mark is what a later run has to go by: a write still marked as being sent when the
    // program ended has an unknown outcome.
    EXPECT_TRUE(enDisco.front().enviando);
    EXPECT_EQ(enDisco.front().cuerpo.dump(), service.requests("POST", e.ruta).front().body);
    // This run is still sending it: not offered as of unknown outcome.
    EXPECT_TRUE(guarda->todas().empty());
    // The guarda that is sending keeps the write out of todas() and pendiente() and shows it
    // through enviandose() alone. A second guarda opened on the same file, as above, does list it.
    // Offering it here as pending would let a user retry a write that is still under way.
    EXPECT_FALSE(guarda->pendiente(i.tipo, i.registroId));
    ASSERT_TRUE(guarda->enviandose(i.tipo, i.registroId));

    compuerta.abrir();
    ASSERT_TRUE(test::waitUntil([&] { return terminado; }));
    // The file itself goes when the last write is settled, and is not left behind with an empty
    // list.
    EXPECT_FALSE(QFile::exists(archivo)) << "answered: nothing left to keep";
}

TEST_F(EscrituraUnicaTest, AWriteThatCannotBeKeptOnDiskDoesNotLeave) {
    QTemporaryDir dir;
    // An ordinary file takes the name that the guarda's path uses as a folder, so escrituras.json
    // cannot be created under it.
    QFile ocupa(dir.filePath(QStringLiteral("no-es-carpeta")));
    ASSERT_TRUE(ocupa.open(QIODevice::WriteOnly));
    ocupa.close();
    guarda = std::make_shared<GuardaDeEscrituras>(dir.filePath(QStringLiteral("no-es-carpeta/escrituras.json")));
    const Escritura e = escrituras().front();
    // The service would accept the write, so the disk is the one thing that can stop it.
    service.on("POST", e.ruta, Answer::json(201, {{"saldo", 0}}));
    service.clearRequests();
    EXPECT_THROW(e.enviar(container(), nueva(e), false), std::runtime_error);
    // The exception alone would not show when the failure came. No request on the route proves
    // that the write is stored first and that a failed store stops the sending.
    EXPECT_TRUE(service.requests("POST", e.ruta).empty());
}
