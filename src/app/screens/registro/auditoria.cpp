/*
 * Fetches one page of the audit log as raw bytes and parses it here, so that each entry can be
 * read with its keys in the order received.
 */
#include "screens/registro/auditoria.h"

#include "core/network/api_client.h"
#include "core/state/state.h"
#include "providers/auth_providers.h"

namespace auditoria {
namespace {

PaginatedResponse<SocioCambioModel> paginaDeAuditoria(const QByteArray &bytes) {
    OrderedJson ordenado;
    try {
        ordenado = OrderedJson::parse(bytes.cbegin(), bytes.cend());
    } catch (const OrderedJson::parse_error &) {
        throw json_read::TypeError("Respuesta inválida: el registro no es JSON");
    }
    // Points into ordenado, which must stay alive and unchanged while the entries are read.
    const OrderedJson *entradas = ordenado.is_object() && ordenado.contains("data") ? &ordenado["data"] : nullptr;
    size_t siguiente = 0;
    // The callback ignores the Json it is given and takes the entry at the same position in the
    // ordered document. This relies on one call per entry, in order.
    return PaginatedResponse<SocioCambioModel>::fromJson(Json(ordenado), [&](const Json &) {
        return SocioCambioModel::fromJson(entradas->at(siguiente++));
    });
}

} // namespace

async::Task<PaginatedResponse<SocioCambioModel>> pagina(std::optional<QString> entidad, int numero) {
    auto client = state::container().read(auth_providers::apiClientProvider);
    QueryParams query;
    query.emplace_back(QStringLiteral("page"), QString::number(numero));
    if (entidad) query.emplace_back(QStringLiteral("entidad"), *entidad);
    RequestOptions options;
    options.bytes = true;
    const ApiResponse r = co_await client->get(QStringLiteral("/gimnasio/auditoria"), std::move(query), options);
    co_return paginaDeAuditoria(r.bytes);
}

} // namespace auditoria
