/*
 * Reads a sale's tax voucher, mixing required keys with optional ones that have fallbacks. Some
 * fallbacks depend on the reading order or on how the header's predicates treat them. Amounts are
 * copied, never added up or checked against the VAT breakdown.
 */
#include "models/comprobante_arca_model.h"

#include "core/json/json_dates.h"
#include "core/json/json_read.h"

namespace {

ComprobanteArcaModel::IvaDetalle ivaDetalleFromJson(const Json &json) {
    // Filled by position: base and importe share a type, so their order must follow the struct's.
    return {json_read::number(json, "alicuota"), json_read::integer(json, "base"), json_read::integer(json, "importe")};
}

// Any value as text: a text as it is, a number in its decimal digits.
QString docNroText(const Json &value) {
    if (value.is_string()) return value.get<QString>();
    // A number is written without quotes: 20123456789 becomes "20123456789".
    return QString::fromStdString(value.dump());
}

} // namespace

ComprobanteArcaModel ComprobanteArcaModel::fromJson(const Json &json) {
    using namespace json_read;
    object(json);
    ComprobanteArcaModel c;
    c.id = text(json, "id");
    c.estado = optText(json, "estado").value_or(QStringLiteral("pendiente"));
    c.letra = text(json, "letra");
    c.tipo = integer(json, "tipo");
    // Uses c.letra, so the letter must be read first: with letter "B" and no name the result is
    // "Factura B".
    c.nombreTipo = optText(json, "nombre_tipo").value_or(QStringLiteral("Factura ") + c.letra);
    // Required and type-checked, but not kept.
    integer(json, "punto_venta");
    c.importeTotal = integer(json, "importe_total");
    c.importeNeto = integer(json, "importe_neto");
    c.importeIva = optInteger(json, "importe_iva").value_or(0);
    c.docTipo = optInteger(json, "doc_tipo").value_or(99);
    // The absence test comes first because at() on a missing key throws the JSON library's own
    // exception, not json_read::TypeError.
    c.docNro = absent(json, "doc_nro") ? QStringLiteral("0") : docNroText(json.at("doc_nro"));
    // With this fallback esPrueba() is true, so a voucher counts as real only when the service
    // says "produccion".
    c.ambiente = optText(json, "ambiente").value_or(QStringLiteral("homologacion"));
    c.condicionIvaReceptor = optInteger(json, "condicion_iva_receptor").value_or(5);
    optInteger(json, "numero");
    c.numeroCompleto = optText(json, "numero_completo");
    c.fecha = json_dates::optDateOfText(json, "fecha");
    c.cae = optText(json, "cae");
    c.caeVence = json_dates::optDateOfText(json, "cae_vence");
    c.qrUrl = optText(json, "qr_url");
    c.error = optText(json, "error");
    // With no breakdown the vector stays empty.
    if (const Json *detalle = optArray(json, "iva_detalle")) c.ivaDetalle = objects(*detalle, ivaDetalleFromJson);
    return c;
}
