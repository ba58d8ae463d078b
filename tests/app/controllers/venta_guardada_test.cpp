// The sale in progress is kept on disk before POST "/ventas" leaves, whatever its method, and
// only what tells its outcome settles it: each answer against the scripted service, the real
// file beside the business's database and the real offline queue.
#include "app_fixture.h"
#include "articulo_de_prueba.h"
#include "compuerta_por_turnos.h"
#include "escrituras_sin_mapa.h"
#include "local_database.h"
#include "signed_in.h"

#include "controllers/cart_controller.h"
#include "controllers/cobro_guardado.h"
#include "controllers/venta_controller.h"
#include "controllers/venta_en_curso.h"
#include "core/network/api_client.h"
#include "core/network/respuesta_ilegible.h"
#include "core/offline/database_location.h"
#include "providers/auth_providers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <mutex>

using test::Answer;
using OJson = nlohmann::ordered_json;
using namespace std::chrono_literals;

namespace venta_guardada_test {

using test::articulo;

ClienteModel ana() {
    ClienteModel c;
    c.id = QStringLiteral("c1");
    c.nombre = QStringLiteral("Ana");
    c.condicionIva = QStringLiteral("consumidor_final");
    return c;
}

OJson ventaRegistrada(const std::string &id) {
    return {{"id", id},          {"numero", 41},          {"subtotal", 3250},         {"descuento", 0},
            {"total", 3250},     {"forma_pago", "efectivo"}, {"tipo_comprobante", "X"}, {"estado", "completada"},
            {"created_at", "2026-03-07T09:05:03Z"}, {"items", OJson::array()}};
}

// Where the sale is once the attempt ended.
enum class Fin {
    registrada, // recorded: nothing kept, the cart emptied
    rechazada,  // refused: nothing kept, the cart as it was to change it
    guardada,   // kept in the file under its id, the cart held
    encolada,   // queued offline under its id, then forgotten from the file
};

class VentaGuardadaTest : public test::AppFixture {
protected:
    test::TempDatabaseFile file;
    std::vector<state::Override> overrides() override {
        return {test::localDatabaseOverride(file), test::signedInAs(usuario),
                auth_providers::apiClientProvider.overrideWith([](state::Ref) {
                    return std::make_shared<ApiClient>(ApiClient::Timeouts{.connect = 5000ms, .receive = 400ms});
                })};
    }
    void SetUp() override {
        AppFixture::SetUp();
        fakes.secureStore->values.insert(QStringLiteral("device_id"), QStringLiteral("dev-1"));
        service.on("GET", "/caja/actual", Answer::json(404, {{"message", "Sin caja"}}));
        service.on("GET", "/notificaciones", Answer::json({{"total", 0}, {"data", OJson::array()}}));
        service.on("POST", "/logout", Answer::empty(204));
    }

