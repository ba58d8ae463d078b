#pragma once

// What the point of sale's lock notice says, and which ways out it offers, while the sale in
// progress is held: a sale sent and not settled (being sent by this run, or of unknown
// outcome), or a Point charge approved or of unknown outcome.
//   const auto aviso = aviso_de_venta_retenida::de(enCurso, controllerIsLoading, dialogOpen);

#include "controllers/venta_en_curso.h"

#include <QString>

namespace aviso_de_venta_retenida {

struct Aviso {
    bool visible = false;
    QString texto;
    bool vaciar = false;   // give up a sale whose Point charge was approved
    bool reenviar = false; // "Enviar de nuevo" and "Guardar sin conexión"
};

// `enviando`: this run is sending a sale now; `siguiendoCobroPoint`: the Point charge dialog is
// open and tells itself how the charge goes.
Aviso de(const VentaEnCurso &enCurso, bool enviando, bool siguiendoCobroPoint);

} // namespace aviso_de_venta_retenida
