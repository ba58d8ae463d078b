/*
 * Turns the form's text into numbers and back, and derives an edited quote's starting values from
 * the stored one. The functions keep no form state: the page passes in its lines or text and gets
 * a result. Money is in whole cents throughout; doubles appear only for percentages.
 */
#include "screens/presupuestos/presupuesto_form_valores.h"

#include "core/formato/dinero.h"
#include "models/presupuesto_model.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace presupuesto_form_screen {

const std::vector<int> &diasDeValidez() {
    static const std::vector<int> dias{7, 15, 30, 60, 0};
    return dias;
}

QString etiquetaDeValidez(int dias) {
    return dias == 0 ? QStringLiteral("Sin vencimiento") : QString::number(dias) + QStringLiteral(" días");
}

// A point can mean two things. With a comma present, points are thousands: "1.500,50" becomes
// "1500.50". Without one, points go only if they part groups of three digits, so "1.50" keeps its
// decimal point.
std::optional<qint64> centavos(const QString &typed) {
    QString texto = typed.trimmed();
    if (texto.isEmpty()) return std::nullopt;
    static const QRegularExpression milesSinComa(QStringLiteral("^\\d{1,3}(\\.\\d{3})+$"));
    if (texto.contains(u',')) {
        texto.remove(u'.');
        texto.replace(u',', u'.');
    } else if (milesSinComa.match(texto).hasMatch()) {
        texto.remove(u'.');
    }
    // Exact reading: no floating point, refused when the cents do not fit.
    const std::optional<qint64> c = dinero::parsear(texto);
    if (!c || *c < 0) return std::nullopt;
    return c;
}

// The cents are padded to two digits: 105 gives "1,05", not "1,5".
QString numero(qint64 c) {
    if (c % 100 == 0) return QString::number(c / 100);
    return QString::number(c / 100) + u',' + QStringLiteral("%1").arg(qAbs(c % 100), 2, 10, QLatin1Char('0'));
}

double porcentaje(const QString &texto) {
    QString t = texto.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    const double p = t.toDouble(&ok);
    // NaN needs its own test, as clamp would let it through.
    if (!ok || std::isnan(p)) return 0;
    return std::clamp(p, 0.0, 100.0);
}

// Stops at the first product or sum that overflows.
qint64 subtotal(const std::vector<Linea> &lineas) {
    qint64 suma = 0;
    for (const Linea &l : lineas) {
        qint64 importe = 0;
        if (__builtin_mul_overflow(l.precio, l.cantidad, &importe) || __builtin_add_overflow(suma, importe, &suma))
            return std::numeric_limits<qint64>::max();
    }
    return suma;
}

// For example, 12.5% of 999 is 124.875, which gives 125.
qint64 montoDescuento(qint64 subtotal, double porcentaje) {
    return static_cast<qint64>(std::llround(static_cast<double>(subtotal) * porcentaje / 100.0));
}

// The stored unit price serves as both reference and current price.
std::vector<Linea> lineasIniciales(const PresupuestoModel &p) {
    std::vector<Linea> lineas;
    if (!p.items) return lineas;
    for (const PresupuestoItemModel &item : *p.items) {
        // A line without article goes back with its own text; without one it is left out, as
        // the placeholder sent back would rename it.
        if (!item.articuloId && !item.descripcion) continue;
        lineas.push_back(Linea{item.articuloId.value_or(QString()), item.descripcion.value_or(item.articuloDescripcion),
                               item.precioUnitario, item.precioUnitario, item.cantidad});
    }
    return lineas;
}

// The percent is worked back from the amounts: 1250 of 10000 gives "12.5". A zero subtotal leaves
// early, avoiding a division by zero.
QString descuentoInicial(const PresupuestoModel &p) {
    const qint64 s = p.subtotal.value_or(0);
    const qint64 d = p.descuento.value_or(0);
    if (s == 0 || d == 0) return QString();
    const double pct = static_cast<double>(d) * 100.0 / static_cast<double>(s);
    if (pct == std::floor(pct)) return QString::number(static_cast<qint64>(pct));
    return QString::number(pct, 'f', 1);
}

// From 5 March to 4 April is 30 days, an offered choice; a span of 20 becomes 15.
int diasIniciales(const PresupuestoModel &p) {
    if (!p.validoHasta || !p.createdAt) return 0;
    // Calendar days: a change of daylight-saving time in between does not shorten the count.
    const qint64 n = p.createdAt->date().daysTo(*p.validoHasta);
    for (int d : diasDeValidez())
        if (n == d) return d;
    return 15;
}

} // namespace presupuesto_form_screen
