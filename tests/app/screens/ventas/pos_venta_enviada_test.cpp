// A sale the point of sale sent and whose answer never came back holds the cart like a held card
// charge: while this run sends it the page only says so; once the run ended (or the answer said
// nothing of it) the page offers to send it again under its id or to leave it to the offline
// queue, never to ring it up anew.
#include "app/screens/ventas/pos_screen_fixture.h"

#include "compuerta_por_turnos.h"
#include "core/formato/formato.h"
#include "core/network/resultado_incierto.h"
#include "core/offline/database_location.h"
#include "screenshot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pos_test {

class PosVentaEnviadaTest : public PosScreenTest {
protected:
    QString archivo() const {
        return QFileInfo(database_location::databaseFile(database_location::claveDeNegocio(*usuario)))
            .dir()
            .filePath(QStringLiteral("cobro_en_curso.json"));
    }
    bool bloqueado(const char *nombre) {
        QWidget *w = shown(QString::fromLatin1(nombre));
        return w && !w->isEnabled();
    }
    void esperarAviso(const QString &comienzo) {
        ASSERT_TRUE(test::waitUntil([&] {
            return shown(QStringLiteral("avisoCobroPoint")) && textOf(QStringLiteral("textoAvisoCobroPoint")).startsWith(comienzo);
        })) << textOf(QStringLiteral("textoAvisoCobroPoint")).toStdString();
    }
};

TEST_F(PosVentaEnviadaTest, ACashSaleEndedInFlightIsOfferedAgainAndSentOnceUnderItsId) {
    test::CompuertaPorTurnos compuerta;
    service.on("POST", "/ventas", compuerta.retener(Answer::json(201, ventaJson())));
    tresLineas();
    abrirPos();
    elegirCliente(cliente("c1", "Ana Gómez", 10));
    cobrar();
    pagarEfectivo(QStringLiteral("20000"));
    ASSERT_TRUE(test::waitUntil([&] { return ventas().size() == 1; }));
    EXPECT_TRUE(QFile::exists(archivo())) << "kept before the request left";

    // Left and opened again while this run sends it: it says so and offers nothing new for it.
    pages()->replaceAll(new QWidget);
    abrirPos();
    esperarAviso(QStringLiteral("Esta venta se está enviando"));
    EXPECT_EQ(shown(QStringLiteral("enviarDeNuevo")), nullptr);
    EXPECT_EQ(shown(QStringLiteral("guardarSinConexion")), nullptr);
    EXPECT_EQ(shown(QStringLiteral("vaciarCarrito")), nullptr);
    EXPECT_FALSE(shown<PrimaryButton>(QStringLiteral("cobrar"))->isEnabled());
    QTest::keyClick(pages()->window(), Qt::Key_F12);
    test::processEvents(5);
    EXPECT_EQ(dialog(), nullptr) << "F12 charges nothing anew";
    EXPECT_EQ(ventas().size(), 1u);
    test::grabToPng(pages()->window(), QStringLiteral("pos_venta_enviandose"));

    // The run ends with the answer still held; the next one finds the sale kept.
    empezarDeNuevo();
    compuerta.abrirTodo();
    service.on("POST", "/ventas", Answer::json(201, ventaJson()));
    abrirPos();
    esperarAviso(QStringLiteral("No sabemos si esta venta se registró"));
    ASSERT_EQ(cart()->state().size(), 3u);
    EXPECT_EQ(pos()->formaPago(), "efectivo");
    ASSERT_TRUE(pos()->cliente().has_value());
    EXPECT_EQ(pos()->cliente()->nombre, "Ana Gómez");
    EXPECT_EQ(totalMostrado(), formato::pesos(1089090 / 100.0)) << "with the customer's discount";
    for (const char *nombre : {"articuloSearchField", "cartList", "clienteSelector", "formaPagoSelector"}) {
        SCOPED_TRACE(nombre);
        EXPECT_TRUE(bloqueado(nombre));
    }
    EXPECT_EQ(shown(QStringLiteral("vaciarCarrito")), nullptr) << "a sale that may be recorded is not given up";
    ASSERT_NE(shown(QStringLiteral("guardarSinConexion")), nullptr);
    test::processEvents(5);
    test::grabToPng(pages()->window(), QStringLiteral("pos_venta_enviada_recuperada"));
    pages()->window()->resize(800, 600);
    test::processEvents(5);
    test::grabToPng(pages()->window(), QStringLiteral("pos_venta_enviada_recuperada_800x600"));
    pages()->window()->resize(1280, 800);
    test::processEvents(5);

    click(QStringLiteral("enviarDeNuevo"));
    ASSERT_TRUE(esperarResultado());
    ASSERT_EQ(ventas().size(), 2u);
    EXPECT_EQ(ventas()[1].body, ventas()[0].body) << "the same sale under the same id";
    EXPECT_EQ(ventas()[1].json()["forma_pago"], "efectivo");
    EXPECT_EQ(ventas()[1].json()["cliente_id"], "c1");
    EXPECT_FALSE(QFile::exists(archivo()));
    EXPECT_TRUE(cart()->state().empty());
}

// Answered 403 (checked before the sale is looked at): kept in this run too, and left to the
// offline queue under its id at the user's choice.
TEST_F(PosVentaEnviadaTest, AKeptSaleLeftToTheOfflineQueueIsQueuedUnderItsIdAndForgotten) {
    service.on("POST", "/ventas", Answer::json(403, {{"message", "Sin permiso"}}));
    tresLineas();
    abrirPos();
    metodo(QStringLiteral("transferencia"));
    cobrar();
    ASSERT_TRUE(waitForMessage(resultado_incierto::mensaje())) << messages().join(" | ").toStdString();
    esperarAviso(QStringLiteral("No sabemos si esta venta se registró"));
    EXPECT_TRUE(bloqueado("cartList"));
    const std::string id = ventas()[0].json()["id"];

    click(QStringLiteral("guardarSinConexion"));
    ASSERT_TRUE(esperarResultado());
    EXPECT_EQ(textOf(QStringLiteral("tituloDialogo")), "Venta guardada sin conexión");
    EXPECT_EQ(ventas().size(), 1u) << "not asked again";
    auto db = container().read(sync_providers::appDatabaseProvider);
    const auto ops = test::runSync(db->select(db->operacionesPendientes).get());
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].entidadLocalId.toStdString(), id);
    EXPECT_EQ(OJson::parse(ops[0].payload.toStdString())["forma_pago"], "transferencia");
    EXPECT_FALSE(QFile::exists(archivo()));
    EXPECT_TRUE(cart()->state().empty());
}

// A 2xx whose body is not a sale: recorded, said so, nothing left to charge again.
TEST_F(PosVentaEnviadaTest, ASaleAnsweredWithAnUnreadableBodyIsShownRecorded) {
    service.on("POST", "/ventas", Answer::text(201, "<html>ok</html>", "text/html"));
    tresLineas();
    abrirPos();
    metodo(QStringLiteral("transferencia"));
    cobrar();
    ASSERT_TRUE(waitForMessage(resultado_incierto::mensajeDeRegistrada()))
        << messages().join(" | ").toStdString();
    EXPECT_TRUE(cart()->state().empty());
    EXPECT_FALSE(QFile::exists(archivo()));
    EXPECT_EQ(shown(QStringLiteral("avisoCobroPoint")), nullptr);
    EXPECT_FALSE(bloqueado("cartList"));
}

} // namespace pos_test
