/*
 * Turns the catalogue service's answers into models and keeps a local copy of the articles they
 * carry. Online calls follow one order: await the request, parse the answer, then mirror the same
 * JSON into the database, so an answer that cannot be parsed never reaches the local rows. Only
 * the search falls back to those rows; the other calls let a missing connection surface as an
 * error. The stock adjustment and the bulk price change go through escritura_unica with the
 * caller's intent instead of calling the API directly.
 */
#include "services/articulos_repository.h"

#include "core/async/en_segundo_plano.h"
#include "core/async/timers.h"
#include "core/json/json_read.h"
#include "core/network/api_endpoints.h"
#include "core/network/respuesta_ilegible.h"
#include "core/offline/local_mirror.h"
#include "models/alicuota_iva.h"

namespace {

// Up to this many local rows are made into articles on the event loop's thread.
constexpr size_t kFilasEnElHilo = 500;

// A local row as an article: no stock minimum, VAT 21, the promotion and the price in force
// worked out at `now` (both bounds inclusive).

ArticuloModel articuloModelFromLocal(const LocalArticulo &row, const QDateTime &now) {
    // Fields are copied one to one, except those the local row does not supply: the minimum stock
    // stays empty and the VAT rate takes the default, so an article found offline can differ there
    // from the same article read online.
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
    // A missing bound leaves that side open. With a promotional price of 800, a sale price of 1000
    // and a start of 10:00, a `now` of 10:00 is not before the start, so the promotion holds and
    // the price in force is 800; at 09:59 it is 1000. Without a promotional price the dates do not
    // matter, which also makes the dereference in the next statement valid.
    a.promocionVigente = row.precioPromocional.has_value() && !(row.promocionDesde && now < *row.promocionDesde) &&
                         !(row.promocionHasta && now > *row.promocionHasta);
    a.precioVigente = a.promocionVigente ? *row.precioPromocional : row.precioVenta;
    return a;
}

// Leaves "id" out, since escritura_unica::enviar takes it from the intent and passes the completed
// body to the sending lambda.
OrderedJson cuerpoDeAjusteDeStock(qint64 cantidad, const QString &nota) {
    OrderedJson body;
    body["cantidad"] = cantidad;
    body["nota"] = nota;
    return body;
}

OrderedJson cuerpoDePreciosMasivos(const QString &campo, const std::optional<QString> &marca,
                                   const std::optional<QString> &rubro, const QString &tipo, qint64 valor) {
    OrderedJson body;
    // An absent brand or category still gets its key, with a JSON null as value, so the service
    // receives both filters in every request.
    body["marca"] = marca ? OrderedJson(*marca) : OrderedJson();
    body["rubro"] = rubro ? OrderedJson(*rubro) : OrderedJson();
    body["campo"] = campo;
    body["tipo"] = tipo;
    body["valor"] = valor;
    return body;
}

} // namespace

async::Task<PaginatedResponse<ArticuloModel>> ArticulosRepository::listar(std::optional<QString> search,
                                                                         std::shared_ptr<Cancelacion> cancelacion) {
    try {
        // `search` is copied, not moved, because the offline search below needs it again if this
        // request gets no answer.
        const Json body = co_await api_->listar(search, std::move(cancelacion));
        auto pagina = PaginatedResponse<ArticuloModel>::fromJson(body, ArticuloModel::fromJson);
        // Runs after fromJson on purpose: a page that fails to parse throws first and leaves the
        // local articles as they were.
        local_mirror::guardarArticulos(*database_, json_read::array(body, "data"));
        co_return pagina;
    } catch (const ApiError &e) {
        // An error the service did answer, such as a 500, is final and goes to the caller. Only a
        // request without any response falls out of the handler, and the local search starts after
        // it because C++ does not allow co_await inside a catch block.
        if (e.hasResponse()) throw;
    }
    auto local = co_await listarOffline(search);
    co_return local;
}

