#pragma once

// ARCA's codes as the invoice prints them.

#include <QString>

#include <optional>

namespace arca_codigos {

// The receiver's document: "CUIT <n>" (80), "DNI <n>" (96), none for 99 (final consumer
// without identification), "Consumidor final" for any other type.
std::optional<QString> documentoReceptor(qint64 docTipo, const QString &docNro);

// The receiver's VAT condition code as text ("Consumidor Final" for unknown codes).
QString condicionIvaReceptor(qint64 codigo);

// The issuer's VAT condition key as text; empty for an unknown key or none.
QString condicionIvaEmisor(const std::optional<QString> &condicion);

// The voucher type code as printed: "COD. 006".
QString codigoTipo(qint64 tipo);

} // namespace arca_codigos
