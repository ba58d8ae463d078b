/*
 * Reads quotes, their lines, the issuing business and the link answer from JSON, and writes form
 * lines back as JSON. PresupuestoModel::fromJson drives the nested readers, so a wrong type in a
 * line or in the business fails the whole quote. Date-times go through a local helper that
 * forgives unreadable text. The status label is derived from the stored fields each time it is
 * asked for.
 */
#include "models/presupuesto_model.h"

#include "core/json/json_dates.h"
#include "core/json/json_read.h"

namespace {

// A date-time key: must be text when present; a text that does not read gives none.
std::optional<QDateTime> fechaHoraLocalLeniente(const Json &json, const char *key) {
    const std::optional<QString> texto = json_read::optText(json, key);
    if (!texto) return std::nullopt;
    const QDateTime t = QDateTime::fromString(*texto, Qt::ISODateWithMs);
    if (!t.isValid()) return std::nullopt;
    return t.toLocalTime();
}

} // namespace

PresupuestoItemModel PresupuestoItemModel::fromJson(const Json &json) {
    using namespace json_read;
    object(json);
    PresupuestoItemModel item;
    item.articuloId = optText(json, "articulo_id");
    // A line without article still gets a printable name here; its own text goes to descripcion
    // below, and only if it is not empty.
    item.articuloDescripcion = optTextIn(json, "articulo", "descripcion").value_or(QStringLiteral("Artículo"));
    // Read leniently: the key is not part of the quote's strict shape.
    if (const auto d = json.find("descripcion"); !item.articuloId && d != json.end() && d->is_string() &&
                                                 !d->get_ref<const std::string &>().empty())
        item.descripcion = d->get<QString>();
    item.cantidad = integer(json, "cantidad");
    item.precioUnitario = integer(json, "precio_unitario");
    item.subtotal = integer(json, "subtotal");
    return item;
}

ComercioPresupuesto ComercioPresupuesto::fromJson(const Json &json) {
    using namespace json_read;
    ComercioPresupuesto c;
    c.nombreComercio = optText(json, "nombre_comercio").value_or(QString());
    c.cuit = optText(json, "cuit");
    c.direccion = optText(json, "direccion");
    c.telefonoContacto = optText(json, "telefono_contacto");
    c.emailContacto = optText(json, "email_contacto");
    c.logoUrl = optText(json, "logo_url");
    optText(json, "condicion_iva");
    return c;
}

PresupuestoModel PresupuestoModel::fromJson(const Json &json) {
    using namespace json_read;
    object(json);
    PresupuestoModel p;
    p.id = text(json, "id");
    p.numero = integer(json, "numero");
    p.total = integer(json, "total");
    // A quote sent without a state counts as valid, which also makes it editable() until the
    // customer answers.
    p.estado = optText(json, "estado").value_or(QStringLiteral("vigente"));
    p.createdAt = fechaHoraLocalLeniente(json, "created_at");
    p.subtotal = optInteger(json, "subtotal");
    p.descuento = optInteger(json, "descuento");
    const Json *cliente = optMember(json, "cliente");
    p.clienteId = optText(json, "cliente_id");
    // The top-level id wins; the embedded customer's id is only a fallback.
    if (!p.clienteId && cliente) p.clienteId = optText(*cliente, "id");
    if (cliente) {
        p.clienteNombre = optText(*cliente, "nombre");
        p.clienteTelefono = optText(*cliente, "telefono");
        p.clienteDniCuit = optText(*cliente, "dni_cuit");
        p.clienteDireccion = optText(*cliente, "direccion");
    }
    p.vendedorNombre = optTextIn(json, "vendedor", "name");
    p.motivoAnulacion = optText(json, "motivo_anulacion");
    if (const Json *items = optArray(json, "items")) p.items = objects(*items, PresupuestoItemModel::fromJson);
    // This is a calendar day, not an instant, so it is not converted to local time, which could
    // move it to the day before.
    p.validoHasta = json_dates::optDateOfText(json, "valido_hasta");
    p.vencido = optBoolean(json, "vencido").value_or(false);
    p.observaciones = optText(json, "observaciones");
    p.enlace = optText(json, "enlace");
    p.vistoAt = fechaHoraLocalLeniente(json, "visto_at");
    p.respuesta = optText(json, "respuesta");
    p.respondidoAt = fechaHoraLocalLeniente(json, "respondido_at");
    p.respuestaComentario = optText(json, "respuesta_comentario");
    // Anything but an object is ignored here. Once it is an object its fields are read strictly,
    // and a wrong type inside still throws.
    if (const auto c = json.find("comercio"); c != json.end() && c->is_object())
        p.comercio = ComercioPresupuesto::fromJson(*c);
    optText(json, "venta_id");
    optText(json, "anulado_at");
    return p;
}

// The order of the tests is the rule. An accepted quote that has since expired reads "Aceptado",
// and an expired one that was seen reads "Vencido". A state text this code does not know ends as
// "Vigente" when nothing else applies, although estaVigente() is false for it.
QString PresupuestoModel::etiquetaEstado() const {
    if (estaConvertido()) return QStringLiteral("Convertido");
    if (estaAnulado()) return QStringLiteral("Anulado");
    if (aceptado()) return QStringLiteral("Aceptado");
    if (rechazado()) return QStringLiteral("Rechazado");
    if (vencido) return QStringLiteral("Vencido");
    if (vistoAt) return QStringLiteral("Visto");
    return QStringLiteral("Vigente");
}

EnlacePresupuesto EnlacePresupuesto::fromJson(const Json &json) {
    using namespace json_read;
    object(json);
    EnlacePresupuesto e;
    e.enlace = text(json, "enlace");
    text(json, "texto");
    e.whatsapp = text(json, "whatsapp");
    return e;
}

// Id "a1", quantity 2 and price 1500 give
// {"articulo_id":"a1","cantidad":2,"precio_unitario":1500}. An empty id, quantity 1, text "Flete"
// and no price give {"articulo_id":null,"cantidad":1,"descripcion":"Flete"}.
OrderedJson LineaPresupuesto::toJson() const {
    OrderedJson j;
    j["articulo_id"] = articuloId.isEmpty() ? OrderedJson(nullptr) : OrderedJson(articuloId);
    j["cantidad"] = cantidad;
    if (articuloId.isEmpty()) j["descripcion"] = descripcion;
    // The test is for presence, not value, so a price of 0 is sent.
    if (precioUnitario) j["precio_unitario"] = *precioUnitario;
    return j;
}
