#pragma once

// A delivery note: goods handed to a customer (or an anonymous buyer) before they are
// charged. The service numbers and prices it. Money in integer cents. Immutable.

#include "core/json/json.h"
#include "models/linea_de_documento_model.h"

#include <QColor>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

using RemitoItemModel = LineaDeDocumentoModel;

struct RemitoModel {
    QString id;
    qint64 numero = 0;
    qint64 total = 0;
    QString estado = QStringLiteral("vigente"); // "vigente", "convertido", "anulado"
    std::optional<QDateTime> createdAt;         // local time
    std::optional<QString> clienteNombre;
    std::optional<QString> vendedorNombre;
    std::optional<QString> motivoAnulacion;
    std::optional<std::vector<RemitoItemModel>> items;

    bool estaVigente() const { return estado == QStringLiteral("vigente"); }

    // Strict: "id", "numero", "total" required; "estado" null or absent reads "vigente";
    // "subtotal", "descuento", "venta_id" and "anulado_at" are checked when present, not kept.
    static RemitoModel fromJson(const Json &json);

    bool operator==(const RemitoModel &) const = default;
};

namespace remito_estado {

// "Vigente", "Convertido", "Anulado"; another key as it is.
QString etiqueta(const QString &estado);
// The colour of the state in a list row: any key outside the table shows like "vigente".
QColor colorDeFila(const QString &estado);
// The colour of the detail's chip: any key outside the table shows red.
QColor colorDeChip(const QString &estado);

} // namespace remito_estado
