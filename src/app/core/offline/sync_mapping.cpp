/*
 * Turns one JSON record of the service into one row ready to insert, without touching the database
 * or keeping state. Each mapper first demands an object and then reads field by field; the helper
 * chosen for a field decides whether its absence throws, gives null or gives a default. The pull
 * hands these functions to its merges, so an exception thrown here aborts the writing of the list
 * the record came in.
 */
#include "core/offline/sync_mapping.h"

#include "core/json/json_read.h"

#include <cmath>

namespace sync_mapping {
namespace {

using json_read::TypeError;

// Throws the type the json_read helpers use, so callers have one exception to handle.
// fail("promocion_desde", "una fecha") says: Respuesta inválida: "promocion_desde" debe ser una
// fecha.
[[noreturn]] void fail(const char *key, const char *expected) {
    throw TypeError(std::string("Respuesta inválida: \"") + key + "\" debe ser " + expected);
}

// Any JSON number, a fraction truncated toward zero; none for null or a missing key.
std::optional<qint64> optTruncated(const Json &o, const char *key) {
    // Settled first because at() throws an exception of its own on a missing key.
    if (json_read::absent(o, key)) return std::nullopt;
    const Json &v = o.at(key);
    // Integers do not pass through double, which is exact only up to 2^53: 9007199254740993 would
    // come out as 9007199254740992.
    if (v.is_number_integer()) return json_read::integer(o, key);
    // A number sent as text, such as "1500", is refused and not converted.
    if (!v.is_number_float()) fail(key, "un número");
    // 1999.9 gives 1999 and -1999.9 gives -1999: the fraction is dropped, not rounded.
    const double truncated = std::trunc(v.get<double>());
    // 2^63 is the first double above the range of qint64.
    if (!(truncated >= -9223372036854775808.0 && truncated < 9223372036854775808.0)) fail(key, "un número en rango");
    // Converting a double outside the range of qint64 is undefined behaviour, hence the check
    // before it. Its negated form also refuses NaN, for which both comparisons are false.
    return qint64(truncated);
}

// Qt reports an unreadable date as an invalid value, not as an error; the check turns it into an
// exception so that no invalid date reaches a row.
QDateTime fecha(const Json &o, const char *key) {
    const QDateTime parsed = parseFecha(json_read::text(o, key));
    if (!parsed.isValid()) fail(key, "una fecha");
    return parsed;
}

// Only absence is forgiven: a promotion end of "pronto" throws and is not taken as "no end".
std::optional<QDateTime> optFecha(const Json &o, const char *key) {
    if (json_read::absent(o, key)) return std::nullopt;
    return fecha(o, key);
}

// For columns that get a definite text where the service may send none.
QString textOr(const Json &o, const char *key, const QString &fallback) {
    return json_read::optText(o, key).value_or(fallback);
}

} // namespace

// Text without "Z" or an offset is read as local time, so the same digits mean another instant on
// a device in another zone. "2025-03-07T09:05:03-03:00" and "2025-03-07T12:05:03Z" are the same
// instant.
QDateTime parseFecha(const QString &text) { return QDateTime::fromString(text, Qt::ISODateWithMs); }

// The promotional price tolerates a fraction, the other two prices do not: 1250.5 becomes 1250 in
// precio_promocional and throws in precio_venta. An article without "activo" counts as active, and
// one without "version" as version 1. The fields have to be named in the order the row type
// declares them, as C++ requires of designated initialisers.
LocalArticulosCompanion companionArticuloFromServerJson(const Json &record) {
    const Json &o = json_read::object(record);
    return LocalArticulosCompanion::insert({.id = json_read::text(o, "id"),
                                            .codigoBarras = json_read::optText(o, "codigo_barras"),
                                            .codigoInterno = json_read::optText(o, "codigo_interno"),
                                            .descripcion = json_read::text(o, "descripcion"),
                                            .marca = json_read::optText(o, "marca"),
                                            .rubro = json_read::optText(o, "rubro"),
                                            .imagenUrl = json_read::optText(o, "imagen_url"),
                                            .precioCosto = json_read::integer(o, "precio_costo"),
                                            .precioVenta = json_read::integer(o, "precio_venta"),
                                            .precioPromocional = optTruncated(o, "precio_promocional"),
                                            .promocionDesde = optFecha(o, "promocion_desde"),
                                            .promocionHasta = optFecha(o, "promocion_hasta"),
                                            .activo = json_read::optBoolean(o, "activo").value_or(true),
                                            .version = json_read::optInteger(o, "version").value_or(1),
                                            .pendienteSync = false});
}

// A missing discount becomes 0, but a missing credit limit stays null, so "no limit given" can be
// told from a limit of 0. The limit loses any fraction (150000.75 gives 150000), while a
// fractional discount throws.
LocalClientesCompanion companionClienteFromServerJson(const Json &record) {
    const Json &o = json_read::object(record);
    return LocalClientesCompanion::insert(
        {.id = json_read::text(o, "id"),
         .nombre = json_read::text(o, "nombre"),
         .dniCuit = json_read::optText(o, "dni_cuit"),
         .condicionIva = textOr(o, "condicion_iva", QStringLiteral("consumidor_final")),
         .direccion = json_read::optText(o, "direccion"),
         .telefono = json_read::optText(o, "telefono"),
         .email = json_read::optText(o, "email"),
         .zona = json_read::optText(o, "zona"),
         .porcentajeDescuento = json_read::optInteger(o, "porcentaje_descuento").value_or(0),
         .activo = json_read::optBoolean(o, "activo").value_or(true),
         .limiteCuentaCorriente = optTruncated(o, "limite_cuenta_corriente"),
         .version = json_read::optInteger(o, "version").value_or(1),
         .pendienteSync = false});
}

// The closing amounts, the difference and the closing date are optional, so a register still open
// maps with those columns null. The opening date is required and comes from "created_at"; a
// missing device id becomes an empty text.
LocalCajasCompanion companionCajaFromServerJson(const Json &record) {
    const Json &o = json_read::object(record);
    return LocalCajasCompanion::insert({.id = json_read::text(o, "id"),
                                        .montoInicial = json_read::integer(o, "monto_inicial"),
                                        .montoFinalDeclarado = json_read::optInteger(o, "monto_final_declarado"),
                                        .montoFinalCalculado = json_read::optInteger(o, "monto_final_calculado"),
                                        .diferencia = json_read::optInteger(o, "diferencia"),
                                        .estado = json_read::text(o, "estado"),
                                        .deviceId = textOr(o, "device_id", QString()),
                                        .nombreDispositivo = json_read::optText(o, "nombre_dispositivo"),
                                        .ocurridaEn = fecha(o, "created_at"),
                                        .cerradaEn = optFecha(o, "cerrada_at"),
                                        .pendienteSync = false});
}

// Any kind is accepted here, "venta" included; it is the pull that leaves those out, through the
// omitted kind it gives the merge. A missing note becomes an empty text, not null.
LocalCajaMovimientosCompanion companionCajaMovimientoFromServerJson(const Json &record) {
    const Json &o = json_read::object(record);
    return LocalCajaMovimientosCompanion::insert({.id = json_read::text(o, "id"),
                                                  .cajaId = json_read::text(o, "caja_id"),
                                                  .tipo = json_read::text(o, "tipo"),
                                                  .monto = json_read::integer(o, "monto"),
                                                  .nota = textOr(o, "nota", QString()),
                                                  .ocurridaEn = fecha(o, "created_at"),
                                                  .pendienteSync = false});
}

// The number, the client and the device may be missing; the three amounts may not. They are stored
// as received: the total is not recomputed from subtotal and discount.
LocalVentasCompanion companionVentaFromServerJson(const Json &record) {
    const Json &o = json_read::object(record);
    return LocalVentasCompanion::insert({.id = json_read::text(o, "id"),
                                         .numero = json_read::optInteger(o, "numero"),
                                         .clienteId = json_read::optText(o, "cliente_id"),
                                         .formaPago = json_read::text(o, "forma_pago"),
                                         .tipoComprobante = json_read::text(o, "tipo_comprobante"),
                                         .subtotal = json_read::integer(o, "subtotal"),
                                         .descuento = json_read::integer(o, "descuento"),
                                         .total = json_read::integer(o, "total"),
                                         .deviceId = json_read::optText(o, "device_id"),
                                         .ocurridaEn = fecha(o, "created_at"),
                                         .pendienteSync = false});
}

// There is no pending flag to set, which is why the pull inserts these rows with insertOrReplace
// and not through the merge the other tables use. Every field is required.
LocalVentaItemsCompanion companionVentaItemFromServerJson(const Json &record) {
    const Json &o = json_read::object(record);
    return LocalVentaItemsCompanion::insert({.id = json_read::text(o, "id"),
                                             .ventaId = json_read::text(o, "venta_id"),
                                             .articuloId = json_read::text(o, "articulo_id"),
                                             .cantidad = json_read::integer(o, "cantidad"),
                                             .precioUnitario = json_read::integer(o, "precio_unitario"),
                                             .subtotal = json_read::integer(o, "subtotal")});
}

} // namespace sync_mapping
