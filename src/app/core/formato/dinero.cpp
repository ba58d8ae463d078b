/*
 * Converts between cents and plain text with integer arithmetic alone, so no amount passes through
 * floating point.
 */
#include "core/formato/dinero.h"

#include "core/formato/centavos.h"

#include <limits>

namespace dinero {

QString texto(qint64 centavos) {
    const quint64 m = formato::detail::magnitud(centavos);
    // The sign is taken from the amount, because the magnitude has lost it: -5 has zero pesos but
    // still needs its minus.
    return (centavos < 0 ? QStringLiteral("$-") : QStringLiteral("$")) + QString::number(m / 100) + u'.' +
           formato::detail::dosDigitos(m);
}

std::optional<qint64> parsear(const QString &typed) {
    const QStringView s = QStringView(typed).trimmed();
    qsizetype i = 0;
    bool negativo = false;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) negativo = s[i++] == u'-';

    // Accepts ASCII digits only and is false past the end, so the loops need no bounds check.
    const auto digito = [&](qsizetype at) { return at < s.size() && s[at] >= u'0' && s[at] <= u'9'; };
    constexpr quint64 limite = quint64(std::numeric_limits<qint64>::max());
    bool hayDigitos = false;

    // Whole pesos, kept as cents while reading so that overflow is caught at once.
    quint64 centavos = 0;
    for (; digito(i); ++i) {
        hayDigitos = true;
        const quint64 d = s[i].unicode() - u'0';
        // Tested before multiplying, so the next step cannot exceed the limit. "12" goes from 0 to
        // 100 and then to 1200 cents.
        if (centavos > (limite - d * 100) / 10) return std::nullopt;
        centavos = centavos * 10 + d * 100;
    }
    if (i < s.size() && (s[i] == u',' || s[i] == u'.')) {
        ++i;
        int posicion = 0;
        bool redondeaArriba = false;
        for (; digito(i); ++i, ++posicion) {
            hayDigitos = true;
            const quint64 d = s[i].unicode() - u'0';
            // The third decimal alone decides the rounding and later ones are only checked to be
            // digits: "0.1249" gives 12.
            if (posicion == 0) centavos += d * 10;
            else if (posicion == 1) centavos += d;
            else if (posicion == 2) redondeaArriba = d >= 5;
        }
        if (redondeaArriba) ++centavos;
    }
    // The limit is checked again because the decimals and the rounding were added after the last
    // test.
    if (!hayDigitos || i != s.size() || centavos > limite) return std::nullopt;
    const auto valor = static_cast<qint64>(centavos);
    return negativo ? -valor : valor;
}

} // namespace dinero
