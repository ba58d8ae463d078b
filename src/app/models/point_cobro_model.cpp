/*
 * Reads one terminal charge together with the sale and user it may refer to. The date helper and
 * the typed readers share one error type, so a caller catches json_read::TypeError for both.
 */
#include "models/point_cobro_model.h"

#include "core/json/json_read.h"

namespace {

// An absent date gives none, but a text that does not parse throws. A time of 15:00Z becomes 12:00
// on a machine set to UTC-3.
std::optional<QDateTime> cobroFecha(const Json &json, const char *key) {
    const auto text = json_read::optText(json, key);
    if (!text) return std::nullopt;
    const QDateTime at = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!at.isValid()) throw json_read::TypeError(std::string("Respuesta inválida: \"") + key + "\" no es una fecha");
    return at.toLocalTime();
}

} // namespace

PointCobroModel PointCobroModel::fromJson(const Json &json) {
    PointCobroModel out;
    out.id = json_read::text(json, "id");
    out.monto = json_read::integer(json, "monto");
    out.estado = json_read::text(json, "estado");
    out.createdAt = cobroFecha(json, "created_at");
    if (const Json *venta = json_read::optMember(json, "venta")) {
        out.ventaId = json_read::optText(*venta, "id");
        out.ventaNumero = json_read::optInteger(*venta, "numero");
        // An unset optional never equals a string, so a sale without "estado" counts as not
        // annulled.
        out.ventaAnulada = json_read::optText(*venta, "estado") == QStringLiteral("anulada");
    }
    if (const Json *usuario = json_read::optMember(json, "usuario")) out.usuarioNombre = json_read::optText(*usuario, "name");
    out.mpPaymentId = json_read::optText(json, "mp_payment_id");
    json_read::text(json, "terminal_id");
    json_read::optText(json, "mp_order_id");
    return out;
}
