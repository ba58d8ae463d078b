// The catalogue: search, one article, create and edit, barcode lookup, stock adjustment and
// movements, the short-stock report, the bulk price change and the CSV export and import.
#include "core/almacen.h"
#include "core/secretos.h"
#include "core/una_vez.h"
#include "core/validacion.h"
#include "negocio/articulos.h"
#include "negocio/listas.h"
#include "negocio/usuarios.h"
#include "negocio/ventas.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace standin::rutas_articulos {

using articulos::kTipo;

// Serves the catalogue from articles stored as JSON records with prices in whole cents. Handlers
// change a copy and save it whole; crear and actualizar share leerFormulario for checking and
// filling the fields. Stock changes instead go through articulos::moverStock with a reason, a user
// and a moment, so crear and ajustarStock read the article again before answering. Form edits,
// bulk prices and imports raise "version". exportar and importar share one layout of seven columns
// separated by semicolons, so a change to one must be matched in the other.
Json articuloOFallar(const Almacen &almacen, const std::string &id) {
    return almacen.leerOFallar(kTipo, id, "El artículo no existe.");
}

Respuesta listar(const Peticion &p, Almacen &almacen) {
    std::vector<Json> encontrados;
    for (const Json &a : almacen.todos(kTipo))
        if (listas::coincide(a, p, {"descripcion", "codigo_barras", "codigo_interno", "marca", "rubro"}))
            encontrados.push_back(articulos::publico(a));
    // Sorting comes before paging so that pages are cut from one order. The comparison goes by
    // bytes, which puts capitals before small letters; equal descriptions keep the order of the
    // store.
    std::stable_sort(encontrados.begin(), encontrados.end(),
                     [](const Json &a, const Json &b) { return texto(a, "descripcion") < texto(b, "descripcion"); });
    return Respuesta::json(listas::pagina(std::move(encontrados), listas::paginaPedida(p), 50));
}

Respuesta ver(const Peticion &p, Almacen &almacen) {
    return Respuesta::json(articulos::publico(articuloOFallar(almacen, p.param(0))));
}

// The editable fields of the create and edit body into `articulo`.
void leerFormulario(const Peticion &p, const Almacen &almacen, Json &articulo) {
    Validacion v(p.cuerpo);
    const std::string descripcion = v.texto("descripcion");
    const auto codigo = v.textoOpcional("codigo_barras");
    const auto marca = v.textoOpcional("marca");
    const auto rubro = v.textoOpcional("rubro");
    const auto imagen = v.textoOpcional("imagen_url");
    const int64_t costo = v.entero("precio_costo", 0);
    const int64_t venta = v.entero("precio_venta", 0);
    const auto promocional = v.enteroOpcional("precio_promocional", 0);
    const auto desde = v.fechaOpcional("promocion_desde");
    const auto hasta = v.fechaOpcional("promocion_hasta");
    const auto stockMinimo = v.enteroOpcional("stock_minimo", 0);
    const auto iva = v.numeroOpcional("alicuota_iva");
    // The promotional price must be strictly lower: with a sale price of 1000, 999 passes and 1000
    // is refused.
    if (promocional && *promocional >= venta)
        v.error("precio_promocional", "El precio promocional debe ser menor al precio de venta.");
    // Checked only when both dates are given. Equal dates pass, which makes a promotion of one
    // day.
    if (desde && hasta && *hasta < *desde)
        v.error("promocion_hasta", "La promoción no puede terminar antes de empezar.");
    // Comparing doubles with == works here because 2.5 and 10.5, like the whole numbers, have
    // exact binary values.
    if (iva && !(*iva == 0 || *iva == 2.5 || *iva == 5 || *iva == 10.5 || *iva == 21 || *iva == 27))
        v.error("alicuota_iva", "La alícuota de IVA no es válida.");
    // An article may keep its own barcode: the id comparison leaves it out of the search. crear
    // sets the id before calling, so the comparison holds for new articles too.
    if (codigo)
        for (const Json &otro : almacen.todos(kTipo))
            if (otro.value("codigo_barras", Json()) == *codigo && otro.at("id") != articulo.value("id", Json()))
                v.error("codigo_barras", "Ya hay un artículo con ese código de barras.");
    // The article is written only after this point, so a refused form leaves it untouched.
    v.terminar();
    // An omitted optional text is stored as null, so an edit replaces the old value instead of
    // keeping it.
    auto opcional = [](const std::optional<std::string> &t) { return t ? Json(*t) : Json(); };
    articulo["descripcion"] = descripcion;
    articulo["codigo_barras"] = opcional(codigo);
    articulo["marca"] = opcional(marca);
    articulo["rubro"] = opcional(rubro);
    articulo["imagen_url"] = opcional(imagen);
    articulo["precio_costo"] = costo;
    articulo["precio_venta"] = venta;
    articulo["precio_promocional"] = promocional ? Json(*promocional) : Json();
    // The dates are widened to whole days: the start takes the first second of its day and the end
    // the last, so the final day still counts.
    articulo["promocion_desde"] = desde ? Json(tiempo::fecha(*desde) + "T00:00:00") : Json();
    articulo["promocion_hasta"] = hasta ? Json(tiempo::fecha(*hasta) + "T23:59:59") : Json();
    articulo["stock_minimo"] = stockMinimo ? Json(*stockMinimo) : Json();
    articulo["alicuota_iva"] = iva.value_or(21.0);
    // A new article has no version and gets 1; an edited one at 4 becomes 5.
    articulo["version"] = articulo.value("version", int64_t(0)) + 1;
}

