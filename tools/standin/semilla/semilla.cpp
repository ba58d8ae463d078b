/*
 * Fills an empty store with a demo gym business and answers its sign-ins. The work runs inside one
 * almacen.transaccion call: business record, users, sign-in list, invoicing setup, then the
 * sembrar functions for the bulk of the data. A store that already holds something is left as it
 * is, and the list saved under a meta key is read back instead. Two small helpers build bar codes
 * with a check digit and instants counted back from today.
 */
#include "semilla/semilla.h"

#include "core/almacen.h"
#include "core/secretos.h"
#include "negocio/arca.h"
#include "negocio/usuarios.h"
#include "semilla/azar.h"

namespace standin::semilla {

// Builds a 13-digit EAN-13 code: a fixed prefix, random digits up to twelve, then the check digit.
// Each call takes nine draws from azar, so calling it more or fewer times shifts whatever is drawn
// from that generator afterwards.
std::string codigoDeBarras(Azar &azar) {
    std::string digitos = "779";
    while (digitos.size() < 12) digitos.push_back(char('0' + azar.entre(0, 9)));
    int suma = 0;
    // Weights alternate 1, 3, 1, 3 from the left, starting with 1 at index 0. For 779000000000 the
    // sum is 7 + 21 + 9 = 37.
    for (size_t i = 0; i < 12; ++i) suma += (digitos[i] - '0') * (i % 2 ? 3 : 1);
    // The check digit lifts the sum to a multiple of ten: 37 gives 10 - 7 = 3. The outer % 10
    // turns the 10 that comes from a sum such as 40 into 0, keeping it a single digit.
    digitos.push_back(char('0' + (10 - suma % 10) % 10));
    return digitos;
}

// Counts back whole days first, then adds the time to the start of that day, so haceDias(1, 9, 30)
// is yesterday's start plus nine and a half hours. A negative dias lands in the future.
tiempo::Instante haceDias(int dias, int hora, int minuto) {
    return tiempo::inicio(tiempo::hoy() - std::chrono::days(dias)) + std::chrono::hours(hora) + std::chrono::minutes(minuto);
}

namespace {

// Only the hash of clave enters the record, so a caller that must show the password has to keep
// it. A null comision is stored as null, as for the administrator.
Json nuevoUsuario(const std::string &nombre, const std::string &email, const std::string &clave, const std::string &rol,
                  Json permisos, Json comision) {
    return Json{{"id", secretos::uuid()},
                {"name", nombre},
                {"email", email},
                {"clave_hash", secretos::hashDeClave(clave)},
                {"rol", rol},
                {"status", "active"},
                {"comision_porcentaje", comision},
                {"permisos", permisos},
                {"avatar_url", nullptr},
                {"contrato_pendiente", nullptr}};
}

std::vector<Credencial> leerCredenciales(const Almacen &almacen) {
    std::vector<Credencial> out;
    // With no saved list the fallback is an empty array, so the result is an empty vector. The
    // four keys must match those written in asegurarNegocio.
    for (const Json &c : Json::parse(almacen.meta("credenciales_demo").value_or("[]")))
        out.push_back({c.at("rol"), c.at("nombre"), c.at("email"), c.at("clave")});
    return out;
}

} // namespace

std::vector<Credencial> asegurarNegocio(Almacen &almacen) {
    return almacen.transaccion([&] {
        // This test keeps later starts from seeding again and making new passwords that differ
        // from the stored hashes.
        if (!almacen.vacio()) return leerCredenciales(almacen);
        usuarios::guardarNegocio(almacen, Json{{"id", secretos::uuid()},
                                               {"nombre_comercio", "Gimnasio Aconcagua"},
                                               {"logo_url", nullptr},
                                               {"impresora_fiscal_marca", nullptr},
                                               {"impresora_fiscal_puerto", nullptr},
                                               {"impresora_fiscal_baud_rate", nullptr}});
        // The order matters: index 0 becomes the administrator and index 1 the cashier below.
        const std::vector<Credencial> credenciales{
            {"Administrador", "Laura Benítez", "admin@aconcagua.demo", secretos::clave()},
            {"Cajero", "Martín Sosa", "caja@aconcagua.demo", secretos::clave()}};
        const Json admin = nuevoUsuario(credenciales[0].nombre, credenciales[0].email, credenciales[0].clave,
                                        usuarios::kAdmin, Json::array(), nullptr);
        const Json cajero = nuevoUsuario(credenciales[1].nombre, credenciales[1].email, credenciales[1].clave,
                                         usuarios::kCajero,
                                         Json::array({"ingresar_ventas", "consultar_ventas", "abrir_caja",
                                                      "actualizar_caja", "modificar_socios", "modificar_clientes"}),
                                         3);
        // A former employee: suspended, with a password nobody was told.
        Json suspendida = nuevoUsuario("Julieta Ramos", "julieta@aconcagua.demo", secretos::clave(), usuarios::kCajero,
                                       Json::array({"ingresar_ventas"}), 2);
        // nuevoUsuario sets every user active, so the status is replaced here, before the loop
        // saves the record.
        suspendida["status"] = "suspended";
        for (const Json &u : {admin, cajero, suspendida}) almacen.guardar(usuarios::kTipo, u);
        // The demo sign-ins are shown at every start, so they are kept as given.
        Json guardadas = Json::array();
        for (const Credencial &c : credenciales)
            guardadas.push_back(Json{{"rol", c.rol}, {"nombre", c.nombre}, {"email", c.email}, {"clave", c.clave}});
        almacen.meta("credenciales_demo", guardadas.dump());

        // Electronic invoicing set up in ARCA's test environment, so the demo shows invoices.
        arca::guardarConfiguracion(almacen, Json{{"cuit", "30711122233"},
                                                 {"razon_social", "Gimnasio Aconcagua SRL"},
                                                 {"condicion_iva", "responsable_inscripto"},
                                                 {"punto_venta", 3},
                                                 {"concepto", 3},
                                                 {"ambiente", "homologacion"},
                                                 {"domicilio", "Av. San Martín 1450, Mendoza"},
                                                 {"ingresos_brutos", "0612345"},
                                                 {"inicio_actividades", "2019-03-01"},
                                                 {"activo", true},
                                                 {"tiene_clave", true},
                                                 {"tiene_certificado", true},
                                                 {"certificado_vence", tiempo::iso(tiempo::inicio(tiempo::hoy() + std::chrono::days(600)))}});
        // The seed is constant, while ids and passwords come from secretos instead. The same
        // generator is passed to the catalogue, people and history steps, so their order is part
        // of the outcome.
        Azar azar(20240501);
        sembrarCatalogo(almacen, azar);
        sembrarPersonas(almacen, azar, admin);
        sembrarRutinas(almacen, admin);
        // Only the two active users are passed on; the suspended one is left out.
        sembrarHistoria(almacen, azar, {admin, cajero});
        return credenciales;
    });
}

} // namespace standin::semilla
