#pragma once

// Records as the service sends them, for the benchmark programs.

#include <nlohmann/json.hpp>

#include <QString>

#include <string>

namespace datos {

using OJson = nlohmann::ordered_json;

// "Proteína sabor 7 1 kg": fifty flavours, so a search of a few letters matches many.
inline QString descripcion(int i) { return QStringLiteral("Proteína sabor %1 1 kg").arg(i % 50); }

// `n` articles of the pull's "changes", every tenth with a promotion.
inline OJson articulos(int n) {
    OJson list = OJson::array();
    for (int i = 0; i < n; ++i) {
        const std::string id = "art-" + std::to_string(i);
        list.push_back({{"id", id},
                        {"codigo_barras", "779" + std::to_string(1000000000 + i)},
                        {"codigo_interno", "INT-" + std::to_string(i)},
                        {"descripcion", descripcion(i).toStdString()},
                        {"marca", "Marca " + std::to_string(i % 40)},
                        {"rubro", "Rubro " + std::to_string(i % 12)},
                        {"imagen_url", nullptr},
                        {"precio_costo", 100000 + i},
                        {"precio_venta", 150000 + i},
                        {"precio_promocional", i % 10 == 0 ? OJson(139999.5) : OJson(nullptr)},
                        {"promocion_desde", i % 10 == 0 ? OJson("2026-03-01") : OJson(nullptr)},
                        {"promocion_hasta", i % 10 == 0 ? OJson("2026-03-31T23:59:59.000000Z") : OJson(nullptr)},
                        {"activo", true},
                        {"stock_actual", i % 30},
                        {"version", 3},
                        {"updated_at", "2026-03-07T12:00:00.000000Z"}});
    }
    return list;
}

} // namespace datos
