// End to end with a real process killed: the application, in a program of its own, sends a
// sale; the service records it but its answer comes late, and the program is killed with
// SIGKILL while the sale is in flight (kept on disk, not recorded on its side). Started again on
// the same files, it finishes that sale under its id: a card sale with its approved charge (one
// charge on the terminal, one sale joined to it), a cash sale by sending it again (one sale,
// stock moved once).
#include "cobros_point_en_standin.h"
#include "run_sync.h"
#include "standin_process.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>

using namespace std::chrono_literals;

namespace e2e {

class CobroMatado : public ::testing::Test {
protected:
    test::StandinProcess standin;
    QTemporaryDir datos;

    void SetUp() override {
        ASSERT_TRUE(datos.isValid());
        standin.start();
    }

    // The data and cache paths lie inside the fixture's directory, so a second launch finds what
    // the first one left, and nothing is written to the user's own folders. The caller owns the
    // process; QProcess kills a running child when destroyed, so a test that stops early leaves
    // none behind.
    std::unique_ptr<QProcess> lanzar(const QStringList &modo) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), datos.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), datos.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p->setProcessEnvironment(env);
        // Errors go straight to the test's own error stream, which leaves standard output holding
        // just what the tests search for "venta ".
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QStringLiteral(VELMORA_COBRO_DRIVER_EXE),
                 QStringList{QStringLiteral("--url=") + standin.baseUrl(), QStringLiteral("--email=") + standin.adminEmail(),
                             QStringLiteral("--clave=") + standin.adminPassword()} +
                     modo);
        // A fatal assertion returns without a value, so a function that returns the process can
        // only use EXPECT here.
        EXPECT_TRUE(p->waitForStarted(10000));
        return p;
    }

    // The held charge the program keeps on disk, or none.
    std::optional<nlohmann::json> cobroEnElArchivo() {
        // The file is looked for by name at any depth, so the test does not depend on the folders
        // the program creates under its data directory.
        QDirIterator it(datos.filePath(QStringLiteral("data")), {QStringLiteral("cobro_en_curso.json")}, QDir::Files,
                        QDirIterator::Subdirectories);
        if (!it.hasNext()) return std::nullopt;
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
        const QByteArray bytes = f.readAll();
        // With exceptions off, a file caught half written gives a discarded value instead of
        // throwing. The optional is then set but holds no object, which is why the polling code
        // tests is_object() before it reads a key.
        return nlohmann::json::parse(bytes.cbegin(), bytes.cend(), nullptr, false);
    }
    std::optional<std::string> cargoAprobadoEnElArchivo() {
        const auto j = cobroEnElArchivo();
        // The null default makes an absent key and a null one look alike: neither is a string, so
        // both count as no approved charge yet.
        if (!j || !j->is_object() || !j->value("mp_order_id", nlohmann::json()).is_string()) return std::nullopt;
        return j->at("mp_order_id").get<std::string>();
    }

    // Reads the service's own total, which does not depend on how many sales fit on one page of
    // the list.
    qint64 totalDeVentas() { return standin.get("/ventas").at("total").get<qint64>(); }
};

