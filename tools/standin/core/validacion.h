#pragma once

// Reads a request body and gathers field errors; terminar() answers 422 with
// {"message": the first error, "errors": {key: [message, ...]}} when there is any.
//   Validacion v(p.cuerpo);
//   const int64_t monto = v.entero("monto", 1);
//   const std::string nota = v.texto("nota");
//   v.terminar();

#include "core/rutas.h"
#include "core/tiempo.h"

#include <initializer_list>
#include <optional>
#include <string>

namespace standin {

class Validacion {
public:
    explicit Validacion(const Json &cuerpo);

    // Required text, trimmed and not blank ("" when missing).
    std::string texto(const char *clave);
    // Text or null or missing; blank gives none.
    std::optional<std::string> textoOpcional(const char *clave);
    // Required integer (0 when missing), within the bounds.
    int64_t entero(const char *clave, std::optional<int64_t> minimo = std::nullopt,
                   std::optional<int64_t> maximo = std::nullopt);
    // Integer or null or missing, within the bounds.
    std::optional<int64_t> enteroOpcional(const char *clave, std::optional<int64_t> minimo = std::nullopt,
                                          std::optional<int64_t> maximo = std::nullopt);
    std::optional<double> numeroOpcional(const char *clave);
    std::optional<bool> booleanoOpcional(const char *clave);
    // Required text among `valores` ("" when missing or another value).
    std::string opcion(const char *clave, std::initializer_list<const char *> valores);
    std::optional<std::string> opcionOpcional(const char *clave, std::initializer_list<const char *> valores);
    // "YYYY-MM-DD" or null or missing.
    std::optional<tiempo::Dia> fechaOpcional(const char *clave);
    // A moment (ISO 8601) or null or missing.
    std::optional<tiempo::Instante> momentoOpcional(const char *clave);
    // Required list (an empty one when missing).
    const Json &lista(const char *clave);

    bool presente(const char *clave) const { return cuerpo_.is_object() && cuerpo_.contains(clave); }
    void error(const std::string &clave, const std::string &mensaje);
    bool hayErrores() const { return !errores_.empty(); }
    void terminar() const;

private:
    const Json *valor(const char *clave) const; // none for missing or null
    const Json &cuerpo_;
    Json errores_ = Json::object();
    std::string primero_;
};

std::string etiquetaDeCampo(const std::string &clave); // "monto_inicial" -> "monto inicial"
std::string recortar(const std::string &texto);

} // namespace standin
