#include "core/validacion.h"

namespace standin {

namespace {

// lista returns a reference, so its failure cases need an object that outlives the call.
const Json kListaVacia = Json::array();

std::string campo(const char *clave) { return "El campo " + etiquetaDeCampo(clave); }

} // namespace

std::string etiquetaDeCampo(const std::string &clave) {
    std::string out = clave;
    for (char &c : out)
        if (c == '_' || c == '.') c = ' ';
    return out;
}

std::string recortar(const std::string &texto) {
    const auto inicio = texto.find_first_not_of(" \t\r\n");
    // Text made only of blanks gives an empty string; otherwise "  hola " has its ends at 2 and 5,
    // which gives 4 characters.
    if (inicio == std::string::npos) return {};
    const auto fin = texto.find_last_not_of(" \t\r\n");
    return texto.substr(inicio, fin - inicio + 1);
}

Validacion::Validacion(const Json &cuerpo) : cuerpo_(cuerpo) {
    // The body is held by reference and must outlive this object. When it is not an object, valor
    // finds nothing, so required fields add their own errors after this one.
    if (!cuerpo_.is_object()) error("cuerpo", "Se esperaba un objeto JSON.");
}

const Json *Validacion::valor(const char *clave) const {
    if (!cuerpo_.is_object()) return nullptr;
    const auto it = cuerpo_.find(clave);
    if (it == cuerpo_.end() || it->is_null()) return nullptr;
    return &*it;
}

void Validacion::error(const std::string &clave, const std::string &mensaje) {
    // Keeps the first message in call order, whatever order errores_ gives its keys.
    if (primero_.empty()) primero_ = mensaje;
    errores_[clave].push_back(mensaje);
}

void Validacion::terminar() const {
    if (errores_.empty()) return;
    std::string mensaje = primero_;
    size_t total = 0;
    for (const auto &[clave, lista] : errores_.items()) total += lista.size();
    // Two errors give "(y 1 error más)" and three give "(y 2 errores más)"; several messages under
    // one key each count.
    if (total > 1) mensaje += " (y " + std::to_string(total - 1) + (total == 2 ? " error más)" : " errores más)");
    throw Rechazo(422, Json{{"message", mensaje}, {"errors", errores_}});
}

std::string Validacion::texto(const char *clave) {
    const auto t = textoOpcional(clave);
    // A value of the wrong type has already been reported by textoOpcional; the contains test
    // avoids calling it missing as well.
    if (!t && !errores_.contains(clave)) error(clave, campo(clave) + " es obligatorio.");
    return t.value_or(std::string());
}

std::optional<std::string> Validacion::textoOpcional(const char *clave) {
    const Json *v = valor(clave);
    if (!v) return std::nullopt;
    if (!v->is_string()) {
        error(clave, campo(clave) + " debe ser un texto.");
        return std::nullopt;
    }
    std::string t = recortar(v->get<std::string>());
    if (t.empty()) return std::nullopt;
    if (t.size() > 255) error(clave, campo(clave) + " no puede tener más de 255 caracteres.");
    return t;
}

int64_t Validacion::entero(const char *clave, std::optional<int64_t> minimo, std::optional<int64_t> maximo) {
    // Presence is tested apart, so a value that is out of range gets its own message and not the
    // "obligatorio" one too.
    if (!valor(clave)) {
        error(clave, campo(clave) + " es obligatorio.");
        return 0;
    }
    return enteroOpcional(clave, minimo, maximo).value_or(0);
}

std::optional<int64_t> Validacion::enteroOpcional(const char *clave, std::optional<int64_t> minimo,
                                                  std::optional<int64_t> maximo) {
    const Json *v = valor(clave);
    if (!v) return std::nullopt;
    // Values above INT64_MAX are stored unsigned and would turn negative in the conversion below.
    // A number written as 3.0 is a float to the parser and is refused.
    if (!v->is_number_integer() || (v->is_number_unsigned() && v->get<uint64_t>() > uint64_t(INT64_MAX))) {
        error(clave, campo(clave) + " debe ser un número entero.");
        return std::nullopt;
    }
    const int64_t n = v->get<int64_t>();
    if (minimo && n < *minimo) {
        error(clave, campo(clave) + " debe ser al menos " + std::to_string(*minimo) + ".");
        return std::nullopt;
    }
    if (maximo && n > *maximo) {
        error(clave, campo(clave) + " no puede ser mayor que " + std::to_string(*maximo) + ".");
        return std::nullopt;
    }
    return n;
}

std::optional<double> Validacion::numeroOpcional(const char *clave) {
    const Json *v = valor(clave);
    if (!v) return std::nullopt;
    if (!v->is_number()) {
        error(clave, campo(clave) + " debe ser un número.");
        return std::nullopt;
    }
    return v->get<double>();
}

std::optional<bool> Validacion::booleanoOpcional(const char *clave) {
    const Json *v = valor(clave);
    if (!v) return std::nullopt;
    if (!v->is_boolean()) {
        error(clave, campo(clave) + " debe ser verdadero o falso.");
        return std::nullopt;
    }
    return v->get<bool>();
}

std::string Validacion::opcion(const char *clave, std::initializer_list<const char *> valores) {
    if (!valor(clave)) {
        error(clave, campo(clave) + " es obligatorio.");
        return {};
    }
    return opcionOpcional(clave, valores).value_or(std::string());
}

std::optional<std::string> Validacion::opcionOpcional(const char *clave, std::initializer_list<const char *> valores) {
    const Json *v = valor(clave);
    if (!v) return std::nullopt;
    if (v->is_string())
        for (const char *opcion : valores)
            if (v->get<std::string>() == opcion) return std::string(opcion);
    // Reached both by text outside the list and by values that are not text.
    error(clave, "El valor elegido para " + etiquetaDeCampo(clave) + " no es válido.");
    return std::nullopt;
}

std::optional<tiempo::Dia> Validacion::fechaOpcional(const char *clave) {
    const Json *v = valor(clave);
    if (!v) return std::nullopt;
    const auto dia = v->is_string() ? tiempo::leerFecha(v->get<std::string>()) : std::nullopt;
    if (!dia) error(clave, campo(clave) + " debe ser una fecha AAAA-MM-DD.");
    return dia;
}

std::optional<tiempo::Instante> Validacion::momentoOpcional(const char *clave) {
    const Json *v = valor(clave);
    if (!v) return std::nullopt;
    const auto t = v->is_string() ? tiempo::leerIso(v->get<std::string>()) : std::nullopt;
    if (!t) error(clave, campo(clave) + " debe ser una fecha y hora ISO 8601.");
    return t;
}

const Json &Validacion::lista(const char *clave) {
    const Json *v = valor(clave);
    if (!v) {
        error(clave, campo(clave) + " es obligatorio.");
        return kListaVacia;
    }
    if (!v->is_array()) {
        error(clave, campo(clave) + " debe ser una lista.");
        return kListaVacia;
    }
    // Refers into the request body itself, so it is valid only as long as that body is.
    return *v;
}

} // namespace standin