TEST_F(CobroMatado, AnApprovedChargeKilledBeforeTheSaleIsRecordedIsFinishedAfterARestartOnce) {
    const std::string descripcion = standin.get("/articulos").at("data").at(0).at("descripcion").get<std::string>();
    const std::set<std::string> cobrosAntes = idsDeCobrosPoint(standin);
    const qint64 ventasAntes = totalDeVentas();
    // The service records the sale at once and answers it long after the kill.
    standin.answerLate("POST", "/ventas", 8s);

    auto primero = lanzar({QStringLiteral("--vender=") + QString::fromStdString(descripcion)});
    std::optional<std::string> cobro;
    // Both conditions are needed: the charge id on disk shows what the program kept, and the total
    // shows that the service has the sale. Killing on either one alone could catch an earlier
    // moment.
    ASSERT_TRUE(test::waitUntil(
        [&] {
            cobro = cargoAprobadoEnElArchivo();
            return cobro && totalDeVentas() == ventasAntes + 1;
        },
        60s))
        << primero->readAllStandardOutput().toStdString();
    primero->kill();
    ASSERT_TRUE(primero->waitForFinished(10000));
    // CrashExit confirms that the kill ended the program; a normal exit would mean it had finished
    // by itself.
    EXPECT_EQ(primero->exitStatus(), QProcess::CrashExit);
    // `cobro` holds the id from the poll that succeeded, so this also fails if the file vanished
    // or changed between that poll and the kill.
    ASSERT_EQ(cargoAprobadoEnElArchivo(), cobro) << "killed while the charge is still held";
    EXPECT_FALSE(primero->readAllStandardOutput().contains("venta ")) << "killed before the sale was recorded";

    auto segundo = lanzar({QStringLiteral("--terminar")});
    ASSERT_TRUE(segundo->waitForFinished(90000));
    const QByteArray salida = segundo->readAllStandardOutput();
    EXPECT_EQ(segundo->exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(segundo->exitCode(), 0) << salida.toStdString();
    EXPECT_TRUE(salida.contains("venta ")) << salida.toStdString();
    EXPECT_FALSE(cobroEnElArchivo().has_value()) << "nothing left held";

    const std::vector<nlohmann::json> nuevos = cobrosPointNuevos(standin, cobrosAntes);
    ASSERT_EQ(nuevos.size(), 1u) << "one charge on the terminal";
    EXPECT_EQ(nuevos[0].at("id"), *cobro);
    EXPECT_EQ(nuevos[0].at("estado"), "aprobado");
    ASSERT_TRUE(nuevos[0].at("venta").is_object());
    EXPECT_EQ(totalDeVentas(), ventasAntes + 1) << "one sale";
    // The id joined to the charge must be the one the second launch printed, which ties the
    // terminal, the service and the program to one sale.
    const std::string venta = nuevos[0].at("venta").at("id").get<std::string>();
    EXPECT_TRUE(salida.contains(QByteArray("venta ") + QByteArray::fromStdString(venta))) << "the sale it finished";
    EXPECT_EQ(standin.get("/ventas/" + venta).at("forma_pago"), "tarjeta");
}

// A cash sale has no charge id to wait for. The sign that it is in flight is the object under
// `envio` in the kept file, together with the service's total going up by one.
TEST_F(CobroMatado, ACashSaleKilledWhileItIsSentIsSentAgainAfterARestartAndRecordedOnce) {
    const nlohmann::json articulo = standin.get("/articulos").at("data").at(0);
    const std::string descripcion = articulo.at("descripcion");
    const std::string articuloId = articulo.at("id");
    const auto stock = [&] { return standin.get("/articulos/" + articuloId).at("stock_actual").get<int64_t>(); };
    const int64_t stockAntes = stock();
    const qint64 ventasAntes = totalDeVentas();
    standin.answerLate("POST", "/ventas", 8s);

    auto primero = lanzar({QStringLiteral("--vender=") + QString::fromStdString(descripcion), QStringLiteral("--efectivo")});
    std::string ventaId;
    ASSERT_TRUE(test::waitUntil(
        [&] {
            const auto j = cobroEnElArchivo();
            if (!j || !j->is_object() || !j->value("envio", nlohmann::json()).is_object()) return false;
            // The id is on disk before any answer arrives, so it can be compared later with the
            // one the second launch prints.
            ventaId = j->at("venta_id").get<std::string>();
            return totalDeVentas() == ventasAntes + 1;
        },
        60s))
        << primero->readAllStandardOutput().toStdString();
    primero->kill();
    ASSERT_TRUE(primero->waitForFinished(10000));
    EXPECT_EQ(primero->exitStatus(), QProcess::CrashExit);
    EXPECT_FALSE(primero->readAllStandardOutput().contains("venta ")) << "killed before the answer came";
    const auto enVuelo = cobroEnElArchivo();
    ASSERT_TRUE(enVuelo.has_value());
    EXPECT_EQ(enVuelo->at("envio").at("forma_pago"), "efectivo");
    // The stock has already moved before the restart. From 10 units it is 9 here and must still be
    // 9 at the end; a second recording would leave 8.
    EXPECT_EQ(stock(), stockAntes - 1) << "the service recorded it";

    auto segundo = lanzar({QStringLiteral("--reenviar")});
    ASSERT_TRUE(segundo->waitForFinished(90000));
    const QByteArray salida = segundo->readAllStandardOutput();
    EXPECT_EQ(segundo->exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(segundo->exitCode(), 0) << salida.toStdString();
    EXPECT_TRUE(salida.contains(QByteArray("venta ") + QByteArray::fromStdString(ventaId))) << salida.toStdString();
    EXPECT_FALSE(cobroEnElArchivo().has_value()) << "nothing left kept";
    EXPECT_EQ(totalDeVentas(), ventasAntes + 1) << "one sale";
    EXPECT_EQ(stock(), stockAntes - 1) << "stock moved once";
    EXPECT_EQ(standin.get("/ventas/" + ventaId).at("forma_pago"), "efectivo");
}

} // namespace e2e
