/*
 * Puts models between the terminal requests and their callers: each method awaits its counterpart
 * in api_, and those with an answer convert it.
 */
#include "services/dispositivos_repository.h"

#include "core/json/json_read.h"

async::Task<std::vector<DispositivoModel>> DispositivosRepository::listar() {
    const Json body = co_await api_->listar();
    // Checked before any item is read, so an object wrapped around the list is refused too.
    if (!body.is_array()) throw json_read::TypeError("Respuesta inválida: se esperaba una lista de dispositivos");
    co_return json_read::objects(body, DispositivoModel::fromJson);
}

async::Task<void> DispositivosRepository::desactivar(QString id) { co_await api_->desactivar(id); }

async::Task<void> DispositivosRepository::reactivar(QString id) { co_await api_->reactivar(id); }

async::Task<CajaModel> DispositivosRepository::cerrarCaja(QString id, qint64 montoFinalDeclarado) {
    const Json body = co_await api_->cerrarCaja(id, montoFinalDeclarado);
    co_return CajaModel::fromJson(body);
}
