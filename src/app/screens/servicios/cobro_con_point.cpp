/*
 * Keeps one replaceable function that opens the terminal's charge dialog and forwards each charge
 * to it, so the membership screen does not depend on the dialog directly.
 */
#include "screens/servicios/cobro_con_point.h"

#include "screens/ventas/point_charge_dialog.h"

namespace cobro_con_point {
namespace {

// Created on first use, so registering works however early it happens.
Abrir &registrado() {
    static Abrir abrir;
    return abrir;
}

} // namespace

void registrar(Abrir abrir) { registrado() = std::move(abrir); }

void registrarDialogoDelPunto() {
    registrar([](QWidget *parent, qint64 totalCentavos, Seguimiento seguimiento, AlTerminar alTerminar) {
        PointChargeDialog::abrirSiguiendo(
            parent, totalCentavos,
            {.pendiente = std::move(seguimiento.pendiente), .alCambiar = std::move(seguimiento.alCambiar)},
            std::move(alTerminar));
    });
}

bool disponible() { return bool(registrado()); }

void abrir(QWidget *parent, qint64 totalCentavos, Seguimiento seguimiento, AlTerminar alTerminar) {
    if (!registrado()) {
        // The caller still gets its answer, within this same call.
        alTerminar(std::nullopt);
        return;
    }
    registrado()(parent, totalCentavos, std::move(seguimiento), std::move(alTerminar));
}

} // namespace cobro_con_point
