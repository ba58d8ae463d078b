#pragma once

#include "core/network/api_client.h"

#include <memory>

// The requests of the register terminals. Each answers the body of the service's answer.
class DispositivosApiService {
public:
    explicit DispositivosApiService(std::shared_ptr<ApiClient> client) : client_(std::move(client)) {}

    // GET /dispositivos.
    async::Task<Json> listar();
    // POST /dispositivos/{id}/desactivar, no body.
    async::Task<void> desactivar(QString id);
    // POST /dispositivos/{id}/reactivar, no body.
    async::Task<void> reactivar(QString id);
    // POST /dispositivos/{id}/cerrar-caja with {"monto_final_declarado"}.
    async::Task<Json> cerrarCaja(QString id, qint64 montoFinalDeclarado);

private:
    std::shared_ptr<ApiClient> client_;
};
