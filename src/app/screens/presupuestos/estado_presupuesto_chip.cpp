/*
 * Picks the colour from the quote's state and the measures from the compact flag, and hands both
 * to the base class.
 */
#include "screens/presupuestos/estado_presupuesto_chip.h"

#include "core/theme/palette.h"
#include "models/presupuesto_model.h"

namespace {

ChipDeColor::Forma formaDeChip(bool compacto) {
    ChipDeColor::Forma f;
    f.opacidadFondo = 0.14;
    f.radio = -1;
    f.peso = 600;
    f.tamanoLetra = compacto ? 12 : 14;
    f.rellenoX = compacto ? 8 : 12;
    f.rellenoY = compacto ? 2 : 6;
    return f;
}

} // namespace

// The quote is read once, here; a changed quote needs a new chip.
EstadoPresupuestoChip::EstadoPresupuestoChip(const PresupuestoModel &presupuesto, bool compacto, QWidget *parent)
    : ChipDeColor(formaDeChip(compacto), parent) {
    setObjectName(QStringLiteral("estado"));
    mostrar(presupuesto.etiquetaEstado(), colorDe(presupuesto));
}

QColor EstadoPresupuestoChip::colorDe(const PresupuestoModel &p) {
    if (p.estaConvertido() || p.aceptado()) return palette::statusGreen;
    // A quote both accepted and expired is green, since expiry is asked last.
    if (p.estaAnulado() || p.rechazado()) return palette::statusRed;
    if (p.vencido) return palette::statusAmber;
    return QColor(0x5C, 0x7C, 0xE0);
}
