#pragma once

// The coloured state label of a quote: its state's text in the state's colour, weight 600, on
// that colour at 14 % opacity, pill-shaped. Compact in list rows (12 px), full in the detail.

#include "core/widgets/chip_de_color.h"

struct PresupuestoModel;

class EstadoPresupuestoChip : public ChipDeColor {
    Q_OBJECT
public:
    EstadoPresupuestoChip(const PresupuestoModel &presupuesto, bool compacto, QWidget *parent = nullptr);

    // Green when converted or accepted, red when voided or rejected, amber when expired, blue
    // otherwise: the first that applies.
    static QColor colorDe(const PresupuestoModel &presupuesto);
};
