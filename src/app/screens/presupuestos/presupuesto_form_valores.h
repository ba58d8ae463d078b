#pragma once

// The values of the quote form and how they are read and written: typed prices, the discount
// percent, the totals, and what an edited quote starts with.

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

struct PresupuestoModel;

namespace presupuesto_form_screen {

// One line of the form. A stored line without article stays as it was (read-only) and is sent
// again with its description.
struct Linea {
    QString articuloId; // empty: a stored line without article
    QString descripcion;
    qint64 precioLista = 0; // the reference price ("De lista")
    qint64 precio = 0;      // the quote's unit price
    qint64 cantidad = 1;

    bool conArticulo() const { return !articuloId.isEmpty(); }
    bool precioEspecial() const { return precio != precioLista; }
    bool operator==(const Linea &) const = default;
};

// The validity choices in the order offered, 0 being "Sin vencimiento".
const std::vector<int> &diasDeValidez();
// "7 días", ..., "Sin vencimiento".
QString etiquetaDeValidez(int dias);

// Cents of a typed price: "1.500" and "1.500,00" are 150000, "1.5" is 150, "1500,5" is 150050.
// None for an empty, unreadable or negative text, or one whose cents do not fit.
std::optional<qint64> centavos(const QString &texto);
// The price to edit: 150000 -> "1500", 150050 -> "1500,50", 99 -> "0,99".
QString numero(qint64 centavos);

// The discount text as a percent from 0 to 100 ("," as decimal point; 0 when unreadable).
double porcentaje(const QString &texto);
// Sum of price x quantity; saturates instead of overflowing.
qint64 subtotal(const std::vector<Linea> &lineas);
// The subtotal's discount at `porcentaje`, to whole cents (halves away from zero).
qint64 montoDescuento(qint64 subtotal, double porcentaje);

// What an edited quote starts with: its lines (those without article kept read-only with their
// own text, left out when the service gave none), the discount text ("10", "12.5", "33.3";
// empty without a discount) and the validity choice (days between the calendar date of its
// creation and its expiry when one of the choices, 15 when another, 0 without expiry).
std::vector<Linea> lineasIniciales(const PresupuestoModel &presupuesto);
QString descuentoInicial(const PresupuestoModel &presupuesto);
int diasIniciales(const PresupuestoModel &presupuesto);

} // namespace presupuesto_form_screen
