// A small program over the application's own queue and replay, for the end-to-end tests that
// kill a process mid-way. It opens the local database of one business in the data directory
// of its environment (XDG_DATA_HOME), optionally queues a register opening and cash movements
// as the offline writers do, then runs one synchronisation against the service.
//   replay_driver --url=http://127.0.0.1:PORT --token=TOKEN --device=ID [--encolar=N]
// Exit status: 0 once nothing is left pending, 3 when something is, 2 on a failure.
#include "opcion_de_linea.h"
#include "run_sync.h"

#include "core/config/settings.h"
#include "core/network/api_client.h"
#include "core/offline/app_database.h"
#include "core/offline/escritura_offline.h"
#include "core/offline/offline_queue.h"
#include "core/offline/sync_service.h"
#include "core/async/tasks.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cstdio>
#include <memory>

using namespace std::chrono_literals;

namespace {

offline_queue::Operacion operacion(const QString &tipo, OrderedJson cuerpo) {
    const QString id = escritura_offline::nuevoId();
    const QDateTime ahora = QDateTime::currentDateTimeUtc();
    OrderedJson payload = escritura_offline::conId(id, cuerpo);
    payload["ocurrida_en"] = escritura_offline::momentoUtc(ahora);
    return {.entidadLocalId = id, .ocurridaEn = ahora, .payload = std::move(payload), .tipoOperacion = tipo};
}

// The register opening, then movements "Movimiento 1" ... of 100, 200, ... cents.
void encolar(AppDatabase &db, const QString &device, int cantidad) {
    const std::string dispositivo = device.toStdString();
    test::runSync(offline_queue::encolarOperacion(
        db, operacion(QStringLiteral("abrir_caja"), {{"monto_inicial", 0}, {"device_id", dispositivo}})));
    for (int i = 1; i < cantidad; ++i)
        test::runSync(offline_queue::encolarOperacion(
            db, operacion(QStringLiteral("registrar_movimiento"), {{"tipo", "ingreso"},
                                                                   {"monto", 100 * i},
                                                                   {"nota", "Movimiento " + std::to_string(i)},
                                                                   {"device_id", dispositivo}})));
}

qint64 pendientes(AppDatabase &db) {
    const auto &t = db.operacionesPendientes;
    return qint64(test::runSync(db.select(t).where(t.estado.equals(QStringLiteral("pendiente"))).get()).size());
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("replay_driver"));
    const QStringList args = QCoreApplication::arguments();
    const QString device = driver::opcion(args, QStringLiteral("device"));
    settings::setApiBaseUrl(QUrl(driver::opcion(args, QStringLiteral("url"))));
    try {
        auto db = std::make_shared<AppDatabase>(app_database::openConnection(QStringLiteral("negocio")));
        if (const int cantidad = driver::opcion(args, QStringLiteral("encolar")).toInt(); cantidad > 0) {
            encolar(*db, device, cantidad);
            std::printf("encoladas %d\n", cantidad);
            std::fflush(stdout);
        }
        auto client = std::make_shared<ApiClient>();
        client->setToken(driver::opcion(args, QStringLiteral("token")));
        auto servicio = std::make_shared<SyncService>(db, client);
        test::runSync(servicio->sincronizar(), 120s);
        const qint64 quedan = pendientes(*db);
        std::printf("pendientes %lld\n", static_cast<long long>(quedan));
        db->close();
        return quedan == 0 ? 0 : 3;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "replay_driver: %s\n", e.what());
        return 2;
    }
}
