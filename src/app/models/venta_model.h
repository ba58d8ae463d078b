#pragma once

// A sale, as the service recorded it or as it was stored locally without a connection.
// Money in integer cents. Immutable.

#include "models/comprobante_arca_model.h"
#include "models/venta_item_model.h"

#include <QDateTime>

#include <optional>
#include <vector>

struct VentaModel {
    QString id;
    std::optional<qint64> numero; // none only for a sale stored locally
    qint64 total = 0;
    QString formaPago;
    QString estado = QStringLiteral("completada");
    std::optional<QDateTime> createdAt; // local time
    std::optional<qint64> subtotal;
    std::optional<qint64> descuento;
    std::optional<QString> vendedorNombre;
    std::optional<QString> clienteNombre;
    std::optional<QString> motivoAnulacion;
    std::optional<std::vector<VentaItemModel>> items; // none when the answer has no "items"
    bool pendienteSync = false;                         // stored locally, not yet on the service
    bool cobradaConMercadoPago = false;
    std::optional<ComprobanteArcaModel> comprobanteArca;

    // Strict: a required key missing or a value of another type fails with json_read::TypeError,
    // as does a date-time text that does not read. A "comprobante_arca" that is not an object
    // is ignored.
    static VentaModel fromJson(const Json &json);

    bool estaAnulada() const { return estado == QLatin1String("anulada"); }

    bool operator==(const VentaModel &) const = default;
};
