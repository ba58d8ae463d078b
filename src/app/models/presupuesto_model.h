#pragma once

// A quote: a priced offer of articles to a customer (or to no one). The service numbers it,
// prices it, works out its totals and expiry, keeps its public link and the customer's answer.
// Money in integer cents. Immutable values: a newer state is read again.

#include "core/json/json.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

// One stored line of a quote.
struct PresupuestoItemModel {
    std::optional<QString> articuloId;
    QString articuloDescripcion; // "Artículo" when the service sends no article
    qint64 cantidad = 0;
    qint64 precioUnitario = 0;
    qint64 subtotal = 0;
    std::optional<QString> descripcion; // a line without article: its own text, when sent

    // Strict: "cantidad", "precio_unitario" and "subtotal" required integers.
    static PresupuestoItemModel fromJson(const Json &json);

    bool operator==(const PresupuestoItemModel &) const = default;
};

// The issuing business as a quote embeds it (it heads the printed document).
struct ComercioPresupuesto {
    QString nombreComercio; // "" when absent
    std::optional<QString> cuit;
    std::optional<QString> direccion;
    std::optional<QString> telefonoContacto;
    std::optional<QString> emailContacto;
    std::optional<QString> logoUrl;

    static ComercioPresupuesto fromJson(const Json &json);

    bool operator==(const ComercioPresupuesto &) const = default;
};

struct PresupuestoModel {
    QString id;
    qint64 numero = 0;
    qint64 total = 0; // after the discount
    QString estado = QStringLiteral("vigente"); // "vigente", "anulado", "convertido"
    std::optional<QDateTime> createdAt;         // local time
    std::optional<qint64> subtotal;
    std::optional<qint64> descuento;
    std::optional<QString> clienteId;
    std::optional<QString> clienteNombre;
    std::optional<QString> clienteTelefono;
    std::optional<QString> clienteDniCuit;
    std::optional<QString> clienteDireccion;
    std::optional<QString> vendedorNombre;
    std::optional<QString> motivoAnulacion;
    std::optional<std::vector<PresupuestoItemModel>> items;
    std::optional<QDate> validoHasta;
    bool vencido = false;
    std::optional<QString> observaciones;
    std::optional<QString> enlace;
    std::optional<QDateTime> vistoAt;      // local time
    std::optional<QString> respuesta;      // "aceptado" or "rechazado"
    std::optional<QDateTime> respondidoAt; // local time
    std::optional<QString> respuestaComentario;
    std::optional<ComercioPresupuesto> comercio;

    // Strict on "id" (text), "numero" and "total" (integers), the items' integers, "items" (a
    // list), "venta_id" and the date keys (text when present): json_read::TypeError otherwise.
    // A date text that does not read gives none; "valido_hasta" takes its first ten characters.
    static PresupuestoModel fromJson(const Json &json);

    bool estaVigente() const { return estado == QLatin1String("vigente"); }
    bool estaAnulado() const { return estado == QLatin1String("anulado"); }
    bool estaConvertido() const { return estado == QLatin1String("convertido"); }
    bool aceptado() const { return respuesta == QStringLiteral("aceptado"); }
    bool rechazado() const { return respuesta == QStringLiteral("rechazado"); }
    // Still valid and not answered by the customer.
    bool editable() const { return estaVigente() && !respuesta; }
    // "Convertido", "Anulado", "Aceptado", "Rechazado", "Vencido", "Visto" or "Vigente": the
    // first that applies.
    QString etiquetaEstado() const;

    bool operator==(const PresupuestoModel &) const = default;
};

// The answer of a link request: the public link and the WhatsApp address that sends it.
struct EnlacePresupuesto {
    QString enlace;
    QString whatsapp;

    // Strict: "enlace", "texto" and "whatsapp" required texts ("texto" is not kept).
    static EnlacePresupuesto fromJson(const Json &json);

    bool operator==(const EnlacePresupuesto &) const = default;
};

// One line as the form sends it; without a price the line keeps the article's. A stored line
// that has no article (an edited quote keeps it) has an empty id and carries its description.
struct LineaPresupuesto {
    QString articuloId;
    qint64 cantidad = 0;
    std::optional<qint64> precioUnitario;
    QString descripcion; // sent only for a line without article

    // {"articulo_id", "cantidad"} and "precio_unitario" only when set; a line without article
    // sends "articulo_id": null and its "descripcion" after the quantity.
    OrderedJson toJson() const;

    bool operator==(const LineaPresupuesto &) const = default;
};
