#pragma once

// A customer of the business (members are customers too on the service), with its tax
// condition, contact data, the percent discount of the point of sale and the credit limit of
// its current account. Money in integer cents.

#include "core/json/json.h"

#include <QString>

#include <optional>
#include <vector>

struct ClienteModel {
    QString id;
    QString nombre;
    std::optional<QString> dniCuit;
    QString condicionIva;
    std::optional<QString> direccion;
    std::optional<QString> telefono;
    std::optional<QString> email;
    std::optional<QString> zona;
    qint64 porcentajeDescuento = 0;
    bool activo = true;
    std::optional<qint64> limiteCuentaCorriente; // none: no credit limit

    // Strict: "id", "nombre" and "condicion_iva" required texts; the other texts text or null;
    // "porcentaje_descuento" an integer (0 when missing or null), "activo" a boolean (true when
    // missing or null), "limite_cuenta_corriente" an integer or null. json_read::TypeError
    // otherwise.
    static ClienteModel fromJson(const Json &json);

    bool operator==(const ClienteModel &) const = default;
};

namespace condicion_iva {

// One tax condition a customer can have.
struct Condicion {
    QString valor;    // "consumidor_final"
    QString etiqueta; // "Consumidor Final"
};

inline const QString consumidorFinal = QStringLiteral("consumidor_final");

// The four conditions in the order the screens offer them.
const std::vector<Condicion> &todas();
// The label of a value, or the value itself when it is not in the table.
QString etiqueta(const QString &valor);

} // namespace condicion_iva