    const UserModel usuario = test::user(QStringLiteral("Ana"));
    // The file beside the signed-in business's database.
    QString archivo() const {
        const QDir dir = QFileInfo(database_location::databaseFile(database_location::claveDeNegocio(usuario))).dir();
        return dir.filePath(QStringLiteral("cobro_en_curso.json"));
    }
    std::shared_ptr<VentaEnCursoNotifier> enCurso() { return container().read(venta_en_curso::ventaEnCursoProvider.notifier()); }
    std::shared_ptr<CartNotifier> cart() { return container().read(cart_controller::cartProvider.notifier()); }
    std::shared_ptr<VentaController> controller() { return container().read(venta_controller::ventaControllerProvider.notifier()); }
    size_t operacionesEnCola() {
        auto db = container().read(sync_providers::appDatabaseProvider);
        return test::runSync(db->select(db->operacionesPendientes).get()).size();
    }
    // Two lines for Ana, paid as `forma`, with the id the point of sale made.
    NuevaVenta cargar(const QString &forma) {
        cart()->agregar(articulo("a1", 1000));
        cart()->agregar(articulo("a1", 1000));
        cart()->agregar(articulo("a2", 1250));
        auto notifier = enCurso();
        notifier->guardarCliente(ana());
        return {.clienteId = QStringLiteral("c1"),
                .formaPago = forma,
                .id = notifier->ventaId(),
                .items = cart()->state()};
    }
};

struct Caso {
    const char *nombre;
    std::function<Answer()> respuesta; // none: no answer before the client's time-out
    Fin fin;
    bool sinLeer = false;
};

TEST_F(VentaGuardadaTest, EachAnswerSettlesOrKeepsTheSaleKeptBeforeItsRequestLeft) {
    const auto json = [](int status) { return [status] { return Answer::json(status, {{"message", "x"}}); }; };
    const std::vector<Caso> casos = {
        {"201", [] { return Answer::json(201, ventaRegistrada("x")); }, Fin::registrada},
        {"201 whose body is not a sale", [] { return Answer::text(201, "<html>ok</html>", "text/html"); }, Fin::registrada, true},
        {"200 with an empty body", [] { return Answer::empty(200); }, Fin::registrada, true},
        {"400", json(400), Fin::rechazada},
        {"404", json(404), Fin::rechazada},
        {"409", json(409), Fin::rechazada},
        {"422", json(422), Fin::rechazada},
        {"401", json(401), Fin::guardada},
        {"403", json(403), Fin::guardada},
        {"408", json(408), Fin::encolada},
        {"429", json(429), Fin::encolada},
        {"500", json(500), Fin::encolada},
        {"503", json(503), Fin::encolada},
        {"connection cut after sending", [] { return Answer::dropped(); }, Fin::encolada},
        {"time-out", {}, Fin::encolada},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        resetContainer();
        const QString ruta = archivo();
        ASSERT_FALSE(ruta.isEmpty());
        QFile::remove(ruta);
        operacionesEnCola(); // the tables exist
        test::RawSqliteFile(file.path()).exec(QStringLiteral("DELETE FROM operaciones_pendientes; DELETE FROM local_ventas;"));
        service.clearRequests();
        const NuevaVenta venta = cargar(QStringLiteral("transferencia"));

        // What the file held when the request reached the service.
        std::mutex mutex;
        std::optional<cobro_guardado::Recuperado> alLlegar;
        test::CompuertaPorTurnos compuerta;
        service.on("POST", "/ventas", [&, c](const test::RecordedRequest &) {
            {
                std::lock_guard lock(mutex);
                alLlegar = cobro_guardado::recuperar(ruta);
            }
            if (!c.respuesta) compuerta.esperar();
            return c.respuesta ? c.respuesta() : Answer::json(201, ventaRegistrada("x"));
        });
        test::runSync(controller()->confirmar(venta));
        compuerta.abrirTodo();
        {
            std::lock_guard lock(mutex);
            ASSERT_TRUE(alLlegar.has_value());
            ASSERT_TRUE(alLlegar->guardado.has_value()) << "kept before the request left";
            EXPECT_EQ(alLlegar->guardado->venta.envio, venta);
            EXPECT_EQ(alLlegar->guardado->items, venta.items);
            EXPECT_EQ(alLlegar->guardado->venta.cliente, ana());
        }
        ASSERT_EQ(service.requests("POST", "/ventas").size(), 1u);
        EXPECT_EQ(service.requests("POST", "/ventas")[0].json()["id"], venta.id->toStdString());

        const cobro_guardado::Recuperado despues = cobro_guardado::recuperar(ruta);
        EXPECT_FALSE(despues.danado);
        const auto estado = container().read(venta_controller::ventaControllerProvider);
        switch (c.fin) {
        case Fin::registrada:
            EXPECT_FALSE(QFile::exists(ruta));
            EXPECT_TRUE(cart()->state().empty());
            EXPECT_EQ(container().read(venta_en_curso::ventaEnCursoProvider), VentaEnCurso{});
            EXPECT_EQ(operacionesEnCola(), 0u);
            if (c.sinLeer) {
                ASSERT_TRUE(estado.isError());
                EXPECT_THROW(std::rethrow_exception(estado.error()), RespuestaIlegible);
            } else {
                EXPECT_TRUE(estado.isData());
            }
            break;
        case Fin::rechazada:
            EXPECT_FALSE(QFile::exists(ruta));
            EXPECT_EQ(cart()->state(), venta.items);
            EXPECT_FALSE(container().read(venta_en_curso::ventaEnCursoProvider).envio.has_value());
            EXPECT_FALSE(enCurso()->carritoBloqueado()) << "the cart can change again";
            EXPECT_EQ(operacionesEnCola(), 0u);
            EXPECT_TRUE(estado.isError());
            break;
        case Fin::guardada:
            ASSERT_TRUE(despues.guardado.has_value());
            EXPECT_EQ(despues.guardado->venta.envio, venta);
            EXPECT_EQ(despues.guardado->venta.ventaId, venta.id);
            EXPECT_EQ(operacionesEnCola(), 0u);
            if (std::string(c.nombre) == "401") {
                // Signed out: the next session of the business finds it in the file.
                ASSERT_TRUE(test::waitUntil([&] {
                    const auto s = container().read(auth_controller::authControllerProvider);
                    return s.hasValue() && !*s.valueOrNull();
                }));
            } else {
                EXPECT_EQ(container().read(venta_en_curso::ventaEnCursoProvider).envio, venta);
                EXPECT_EQ(cart()->state(), venta.items);
                EXPECT_TRUE(enCurso()->carritoBloqueado());
                EXPECT_TRUE(estado.isError());
            }
            break;
        case Fin::encolada:
            EXPECT_FALSE(QFile::exists(ruta)) << "forgotten once queued";
            ASSERT_EQ(operacionesEnCola(), 1u);
            {
                auto db = container().read(sync_providers::appDatabaseProvider);
                const auto ops = test::runSync(db->select(db->operacionesPendientes).get());
                EXPECT_EQ(ops[0].entidadLocalId, *venta.id);
            }
            EXPECT_TRUE(cart()->state().empty());
            ASSERT_TRUE(estado.isData());
            EXPECT_TRUE(estado.value()->pendienteSync);
            break;
        }
    }
}

// The file of a run ended in flight brings the sale back whole in the next one; sent again, it
// goes out as the same body under the same id, and a recorded answer forgets it.
TEST_F(VentaGuardadaTest, ASaleKeptByAnEndedRunComesBackAndIsSentAgainAsItWas) {
    test::CompuertaPorTurnos compuerta;
    service.on("POST", "/ventas", compuerta.retener(Answer::json(201, ventaRegistrada("x"))));
    NuevaVenta venta = cargar(QStringLiteral("cuenta_corriente"));
    venta.facturar = true;
    const QString ruta = archivo();
    auto envio = controller()->confirmar(venta);
    async::detach(std::move(envio));
    ASSERT_TRUE(test::waitUntil([&] { return service.requests("POST", "/ventas").size() == 1; }));
    EXPECT_TRUE(QFile::exists(ruta));
    // The run ends while the answer is held.
    resetContainer();
    compuerta.abrirTodo();

    const VentaEnCurso vuelta = container().read(venta_en_curso::ventaEnCursoProvider);
    ASSERT_EQ(vuelta.envio, venta);
    EXPECT_EQ(vuelta.cliente, ana());
    EXPECT_EQ(cart()->state(), venta.items);
    EXPECT_TRUE(enCurso()->carritoBloqueado());
    EXPECT_EQ(enCurso()->agregarOApartar(articulo("a9", 10)), VentaEnCursoNotifier::Agregado::apartado);

    service.on("POST", "/ventas", Answer::json(201, ventaRegistrada(venta.id->toStdString())));
    test::runSync(controller()->confirmar(*vuelta.envio));
    const auto pedidos = service.requests("POST", "/ventas");
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_EQ(pedidos[1].body, pedidos[0].body) << "the same sale, the same id";
    EXPECT_FALSE(QFile::exists(ruta));
    ASSERT_EQ(cart()->state().size(), 1u) << "only the article scanned meanwhile";
    EXPECT_EQ(cart()->state()[0].articulo.id, "a9");
}

// A sale that cannot be kept on disk is not sent: nothing may leave that a restart would forget.
TEST_F(VentaGuardadaTest, ASaleThatCannotBeKeptIsNotSent) {
    const QString ruta = archivo();
    ASSERT_TRUE(QDir().mkpath(ruta)) << "a folder where the file goes";
    const NuevaVenta venta = cargar(QStringLiteral("efectivo"));
    test::runSync(controller()->confirmar(venta));
    EXPECT_TRUE(service.requests("POST", "/ventas").empty());
    EXPECT_TRUE(container().read(venta_controller::ventaControllerProvider).isError());
    EXPECT_EQ(cart()->state(), venta.items);
    EXPECT_FALSE(enCurso()->carritoBloqueado()) << "nothing was sent: the sale can be tried again";
}

// A file of a held card charge written before sales were kept (no "envio") reads as it did.
// Rewrites the JSON of the file at `ruta` with `cambio`.
void reescribir(const QString &ruta, const std::function<void(OJson &)> &cambio) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    OJson j = OJson::parse(f.readAll().toStdString());
    f.close();
    cambio(j);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray::fromStdString(j.dump()));
}

