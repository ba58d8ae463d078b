/*
 * Filters, orders and pages lists of Json records in memory, from what the request's query asks.
 * coincide and dentroDe test one record at a time, masNuevosPrimero sorts in place, and pagina has
 * to come last, since its total and last_page count the items it is handed. Search text is folded
 * by plegar on both sides before comparing.
 */
#include "negocio/listas.h"

#include "core/validacion.h"

#include <algorithm>

namespace standin::listas {

namespace {

// Lower case without accents, for Spanish text in UTF-8.
std::string plegar(const std::string &s) {
    static const std::pair<const char *, char> acentos[] = {
        {"á", 'a'}, {"é", 'e'}, {"í", 'i'}, {"ó", 'o'}, {"ú", 'u'}, {"ü", 'u'}, {"ñ", 'n'},
        {"Á", 'a'}, {"É", 'e'}, {"Í", 'i'}, {"Ó", 'o'}, {"Ú", 'u'}, {"Ü", 'u'}, {"Ñ", 'n'}};
    std::string out;
    for (size_t i = 0; i < s.size();) {
        bool hecho = false;
        for (const auto &[acento, letra] : acentos) {
            // These accented letters take two bytes in UTF-8, so two bytes are compared and
            // skipped together; other bytes go through tolower one at a time.
            if (s.compare(i, 2, acento) == 0) {
                out.push_back(letra);
                i += 2;
                hecho = true;
                break;
            }
        }
        if (!hecho) out.push_back(char(std::tolower(static_cast<unsigned char>(s[i++]))));
    }
    return out;
}

} // namespace

int64_t paginaPedida(const Peticion &p) {
    const auto texto = p.query("page");
    if (!texto) return 1;
    try {
        // Zero and negative pages become 1, which keeps the first index in pagina from going below
        // zero.
        return std::max<int64_t>(1, std::stoll(*texto));
    } catch (const std::exception &) {
        return 1;
    }
}

Json pagina(std::vector<Json> items, int64_t numero, int64_t porPagina) {
    const int64_t total = int64_t(items.size());
    // Rounds up: 41 items at 20 a page give (41 + 19) / 20 = 3. An empty list still has one page.
    const int64_t ultima = std::max<int64_t>(1, (total + porPagina - 1) / porPagina);
    Json data = Json::array();
    // A page past the last starts beyond total, so data stays an empty array.
    for (int64_t i = (numero - 1) * porPagina; i < std::min(total, numero * porPagina); ++i)
        data.push_back(std::move(items[size_t(i)]));
    return Json{{"data", data}, {"current_page", numero}, {"last_page", ultima}, {"per_page", porPagina}, {"total", total}};
}

bool contiene(const std::string &texto, const std::string &buscado) {
    return plegar(texto).find(plegar(buscado)) != std::string::npos;
}

bool coincide(const Json &registro, const Peticion &p, std::initializer_list<const char *> claves) {
    const std::string buscado = recortar(p.query("search").value_or(""));
    if (buscado.empty()) return true;
    for (const char *clave : claves) {
        const auto it = registro.find(clave);
        if (it != registro.end() && it->is_string() && contiene(it->get<std::string>(), buscado)) return true;
    }
    return false;
}

std::pair<tiempo::Dia, tiempo::Dia> rangoPedido(const Peticion &p) {
    const auto desde = tiempo::leerFecha(p.query("desde").value_or(""));
    const auto hasta = tiempo::leerFecha(p.query("hasta").value_or(""));
    if (!desde) throw invalido("desde", "El campo desde debe ser una fecha AAAA-MM-DD.");
    if (!hasta) throw invalido("hasta", "El campo hasta debe ser una fecha AAAA-MM-DD.");
    if (*hasta < *desde) throw invalido("hasta", "El período termina antes de empezar.");
    return {*desde, *hasta};
}

bool dentroDe(const Json &registro, std::pair<tiempo::Dia, tiempo::Dia> rango) {
    const std::string creado = texto(registro, "created_at");
    // Half-open range: the end is the start of the day after the last, so that whole last day
    // counts.
    return creado >= tiempo::iso(tiempo::inicio(rango.first)) &&
           creado < tiempo::iso(tiempo::inicio(rango.second + std::chrono::days(1)));
}

void masNuevosPrimero(std::vector<Json> &items) {
    // The stable sort keeps records with equal created_at in their incoming order.
    std::stable_sort(items.begin(), items.end(), [](const Json &a, const Json &b) {
        return texto(a, "created_at") > texto(b, "created_at");
    });
}

} // namespace standin::listas
