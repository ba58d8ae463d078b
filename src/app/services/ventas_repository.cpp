#include "services/ventas_repository.h"

#include "core/json/json_read.h"

async::Task<PaginatedResponse<VentaModel>> VentasRepository::listar(std::optional<QString> estado) {
    const Json body = co_await api_->listar(estado);
    co_return PaginatedResponse<VentaModel>::fromJson(body, VentaModel::fromJson);
}

async::Task<VentaModel> VentasRepository::ver(QString id) {
    const Json body = co_await api_->ver(id);
    co_return VentaModel::fromJson(body);
}

async::Task<VentaModel> VentasRepository::anular(QString id, QString motivo) {
    const Json body = co_await api_->anular(id, motivo);
    co_return VentaModel::fromJson(body);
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
