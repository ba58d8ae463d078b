// Demo people: customers, members with their plans (in force, about to expire, expired, one
// frozen), and suppliers with what is owed to them.
#include "core/almacen.h"
#include "core/secretos.h"
#include "negocio/clientes.h"
#include "negocio/membresias.h"
#include "negocio/ventas.h"
#include "semilla/azar.h"

namespace standin::semilla {

namespace {

// Creates the people the rest of the demo data refers to: shop customers, plans, members with a
// membership and its sale, and suppliers. Customers and members share one base record and one
// collection, told apart by es_socio. Plans are stored before the members because a membership
// copies the plan's id, name and term. Start dates are counted back from today, so the mix of
// current, expiring and expired memberships holds on whatever day the seed runs.
const std::vector<std::string> kNombres{"Sofía", "Mateo", "Valentina", "Santiago", "Camila", "Benjamín", "Martina",
                                        "Joaquín", "Lucía", "Tomás", "Catalina", "Lautaro", "Agustina", "Facundo",
                                        "Julieta", "Nicolás", "Florencia", "Franco", "Micaela", "Ignacio"};
const std::vector<std::string> kApellidos{"González", "Rodríguez", "Gómez", "Fernández", "López", "Díaz", "Martínez",
                                          "Pérez", "García", "Romero", "Sánchez", "Álvarez", "Torres", "Ruiz",
                                          "Ramírez", "Flores", "Acosta", "Medina", "Herrera", "Aguirre"};
const std::vector<std::string> kZonas{"Centro", "Norte", "Sur", "Oeste"};

// Makes a name fit for an e-mail address: "Álvarez" becomes "alvarez". It works on UTF-8 bytes,
// where the accented Spanish letters take two bytes and the first is 0xC3.
std::string sinAcentos(const std::string &s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == 0xC3 && i + 1 < s.size()) {
            const std::string par = s.substr(i, 2);
            // Any pair not listed becomes "n", which is meant for ñ. A new name with another such
            // letter, for example ü or É, needs its own case here.
            out += par == "á" || par == "Á" ? "a" : par == "é" ? "e" : par == "í" ? "i" : par == "ó" ? "o" : par == "ú" ? "u" : "n";
            // Steps over the second byte of the pair, which would otherwise be added as a stray
            // character.
            ++i;
        } else {
            out.push_back(char(std::tolower(c)));
        }
    }
    return out;
}

// Fills in the fields common to customers and members; the caller adds es_socio and the document
// number. The index i fixes the name, while phone, address, zone and creation date are drawn.
Json persona(Azar &azar, int i) {
    const std::string nombre = kNombres[size_t(i) % kNombres.size()];
    // As 7 and 20 share no factor, twenty consecutive indexes use all twenty surnames. Index 0
    // gives Sofía Fernández, and so do 20 and 40; the index at the end of the e-mail keeps their
    // addresses apart.
    const std::string apellido = kApellidos[size_t(i * 7 + 3) % kApellidos.size()];
    return Json{{"id", secretos::uuid()},
                {"nombre", nombre + " " + apellido},
                {"telefono", "11" + std::to_string(azar.entre(40000000, 69999999))},
                {"email", sinAcentos(nombre) + "." + sinAcentos(apellido) + std::to_string(i) + "@correo.demo"},
                {"direccion", "Calle " + std::to_string(azar.entre(1, 120)) + " " + std::to_string(azar.entre(100, 4999))},
                {"zona", azar.uno(kZonas)},
                {"condicion_iva", "consumidor_final"},
                {"porcentaje_descuento", 0},
                {"limite_cuenta_corriente", nullptr},
                {"activo", true},
                {"version", 1},
                {"created_at", tiempo::iso(haceDias(int(azar.entre(60, 400)), 10, 0))}};
}

