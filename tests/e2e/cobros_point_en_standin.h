#pragma once

// The stand-in's Point charges as its own paged list gives them, to tell which charges a test
// made.

#include "standin_process.h"

#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

namespace e2e {

// Every record of a paged list of the stand-in.
inline std::vector<nlohmann::json> todasLasPaginas(test::StandinProcess &standin, const std::string &ruta) {
    std::vector<nlohmann::json> lista;
    for (int pagina = 1;; ++pagina) {
        const nlohmann::json r = standin.get(ruta + "?page=" + std::to_string(pagina));
        for (const auto &x : r.at("data")) lista.push_back(x);
        if (pagina >= r.at("last_page").get<int>()) return lista;
    }
}

inline std::set<std::string> idsDeCobrosPoint(test::StandinProcess &standin) {
    std::set<std::string> ids;
    for (const auto &c : todasLasPaginas(standin, "/tenant/mercadopago/cobros")) ids.insert(c.at("id").get<std::string>());
    return ids;
}

// The charges made since `antes`.
inline std::vector<nlohmann::json> cobrosPointNuevos(test::StandinProcess &standin, const std::set<std::string> &antes) {
    std::vector<nlohmann::json> nuevos;
    for (const auto &c : todasLasPaginas(standin, "/tenant/mercadopago/cobros"))
        if (!antes.count(c.at("id").get<std::string>())) nuevos.push_back(c);
    return nuevos;
}

} // namespace e2e
