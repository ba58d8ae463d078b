#include "core/widgets/actualizacion_gate.h"

ActualizacionGate::ActualizacionGate(QWidget *child, int buildNumber, FueraDelModoIngreso fueraDelModoIngreso,
                                     QWidget *parent)
    : OverlayHost(child, parent), buildNumber_(buildNumber), fueraDelModoIngreso_(std::move(fueraDelModoIngreso)) {}