// Prices are in centavos. The order matters to sembrarPersonas: members are spread over the first
// four plans, and the first also stands in for the quarterly one. The discontinued plan is last
// and inactive, so no member gets it.
const std::vector<Json> &planes() {
    static const std::vector<Json> lista{
        Json{{"nombre", "Musculación libre"}, {"precio", 2800000}, {"duracion_cantidad", 1}, {"duracion_unidad", "meses"}, {"limite_ingresos", nullptr}, {"limite_periodo", nullptr}, {"activo", true}},
        Json{{"nombre", "Funcional 2 veces por semana"}, {"precio", 2200000}, {"duracion_cantidad", 1}, {"duracion_unidad", "meses"}, {"limite_ingresos", 2}, {"limite_periodo", "semana"}, {"activo", true}},
        Json{{"nombre", "Pilates 8 clases"}, {"precio", 3000000}, {"duracion_cantidad", 1}, {"duracion_unidad", "meses"}, {"limite_ingresos", 8}, {"limite_periodo", "total"}, {"activo", true}},
        Json{{"nombre", "Pase libre trimestral"}, {"precio", 7500000}, {"duracion_cantidad", 3}, {"duracion_unidad", "meses"}, {"limite_ingresos", nullptr}, {"limite_periodo", nullptr}, {"activo", true}},
        Json{{"nombre", "Pase diario"}, {"precio", 500000}, {"duracion_cantidad", 1}, {"duracion_unidad", "dias"}, {"limite_ingresos", 1}, {"limite_periodo", "total"}, {"activo", true}},
        Json{{"nombre", "Spinning (discontinuado)"}, {"precio", 1800000}, {"duracion_cantidad", 1}, {"duracion_unidad", "meses"}, {"limite_ingresos", nullptr}, {"limite_periodo", nullptr}, {"activo", false}}};
    return lista;
}

// A membership of `servicio` that started `haceDiasInicio` days ago, charged on that day.
void membresiaDesde(Almacen &almacen, const Json &socio, const Json &servicio, int haceDiasInicio, const Json &admin) {
    // The membership starts on a calendar day, and its sale is dated 9:15 that same morning.
    const tiempo::Dia inicio = tiempo::hoy() - std::chrono::days(haceDiasInicio);
    ventas::VentaNueva venta;
    venta.id = secretos::uuid();
    venta.formaPago = "efectivo";
    venta.deviceId = "mostrador-demo";
    venta.cliente = socio;
    venta.cuando = tiempo::inicio(inicio) + std::chrono::hours(9) + std::chrono::minutes(15);
    // The line puts the plan's id where an article's would go, and a plan has no stock to take
    // from.
    venta.mueveStock = false;
    venta.lineas.push_back(Json{{"articulo_id", servicio.at("id")}, {"descripcion", servicio.at("nombre")},
                                {"alicuota_iva", 21}, {"rubro", "Servicios"}, {"marca", nullptr}, {"cantidad", 1},
                                {"precio_unitario", servicio.at("precio")}, {"costo_unitario", 0}});
    // The sale is recorded first because the membership needs its id, its creation time and its
    // total. The price kept is that total, not the list price of the plan.
    const Json registrada = ventas::asentar(almacen, std::move(venta), admin);
    almacen.guardar(membresias::kTipo, Json{{"id", secretos::uuid()},
                                            {"socio_id", socio.at("id")},
                                            {"servicio_id", servicio.at("id")},
                                            {"servicio_nombre", servicio.at("nombre")},
                                            {"precio", registrada.at("total")},
                                            {"inicio", tiempo::fecha(inicio)},
                                            {"vence", tiempo::fecha(membresias::vencimiento(servicio, inicio))},
                                            {"estado", "activa"},
                                            {"congelada_desde", nullptr},
                                            {"venta_id", registrada.at("id")},
                                            {"created_at", registrada.at("created_at")}});
}

} // namespace

