#pragma once

// One quote of the list: "Presupuesto #12", the day ("-" without one) and the customer, and at
// the right the total in bold (object name "monto") over the compact state chip. A tap runs
// the given action.

#include "core/widgets/list_tile.h"

struct PresupuestoModel;

class PresupuestoListItem : public ListTile {
    Q_OBJECT
public:
    PresupuestoListItem(const PresupuestoModel &presupuesto, std::function<void()> alTocar, QWidget *parent = nullptr);

    static QString subtitulo(const PresupuestoModel &presupuesto);
};