TEST_F(VentaGuardadaTest, AHeldChargeFileWithoutASaleSentStillReads) {
    const QString ruta = archivo();
    VentaEnCurso venta;
    venta.ventaId = QStringLiteral("v-1");
    venta.mpOrderId = QStringLiteral("ord-1");
    venta.montoCobrado = 3250;
    const std::vector<CartItem> items{{articulo("a1", 3250), 1}};
    cobro_guardado::escribir(ruta, venta, items);
    reescribir(ruta, [](OJson &j) {
        ASSERT_TRUE(j.contains("envio"));
        j.erase("envio");
    });
    const cobro_guardado::Recuperado r = cobro_guardado::recuperar(ruta);
    EXPECT_FALSE(r.danado);
    ASSERT_TRUE(r.guardado.has_value());
    EXPECT_EQ(r.guardado->venta, venta);
    EXPECT_EQ(r.guardado->items, items);
}

// A sale sent must say how it was paid and under which id: without them the file is damage.
TEST_F(VentaGuardadaTest, ASaleSentWithoutItsMethodOrIdIsDamage) {
    const QString ruta = archivo();
    VentaEnCurso venta;
    venta.ventaId = QStringLiteral("v-1");
    venta.envio = NuevaVenta{.clienteId = QStringLiteral("c1"), .formaPago = QStringLiteral("efectivo"), .id = venta.ventaId,
                             .items = {{articulo("a1", 3250), 1}}};
    // A customer's whole discount: a cash sale of nothing to pay is a sale all the same.
    venta.cliente = ana();
    venta.cliente->porcentajeDescuento = 100;
    for (const char *dano : {"forma_pago", "venta_id", "facturar"}) {
        SCOPED_TRACE(dano);
        cobro_guardado::escribir(ruta, venta, {});
        ASSERT_EQ(cobro_guardado::recuperar(ruta).guardado->venta, venta) << "sound as written";
        reescribir(ruta, [&](OJson &j) {
            if (std::string(dano) == "venta_id") j["venta_id"] = nullptr;
            else j["envio"][dano] = std::string(dano) == "facturar" ? OJson("si") : OJson("");
        });
        const cobro_guardado::Recuperado r = cobro_guardado::recuperar(ruta);
        EXPECT_TRUE(r.danado);
        EXPECT_FALSE(r.guardado.has_value());
        EXPECT_FALSE(QFile::exists(ruta)) << "set aside";
    }
}

} // namespace venta_guardada_test
