#pragma once

// What the article form sends: the body of the create or update request built from what was
// typed, or why it is refused before any request.

#include "core/json/json.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <variant>

namespace articulo_form {

// The form's inputs as typed.
struct Entrada {
    QString descripcion;
    QString codigoBarras;
    QString marca;
    QString rubro;
    QString imagenUrl;
    QString precioCosto;
    QString precioVenta;
    QString precioPromocional;
    std::optional<QString> stockInicial; // none when editing: never sent then
    QString stockMinimo;
    std::optional<QDateTime> promocionDesde;
    std::optional<QDateTime> promocionHasta;
    double alicuotaIva = 21.0;
};

enum class Campo { descripcion, precioCosto, precioVenta, precioPromocional };

struct Rechazo {
    Campo campo;
    QString mensaje;
    bool bajoElCampo = false; // shown under the field; otherwise as a floating message
    bool operator==(const Rechazo &) const = default;
};

inline const QString kImporteInvalido = QStringLiteral("Ingresá un importe válido");

// Checks, in order: a description that is not blank ("La descripción es obligatoria"); each
// amount readable as money (a blank cost or sale price counts as 0, a blank promotional price
// as none; kImporteInvalido under the field otherwise); a promotional price below the sale
// price ("El precio promocional debe ser menor al precio de venta"). Then the body, keys in
// this order: "descripcion"; "codigo_barras", "marca", "rubro", "imagen_url" only when not
// blank; "precio_costo", "precio_venta", "precio_promocional" (cents or null);
// "promocion_desde", "promocion_hasta" (the date part, or null); "stock_inicial" only when
// creating with a text (0 when it does not read); "stock_minimo" (null when blank or
// unreadable); "alicuota_iva" as a real number. Texts are sent trimmed.
std::variant<OrderedJson, Rechazo> cuerpo(const Entrada &entrada);

// Cents as the price inputs show them: pesos with two decimals and a point (1250 -> "12.50").
QString pesosConPunto(qint64 centavos);

} // namespace articulo_form
