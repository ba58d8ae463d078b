#pragma once

// One exercise of a routine's view: its picture (64 high in a box 120 wide) at the left; the
// name, a line of sets and repetitions, weight and rest, and the instructions at the right.
// Children by object name: "nombre", "detalle", "indicaciones".

#include "models/rutina_model.h"

#include <QWidget>

class RutinaFila : public QWidget {
    Q_OBJECT
public:
    explicit RutinaFila(const RutinaItemModel &item, QWidget *parent = nullptr);
};

namespace rutina_fila {

// "4 × 10-12 · 20 kg · Descanso 60 s": the parts that exist; empty when none does.
QString detalle(const RutinaItemModel &item);

} // namespace rutina_fila
