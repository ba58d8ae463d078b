// The held card charge a run leaves on disk is checked like the cart when the next run reads it:
// a damaged file is loaded not at all, set aside beside it, and the point of sale says so; a
// sound one comes back whole.
#include "app/screens/ventas/pos_screen_fixture.h"

#include "controllers/cobro_guardado.h"
#include "core/offline/database_location.h"
#include "screenshot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace pos_test {

// Saves a held charge with the program's own writer, damages it or swaps its bytes, then opens the
// page in a new run to see whether the charge is restored or set aside. The helpers share the
// folder of the user's database, so what they write is what the page finds when it starts. The
// paths are worked out again on each call, from the user the fixture has at that moment.
class PosCobroDanadoTest : public PosScreenTest {
protected:
    // usuario is dereferenced here, so the fixture must have a user before a helper touches the
    // disk.
    QDir directorio() const {
        return QFileInfo(database_location::databaseFile(database_location::claveDeNegocio(*usuario))).dir();
    }
    QString archivo() const { return directorio().filePath(QStringLiteral("cobro_en_curso.json")); }
    // Gives bare file names sorted by name; callers join them to directorio() before opening or
    // removing one.
    QStringList apartados() const {
        return directorio().entryList({QStringLiteral("cobro_en_curso.danado-*.json")}, QDir::Files, QDir::Name);
    }
    // The file of an approved charge for two lines, as the program writes it.
    OJson sano() {
        VentaEnCurso venta;
        venta.ventaId = QStringLiteral("v-1");
        venta.mpOrderId = QStringLiteral("ord-1");
        // Agrees with the two lines below: 150000 + 2 × 35050 = 220100 cents, so a case's own
        // change is what makes the file bad.
        venta.montoCobrado = 220100;
        const std::vector<CartItem> items{{articulo("a1", 150000, "Proteína whey 1 kg"), 1},
                                          {articulo("a2", 35050, "Agua mineral 500 ml"), 2}};
        cobro_guardado::escribir(archivo(), venta, items);
        QFile f(archivo());
        // ASSERT cannot be used in a function that returns a value, so a failed open is only
        // recorded here.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return OJson::parse(f.readAll().toStdString());
    }
    void escribirBytes(const QByteArray &bytes) {
        // The second test comes here without the program having saved a charge first, so the
        // folder may not exist yet.
        ASSERT_TRUE(directorio().mkpath(QStringLiteral(".")));
        QFile f(archivo());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
};

TEST_F(PosCobroDanadoTest, ADamagedHeldChargeIsSetAsideWithAMessageAndASoundOneComesBack) {
    struct Case {
        const char *name;
        // It is also empty for the text that is not JSON, which has no object to change.
        std::function<void(OJson &)> danar; // none: the sound file
        bool danado = true;
        const char *total = "$ 2.201"; // shown when it comes back
    };
    const qint64 limite = cart_controller::kTotalMaximo;
    const auto conDescuento = [](qint64 porcentaje) {
        return [porcentaje](OJson &j) {
            j["cliente"] = {{"id", "c-1"}, {"nombre", "Lucía Pérez"}, {"condicion_iva", "consumidor_final"},
                            {"porcentaje_descuento", porcentaje}};
        };
    };
    // The large values fail in different ways: the largest quantity times 35050 overflows the
    // integer, a price of the maximum minus 1 overflows once the other line's 70100 is added, and
    // a price of limite fits the integer but passes the permitted total by 70100.
    const std::vector<Case> cases = {
        {"huge quantity", [](OJson &j) { j["items"][1]["cantidad"] = std::numeric_limits<qint64>::max(); }},
        {"quantity 0", [](OJson &j) { j["items"][0]["cantidad"] = 0; }},
        {"negative price", [](OJson &j) { j["items"][1]["articulo"]["precio_vigente"] = -35050; }},
        {"price near the integer limit",
         [](OJson &j) { j["items"][0]["articulo"]["precio_vigente"] = std::numeric_limits<qint64>::max() - 1; }},
        {"total that does not fit", [limite](OJson &j) { j["items"][0]["articulo"]["precio_vigente"] = limite; }},
        {"charge of 0", [](OJson &j) { j["monto_cobrado"] = 0; }},
        {"negative charge", [](OJson &j) { j["monto_cobrado"] = -220100; }},
        {"intent of 0",
         [](OJson &j) {
             // The approved charge is taken out first, so that the intent's amount of 0 is the
             // only amount left to judge.
             j["mp_order_id"] = nullptr;
             j["monto_cobrado"] = nullptr;
             j["intento_point"] = {{"id", "i-1"}, {"terminal_id", "T1"}, {"monto", 0}};
         }},
        {"customer discount below 0", conDescuento(-5)},
        {"customer discount above 100", conDescuento(150)},
        {"customer discount leaving 0", conDescuento(100)},
        {"not JSON", {}},
        {"sound", {}, false},
        {"sound, 10 % off", conDescuento(10), false, "$ 1.980,90"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        empezarDeNuevo();
        for (const QString &viejo : apartados()) QFile::remove(directorio().filePath(viejo));
        OJson j = sano();
        if (c.danar) c.danar(j);
        // The case is picked by its name, so renaming "not JSON" here or in the table alone would
        // test a sound file as damaged.
        const QByteArray bytes =
            std::string(c.name) == "not JSON" ? QByteArray("{\"venta_id\": \"v-1\", \"items\": [") : QByteArray::fromStdString(j.dump());
        escribirBytes(bytes);
        const bool danado = c.danado;

        // A second new run starts once the bytes are on disk, so the page has to get its cart from
        // the file and not from the state of the previous case.
        empezarDeNuevo();
        abrirPos();
        if (!danado) {
            ASSERT_EQ(cart()->state().size(), 2u);
            EXPECT_EQ(cart()->state()[1].cantidad, 2);
            EXPECT_EQ(enCurso().mpOrderId, "ord-1");
            // Stays 220100 even with the 10 % discount, where the total shown is 220100 − 22010 =
            // 198090 cents: the two amounts need not match for the file to be sound.
            EXPECT_EQ(enCurso().montoCobrado, 220100);
            EXPECT_EQ(totalMostrado(), QString::fromUtf8(c.total));
            EXPECT_TRUE(QFile::exists(archivo()));
            EXPECT_TRUE(apartados().isEmpty());
            test::processEvents(5);
            EXPECT_TRUE(messages().isEmpty()) << messages().join(" | ").toStdString();
            continue;
        }
        EXPECT_TRUE(cart()->state().empty()) << "nothing of it loaded";
        EXPECT_EQ(enCurso(), VentaEnCurso{});
        EXPECT_FALSE(QFile::exists(archivo()));
        ASSERT_EQ(apartados().size(), 1) << "set aside, not deleted";
        QFile apartado(directorio().filePath(apartados()[0]));
        ASSERT_TRUE(apartado.open(QIODevice::ReadOnly));
        EXPECT_EQ(apartado.readAll(), bytes);
        EXPECT_TRUE(waitForMessage(QStringLiteral("No se pudo recuperar el cobro con tarjeta guardado: el archivo está "
                                                  "dañado. Quedó aparte como ") +
                                   apartados()[0] + QStringLiteral(".")))
            << messages().join(" | ").toStdString();
        if (std::string(c.name) == "negative price") test::grabToPng(pages()->window(), QStringLiteral("pos_cobro_danado"));

        // Said once: the page opened again in the same run says nothing more.
        pages()->replaceAll(new QWidget);
        // The first message has to run out before the list can show that no second one came.
        timers.advance(10s);
        abrirPos();
        test::processEvents(5);
        EXPECT_TRUE(messages().isEmpty()) << messages().join(" | ").toStdString();
    }
}

// Set aside twice in the same second: the second file takes a name of its own, the first stays.
TEST_F(PosCobroDanadoTest, EachDamagedFileIsKeptUnderANameOfItsOwn) {
    const auto guardar = [&](const QByteArray &bytes) {
        escribirBytes(bytes);
        const cobro_guardado::Recuperado r = cobro_guardado::recuperar(archivo());
        EXPECT_TRUE(r.danado);
        EXPECT_FALSE(r.guardado.has_value());
        return r.apartadoComo.value_or(QString());
    };
    // Both texts are valid JSON, yet neither holds a sale, so parsing alone is not enough for a
    // file to count as sound.
    const QString primero = guardar("[1]");
    const QString segundo = guardar("{}");
    EXPECT_NE(primero, segundo);
    QStringList esperados{primero, segundo};
    // apartados() sorts by name, which need not be the order in which the files were set aside.
    esperados.sort();
    EXPECT_EQ(apartados(), esperados);
    QFile a(directorio().filePath(primero)), b(directorio().filePath(segundo));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), "[1]");
    EXPECT_EQ(b.readAll(), "{}");
    EXPECT_FALSE(QFile::exists(archivo()));
}

} // namespace pos_test
