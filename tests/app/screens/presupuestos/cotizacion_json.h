/*
 * Gives the quote tests one complete sample answer as ordered JSON, in which a caller can replace
 * just the id and the number.
 */
#pragma once

// A quote in force as the service answers it, for the quote screens' tests.
#include <QtGlobal>

#include <nlohmann/json.hpp>

namespace test {

using OJson = nlohmann::ordered_json;

// The amounts agree with one another: 2 units at 4000 make the subtotal of 8000, and 800 off
// leaves 7200. Keep them in step when changing one.
inline OJson cotizacionJson(const char *id = "p1", qint64 numero = 7) {
    return {{"id", id},
            {"numero", numero},
            {"total", 7200},
            {"subtotal", 8000},
            {"descuento", 800},
            {"estado", "vigente"},
            {"created_at", "2025-03-01T15:00:00Z"},
            {"valido_hasta", "2025-03-31"},
            {"cliente_id", "c1"},
            {"cliente", {{"id", "c1"}, {"nombre", "Ana Pérez"}}},
            {"vendedor", {{"name", "Beto"}}},
            {"observaciones", "Entrega en 48 h"},
            {"items",
             {{{"articulo_id", "a1"}, {"articulo", {{"descripcion", "Proteína"}}}, {"cantidad", 2}, {"precio_unitario", 4000},
               {"subtotal", 8000}}}}};
}

} // namespace test
