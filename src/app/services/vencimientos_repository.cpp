/*
 * Builds each request, awaits it on the shared client and turns the answer into a model, raw
 * bytes, a flag or an address. The methods share only the client and need no order of calls.
 * Nothing is caught here, so errors from the request or from reading the answer pass to the
 * awaiting caller.
 */
#include "services/vencimientos_repository.h"

#include "core/json/json_read.h"
#include "core/network/api_client.h"

namespace {

MultipartForm formularioDeImportacion(const QByteArray &bytes, const QString &nombreArchivo, bool simular) {
    MultipartForm form;
    form.addFile(QStringLiteral("archivo"), nombreArchivo, bytes);
    // A form part carries text, so the flag travels as "1" or "0" and not as a JSON boolean.
    form.addText(QStringLiteral("simular"), simular ? QStringLiteral("1") : QStringLiteral("0"));
    return form;
}

RequestOptions exportacionComoBytes() {
    RequestOptions options;
    options.bytes = true;
    return options;
}

QueryParams consultaDeEstado(const QString &estado) {
    QueryParams query;
    query.emplace_back(QStringLiteral("estado"), estado);
    return query;
}

} // namespace

async::Task<VencimientosModel> VencimientosRepository::listar(QString estado) {
    const ApiResponse r = co_await client_->get(QStringLiteral("/gimnasio/vencimientos"), consultaDeEstado(estado));
    co_return VencimientosModel::fromJson(r.body);
}

async::Task<ImportacionSociosModel> VencimientosRepository::importarSocios(QByteArray bytes, QString nombreArchivo,
                                                                           bool simular) {
    const ApiResponse r = co_await client_->postMultipart(QStringLiteral("/gimnasio/socios/importar"),
                                                           formularioDeImportacion(bytes, nombreArchivo, simular));
    co_return ImportacionSociosModel::fromJson(r.body);
}

async::Task<QByteArray> VencimientosRepository::exportarSocios() {
    // The empty query only fills its place so that the options can follow; the bytes are then
    // returned without parsing.
    const ApiResponse r =
        co_await client_->get(QStringLiteral("/gimnasio/socios/exportar"), QueryParams(), exportacionComoBytes());
    co_return r.bytes;
}

async::Task<bool> VencimientosRepository::whatsappConectado() {
    const ApiResponse r = co_await client_->get(QStringLiteral("/tenant/whatsapp"));
    const Json &o = json_read::object(r.body);
    const auto it = o.find("whatsapp_enabled");
    // The type test must come before get, which throws on a value that is not a boolean. A missing
    // key, null, 1 or the text "true" therefore answers false; only a JSON true answers true.
    co_return it != o.end() && it->is_boolean() && it->get<bool>();
}

async::Task<QString> VencimientosRepository::linkConexionWhatsapp() {
    const ApiResponse r = co_await client_->postEmpty(QStringLiteral("/tenant/whatsapp/embedded-signup-link"));
    co_return json_read::text(json_read::object(r.body), "url");
}

async::Task<AusentesModel> VencimientosRepository::ausentes(int dias) {
    QueryParams query;
    query.emplace_back(QStringLiteral("dias"), dias);
    const ApiResponse r = co_await client_->get(QStringLiteral("/gimnasio/ausentes"), std::move(query));
    co_return AusentesModel::fromJson(r.body);
}
