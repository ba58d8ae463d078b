#pragma once

// The register terminals on the service. Every operation fails with the request's error, or
// with json_read::TypeError when the answer is not what it should be.

#include "models/caja_model.h"
#include "models/dispositivo_model.h"
#include "services/dispositivos_api_service.h"

#include <vector>

class DispositivosRepository {
public:
    explicit DispositivosRepository(std::shared_ptr<DispositivosApiService> api) : api_(std::move(api)) {}

    // The answer must be a plain array; kept in the service's order.
    async::Task<std::vector<DispositivoModel>> listar();
    async::Task<void> desactivar(QString id);
    async::Task<void> reactivar(QString id);
    // Closes the open register of another computer with the counted cash; answers the closed
    // period.
    async::Task<CajaModel> cerrarCaja(QString id, qint64 montoFinalDeclarado);

private:
    std::shared_ptr<DispositivosApiService> api_;
};