async::Task<PaginatedResponse<ArticuloModel>> ArticulosRepository::listarOffline(std::optional<QString> search) {
    const auto &t = database_->localArticulos;
    auto query = database_->select(t);
    // Text made only of spaces trims to nothing and adds no filter, so it lists all the local
    // articles, as does an absent search.
    const QString text = search.value_or(QString()).trimmed();
    if (!text.isEmpty()) {
        query.where(t.descripcion.contains(text) || t.codigoBarras.contains(text) || t.codigoInterno.contains(text));
    }
    std::vector<LocalArticulo> leidas = co_await query.get();
    auto rows = std::make_shared<const std::vector<LocalArticulo>>(std::move(leidas));
    // Read once, so that all rows of the page are judged at the same instant and two articles with
    // the same promotion dates cannot disagree.
    const QDateTime now = async::now();
    // Captures the rows through a shared pointer to const data: copying this function to another
    // thread copies no articles, and the rows live as long as any copy of it does.
    const auto comoPagina = [rows, now] {
        PaginatedResponse<ArticuloModel> page;
        page.currentPage = 1;
        page.lastPage = 1;
        page.data.reserve(rows->size());
        for (const LocalArticulo &row : *rows) page.data.push_back(articuloModelFromLocal(row, now));
        return page;
    };
    // 499 rows are converted right here; 500 or more go to the background. Both ways run the same
    // function, so the page has the same content.
    if (rows->size() < kFilasEnElHilo) co_return comoPagina();
    // Thousands of local articles are made off the event loop's thread.
    auto pagina = async::enSegundoPlano<PaginatedResponse<ArticuloModel>>(comoPagina);
    PaginatedResponse<ArticuloModel> hecha = co_await std::move(pagina);
    co_return hecha;
}

async::Task<ArticuloModel> ArticulosRepository::ver(QString id) {
    const Json body = co_await api_->ver(id);
    ArticuloModel articulo = ArticuloModel::fromJson(body);
    // Refreshes the local copy with the article just read, so a later offline search finds it in
    // this state.
    local_mirror::guardarArticulos(*database_, body);
    co_return articulo;
}

async::Task<ArticuloModel> ArticulosRepository::crear(OrderedJson data) {
    const Json body = co_await api_->crear(data);
    ArticuloModel articulo = ArticuloModel::fromJson(body);
    // Mirrors the service's answer rather than `data`, so the local row carries the values the
    // service gave back.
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
        // Only 404 means that no product has this code. A request without an answer has no 404
        // status either, so it is raised and not mistaken for an unknown code.
        if (e.status() != 404) throw;
    }
    co_return std::nullopt;
}

async::Task<void> ArticulosRepository::ajustarStock(IntencionDeEscritura intencion, QString id, qint64 cantidad,
                                                    QString nota) {
    // The lambda holds its own shared reference to the API and a copy of the id, so it does not
    // depend on this repository while the request is in flight.
    auto envio = escritura_unica::enviar(
        std::move(intencion), ApiEndpoints::articuloAjustarStock(id), cuerpoDeAjusteDeStock(cantidad, nota),
        [api = api_, id](OrderedJson body) { return api->ajustarStock(id, std::move(body)); });
    co_await std::move(envio);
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
    // Its result is not used; the call is here to check that the answer is an object before its
    // fields are read.
    json_read::object(body);
    ArticulosImportResult result;
    result.actualizados = json_read::integer(body, "actualizados");
    for (const Json &entry : json_read::array(body, "no_encontrados")) {
        // One entry that is not text fails the whole reading, so the caller never gets a list with
        // codes silently left out.
        if (!entry.is_string()) throw json_read::TypeError("Respuesta inválida: \"no_encontrados\" debe ser una lista de textos");
        result.noEncontrados << entry.get<QString>();
    }
    co_return result;
}

async::Task<qint64> ArticulosRepository::actualizarPreciosMasivo(IntencionDeEscritura intencion, QString campo, std::optional<QString> marca,
                                                                 std::optional<QString> rubro, QString tipo,
                                                                 qint64 valor) {
    auto envio = escritura_unica::enviar(
        std::move(intencion), ArticulosApiService::kActualizarPreciosMasivo, cuerpoDePreciosMasivos(campo, marca, rubro, tipo, valor),
        [api = api_](OrderedJson conId) { return api->actualizarPreciosMasivo(std::move(conId)); });
    const Json body = co_await std::move(envio);
    // The count is taken from "actualizados" inside respuesta_ilegible::leer, which receives both
    // the body and the function that reads it, so a reading failure happens under its control and
    // not directly here.
    co_return respuesta_ilegible::leer(body, [](const Json &b) { return json_read::integer(json_read::object(b), "actualizados"); });
}
