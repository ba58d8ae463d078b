// The member spreadsheet: the export as CSV and the import of a CSV (";" or "," between
// fields), first as a dry run that reports what would be loaded, then for real. A row's
// plan and expiry give the member a membership without a sale.
#include "core/almacen.h"
#include "core/csv.h"
#include "core/secretos.h"
#include "negocio/clientes.h"
#include "negocio/membresias.h"
#include "negocio/usuarios.h"

#include <algorithm>
#include <map>

namespace standin::socios_planilla {

// Turns members into CSV rows and CSV rows into members, with these columns in this order for the
// export. The import finds columns by their header, so their order there is free, and it needs
// only nombre and dni. Each row is checked, then matched against the known DNIs and plans, and
// counted in an Informe; a bad row is reported and the rest go on. The dry run takes the same path
// and stops just before saving.
const char *const kColumnas[] = {"nombre", "dni", "telefono", "email", "direccion", "fecha_nacimiento", "servicio",
                                 "vence", "observaciones"};

// "YYYY-MM-DD" as "DD/MM/YYYY"; anything else as it is.
std::string fechaDePlanilla(const std::string &iso) {
    if (iso.size() != 10) return iso;
    return iso.substr(8, 2) + "/" + iso.substr(5, 2) + "/" + iso.substr(0, 4);
}

// "DD/MM/YYYY" (or "YYYY-MM-DD") as a day.
std::optional<tiempo::Dia> leerFechaDePlanilla(const std::string &texto) {
    // Checking the length and both slashes first makes the slices below valid. "05/03/2024" is
    // passed on as "2024-03-05", and leerFecha decides whether that day exists.
    if (texto.size() == 10 && texto[2] == '/' && texto[5] == '/')
        return tiempo::leerFecha(texto.substr(6, 4) + "-" + texto.substr(3, 2) + "-" + texto.substr(0, 2));
    return tiempo::leerFecha(texto);
}

Respuesta exportar(const Peticion &, Almacen &almacen) {
    // The file opens with the UTF-8 byte order mark, by which spreadsheet programs recognise the
    // encoding. importar removes it again, or it would stick to the first header name.
    std::string csv = "\xEF\xBB\xBF";
    for (size_t i = 0; i < std::size(kColumnas); ++i) csv += (i ? ";" : "") + std::string(kColumnas[i]);
    csv += "\r\n";
    std::vector<Json> socios;
    for (Json &c : almacen.todos(clientes::kTipo))
        if (c.value("es_socio", false)) socios.push_back(std::move(c));
    std::stable_sort(socios.begin(), socios.end(),
                     [](const Json &a, const Json &b) { return texto(a, "nombre") < texto(b, "nombre"); });
    for (const Json &s : socios) {
        // A member has one row, so only the membership that ends last is written, leaving out
        // cancelled ones. Without one, both plan columns stay empty.
        std::optional<Json> ultima;
        for (const Json &m : membresias::delSocio(almacen, s.at("id")))
            if (texto(m, "estado") != "cancelada" && (!ultima || m.at("vence") > ultima->at("vence"))) ultima = m;
        // The values must follow the order of kColumnas, since nothing but the position ties a
        // value to its header.
        const std::string fila[] = {texto(s, "nombre"),
                                    texto(s, "dni"),
                                    texto(s, "telefono"),
                                    texto(s, "email"),
                                    texto(s, "direccion"),
                                    fechaDePlanilla(texto(s, "fecha_nacimiento")),
                                    ultima ? texto(*ultima, "servicio_nombre") : "",
                                    ultima ? fechaDePlanilla(texto(*ultima, "vence")) : "",
                                    texto(s, "observaciones")};
        for (size_t i = 0; i < std::size(fila); ++i) csv += (i ? ";" : "") + csv::campo(fila[i], ';');
        csv += "\r\n";
    }
    return Respuesta::crudo(csv, "text/csv; charset=utf-8");
}

// A DNI: digits only (dots and spaces between them allowed), 6 to 9 of them; the digits.
std::optional<std::string> dniValido(const std::string &texto) {
    // "30.123.456" gives "30123456", while "12.345" is refused for having five digits. The result
    // is the form that gets stored and compared, so the same number with and without dots counts
    // as one member.
    std::string digitos;
    for (char c : texto) {
        if (c >= '0' && c <= '9')
            digitos += c;
        else if (c != '.' && c != ' ')
            return std::nullopt;
    }
    if (digitos.size() < 6 || digitos.size() > 9) return std::nullopt;
    return digitos;
}

// One "@" between a name and a domain with a dot, no spaces.
bool emailValido(const std::string &texto) {
    const auto arroba = texto.find('@');
    if (arroba == std::string::npos || arroba == 0 || texto.find('@', arroba + 1) != std::string::npos) return false;
    if (texto.find_first_of(" \t;,<>") != std::string::npos) return false;
    const std::string dominio = texto.substr(arroba + 1);
    const auto punto = dominio.find('.');
    // "ana@club" fails for lack of a dot. The order of the tests matters: with an empty domain, as
    // in "ana@", no dot is found and back() is not reached, which would be undefined on an empty
    // string.
    return punto != std::string::npos && punto > 0 && dominio.back() != '.' && dominio.find("..") == std::string::npos;
}

// A plan's name to compare: white space collapsed, case folded (ASCII and the accented Latin-1
// capitals).
std::string claveDeNombre(const std::string &nombre) {
    std::string out;
    // A space is only remembered here and written before the next visible character. That drops it
    // at both ends and joins runs: "  Pase   LIBRE " becomes "pase libre".
    bool espacio = false;
    for (size_t i = 0; i < nombre.size(); ++i) {
        auto c = static_cast<unsigned char>(nombre[i]);
        // The no-break space takes two bytes in UTF-8, C2 A0, so both must match and the second
        // one is skipped too.
        const bool nbsp = c == 0xC2 && i + 1 < nombre.size() && static_cast<unsigned char>(nombre[i + 1]) == 0xA0;
        if (c == ' ' || c == '\t' || nbsp) {
            if (nbsp) ++i;
            espacio = !out.empty();
            continue;
        }
        if (espacio) out += ' ';
        espacio = false;
        if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c + 32);
        out += static_cast<char>(c);
        if (c == 0xC3 && i + 1 < nombre.size()) {
            auto siguiente = static_cast<unsigned char>(nombre[++i]);
            // In UTF-8 the accented capitals are C3 followed by 80 to 9E, and their small letters
            // lie 20 (hex) higher: "É", C3 89, becomes "é", C3 A9. 97 is left out because it is
            // the multiplication sign, not a letter.
            if (siguiente >= 0x80 && siguiente <= 0x9E && siguiente != 0x97) siguiente = static_cast<unsigned char>(siguiente + 0x20);
            out += static_cast<char>(siguiente);
        }
    }
    return out;
}

