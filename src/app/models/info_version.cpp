/*
 * Turns the published version data into an InfoVersion or nothing: a failed read and a refused
 * download address both end as an empty optional, so callers handle a single kind of failure.
 */
#include "models/info_version.h"

#include "core/json/json_read.h"
#include "core/platform/enlace_externo.h"

bool InfoVersion::esDireccionSegura(const QString &address) { return enlace_externo::esSeguro(address); }

std::optional<InfoVersion> InfoVersion::desdeJson(const Json &body) {
    try {
        const Json &o = json_read::object(body);
        InfoVersion info;
        info.version = json_read::text(o, "version");
        info.ultimaBuild = json_read::integer(o, "ultima_build");
        info.urlDescarga = json_read::text(o, "url_descarga");
        info.minimaBuild = json_read::optInteger(o, "minima_build");
        if (!esDireccionSegura(info.urlDescarga)) return std::nullopt;
        // Looked up without json_read, so a number or null here leaves the notes unset instead of
        // discarding the whole answer.
        const auto notas = o.find("notas");
        if (notas != o.end() && notas->is_string()) {
            const QString texto = QString::fromStdString(notas->get<std::string>()).trimmed();
            if (!texto.isEmpty()) info.notas = texto;
        }
        return info;
    } catch (const json_read::TypeError &) {
        return std::nullopt;
    }
}