Respuesta crear(const Peticion &p, Almacen &almacen) {
    // These two fields are checked apart from the rest of the form, so their errors are answered
    // before those of leerFormulario.
    Validacion v(p.cuerpo);
    const auto id = v.textoOpcional("id");
    const auto stockInicial = v.enteroOpcional("stock_inicial", 0);
    v.terminar();
    // A known id answers the stored article and ignores the rest of the body, so a repeated
    // creation neither duplicates the article nor adds the initial stock twice.
    if (id)
        if (const auto existente = almacen.leer(kTipo, *id)) return Respuesta::json(articulos::publico(*existente));
    // The internal code is a counter moved up by 20000: a counter value of 7 gives "A20007". Stock
    // starts at 0 because the initial quantity enters below as a movement.
    Json articulo{{"id", id.value_or(secretos::uuid())},
                  {"codigo_interno", "A" + std::to_string(almacen.siguiente("articulo") + 20000)},
                  {"activo", true},
                  {"stock_actual", 0}};
    leerFormulario(p, almacen, articulo);
    // The article has to be stored before moverStock, which is given only its id.
    almacen.guardar(kTipo, articulo);
    if (stockInicial && *stockInicial > 0)
        articulos::moverStock(almacen, articulo.at("id"), *stockInicial, "Stock inicial", std::nullopt, p.usuario,
                              tiempo::ahora());
    // The local copy still says stock 0, so the answer is built from the stored article.
    return Respuesta::json(articulos::publico(articuloOFallar(almacen, articulo.at("id"))), 201);
}

Respuesta actualizar(const Peticion &p, Almacen &almacen) {
    Json articulo = articuloOFallar(almacen, p.param(0));
    // Only the form's fields are overwritten; the stock, internal code and active mark stay as
    // they were read.
    leerFormulario(p, almacen, articulo);
    almacen.guardar(kTipo, articulo);
    return Respuesta::json(articulos::publico(articulo));
}

// The business's own articles win over the suggestions. "origen" tells the client which of the two
// shapes it received.
Respuesta buscarCodigo(const Peticion &p, Almacen &almacen) {
    const std::string &codigo = p.param(0);
    for (const Json &a : almacen.todos(kTipo))
        if (a.value("codigo_barras", Json()) == codigo)
            return Respuesta::json(Json{{"origen", "comercio"}, {"articulo", articulos::publico(a)}});
    // Outside suggestions: a small catalogue of known products.
    for (const Json &s : almacen.todos("sugerencia"))
        if (s.at("id") == codigo)
            return Respuesta::json(Json{{"origen", "catalogo"},
                                        {"sugerencia",
                                         Json{{"descripcion", s.at("descripcion")},
                                              {"marca", s.value("marca", Json())},
                                              {"imagen_url", s.value("imagen_url", Json())}}}});
    throw noEncontrado("No se encontró ningún producto con ese código.");
}

