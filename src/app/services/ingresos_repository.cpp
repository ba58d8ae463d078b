/*
 * Sends the check-in requests straight through the client and parses the answers into models.
 * Staff requests use the client's default options, while the three kiosk requests pass the options
 * of comoTablet. The change log is the exception in reading: it asks for bytes and parses those
 * instead of the JSON body.
 */
#include "services/ingresos_repository.h"

#include "core/network/api_client.h"
#include "core/network/api_endpoints.h"

// Shared by verificar, marca and salir. A new kiosk request must pass these options too, or it
// goes out without the kiosk token.
RequestOptions IngresosRepository::comoTablet(const QString &tabletToken) {
    RequestOptions options;
    options.headers.emplace_back("X-Tablet-Token", tabletToken.toUtf8());
    options.withoutAuthorization = true;
    return options;
}

namespace {

// Returns a fresh list holding just the page, to which auditoria may add its filter.
QueryParams paginaDeIngresos(int pagina) {
    QueryParams query;
    query.emplace_back(QStringLiteral("page"), pagina);
    return query;
}

RequestOptions auditoriaComoBytes() {
    RequestOptions options;
    // Goes together with paginaDeBytes in auditoria, which reads r.bytes; the two have to change
    // together.
    options.bytes = true;
    return options;
}

} // namespace

async::Task<IngresosDelDiaModel> IngresosRepository::ingresos(std::optional<QString> fecha, QString filtro) {
    QueryParams query;
    query.emplace_back(QStringLiteral("filtro"), filtro);
    // Without a date the key is left out, while "filtro" is sent either way.
    if (fecha) query.emplace_back(QStringLiteral("fecha"), *fecha);
    const ApiResponse r = co_await client_->get(QStringLiteral("/gimnasio/ingresos"), std::move(query));
    co_return IngresosDelDiaModel::fromJson(r.body);
}

async::Task<PaginatedResponse<IngresoModel>> IngresosRepository::ingresosDeSocio(QString socioId, int pagina) {
    const ApiResponse r = co_await client_->get(ApiEndpoints::socioIngresos(socioId), paginaDeIngresos(pagina));
    co_return PaginatedResponse<IngresoModel>::fromJson(r.body, IngresoModel::fromJson);
}

async::Task<void> IngresosRepository::dejarPasar(QString socioId, std::optional<QString> nota) {
    // Made an object from the start, so that without a note the body is {} and not null.
    OrderedJson cuerpo = OrderedJson::object();
    if (nota) cuerpo["nota"] = *nota;
    co_await client_->post(ApiEndpoints::socioDejarPasar(socioId), std::move(cuerpo));
}

async::Task<VerificacionModel> IngresosRepository::verificar(QString tabletToken, QString id, QString dni) {
    OrderedJson cuerpo = OrderedJson::object();
    // The id comes from the caller and is not made here, so a repeated attempt must pass the same
    // one again.
    cuerpo["id"] = id;
    cuerpo["dni"] = dni;
    const ApiResponse r = co_await client_->post(QStringLiteral("/gimnasio/tablet/verificar"), std::move(cuerpo),
                                                 comoTablet(tabletToken));
    co_return VerificacionModel::fromJson(r.body);
}

async::Task<MarcaGimnasioModel> IngresosRepository::marca(QString tabletToken) {
    const ApiResponse r =
        co_await client_->get(QStringLiteral("/gimnasio/tablet/marca"), QueryParams(), comoTablet(tabletToken));
    co_return MarcaGimnasioModel::fromJson(r.body);
}

async::Task<void> IngresosRepository::salir(QString tabletToken, QString email, QString password) {
    OrderedJson cuerpo = OrderedJson::object();
    // The credentials travel in the body, while the kiosk identifies itself by the header.
    cuerpo["email"] = email;
    cuerpo["password"] = password;
    co_await client_->post(QStringLiteral("/gimnasio/tablet/salir"), std::move(cuerpo), comoTablet(tabletToken));
}

async::Task<GimnasioConfigModel> IngresosRepository::configuracion() {
    const ApiResponse r = co_await client_->get(QStringLiteral("/gimnasio/configuracion"));
    co_return GimnasioConfigModel::fromJson(r.body);
}

async::Task<void> IngresosRepository::guardarConfiguracion(qint64 toleranciaDias, qint64 avisoDias,
                                                           bool avisosWhatsapp) {
    OrderedJson cuerpo = OrderedJson::object();
    // A save carries all three settings, so a caller changing one has to pass the current values
    // of the other two.
    cuerpo["tolerancia_dias"] = toleranciaDias;
    cuerpo["aviso_dias"] = avisoDias;
    cuerpo["avisos_whatsapp"] = avisosWhatsapp;
    co_await client_->put(QStringLiteral("/gimnasio/configuracion"), std::move(cuerpo));
}

async::Task<std::vector<TabletModel>> IngresosRepository::tablets() {
    const ApiResponse r = co_await client_->get(QStringLiteral("/gimnasio/tablets"));
    // Tested first, so an answer of another shape raises this error before any device is read.
    if (!r.body.is_array()) throw json_read::TypeError("Respuesta inválida: se esperaba una lista de equipos");
    auto lista = json_read::objects(r.body, TabletModel::fromJson);
    co_return lista;
}

async::Task<QString> IngresosRepository::activarTablet() {
    OrderedJson cuerpo = OrderedJson::object();
    cuerpo["nombre"] = QStringLiteral("Recepción");
    const ApiResponse r = co_await client_->post(QStringLiteral("/gimnasio/tablets"), std::move(cuerpo));
    // Just the token is taken from the answer. An answer that is not an object, or lacks a text
    // token, raises instead of yielding an empty token.
    co_return json_read::text(json_read::object(r.body), "token");
}

// The answer is not read; completion without an error is the whole result.
async::Task<void> IngresosRepository::revocarTablet(QString id) { co_await client_->del(ApiEndpoints::tablet(id)); }

async::Task<PaginatedResponse<SocioCambioModel>> IngresosRepository::auditoria(std::optional<QString> entidad,
                                                                              int pagina) {
    QueryParams query = paginaDeIngresos(pagina);
    // Without an entity the key is left out, which asks for the changes of all kinds. For page 2
    // and an entity "x" the query holds page=2 and then entidad=x.
    if (entidad) query.emplace_back(QStringLiteral("entidad"), *entidad);
    const ApiResponse r =
        co_await client_->get(QStringLiteral("/gimnasio/auditoria"), std::move(query), auditoriaComoBytes());
    co_return socio_cambio_model::paginaDeBytes(r.bytes);
}
