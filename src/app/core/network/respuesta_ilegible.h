#pragma once

// A write the service answered 2xx with a body the client cannot read: it was recorded all the
// same. Its screen says so and reads again what the write touched; trying again is never needed.
//   co_return respuesta_ilegible::leer(answer, CompraModel::fromJson);

#include "core/json/json.h"

#include <stdexcept>
#include <string>
#include <utility>

class RespuestaIlegible : public std::runtime_error {
public:
    explicit RespuestaIlegible(const std::string &detalle)
        : std::runtime_error("Respuesta ilegible de una operación registrada: " + detalle) {}
};

namespace respuesta_ilegible {

// `leer(answer)`, where any failure to read it becomes a RespuestaIlegible.
template <typename Leer>
auto leer(const Json &answer, Leer &&lectura) -> decltype(lectura(answer)) {
    try {
        return std::forward<Leer>(lectura)(answer);
    } catch (const std::exception &e) {
        throw RespuestaIlegible(e.what());
    }
}

} // namespace respuesta_ilegible