Respuesta ajustarStock(const Peticion &p, Almacen &almacen) {
    // Read only to refuse an unknown article before the body is checked.
    articuloOFallar(almacen, p.param(0));
    Validacion v(p.cuerpo);
    const int64_t cantidad = v.entero("cantidad");
    const std::string nota = v.texto("nota");
    // A quantity that already failed its check doesn't get a second error for being zero.
    if (cantidad == 0 && !v.hayErrores()) v.error("cantidad", "La cantidad no puede ser cero.");
    v.terminar();
    // The quantity is a signed change, not a new total: -3 takes three units out and is recorded
    // as "Ajuste de salida".
    articulos::moverStock(almacen, p.param(0), cantidad, cantidad > 0 ? "Ajuste de entrada" : "Ajuste de salida", nota,
                          p.usuario, tiempo::ahora());
    return Respuesta::json(articulos::publico(articuloOFallar(almacen, p.param(0))));
}

Respuesta movimientos(const Peticion &p, Almacen &almacen) {
    // Without this, an unknown article would get an empty list instead of a not-found answer.
    articuloOFallar(almacen, p.param(0));
    std::vector<Json> lista;
    for (Json &m : almacen.todos(articulos::kTipoMovimiento))
        if (m.at("articulo_id") == p.param(0)) lista.push_back(std::move(m));
    listas::masNuevosPrimero(lista);
    Json data = Json::array();
    for (Json &m : lista) data.push_back(std::move(m));
    return Respuesta::json(Json{{"data", data}});
}

Respuesta stockBajo(const Peticion &, Almacen &almacen) {
    Json data = Json::array();
    int64_t sinStock = 0;
    for (const Json &a : almacen.todos(kTipo)) {
        // Articles without a minimum, and inactive ones, are left out before counting, so
        // "sin_stock" doesn't include them even at zero.
        if (!a.value("stock_minimo", Json()).is_number_integer() || !a.value("activo", true)) continue;
        const int64_t actual = a.value("stock_actual", int64_t(0));
        const int64_t minimo = a.at("stock_minimo");
        // Stock equal to the minimum is already short: 5 of 5 is listed, with "faltan" 0.
        if (actual > minimo) continue;
        if (actual <= 0) ++sinStock;
        // "faltan" is the quantity needed to get back to the minimum. Negative stock adds to it: a
        // minimum of 10 with stock at -2 gives 12.
        data.push_back(Json{{"id", a.at("id")},
                            {"descripcion", a.at("descripcion")},
                            {"marca", a.value("marca", Json())},
                            {"rubro", a.value("rubro", Json())},
                            {"codigo_barras", a.value("codigo_barras", Json())},
                            {"stock_actual", actual},
                            {"stock_minimo", minimo},
                            {"faltan", minimo - std::min<int64_t>(actual, minimo)}});
    }
    return Respuesta::json(Json{{"data", data}, {"sin_stock", sinStock}});
}

Respuesta preciosMasivo(const Peticion &p, Almacen &almacen) {
    Validacion v(p.cuerpo);
    const auto marca = v.textoOpcional("marca");
    const auto rubro = v.textoOpcional("rubro");
    const std::string campo = v.opcion("campo", {"precio_venta", "precio_costo"});
    const std::string tipo = v.opcion("tipo", {"porcentaje", "monto"});
    // A percentage can't go below -99; an amount in cents has no lower limit here, since the
    // result is held at zero further down.
    const int64_t valor = v.entero("valor", tipo == "porcentaje" ? std::optional<int64_t>(-99) : std::nullopt);
    if (valor == 0 && !v.hayErrores()) v.error("valor", "El valor no puede ser cero.");
    v.terminar();
    int64_t actualizados = 0;
    for (Json a : almacen.todos(kTipo)) {
        // Brand and category narrow the change together: an article must match both when both are
        // given. With neither, the whole catalogue changes.
        if (marca && !listas::contiene(texto(a, "marca"), *marca)) continue;
        if (rubro && !listas::contiene(texto(a, "rubro"), *rubro)) continue;
        const int64_t antes = a.at(campo);
        // Only the change is rounded, half away from zero: 1250 cents raised by 15 percent gives
        // 187.5, rounded to 188, so the new price is 1438.
        const int64_t despues = tipo == "porcentaje" ? antes + ventas::redondear(antes * valor, 100) : antes + valor;
        // A cut larger than the price stops at zero: 300 less 500 stores 0.
        a[campo] = std::max<int64_t>(0, despues);
        a["version"] = a.value("version", int64_t(1)) + 1;
        almacen.guardar(kTipo, a);
        ++actualizados;
    }
    return Respuesta::json(Json{{"actualizados", actualizados}});
}

