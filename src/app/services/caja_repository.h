#pragma once

// This computer's cash register on the service, with the device id on every call. Opening,
// recording a movement and closing fall back to the local tables and the operation queue when
// the service gives no answer at all; reading the open register then falls back to the local
// table. Any other failure (an error answer, an answer that does not read) reaches the caller
// and nothing is stored locally. The answers of successful calls are written through to the
// local tables (local_mirror). An opening and a movement make their id before the first
// attempt and send it online as well (escritura_offline).

#include "core/offline/escritura_unica.h"
#include "core/network/paginated_response.h"
#include "core/offline/app_database.h"
#include "models/caja_model.h"
#include "models/caja_movimiento_model.h"
#include "services/caja_api_service.h"
#include "services/secure_storage_service.h"

#include <memory>
#include <optional>

class CajaRepository {
public:
    CajaRepository(std::shared_ptr<CajaApiService> api, std::shared_ptr<SecureStorageService> storage,
                   std::shared_ptr<AppDatabase> database)
        : api_(std::move(api)), storage_(std::move(storage)), database_(std::move(database)) {}

    // This device's open period, or none (also for a 404 answer). Without an answer: this
    // device's newest open local row, a pending one first, leaving out an opening the service
    // refused on replay.
    async::Task<std::optional<CajaModel>> actual();
    // The period `id` as the local table last saw it, of any state; none when it holds no such row.
    async::Task<std::optional<CajaModel>> periodoLocal(QString id);
    // Opens a period with the opening cash (cents) and the stored counter name, under the
    // intent's id. Without an answer: a pending local period and an "abrir_caja" operation
    // under the same id; the intent's guarda forgets it only once that is stored (a local
    // write that fails leaves it kept).
    async::Task<CajaModel> abrir(IntencionDeEscritura intencion, qint64 montoInicial);
    // Closes this device's period with the counted cash (cents). Without an answer: the local
    // open row is closed (when there is one) and a "cerrar_caja" operation is queued that names
    // the period closed (`cajaId`, the one shown, else the local open row's).
    async::Task<CajaModel> cerrar(qint64 montoFinalDeclarado, std::optional<QString> cajaId = std::nullopt);
    // `tipo` "ingreso" or "retiro", `monto` the positive amount in cents. Without an answer: a
    // local movement of the open row (when there is one, negative for "retiro") and a
    // "registrar_movimiento" operation; its id and its guarda as for abrir.
    async::Task<CajaMovimientoModel> registrarMovimiento(IntencionDeEscritura intencion, qint64 monto, QString nota,
                                                         QString tipo);
    // The first page of periods of the business, as the service returns it. No offline path.
    async::Task<PaginatedResponse<CajaModel>> historial();

private:
    async::Task<std::optional<CajaModel>> actualOffline(QString deviceId);
    async::Task<CajaModel> abrirOffline(QString id, QString deviceId, qint64 montoInicial,
                                        std::optional<QString> nombre);
    async::Task<CajaModel> cerrarOffline(std::optional<QString> cajaId, QString deviceId, qint64 montoFinalDeclarado);
    async::Task<CajaMovimientoModel> registrarMovimientoOffline(QString id, QString deviceId, qint64 monto,
                                                                QString nota, QString tipo);

    std::shared_ptr<CajaApiService> api_;
    std::shared_ptr<SecureStorageService> storage_;
    std::shared_ptr<AppDatabase> database_;
};