void sembrarPersonas(Almacen &almacen, Azar &azar, const Json &admin) {
    // Customers of the shop.
    for (int i = 0; i < 15; ++i) {
        // Indexes 40 to 54 follow the members' 0 to 39, so no e-mail repeats between the two
        // groups.
        Json c = persona(azar, i + 40);
        c["es_socio"] = false;
        c["dni_cuit"] = std::to_string(azar.entre(20000000, 45999999));
        if (i % 5 == 0) c["porcentaje_descuento"] = 10;
        // Customers 1, 5, 9 and 13 may buy on account up to 20000000 centavos ($200,000). They are
        // the only people seeded with a limit, so the on-account sales of the history depend on
        // them. Customer 5 also has the 10% discount.
        if (i % 4 == 1) c["limite_cuenta_corriente"] = 20000000;
        if (i == 3) {
            c["nombre"] = "Distribuidora del Oeste SRL";
            c["condicion_iva"] = "responsable_inscripto";
            c["dni_cuit"] = "30-71234567-8";
        }
        almacen.guardar(clientes::kTipo, c);
    }

    std::vector<Json> servicios;
    // Iterates by value: the plans are a shared constant table, and each stored copy needs an id
    // of its own. The same order is kept in servicios, which is indexed by position below.
    for (Json s : planes()) {
        s["id"] = secretos::uuid();
        almacen.guardar(membresias::kTipoServicio, s);
        servicios.push_back(s);
    }

    // Members: start days chosen so that some are in force, some expire this week and some
    // expired in the last month.
    for (int i = 0; i < 40; ++i) {
        Json s = persona(azar, i);
        s["es_socio"] = true;
        s["dni"] = std::to_string(azar.entre(20000000, 45999999));
        s["dni_cuit"] = s["dni"];
        // An age of 18 to 60 years counted in years of 365 days, leap days ignored.
        s["fecha_nacimiento"] = tiempo::fecha(tiempo::hoy() - std::chrono::days(azar.entre(18 * 365, 60 * 365)));
        s["sexo"] = i % 2 ? "Masculino" : "Femenino";
        // From 60 days ago to 300 days ahead, so some medical certificates have already run out.
        s["apto_medico_vence"] = tiempo::fecha(tiempo::hoy() + std::chrono::days(azar.entre(-60, 300)));
        s["medicos"] = Json{{"grupo_sanguineo", azar.uno(std::vector<std::string>{"0+", "A+", "B+", "AB+", "0-"})},
                            {"obra_social", azar.uno(std::vector<std::string>{"OSDE", "Swiss Medical", "IOMA", "PAMI"})},
                            {"alergias", i % 9 == 0 ? Json("Penicilina") : Json()},
                            {"lesiones", i % 11 == 0 ? Json("Rodilla derecha operada (2021)") : Json()}};
        s["consentimiento_salud_at"] = tiempo::iso(haceDias(200, 10, 0));
        if (i % 8 == 0) s["porcentaje_descuento"] = 15;
        almacen.guardar(clientes::kTipo, s);
        // Only positions 0 to 3 are used, which leaves the day pass and the discontinued plan
        // without members.
        const Json &servicio = servicios[size_t(i) % 4];
        // The ranges suit a plan of one month: begun 24 to 29 days ago it ends within days, and
        // begun 35 or more days ago it is over. Of the 40 members, 25 fall in the first range, 6
        // in the second, 6 in the third, and 3 get no plan.
        const int inicio = i < 25 ? int(azar.entre(1, 20))     // in force
                           : i < 31 ? int(azar.entre(24, 29)) // expiring within a week
                           : i < 37 ? int(azar.entre(35, 55)) // expired in the last month
                                    : -1;                      // never bought a plan
        if (inicio < 0) continue;
        // From member 25 on, a quarterly plan would still be running after 55 days and spoil the
        // expiring and expired cases. Members 27, 31 and 35 therefore get the monthly plan at
        // position 0.
        membresiaDesde(almacen, s, i >= 25 && servicio.at("duracion_cantidad") == 3 ? servicios[0] : servicio, inicio, admin);
        if (i == 5) { // frozen since a week ago
            // The list holds the membership stored just above, so front() has an element. It is a
            // copy, so the change must be saved.
            auto lista = membresias::delSocio(almacen, s.at("id"));
            lista.front()["congelada_desde"] = tiempo::fecha(tiempo::hoy() - std::chrono::days(7));
            almacen.guardar(membresias::kTipo, lista.front());
        }
    }

    // Suppliers, some with an unpaid balance.
    const std::vector<std::pair<std::string, std::string>> proveedores{
        {"Distribuidora Nutrisport SA", "30-70812345-1"}, {"Bebidas del Plata SRL", "30-69123456-7"},
        {"Textil Deportiva Norte", "30-71555432-9"},     {"Importadora Fitness Pro", "30-70999888-2"},
        {"Mayorista Snack Sur", "30-71222333-4"},         {"Equipamientos Gymtonic", "30-68777666-5"},
        {"Librería y Papelera Centro", "20-28444555-3"},  {"Limpieza Total", "27-31666777-0"}};
    for (size_t i = 0; i < proveedores.size(); ++i) {
        const Json p{{"id", secretos::uuid()},
                     {"nombre", proveedores[i].first},
                     {"cuit", proveedores[i].second},
                     {"contacto", kNombres[(i * 3) % kNombres.size()]},
                     {"direccion", "Av. Industrial " + std::to_string(100 + i * 250)},
                     {"telefono", "11" + std::to_string(azar.entre(40000000, 69999999))},
                     {"email", "ventas" + std::to_string(i + 1) + "@proveedor.demo"},
                     {"activo", i != 7}};
        almacen.guardar("proveedor", p);
        // The first four owe 20 to 90 million centavos ($200,000 to $900,000), each from a single
        // purchase dated 20 to 23 days ago.
        if (i < 4)
            almacen.guardar("cc_proveedor_movimiento", Json{{"id", secretos::uuid()},
                                                           {"proveedor_id", p.at("id")},
                                                           {"tipo", "compra"},
                                                           {"monto", azar.entre(20, 90) * 1000000},
                                                           {"nota", "Saldo de compras anteriores"},
                                                           {"usuario", nullptr},
                                                           {"created_at", tiempo::iso(haceDias(int(20 + i), 11, 0))}});
    }
}

} // namespace standin::semilla
