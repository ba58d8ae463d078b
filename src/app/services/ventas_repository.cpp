/*
 * Awaits the API service, parses its Json and copies the sales it contains into the local
 * database; statistics are returned without a local copy. crear and encolar both settle the sale's
 * id and the device id first, build the request from them and share crearOffline, which crear
 * reaches only after a failed request and encolar at once.
 */
#include "services/ventas_repository.h"

#include "core/async/timers.h"
#include "core/json/json_read.h"
#include "core/network/api_error.h"
#include "core/network/respuesta_ilegible.h"
#include "core/offline/escritura_offline.h"
#include "core/offline/local_mirror.h"
#include "services/venta_offline.h"

async::Task<VentaModel> VentasRepository::crear(NuevaVenta venta) {
    if (!venta.id) venta.id = escritura_offline::nuevoId();
    const QString deviceId = co_await storage_->getOrCreateDeviceId();
    // Built before venta is moved and passed to the service as a copy, because the same body with
    // the same id may be needed again for the queue.
    const OrderedJson pedido = venta_offline::pedido(venta, deviceId);
    try {
        const Json body = co_await api_->crear(pedido);
        // Parsing comes first, so a body that does not read as a sale never reaches the local
        // tables.
        VentaModel registrada = respuesta_ilegible::leer(body, VentaModel::fromJson);
        local_mirror::guardarVentas(*database_, body);
        co_return registrada;
    } catch (const ApiError &e) {
        // Possibly recorded: queued under its id like an unanswered sale, never sent as a new one.
        if (!escritura_offline::sinRespuesta(e) && !e.quizaRecibido()) throw;
    }
    // Stands after the handler because C++ does not allow co_await inside a catch block.
    auto local = co_await crearOffline(std::move(venta), deviceId, pedido);
    co_return local;
}

async::Task<VentaModel> VentasRepository::encolar(NuevaVenta venta) {
    if (!venta.id) venta.id = escritura_offline::nuevoId();
    const QString deviceId = co_await storage_->getOrCreateDeviceId();
    OrderedJson pedido = venta_offline::pedido(venta, deviceId);
    auto local = co_await crearOffline(std::move(venta), deviceId, std::move(pedido));
    co_return local;
}

async::Task<VentaModel> VentasRepository::crearOffline(NuevaVenta venta, QString deviceId, OrderedJson pedido) {
    // One moment serves the local row, the queued operation and the returned sale, so they agree
    // on the time.
    const QDateTime momento = async::now();
    auto guardada = co_await database_->transaction(
        venta_offline::registrar(std::move(venta), std::move(deviceId), std::move(pedido), momento));
    co_return guardada;
}

async::Task<PaginatedResponse<VentaModel>> VentasRepository::listar(std::optional<QString> estado) {
    const Json body = co_await api_->listar(estado);
    auto pagina = PaginatedResponse<VentaModel>::fromJson(body, VentaModel::fromJson);
    // A page holds its sales under "data", so that array is passed on; in ver and anular the body
    // is itself the sale.
    local_mirror::guardarVentas(*database_, json_read::array(body, "data"));
    co_return pagina;
}

async::Task<VentaModel> VentasRepository::ver(QString id) {
    const Json body = co_await api_->ver(id);
    VentaModel venta = VentaModel::fromJson(body);
    local_mirror::guardarVentas(*database_, body);
    co_return venta;
}

async::Task<VentaModel> VentasRepository::anular(QString id, QString motivo) {
    const Json body = co_await api_->anular(id, motivo);
    VentaModel venta = VentaModel::fromJson(body);
    local_mirror::guardarVentas(*database_, body);
    co_return venta;
}

async::Task<VentasEstadisticasModel> VentasRepository::estadisticas() {
    const Json body = co_await api_->estadisticas();
    co_return VentasEstadisticasModel::fromJson(body);
}

async::Task<std::vector<EstadisticaMensualModel>> VentasRepository::estadisticasMensuales() {
    const Json body = co_await api_->estadisticasMensuales();
    co_return json_read::objects(json_read::array(json_read::object(body), "meses"), EstadisticaMensualModel::fromJson);
}

async::Task<std::vector<ProductoMasVendidoModel>> VentasRepository::productosMasVendidos(QString periodo) {
    const Json body = co_await api_->productosMasVendidos(periodo);
    co_return json_read::objects(json_read::array(json_read::object(body), "productos"),
                                 ProductoMasVendidoModel::fromJson);
}
