#pragma once

// A synchronisation engine over a fresh local database and the scripted service.

#include "app_fixture.h"
#include "escrituras_sin_mapa.h"
#include "signed_in.h"
#include "temp_database.h"

#include "core/offline/offline_queue.h"
#include "core/offline/sync_service.h"
#include "providers/auth_providers.h"
#include "providers/sync_providers.h"

#include <QUrlQuery>

namespace test {

class SyncFixture : public AppFixture {
protected:
    using OJson = nlohmann::ordered_json;

    // The engine is driven here by itself, below the controller that puts its replay in the map.
    escrituras_sin_mapa::FueraDelMapa replay_;

    void SetUp() override {
        AppFixture::SetUp();
        preparar();
    }

    // Each container gets a database file of its own.
    std::vector<state::Override> overrides() override {
        auto file = std::make_shared<TempDatabaseFile>();
        return {sync_providers::appDatabaseProvider.overrideWith([file](state::Ref ref) {
            auto database = std::make_shared<AppDatabase>(file->connection());
            ref.onDispose([database, file] { database->close(); });
            return database;
        })};
    }

    // A fresh start inside one test: new container and database, no routes, no requests.
    void nuevoEscenario() {
        container().dispose();
        processEvents();
        resetContainer();
        service.clearRoutes();
        service.clearRequests();
        preparar();
    }

    virtual void preparar() {
        fakes.secureStore->values.insert(QStringLiteral("device_id"), QStringLiteral("dev-1"));
        container().read(auth_providers::apiClientProvider)->setToken(QStringLiteral("tok-1"));
    }

    std::shared_ptr<AppDatabase> db() { return container().read(sync_providers::appDatabaseProvider); }
    std::shared_ptr<SyncService> sync() { return container().read(sync_providers::syncServiceProvider); }
    void sincronizar() { runSync(sync()->sincronizar()); }

    // A pull answer with the given changes (none: no "changes" key).
    void pullAnswers(const QString &serverTime, std::optional<OJson> changes = std::nullopt) {
        OJson body = OJson::object();
        if (changes) body["changes"] = *changes;
        body["server_time"] = serverTime;
        service.on("GET", "/sync/pull", Answer::json(body));
    }

    void encolar(const char *tipo, const QString &entidad, const OJson &payload) {
        runSync(offline_queue::encolarOperacion(*db(), {.entidadLocalId = entidad,
                                                        .ocurridaEn = QDateTime(QDate(2026, 3, 7), QTime(9, 5), Qt::UTC),
                                                        .payload = payload,
                                                        .tipoOperacion = QString::fromLatin1(tipo)}));
    }

    // The text of the failure that ends the run, or empty when it completes.
    std::string falloDeLaCorrida() {
        try {
            sincronizar();
        } catch (const std::exception &e) {
            return e.what();
        }
        return {};
    }

    // Local rows, as the offline writes leave them (pending) or as a pull leaves them.
    void clienteLocal(const QString &id, const QString &nombre, bool pendiente) {
        auto d = db();
        runSync(d->into(d->localClientes)
                    .insert(LocalClientesCompanion::insert({.id = id, .nombre = nombre, .pendienteSync = pendiente})));
    }
    void cajaLocal(const QString &id) {
        auto d = db();
        runSync(d->into(d->localCajas)
                    .insert(LocalCajasCompanion::insert({.id = id,
                                                         .montoInicial = 1000,
                                                         .estado = "abierta",
                                                         .deviceId = "dev-1",
                                                         .ocurridaEn = QDateTime::currentDateTimeUtc(),
                                                         .pendienteSync = true})));
    }
    void ventaLocal(const QString &id, qint64 total) {
        auto d = db();
        runSync(d->into(d->localVentas)
                    .insert(LocalVentasCompanion::insert({.id = id,
                                                          .formaPago = "efectivo",
                                                          .tipoComprobante = "X",
                                                          .subtotal = total,
                                                          .descuento = 0,
                                                          .total = total,
                                                          .ocurridaEn = QDateTime::currentDateTimeUtc(),
                                                          .pendienteSync = true})));
    }

    std::vector<OperacionesPendiente> operaciones() {
        auto d = db();
        return runSync(d->select(d->operacionesPendientes).orderBy({d->operacionesPendientes.id.asc()}).get());
    }

    // The requests other than the pull and the push, as "METHOD path".
    // The queue's writes as sent (not the pages' reads that follow them).
    std::vector<std::string> replayed() const {
        std::vector<std::string> out;
        for (const auto &r : service.requests())
            if (r.method != "GET" && r.path != "/sync/push") out.push_back(r.method + " " + r.path);
        return out;
    }

    static QString decodedQuery(const RecordedRequest &r, const char *key) {
        return QUrlQuery(QString::fromStdString(r.query)).queryItemValue(QLatin1String(key), QUrl::FullyDecoded);
    }
};

} // namespace test
