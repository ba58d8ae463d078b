// End to end with a real process killed: a program queues a register opening and 19 cash
// movements, replays them against the stand-in service, whose answers come late, and is killed
// with SIGKILL while the service has recorded an operation whose answer never arrived. Started
// again on the same files, it sends what is left; the service holds each operation once.
#include "run_sync.h"
#include "standin_process.h"

#include "core/offline/app_database.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <chrono>
#include <map>
#include <memory>
#include <string>

using namespace std::chrono_literals;

namespace e2e {

class ReplayMatado : public ::testing::Test {
protected:
    test::StandinProcess standin;
    QTemporaryDir datos;
    std::string token;
    const std::string device = "dev-matado";

    void SetUp() override {
        ASSERT_TRUE(datos.isValid());
        standin.start();
        token = standin.signIn(standin.adminEmail(), standin.adminPassword());
    }

    std::unique_ptr<QProcess> lanzar(QStringList extra = {}) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), datos.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), datos.filePath(QStringLiteral("cache")));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QStringLiteral(VELMORA_REPLAY_DRIVER_EXE),
                 QStringList{QStringLiteral("--url=") + standin.baseUrl(),
                             QStringLiteral("--token=") + QString::fromStdString(token),
                             QStringLiteral("--device=") + QString::fromStdString(device)} +
                     extra);
        EXPECT_TRUE(p->waitForStarted(10000));
        return p;
    }

    // The notes of the movements of the device's open register on the service, each with how
    // many times it is there; none without an open register.
    std::map<std::string, int> movimientos() {
        const auto caja = standin.call("GET", "/caja/actual?device_id=" + device);
        std::map<std::string, int> cuenta;
        if (caja.status != 200) return cuenta;
        for (const auto &m : caja.body.at("movimientos")) ++cuenta[m.at("nota").get<std::string>()];
        return cuenta;
    }
    int registrados() {
        int n = 0;
        for (const auto &[nota, veces] : movimientos()) n += veces;
        return n;
    }
    // The operations left in the program's own database file, pending or refused.
    size_t operacionesEnElArchivo() {
        QDirIterator it(datos.filePath(QStringLiteral("data")), {QStringLiteral("tornelo.sqlite")}, QDir::Files,
                        QDirIterator::Subdirectories);
        if (!it.hasNext()) return 0;
        const QString archivo = it.next();
        AppDatabase db(db::LazyConnection{[archivo] { return archivo; }});
        const size_t n = test::runSync(db.select(db.operacionesPendientes).get()).size();
        db.close();
        return n;
    }
};

TEST_F(ReplayMatado, TwentyOperationsKilledMidReplayAndStartedAgainAreEachRecordedOnce) {
    standin.answerLate("POST", "/caja/movimiento", 600ms, 19);
    auto primero = lanzar({QStringLiteral("--encolar=20")});
    // Killed while the service holds the fourth movement and its answer is on its way.
    ASSERT_TRUE(test::waitUntil([&] { return registrados() >= 4; }, 30s)) << registrados();
    primero->kill();
    ASSERT_TRUE(primero->waitForFinished(10000));
    EXPECT_EQ(primero->exitStatus(), QProcess::CrashExit);
    const int antes = registrados();
    const size_t quedan = operacionesEnElArchivo();
    ASSERT_LT(antes, 19) << "killed mid-way";
    EXPECT_EQ(quedan, size_t(20 - 1 - antes + 1)) << "one movement recorded whose answer never came";

    ASSERT_EQ(standin.call("DELETE", "/__standin/demora").status, 204);
    auto segundo = lanzar();
    ASSERT_TRUE(segundo->waitForFinished(60000));
    EXPECT_EQ(segundo->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(segundo->exitCode(), 0) << segundo->readAllStandardOutput().toStdString();
    EXPECT_EQ(operacionesEnElArchivo(), 0u) << "none left, none refused";

    std::map<std::string, int> unaVezCada;
    for (int i = 1; i < 20; ++i) unaVezCada["Movimiento " + std::to_string(i)] = 1;
    EXPECT_EQ(movimientos(), unaVezCada);
    const auto caja = standin.get("/caja/actual?device_id=" + device);
    EXPECT_EQ(caja.at("resumen").at("ingresos").get<qint64>(), 100 * (19 * 20 / 2));
}

} // namespace e2e
