/*
 * Sends the business's data through the shared client: JSON bodies with PUT for the name and the
 * fiscal printer, a multipart form for the logo.
 */
#include "services/tenant_api_service.h"

namespace {
// A set value is kept, even 0 or an empty text; only an unset optional becomes null. So 9600 stays
// 9600, and no baud rate gives null with its key still present in the body.
template <typename T> OrderedJson orNull(const std::optional<T> &v) { return v ? OrderedJson(*v) : OrderedJson(); }
} // namespace

async::Task<void> TenantApiService::actualizarNombre(QString nombreComercio) {
    OrderedJson body;
    body["nombre_comercio"] = nombreComercio;
    co_await client_->put(QStringLiteral("/tenant"), body);
}

async::Task<void> TenantApiService::actualizarImpresoraFiscal(std::optional<qint64> baudRate,
                                                              std::optional<QString> marca, QString nombreComercio,
                                                              std::optional<QString> puerto) {
    OrderedJson body;
    body["nombre_comercio"] = nombreComercio;
    body["impresora_fiscal_marca"] = orNull(marca);
    body["impresora_fiscal_puerto"] = orNull(puerto);
    body["impresora_fiscal_baud_rate"] = orNull(baudRate);
    co_await client_->put(QStringLiteral("/tenant"), body);
}

async::Task<Json> TenantApiService::actualizarLogo(QByteArray bytes, QString fileName) {
    MultipartForm form;
    form.addFile(QStringLiteral("logo"), fileName, bytes);
    co_return (co_await client_->postMultipart(QStringLiteral("/tenant/logo"), form)).body;
}
