#pragma once

// A purchase from a supplier as the service holds it, and the line of a purchase being
// prepared. The service computes amounts and totals and stamps date and user. Money in
// integer cents. Immutable.

#include "core/json/json.h"
#include "models/linea_de_documento_model.h"
#include "models/articulo_model.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

using CompraItemModel = LineaDeDocumentoModel;

struct CompraModel {
    QString id;
    qint64 total = 0;
    QString formaPago; // "efectivo", "tarjeta", "cuenta_corriente"
    QString estado = QStringLiteral("completada"); // "anulada" when voided
    std::optional<QDateTime> createdAt;            // local time
    std::optional<QString> numeroFactura;
    std::optional<QString> proveedorNombre;
    std::optional<QString> usuarioNombre;
    std::optional<QString> motivoAnulacion;
    std::optional<std::vector<CompraItemModel>> items;

    bool estaAnulada() const { return estado == QStringLiteral("anulada"); }

    // Strict: "id", "total", "forma_pago" required; "estado" null or absent reads "completada";
    // "actualiza_costo", "subtotal" and "anulada_at" are checked when present and not kept.
    static CompraModel fromJson(const Json &json);

    bool operator==(const CompraModel &) const = default;
};

// One line of the purchase being prepared: units bought at a unit cost (cents, 0 or more).
struct CompraItemDraft {
    ArticuloModel articulo;
    qint64 cantidad = 1;
    qint64 precioUnitario = 0;

    qint64 importe() const { return cantidad * precioUnitario; }

    bool operator==(const CompraItemDraft &) const = default;
};
