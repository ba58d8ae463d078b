// The demo catalogue: about 200 articles of a gym's shop, some on promotion, some short.
#include "core/almacen.h"
#include "core/secretos.h"
#include "negocio/articulos.h"
#include "semilla/azar.h"

namespace standin::semilla {

namespace {

// Builds the shop's demo articles by crossing every product of a line with the line's brands and
// variants, which gives 194 in all. A running number names each article and decides which ones are
// on promotion or lack a minimum stock. Random values come from the shared Azar, so adding,
// removing or moving a draw changes everything seeded after it. Each article is stored with no
// stock and then receives its opening quantity as a movement.
struct Linea {
    const char *rubro;
    // The order counts: a brand's position sets its price level, 90% of the list price for the
    // first and 12 points more for each one after it.
    std::vector<std::string> marcas;
    std::vector<std::string> productos; // "name|price in pesos"
    std::vector<std::string> variantes; // appended to each product; "name|percent of the price"
    double alicuota;
};

// The table is built on the first call and shared afterwards. Product texts must contain the bar,
// since the price is read from what follows it; a variant without one keeps the full price.
const std::vector<Linea> &lineasDelCatalogo() {
    static const std::vector<Linea> lineas{
        {"Suplementos",
         {"Star Nutrition", "ENA", "Gentech", "Xtrenght"},
         {"Proteína whey 1 kg|28500", "Creatina monohidrato 300 g|19900", "Aminoácidos BCAA 200 g|15400",
          "Glutamina 300 g|14800", "Pre-entreno 300 g|17600", "Ganador de peso 1,5 kg|24900"},
         {"chocolate", "vainilla"},
         10.5},
        {"Bebidas",
         {"Gatorade", "Powerade", "Villavicencio", "Monster"},
         {"Bebida isotónica 500 ml|1800", "Agua mineral 500 ml|900", "Agua mineral 1,5 l|1500",
          "Energizante 473 ml|2600"},
         {"", "pack x 6|550"},
         21},
        {"Snacks",
         {"Gentech", "Crowie", "Integra"},
         {"Barra de proteína 46 g|2200", "Barra de cereal 25 g|900", "Mix de frutos secos 100 g|2400",
          "Galletas de arroz 100 g|1300"},
         {"chocolate", "maní", "coco"},
         21},
        {"Indumentaria",
         {"Adidas", "Topper", "Under Armour"},
         {"Remera dry-fit|21500", "Calza deportiva|27800", "Short de entrenamiento|18900", "Musculosa|16500"},
         {"talle S", "talle M", "talle L"},
         21},
        {"Accesorios",
         {"Everlast", "Gymtonic", "Proyec"},
         {"Guantes de entrenamiento|13900", "Shaker 600 ml|6500", "Toalla de microfibra|8900", "Botella 750 ml|7400",
          "Banda elástica|5200", "Soga para saltar|6900", "Candado para locker|4800"},
         {"negro", "azul"},
         21},
    };
    return lineas;
}

} // namespace

void sembrarCatalogo(Almacen &almacen, Azar &azar) {
    int numero = 0;
    const auto hoy = tiempo::hoy();
    for (const Linea &linea : lineasDelCatalogo()) {
        for (const std::string &producto : linea.productos) {
            const auto barra = producto.find('|');
            const std::string nombre = producto.substr(0, barra);
            // From pesos to centavos, the unit of the stored prices: "28500" becomes 2850000.
            const int64_t base = std::stoll(producto.substr(barra + 1)) * 100;
            for (size_t m = 0; m < linea.marcas.size(); ++m) {
                for (const std::string &variante : linea.variantes) {
                    ++numero;
                    const auto corte = variante.find('|');
                    // For "pack x 6|550" the factor is 550, so the pack costs five and a half
                    // times the single unit.
                    const int64_t factor = corte == std::string::npos ? 100 : std::stoll(variante.substr(corte + 1));
                    // Without a bar, corte is npos and substr keeps the whole variant. The price
                    // below is in centavos and is cut down, not rounded to the nearest: 90000 for
                    // the second brand gives 91800, then 91000.
                    const std::string sufijo = variante.substr(0, corte);
                    // Prices vary by brand, rounded to $10.
                    const int64_t venta = (base * factor / 100 * (90 + int64_t(m) * 12) / 100) / 1000 * 1000;
                    Json a{{"id", secretos::uuid()},
                           {"descripcion", sufijo.empty() ? nombre : nombre + " " + sufijo},
                           {"codigo_barras", codigoDeBarras(azar)},
                           {"codigo_interno", "A" + std::to_string(10000 + numero)},
                           {"marca", linea.marcas[m]},
                           {"rubro", linea.rubro},
                           {"imagen_url", nullptr},
                           {"precio_costo", venta * 6 / 10},
                           {"precio_venta", venta},
                           {"precio_promocional", nullptr},
                           {"promocion_desde", nullptr},
                           {"promocion_hasta", nullptr},
                           {"stock_actual", 0},
                           {"stock_minimo", azar.entre(3, 8)},
                           {"alicuota_iva", linea.alicuota},
                           {"activo", true},
                           {"version", 1}};
                    // No number up to 194 is a multiple of both 13 and 29, so the order of the two
                    // branches takes nothing from the second.
                    if (numero % 13 == 0) { // on promotion now
                        // 85% of the price, cut to whole pesos: 2565000 gives 2180250, then
                        // 2180200.
                        a["precio_promocional"] = venta * 85 / 100 / 100 * 100;
                        a["promocion_desde"] = tiempo::fecha(hoy - std::chrono::days(5)) + "T00:00:00";
                        a["promocion_hasta"] = tiempo::fecha(hoy + std::chrono::days(10)) + "T23:59:59";
                    } else if (numero % 29 == 0) { // a promotion that ended
                        a["precio_promocional"] = venta * 80 / 100 / 100 * 100;
                        a["promocion_desde"] = tiempo::fecha(hoy - std::chrono::days(40)) + "T00:00:00";
                        a["promocion_hasta"] = tiempo::fecha(hoy - std::chrono::days(10)) + "T23:59:59";
                    }
                    // Replaces the minimum after it was drawn, so the sequence of draws stays the
                    // same for these articles (50, 100 and 150). The end-of-month shortage in the
                    // history passes over them.
                    if (numero % 50 == 0) a["stock_minimo"] = nullptr; // nobody set a minimum
                    // Saved before the movement, which refers to the article by id alone. The
                    // movement is dated 30 days back, ahead of the 21 days of sales.
                    almacen.guardar(articulos::kTipo, a);
                    articulos::moverStock(almacen, a.at("id"), azar.entre(40, 80), "Stock inicial", std::nullopt, nullptr,
                                          haceDias(30, 9, 0));
                }
            }
        }
    }
    // Products of the outside catalogue, offered when a scanned code is not the business's.
    const Json sugerencias = Json::array({Json{{"id", "7790895000997"}, {"descripcion", "Agua saborizada pomelo 500 ml"}, {"marca", "Levité"}},
                                          Json{{"id", "7791813421573"}, {"descripcion", "Barra de cereal frutilla 23 g"}, {"marca", "Cereal Fort"}},
                                          Json{{"id", "7798113300218"}, {"descripcion", "Bebida deportiva uva 750 ml"}, {"marca", "Gatorade"}}});
    for (const Json &s : sugerencias) almacen.guardar("sugerencia", s);
}

} // namespace standin::semilla
