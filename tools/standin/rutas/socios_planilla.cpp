// The member spreadsheet: the export as CSV and the import of a CSV (";" or "," between
// fields), first as a dry run that reports what would be loaded, then for real. A row's
// plan and expiry give the member a membership without a sale.
#include "core/almacen.h"
#include "core/secretos.h"
#include "negocio/clientes.h"
#include "negocio/membresias.h"
#include "negocio/usuarios.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace standin::socios_planilla {

const char *const kColumnas[] = {"nombre", "dni", "telefono", "email", "direccion", "fecha_nacimiento", "servicio",
                                 "vence", "observaciones"};

std::string campoCsv(const std::string &valor) {
    if (valor.find_first_of(";\"\r\n") == std::string::npos) return valor;
    std::string out = "\"";
    for (char c : valor) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// "YYYY-MM-DD" as "DD/MM/YYYY"; anything else as it is.
std::string fechaDePlanilla(const std::string &iso) {
    if (iso.size() != 10) return iso;
    return iso.substr(8, 2) + "/" + iso.substr(5, 2) + "/" + iso.substr(0, 4);
}

// "DD/MM/YYYY" (or "YYYY-MM-DD") as a day.
std::optional<tiempo::Dia> leerFechaDePlanilla(const std::string &texto) {
    if (texto.size() == 10 && texto[2] == '/' && texto[5] == '/')
        return tiempo::leerFecha(texto.substr(6, 4) + "-" + texto.substr(3, 2) + "-" + texto.substr(0, 2));
    return tiempo::leerFecha(texto);
}

Respuesta exportar(const Peticion &, Almacen &almacen) {
    std::string csv = "\xEF\xBB\xBF";
    for (size_t i = 0; i < std::size(kColumnas); ++i) csv += (i ? ";" : "") + std::string(kColumnas[i]);
    csv += "\r\n";
    std::vector<Json> socios;
    for (Json &c : almacen.todos(clientes::kTipo))
        if (c.value("es_socio", false)) socios.push_back(std::move(c));
    std::stable_sort(socios.begin(), socios.end(),
                     [](const Json &a, const Json &b) { return texto(a, "nombre") < texto(b, "nombre"); });
    for (const Json &s : socios) {
        std::optional<Json> ultima;
        for (const Json &m : membresias::delSocio(almacen, s.at("id")))
            if (texto(m, "estado") != "cancelada" && (!ultima || m.at("vence") > ultima->at("vence"))) ultima = m;
        const std::string fila[] = {texto(s, "nombre"),
                                    texto(s, "dni"),
                                    texto(s, "telefono"),
                                    texto(s, "email"),
                                    texto(s, "direccion"),
                                    fechaDePlanilla(texto(s, "fecha_nacimiento")),
                                    ultima ? texto(*ultima, "servicio_nombre") : "",
                                    ultima ? fechaDePlanilla(texto(*ultima, "vence")) : "",
                                    texto(s, "observaciones")};
        for (size_t i = 0; i < std::size(fila); ++i) csv += (i ? ";" : "") + campoCsv(fila[i]);
        csv += "\r\n";
    }
    return Respuesta::crudo(csv, "text/csv; charset=utf-8");
}

// One line split at `separador`, with quoted fields.
std::vector<std::string> camposDe(const std::string &linea, char separador) {
    std::vector<std::string> out(1);
    bool comillas = false;
    for (size_t i = 0; i < linea.size(); ++i) {
        const char c = linea[i];
        if (comillas) {
            if (c == '"' && i + 1 < linea.size() && linea[i + 1] == '"') {
                out.back() += '"';
                ++i;
            } else if (c == '"') {
                comillas = false;
            } else {
                out.back() += c;
            }
        } else if (c == '"') {
            comillas = true;
        } else if (c == separador) {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    for (std::string &f : out) {
        const auto inicio = f.find_first_not_of(" \t");
        const auto fin = f.find_last_not_of(" \t");
        f = inicio == std::string::npos ? "" : f.substr(inicio, fin - inicio + 1);
    }
    return out;
}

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
    const bool simular = !simularParte || simularParte->contenido != "0";

    std::string contenido = archivo->contenido;
    if (contenido.rfind("\xEF\xBB\xBF", 0) == 0) contenido.erase(0, 3);
    std::istringstream lineas(contenido);
    std::string linea;
    std::getline(lineas, linea);
    if (!linea.empty() && linea.back() == '\r') linea.pop_back();
    const char separador = linea.find(';') != std::string::npos ? ';' : ',';
    std::map<std::string, size_t> columna;
    const auto cabecera = camposDe(linea, separador);
    for (size_t i = 0; i < cabecera.size(); ++i) columna[cabecera[i]] = i;
    if (!columna.count("nombre") || !columna.count("dni"))
        throw invalido("archivo", "La planilla necesita las columnas nombre y dni.");

    std::map<std::string, Json> servicios;
    for (Json &s : almacen.todos(membresias::kTipoServicio)) servicios[texto(s, "nombre")] = std::move(s);
    std::map<std::string, bool> dnis;
    for (const Json &c : almacen.todos(clientes::kTipo)) dnis[texto(c, "dni")] = true;

    Informe informe;
    int64_t numero = 1;
    const tiempo::Dia hoy = tiempo::hoy();
    while (std::getline(lineas, linea)) {
        ++numero;
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        if (linea.find_first_not_of(" ;,\t") == std::string::npos) continue;
        const auto campos = camposDe(linea, separador);
        const auto valor = [&](const char *clave) {
            const auto it = columna.find(clave);
            return it != columna.end() && it->second < campos.size() ? campos[it->second] : std::string();
        };
        const std::string nombreSocio = valor("nombre"), dni = valor("dni");
        if (nombreSocio.empty()) {
            informe.error(numero, "Falta el nombre.");
            continue;
        }
        if (dni.empty()) {
            informe.error(numero, "Falta el DNI.");
            continue;
        }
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
        socio["fecha_nacimiento"] = nullptr;
        if (const std::string n = valor("fecha_nacimiento"); !n.empty()) {
            if (const auto dia = leerFechaDePlanilla(n)) socio["fecha_nacimiento"] = tiempo::fecha(*dia);
            else informe.aviso(numero, "La fecha de nacimiento no se entiende: se carga sin ella.");
        }
        ++informe.nuevos;
        std::optional<Json> membresia;
        const std::string servicio = valor("servicio"), vence = valor("vence");
        if (!servicio.empty()) {
            const auto s = servicios.find(servicio);
            const auto dia = leerFechaDePlanilla(vence);
            if (s == servicios.end())
                informe.aviso(numero, "No hay un servicio llamado " + servicio + ": se carga sin servicio.");
            else if (!dia)
                informe.aviso(numero, "Falta el vencimiento de " + servicio + ": se carga sin servicio.");
            else
                membresia = Json{{"id", secretos::uuid()},
                                 {"socio_id", socio.at("id")},
                                 {"servicio_id", s->second.at("id")},
                                 {"servicio_nombre", servicio},
                                 {"precio", 0},
                                 {"inicio", tiempo::fecha(std::min(hoy, *dia))},
                                 {"vence", tiempo::fecha(*dia)},
                                 {"estado", "activa"},
                                 {"congelada_desde", nullptr},
                                 {"venta_id", nullptr},
                                 {"created_at", tiempo::iso(tiempo::ahora())}};
            if (membresia && *dia >= hoy) ++informe.conServicio;
        }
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