// The result of one import. The counters take in every problem, but each list keeps only the first
// 20, so with 50 bad rows cantidadErrores is 50 and errores has 20 entries. An error means the row
// is not loaded; a warning means it is loaded with something missing.
struct Informe {
    int64_t nuevos = 0, conServicio = 0, yaExistian = 0;
    Json errores = Json::array(), avisos = Json::array();
    int64_t cantidadErrores = 0, cantidadAvisos = 0;

    void error(int64_t fila, const std::string &motivo) {
        ++cantidadErrores;
        if (errores.size() < 20) errores.push_back(Json{{"fila", fila}, {"motivo", motivo}});
    }
    void aviso(int64_t fila, const std::string &motivo) {
        ++cantidadAvisos;
        if (avisos.size() < 20) avisos.push_back(Json{{"fila", fila}, {"motivo", motivo}});
    }
};

Respuesta importar(const Peticion &p, Almacen &almacen) {
    const Parte *archivo = p.parte("archivo");
    if (!archivo || archivo->contenido.empty()) throw invalido("archivo", "Elegí una planilla para importar.");
    const std::string nombre = archivo->archivo;
    if (nombre.size() >= 5 && nombre.substr(nombre.size() - 5) == ".xlsx")
        throw invalido("archivo", "Este servicio de prueba lee solo planillas CSV. Guardala como CSV y probá de nuevo.");
    const Parte *simularParte = p.parte("simular");
    // Only a "simular" part that is exactly "0" saves anything; a missing part or another value
    // makes a dry run.
    const bool simular = !simularParte || simularParte->contenido != "0";

    std::string contenido = csv::comoUtf8(archivo->contenido);
    if (contenido.rfind("\xEF\xBB\xBF", 0) == 0) contenido.erase(0, 3);
    const std::string primeraLinea = contenido.substr(0, contenido.find_first_of("\r\n"));
    // The header line alone decides the separator: one ";" in it is enough, otherwise it is a
    // comma.
    const char separador = primeraLinea.find(';') != std::string::npos ? ';' : ',';
    const auto registros = csv::leer(contenido, separador);
    // Header names must match exactly. If one is repeated, the column furthest to the right is
    // used.
    std::map<std::string, size_t> columna;
    if (!registros.empty())
        for (size_t i = 0; i < registros[0].size(); ++i) columna[registros[0][i]] = i;
    if (!columna.count("nombre") || !columna.count("dni"))
        throw invalido("archivo", "La planilla necesita las columnas nombre y dni.");

    std::map<std::string, Json> servicios;
    for (Json &s : almacen.todos(membresias::kTipoServicio)) {
        // The key first: the assignment takes its value (moved from `s`) before the key is read.
        const std::string clave = claveDeNombre(texto(s, "nombre"));
        servicios[clave] = std::move(s);
    }
    std::map<std::string, bool> dnis;
    // Clients who are not members count as well, so their DNI is not loaded a second time.
    for (const Json &c : almacen.todos(clientes::kTipo)) dnis[texto(c, "dni")] = true;

    Informe informe;
    const tiempo::Dia hoy = tiempo::hoy();
    for (size_t r = 1; r < registros.size(); ++r) {
        // The row number as a spreadsheet shows it: the header is row 1, so r = 1 is row 2. Blank
        // rows are skipped but still counted.
        const int64_t numero = static_cast<int64_t>(r) + 1;
        const auto &campos = registros[r];
        if (std::all_of(campos.begin(), campos.end(), [](const std::string &c) { return c.empty(); })) continue;
        // A column that is absent and a row too short to reach it both read as empty text.
        const auto valor = [&](const char *clave) {
            const auto it = columna.find(clave);
            return it != columna.end() && it->second < campos.size() ? campos[it->second] : std::string();
        };
        const std::string nombreSocio = valor("nombre");
        if (nombreSocio.empty()) {
            informe.error(numero, "Falta el nombre.");
            continue;
        }
        if (valor("dni").empty()) {
            informe.error(numero, "Falta el DNI.");
            continue;
        }
        const auto dniLeido = dniValido(valor("dni"));
        if (!dniLeido) {
            informe.error(numero, "El DNI " + valor("dni") + " no es válido: van solo números.");
            continue;
        }
        const std::string dni = *dniLeido;
        if (const std::string email = valor("email"); !email.empty() && !emailValido(email)) {
            informe.error(numero, "El email " + email + " no es válido.");
            continue;
        }
        // A known DNI is not an error, just counted. Adding it to the map right after makes a
        // repeat further down the same file count too, in a dry run as well. This comes after the
        // checks, so a rejected row does not use up its DNI.
        if (dnis.count(dni)) {
            ++informe.yaExistian;
            continue;
        }
        dnis[dni] = true;
        Json socio{{"id", secretos::uuid()},           {"es_socio", true},  {"nombre", nombreSocio},
                   {"dni", dni},                       {"dni_cuit", dni},   {"condicion_iva", "consumidor_final"},
                   {"activo", true},                   {"porcentaje_descuento", 0}, {"version", 1},
                   {"created_at", tiempo::iso(tiempo::ahora())}};
        for (const char *clave : {"telefono", "email", "direccion", "observaciones"}) {
            const std::string v = valor(clave);
            socio[clave] = v.empty() ? Json() : Json(v);
        }
        // The key is set to null first, so a date that cannot be read gives a warning and a member
        // without it.
        socio["fecha_nacimiento"] = nullptr;
        if (const std::string n = valor("fecha_nacimiento"); !n.empty()) {
            if (const auto dia = leerFechaDePlanilla(n)) socio["fecha_nacimiento"] = tiempo::fecha(*dia);
            else informe.aviso(numero, "La fecha de nacimiento no se entiende: se carga sin ella.");
        }
        ++informe.nuevos;
        std::optional<Json> membresia;
        const std::string servicio = valor("servicio"), vence = valor("vence");
        if (!servicio.empty()) {
            const auto s = servicios.find(claveDeNombre(servicio));
            const auto dia = leerFechaDePlanilla(vence);
            if (s == servicios.end())
                informe.aviso(numero, "No hay un servicio llamado " + servicio + ": se carga sin servicio.");
            else if (!dia)
                informe.aviso(numero, "Falta el vencimiento de " + servicio + ": se carga sin servicio.");
            else
                membresia = Json{{"id", secretos::uuid()},
                                 {"socio_id", socio.at("id")},
                                 {"servicio_id", s->second.at("id")},
                                 {"servicio_nombre", s->second.at("nombre")},
                                 {"precio", 0},
                                 {"inicio", tiempo::fecha(std::min(hoy, *dia))},
                                 {"vence", tiempo::fecha(*dia)},
                                 {"estado", "activa"},
                                 {"congelada_desde", nullptr},
                                 {"venta_id", nullptr},
                                 {"created_at", tiempo::iso(tiempo::ahora())}};
            // A membership already expired is still saved with the member; it is just not counted
            // here.
            if (membresia && *dia >= hoy) ++informe.conServicio;
        }
        // Everything above only counts and builds, so both modes report the same figures for the
        // same file and stored data. Saving must stay below this line.
        if (simular) continue;
        almacen.guardar(clientes::kTipo, socio);
        membresias::anotarCambio(almacen, socio.at("id"), "creado", "ficha", Json::object(), p.usuario, nombreSocio);
        if (membresia) almacen.guardar(membresias::kTipo, *membresia);
    }
    return Respuesta::json(Json{{"nuevos", informe.nuevos},
                                {"con_servicio", informe.conServicio},
                                {"ya_existian", informe.yaExistian},
                                {"cantidad_errores", informe.cantidadErrores},
                                {"errores", informe.errores},
                                {"cantidad_avisos", informe.cantidadAvisos},
                                {"avisos", informe.avisos}});
}

STANDIN_RUTAS(socios_planilla) {
    rutas.get("/gimnasio/socios/exportar", usuarios::conPermiso("modificar_socios", exportar));
    rutas.post("/gimnasio/socios/importar", usuarios::conPermiso("modificar_socios", importar));
}

} // namespace standin::socios_planilla
