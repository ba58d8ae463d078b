#pragma once

// What a form shows after its save failed: for an error answer the answer's field errors (under
// the fields) and its message; for a request without an answer no field errors and
// "No se pudo conectar. Revisá tu conexión."; for any other failure its text.
//   const FallaDeGuardado falla = FallaDeGuardado::de(error);
//   errores_ = falla.errores;  snack_bar::show(this, falla.mensaje);

#include "core/network/validation_errors.h"

#include <exception>
#include <optional>

struct FallaDeGuardado {
    std::optional<ValidationErrors> errores;
    QString mensaje;

    static FallaDeGuardado de(std::exception_ptr error);
};
