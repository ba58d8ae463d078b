/*
 * Reads a delivery note from JSON and gives its state a label and two colours. The state is kept
 * as the text received, so a key unknown to this code passes through the reader and reaches the
 * fallbacks of the functions in remito_estado.
 */
#include "models/remito_model.h"

#include "core/json/json_dates.h"
#include "core/json/json_read.h"

RemitoModel RemitoModel::fromJson(const Json &json) {
    using namespace json_read;
    object(json);
    RemitoModel remito;
    remito.id = text(json, "id");
    remito.numero = integer(json, "numero");
    remito.total = integer(json, "total");
    // Assigned only when a text came, so the member's initial "vigente" survives an absent or null
    // key.
    if (auto estado = optText(json, "estado")) remito.estado = *estado;
    remito.createdAt = json_dates::optLocalDateTime(json, "created_at");
    remito.clienteNombre = optTextIn(json, "cliente", "nombre");
    remito.vendedorNombre = optTextIn(json, "vendedor", "name");
    remito.motivoAnulacion = optText(json, "motivo_anulacion");
    // Without "items" the list stays none, which differs from an empty list.
    if (const Json *items = optArray(json, "items")) remito.items = objects(*items, RemitoItemModel::fromJson);
    // The results of these four reads are dropped on purpose: the calls matter because a wrong
    // type still fails the read.
    optInteger(json, "subtotal");
    optInteger(json, "descuento");
    optText(json, "venta_id");
    json_dates::optDateTime(json, "anulado_at");
    return remito;
}

namespace remito_estado {

namespace {
const QColor kVerdeVigente(0x3D, 0x9E, 0x7A);
const QColor kVerdeConvertido(0x1E, 0x9E, 0x6F);
const QColor kRojoAnulado(0xE0, 0x50, 0x5F);
} // namespace

QString etiqueta(const QString &estado) {
    if (estado == QStringLiteral("vigente")) return QStringLiteral("Vigente");
    if (estado == QStringLiteral("convertido")) return QStringLiteral("Convertido");
    if (estado == QStringLiteral("anulado")) return QStringLiteral("Anulado");
    return estado;
}

// The two colour functions differ in their fallback: a state "otro" gives a green row here but a
// red chip in colorDeChip.
QColor colorDeFila(const QString &estado) {
    if (estado == QStringLiteral("convertido")) return kVerdeConvertido;
    if (estado == QStringLiteral("anulado")) return kRojoAnulado;
    return kVerdeVigente;
}

QColor colorDeChip(const QString &estado) {
    if (estado == QStringLiteral("vigente")) return kVerdeVigente;
    if (estado == QStringLiteral("convertido")) return kVerdeConvertido;
    return kRojoAnulado;
}

} // namespace remito_estado
