/*
 * Sends the terminal requests through the shared client. The two calls that return a body pass it
 * on as raw JSON, unchecked, for DispositivosRepository to validate and convert.
 */
#include "services/dispositivos_api_service.h"

#include "core/network/api_endpoints.h"

async::Task<Json> DispositivosApiService::listar() {
    const ApiResponse r = co_await client_->get(QStringLiteral("/dispositivos"));
    co_return r.body;
}

async::Task<void> DispositivosApiService::desactivar(QString id) {
    // The answer is dropped, so the caller learns just that the request completed or raised.
    co_await client_->postEmpty(ApiEndpoints::dispositivoDesactivar(id));
}

async::Task<void> DispositivosApiService::reactivar(QString id) {
    co_await client_->postEmpty(ApiEndpoints::dispositivoReactivar(id));
}

async::Task<Json> DispositivosApiService::cerrarCaja(QString id, qint64 montoFinalDeclarado) {
    OrderedJson body;
    body["monto_final_declarado"] = montoFinalDeclarado;
    const ApiResponse r = co_await client_->post(ApiEndpoints::dispositivoCerrarCaja(id), body);
    co_return r.body;
}