std::string pesos(int64_t centavos) {
    char texto[32];
    // The sign is written apart because whole division loses it for small amounts: -50 / 100 is 0,
    // yet the text must be "-0.50".
    std::snprintf(texto, sizeof texto, "%s%lld.%02lld", centavos < 0 ? "-" : "", std::llabs(centavos) / 100,
                  std::llabs(centavos) % 100);
    return texto;
}

std::string celda(const Json &valor) {
    std::string t = valor.is_string() ? valor.get<std::string>() : valor.is_null() ? "" : valor.dump();
    // Quotes are added only when the text holds a separator, a quote or a line break. Inner quotes
    // are doubled, so a"b becomes "a""b".
    if (t.find_first_of(";\"\n") == std::string::npos) return t;
    std::string out = "\"";
    for (char c : t) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

Respuesta exportar(const Peticion &, Almacen &almacen) {
    // The leading bytes are the UTF-8 mark that tells spreadsheets the encoding. The literal is
    // split after them because the "c" that follows is a hex digit and would be read as part of
    // the last escape.
    std::string csv = "\xEF\xBB\xBF" "codigo_barras;descripcion;marca;rubro;precio_costo;precio_venta;stock_actual\r\n";
    for (const Json &a : almacen.todos(kTipo))
        csv += celda(a.value("codigo_barras", Json())) + ";" + celda(a.at("descripcion")) + ";" +
               celda(a.value("marca", Json())) + ";" + celda(a.value("rubro", Json())) + ";" +
               pesos(a.at("precio_costo")) + ";" + pesos(a.at("precio_venta")) + ";" +
               std::to_string(a.value("stock_actual", int64_t(0))) + "\r\n";
    return Respuesta::crudo(csv, "text/csv; charset=utf-8");
}

std::vector<std::string> camposDeLinea(const std::string &linea) {
    // Starts with one empty field, so there is always a last field to append to; an empty line
    // gives one empty field.
    std::vector<std::string> campos(1);
    bool entreComillas = false;
    for (size_t i = 0; i < linea.size(); ++i) {
        const char c = linea[i];
        // The doubled quote must be tested before the single one, or the pair would close and
        // reopen the field and its quote would be lost. Both characters are consumed here.
        if (entreComillas && c == '"' && i + 1 < linea.size() && linea[i + 1] == '"') {
            campos.back() += '"';
            ++i;
        } else if (c == '"') {
            entreComillas = !entreComillas;
        } else if (c == ';' && !entreComillas) {
            // A semicolon inside quotes is text: "a;b";c gives the two fields a;b and c.
            campos.emplace_back();
        } else if (c != '\r') {
            campos.back() += c;
        }
    }
    return campos;
}

std::optional<int64_t> centavosDe(const std::string &texto) {
    const std::string t = recortar(texto);
    if (t.empty()) return std::nullopt;
    char *fin = nullptr;
    const double pesos = std::strtod(t.c_str(), &fin);
    // The whole text must be a number, so "12.50x" is refused. The upper bound keeps the cents
    // within 1e15, which a double still holds exactly.
    if (fin == t.c_str() || *fin != '\0' || !std::isfinite(pesos) || pesos < 0 || pesos > 1e13) return std::nullopt;
    // Rounded, not cut: 0.29 * 100 comes out slightly under 29 in binary and would lose a cent.
    return int64_t(std::llround(pesos * 100));
}

std::optional<int64_t> enteroDe(const std::string &texto) {
    const std::string t = recortar(texto);
    int64_t n = 0;
    const auto [fin, error] = std::from_chars(t.data(), t.data() + t.size(), n);
    // The whole text must be used up: "5.0" gives nothing rather than 5. Negative stock such as
    // "-3" is accepted.
    if (t.empty() || error != std::errc() || fin != t.data() + t.size()) return std::nullopt;
    return n;
}

// The layout of the export: the barcode names the article; prices and stock are taken.
Respuesta importar(const Peticion &p, Almacen &almacen) {
    const Parte *archivo = p.parte("archivo");
    if (!archivo || archivo->contenido.empty()) throw invalido("archivo", "Elegí un archivo CSV.");
    std::string contenido = archivo->contenido;
    if (contenido.rfind("\xEF\xBB\xBF", 0) == 0) contenido.erase(0, 3);
    std::istringstream lineas(contenido);
    std::string linea;
    std::getline(lineas, linea); // header
    int64_t actualizados = 0;
    Json noEncontrados = Json::array();
    // Taken once so that the movements of one import share the same moment.
    const auto ahora = tiempo::ahora();
    while (std::getline(lineas, linea)) {
        const auto campos = camposDeLinea(linea);
        // Short lines and lines without a barcode are passed over and appear in neither count of
        // the answer.
        if (campos.size() < 7 || recortar(campos[0]).empty()) continue;
        const std::string codigo = recortar(campos[0]);
        std::optional<Json> articulo;
        // The catalogue is read again for each line, so a barcode repeated in the file starts from
        // the stock its earlier line left.
        for (Json &a : almacen.todos(kTipo))
            if (a.value("codigo_barras", Json()) == codigo) articulo = std::move(a);
        if (!articulo) {
            noEncontrados.push_back(codigo);
            continue;
        }
        // An empty or unreadable price keeps the current one; the rest of the line still applies.
        if (const auto costo = centavosDe(campos[4])) (*articulo)["precio_costo"] = *costo;
        if (const auto venta = centavosDe(campos[5])) (*articulo)["precio_venta"] = *venta;
        (*articulo)["version"] = articulo->value("version", int64_t(1)) + 1;
        // Must come before moverStock: this copy holds the old stock, and saving it afterwards
        // would undo the movement.
        almacen.guardar(kTipo, *articulo);
        if (const auto stock = enteroDe(campos[6])) {
            // The file gives the stock to reach, not a change: with 8 stored and 5 in the file,
            // the movement is -3.
            const int64_t diferencia = *stock - articulo->value("stock_actual", int64_t(0));
            if (diferencia != 0)
                articulos::moverStock(almacen, articulo->at("id"), diferencia, "Importación", std::nullopt, p.usuario, ahora);
        }
        // Counts lines, so an article listed twice counts twice.
        ++actualizados;
    }
    return Respuesta::json(Json{{"actualizados", actualizados}, {"no_encontrados", noEncontrados}});
}

// unaVezPorId wraps the bulk price change and the stock adjustment because both are relative:
// applied twice, a rise of 10 percent would become 21. The fixed GET paths stand ahead of
// "/articulos/:id", whose shape they would also fit.
STANDIN_RUTAS(articulos) {
    const std::string modificar = "modificar_articulos";
    rutas.get("/articulos", listar);
    rutas.post("/articulos", usuarios::conPermiso(modificar, crear));
    rutas.get("/articulos/stock-bajo", stockBajo);
    rutas.get("/articulos/exportar", usuarios::conPermiso(modificar, exportar));
    rutas.post("/articulos/importar", usuarios::conPermiso(modificar, importar));
    rutas.post("/articulos/actualizar-precios-masivo", usuarios::conPermiso(modificar, unaVezPorId(preciosMasivo)));
    rutas.get("/articulos/buscar-codigo/:codigo", buscarCodigo);
    rutas.get("/articulos/:id", ver);
    rutas.put("/articulos/:id", usuarios::conPermiso(modificar, actualizar));
    rutas.post("/articulos/:id/ajustar-stock", usuarios::conPermiso(modificar, unaVezPorId(ajustarStock)));
    rutas.get("/articulos/:id/movimientos", movimientos);
}

} // namespace standin::rutas_articulos
