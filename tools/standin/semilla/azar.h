#pragma once

// Repeatable choices for the demo data (the same catalogue and history on every first start;
// identifiers and passwords still come from the system's generator).

#include "core/rutas.h"
#include "core/tiempo.h"

#include <random>
#include <vector>

namespace standin {
class Almacen;
}

namespace standin::semilla {

class Azar {
public:
    explicit Azar(unsigned semilla) : generador_(semilla) {}
    int64_t entre(int64_t desde, int64_t hasta) { return std::uniform_int_distribution<int64_t>(desde, hasta)(generador_); }
    bool siEnCada(int veces) { return entre(1, veces) == 1; } // one time in `veces`
    template <typename T> const T &uno(const std::vector<T> &opciones) { return opciones[size_t(entre(0, int64_t(opciones.size()) - 1))]; }

private:
    std::mt19937 generador_;
};

// A valid EAN-13 barcode starting with 779 (Argentina).
std::string codigoDeBarras(Azar &azar);
// The moment `dias` days ago at hh:mm, business time.
tiempo::Instante haceDias(int dias, int hora, int minuto);

// The parts of the seed, in the order they run.
void sembrarCatalogo(Almacen &almacen, Azar &azar);
void sembrarPersonas(Almacen &almacen, Azar &azar, const Json &admin);
void sembrarHistoria(Almacen &almacen, Azar &azar, const std::vector<Json> &vendedores);
void sembrarRutinas(Almacen &almacen, const Json &admin);

} // namespace standin::semilla
