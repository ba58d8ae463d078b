#pragma once

// The tax voucher of a sale, as the service keeps it. Amounts in integer cents. Immutable.

#include "core/json/json.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

struct ComprobanteArcaModel {
    // One line of the VAT breakdown.
    struct IvaDetalle {
        double alicuota = 0; // percent
        qint64 base = 0;
        qint64 importe = 0;
        bool operator==(const IvaDetalle &) const = default;
    };

    QString id;
    QString estado; // "pendiente", "autorizado" or "rechazado"
    QString letra;
    qint64 tipo = 0;
    QString nombreTipo;
    qint64 importeTotal = 0;
    qint64 importeNeto = 0;
    qint64 importeIva = 0;
    qint64 docTipo = 99;
    QString docNro;
    QString ambiente; // "homologacion" when the service gives none
    qint64 condicionIvaReceptor = 5;
    std::optional<QString> numeroCompleto;
    std::optional<QDate> fecha;
    std::optional<QString> cae;
    std::optional<QDate> caeVence;
    std::optional<QString> qrUrl; // the legal QR's content, built by the service
    std::optional<QString> error;
    std::vector<IvaDetalle> ivaDetalle;

    // Strict: a required key missing or a value of another type fails with json_read::TypeError.
    static ComprobanteArcaModel fromJson(const Json &json);

    // A voucher in any other state is none of the three.
    bool pendiente() const { return estado == QLatin1String("pendiente"); }
    bool autorizado() const { return estado == QLatin1String("autorizado"); }
    bool rechazado() const { return estado == QLatin1String("rechazado"); }
    // Issued anywhere but in "produccion".
    bool esPrueba() const { return ambiente != QLatin1String("produccion"); }

    bool operator==(const ComprobanteArcaModel &) const = default;
};
