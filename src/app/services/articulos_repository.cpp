#include "services/articulos_repository.h"

#include "core/async/timers.h"
#include "core/json/json_read.h"
#include "core/offline/local_mirror.h"
#include "models/alicuota_iva.h"

namespace {

// A local row as an article: no stock minimum, VAT 21, the promotion and the price in force
// worked out at `now` (both bounds inclusive).
ArticuloModel articuloModelFromLocal(const LocalArticulo &row, const QDateTime &now) {
    ArticuloModel a;
    a.id = row.id;
    a.descripcion = row.descripcion;
    a.codigoBarras = row.codigoBarras;
    a.marca = row.marca;
    a.rubro = row.rubro;
    a.imagenUrl = row.imagenUrl;
    a.precioCosto = row.precioCosto;
    a.precioVenta = row.precioVenta;
    a.precioPromocional = row.precioPromocional;
    a.promocionDesde = row.promocionDesde;
    a.promocionHasta = row.promocionHasta;
    a.stockActual = row.stockActual;
    a.stockMinimo = std::nullopt;
    a.alicuotaIva = alicuota_iva::kPorDefecto;
    a.promocionVigente = row.precioPromocional.has_value() && !(row.promocionDesde && now < *row.promocionDesde) &&
                         !(row.promocionHasta && now > *row.promocionHasta);
    a.precioVigente = a.promocionVigente ? *row.precioPromocional : row.precioVenta;
    return a;
}

} // namespace

async::Task<PaginatedResponse<ArticuloModel>> ArticulosRepository::listar(std::optional<QString> search) {
    try {
        const Json body = co_await api_->listar(search);
        auto pagina = PaginatedResponse<ArticuloModel>::fromJson(body, ArticuloModel::fromJson);
        local_mirror::guardarArticulos(*database_, json_read::array(body, "data"));
        co_return pagina;
    } catch (const ApiError &e) {
        if (e.hasResponse()) throw;
    }
    auto local = co_await listarOffline(search);
    co_return local;
}

async::Task<PaginatedResponse<ArticuloModel>> ArticulosRepository::listarOffline(std::optional<QString> search) {
    const auto &t = database_->localArticulos;
    auto query = database_->select(t);
    const QString text = search.value_or(QString()).trimmed();
    if (!text.isEmpty()) {
        query.where(t.descripcion.contains(text) || t.codigoBarras.contains(text) || t.codigoInterno.contains(text));
    }
    const std::vector<LocalArticulo> rows = co_await query.get();
    PaginatedResponse<ArticuloModel> page;
    page.currentPage = 1;
    page.lastPage = 1;
    page.data.reserve(rows.size());
    for (const LocalArticulo &row : rows) page.data.push_back(articuloModelFromLocal(row, async::now()));
    co_return page;
}

async::Task<ArticuloModel> ArticulosRepository::ver(QString id) {
    const Json body = co_await api_->ver(id);
    ArticuloModel articulo = ArticuloModel::fromJson(body);
    local_mirror::guardarArticulos(*database_, body);
    co_return articulo;
}

async::Task<ArticuloModel> ArticulosRepository::crear(OrderedJson data) {
    const Json body = co_await api_->crear(data);
    ArticuloModel articulo = ArticuloModel::fromJson(body);
    local_mirror::guardarArticulos(*database_, body);
    co_return articulo;
}

async::Task<ArticuloModel> ArticulosRepository::actualizar(QString id, OrderedJson data) {
    const Json body = co_await api_->actualizar(id, data);
    ArticuloModel articulo = ArticuloModel::fromJson(body);
    local_mirror::guardarArticulos(*database_, body);
    co_return articulo;
}

async::Task<std::optional<ProductoLookupResult>> ArticulosRepository::buscarPorCodigo(QString codigo) {
    try {
        const Json body = co_await api_->buscarPorCodigo(codigo);
        co_return ProductoLookupResult::fromJson(body);
    } catch (const ApiError &e) {
        if (e.status() != 404) throw;
    }
    co_return std::nullopt;
}

async::Task<void> ArticulosRepository::ajustarStock(QString id, qint64 cantidad, QString nota) {
    co_await api_->ajustarStock(id, cantidad, nota);
}

async::Task<std::vector<MovimientoStockModel>> ArticulosRepository::movimientos(QString id) {
    const Json body = co_await api_->movimientos(id);
    co_return json_read::objects(json_read::array(json_read::object(body), "data"), MovimientoStockModel::fromJson);
}

async::Task<QByteArray> ArticulosRepository::exportar() {
    QByteArray bytes = co_await api_->exportar();
    co_return bytes;
}

async::Task<ArticulosImportResult> ArticulosRepository::importar(QByteArray bytes, QString fileName) {
    const Json body = co_await api_->importar(bytes, fileName);
    json_read::object(body);
    ArticulosImportResult result;
    result.actualizados = json_read::integer(body, "actualizados");
    for (const Json &entry : json_read::array(body, "no_encontrados")) {
        if (!entry.is_string()) throw json_read::TypeError("Respuesta inválida: \"no_encontrados\" debe ser una lista de textos");
        result.noEncontrados << entry.get<QString>();
    }
    co_return result;
}

async::Task<qint64> ArticulosRepository::actualizarPreciosMasivo(QString campo, std::optional<QString> marca,
                                                                 std::optional<QString> rubro, QString tipo,
                                                                 qint64 valor) {
    const Json body = co_await api_->actualizarPreciosMasivo(campo, marca, rubro, tipo, valor);
    co_return json_read::integer(json_read::object(body), "actualizados");
}
