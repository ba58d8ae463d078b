/*
 * Reads a customer from JSON and holds the table of tax conditions with its label lookup. The two
 * halves are independent: fromJson keeps whatever text arrives as the condition, without checking
 * it against the table, and etiqueta copes later with values the table lacks.
 */
#include "models/cliente_model.h"

#include "core/json/json_read.h"

ClienteModel ClienteModel::fromJson(const Json &json) {
    json_read::object(json);
    ClienteModel out;
    out.id = json_read::text(json, "id");
    out.nombre = json_read::text(json, "nombre");
    out.dniCuit = json_read::optText(json, "dni_cuit");
    out.condicionIva = json_read::text(json, "condicion_iva");
    out.direccion = json_read::optText(json, "direccion");
    out.telefono = json_read::optText(json, "telefono");
    out.email = json_read::optText(json, "email");
    out.zona = json_read::optText(json, "zona");
    // Without these two keys the customer reads as having no discount and being active.
    out.porcentajeDescuento = json_read::optInteger(json, "porcentaje_descuento").value_or(0);
    out.activo = json_read::optBoolean(json, "activo").value_or(true);
    out.limiteCuentaCorriente = json_read::optInteger(json, "limite_cuenta_corriente");
    return out;
}

namespace condicion_iva {

const std::vector<Condicion> &todas() {
    // Built on the first call and shared afterwards, so the returned reference stays valid for
    // later callers.
    static const std::vector<Condicion> tabla{
        {consumidorFinal, QStringLiteral("Consumidor Final")},
        {QStringLiteral("responsable_inscripto"), QStringLiteral("Responsable Inscripto")},
        {QStringLiteral("monotributista"), QStringLiteral("Monotributista")},
        {QStringLiteral("exento"), QStringLiteral("Exento")},
    };
    return tabla;
}

QString etiqueta(const QString &valor) {
    for (const Condicion &c : todas())
        if (c.valor == valor) return c.etiqueta;
    // An unlisted value such as "otro" is shown as it came instead of failing or giving an empty
    // label.
    return valor;
}

} // namespace condicion_iva
