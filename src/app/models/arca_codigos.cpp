/*
 * Turns numeric codes and condition keys into fixed printed texts through plain lookups that keep
 * no state and answer unknown input with a fallback.
 */
#include "models/arca_codigos.h"

namespace arca_codigos {

std::optional<QString> documentoReceptor(qint64 docTipo, const QString &docNro) {
    switch (docTipo) {
    case 80: return QStringLiteral("CUIT ") + docNro;
    case 96: return QStringLiteral("DNI ") + docNro;
    // No value at all, unlike the default case, which still gives a text to print.
    case 99: return std::nullopt;
    default: return QStringLiteral("Consumidor final");
    }
}

QString condicionIvaReceptor(qint64 codigo) {
    switch (codigo) {
    case 1: return QStringLiteral("IVA Responsable Inscripto");
    case 4: return QStringLiteral("IVA Sujeto Exento");
    case 6: return QStringLiteral("Responsable Monotributo");
    default: return QStringLiteral("Consumidor Final");
    }
}

QString condicionIvaEmisor(const std::optional<QString> &condicion) {
    // An empty optional is unequal to any text, so it falls through to the empty result.
    if (condicion == QLatin1String("monotributista")) return QStringLiteral("Responsable Monotributo");
    if (condicion == QLatin1String("responsable_inscripto")) return QStringLiteral("IVA Responsable Inscripto");
    if (condicion == QLatin1String("exento")) return QStringLiteral("IVA Sujeto Exento");
    return QString();
}

QString codigoTipo(qint64 tipo) {
    // Pads to at least three digits: 6 gives "006", while 1234 stays whole.
    return QStringLiteral("COD. ") + QStringLiteral("%1").arg(tipo, 3, 10, QLatin1Char('0'));
}

} // namespace arca_codigos
