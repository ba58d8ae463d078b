// Members: search, one member, create and edit (the medical record only for users allowed to
// see it), the change history, the member's memberships and their charge, and expirations.
#include "core/almacen.h"
#include "core/secretos.h"
#include "core/validacion.h"
#include "negocio/clientes.h"
#include "negocio/listas.h"
#include "negocio/membresias.h"
#include "negocio/usuarios.h"
#include "negocio/ventas.h"

#include <algorithm>

namespace standin::socios {

using clientes::kTipo;

// Keeps the gym's members and their memberships. Members are client records with es_socio set, so
// the handlers filter or check that flag before using one. Create and edit share leerFormulario,
// which checks the body, fills the record and returns the differences that edit writes to the
// history; member answers then pass through publico, which decides what the user may see.
// Assigning a plan records a sale first and builds the membership from it, and the expirations
// list reduces each member to one membership.
const char *const kTextos[] = {"nombre", "dni", "telefono", "email", "direccion", "sexo", "observaciones",
                               "contacto_emergencia_nombre", "contacto_emergencia_telefono",
                               "contacto_emergencia_vinculo"};
const char *const kMedicos[] = {"grupo_sanguineo", "obra_social", "numero_afiliado", "alergias", "condiciones_medicas",
                                "medicacion", "lesiones", "restricciones", "observaciones_medicas"};

// A client who is not a member gets the same "not found" answer as an id that does not exist. Some
// handlers call this only for that check and drop the result.
Json socioOFallar(const Almacen &almacen, const std::string &id) {
    Json s = almacen.leerOFallar(kTipo, id, "El socio no existe.");
    if (!s.value("es_socio", false)) throw noEncontrado("El socio no existe.");
    return s;
}

// Builds the answer for one member as seen by `usuario`. Medical fields are added only with the
// ver_ficha_medica permission; without it the key "medicos" is absent rather than empty. The flags
// apto_vencido and alerta_salud go out either way, and tell that there is something to look at
// without giving the medical text. The balance is worked out by clientes::saldo at each call, not
// read from the record.
Json publico(const Almacen &almacen, const Json &socio, const Json &usuario) {
    Json out{{"id", socio.at("id")}, {"nombre", socio.at("nombre")}, {"dni", texto(socio, "dni")}};
    for (const char *clave : kTextos)
        if (std::string(clave) != "nombre" && std::string(clave) != "dni") out[clave] = socio.value(clave, Json());
    out["activo"] = socio.value("activo", true);
    out["porcentaje_descuento"] = socio.value("porcentaje_descuento", 0);
    out["saldo_cuenta_corriente"] = clientes::saldo(almacen, socio.at("id"));
    out["fecha_nacimiento"] = socio.value("fecha_nacimiento", Json());
    const Json vence = socio.value("apto_medico_vence", Json());
    out["apto_medico_vence"] = vence;
    // Dates are stored as year, month, day, so comparing the text compares the days. A certificate
    // that ends today still counts as valid: "2024-05-10" is not less than "2024-05-10". Without a
    // date the flag is false.
    out["apto_vencido"] = vence.is_string() && vence.get<std::string>() < tiempo::fecha(tiempo::hoy());
    out["consentimiento_salud_at"] = socio.value("consentimiento_salud_at", Json());
    const Json medicos = socio.value("medicos", Json::object());
    bool alerta = false;
    // leerFormulario stores null for a field left blank, so a string here means something was
    // filled in. Only these four fields raise the alert; a blood group or a medication alone does
    // not.
    for (const char *clave : {"alergias", "condiciones_medicas", "lesiones", "restricciones"})
        alerta = alerta || medicos.value(clave, Json()).is_string();
    out["alerta_salud"] = alerta;
    if (usuarios::tienePermiso(usuario, "ver_ficha_medica")) out["medicos"] = medicos;
    return out;
}

Respuesta listar(const Peticion &p, Almacen &almacen) {
    std::vector<Json> lista;
    for (const Json &c : almacen.todos(kTipo))
        if (c.value("es_socio", false) && listas::coincide(c, p, {"nombre", "dni", "email", "telefono"}))
            lista.push_back(publico(almacen, c, p.usuario));
    // The sort comes before the paging, since a page must be a slice of the whole ordered list.
    // Names are compared byte by byte, so capitals come before small letters.
    std::stable_sort(lista.begin(), lista.end(),
                     [](const Json &a, const Json &b) { return texto(a, "nombre") < texto(b, "nombre"); });
    return Respuesta::json(listas::pagina(std::move(lista), listas::paginaPedida(p), 30));
}

Respuesta ver(const Peticion &p, Almacen &almacen) {
    return Respuesta::json(publico(almacen, socioOFallar(almacen, p.param(0)), p.usuario));
}

// The member body into `socio`; the keys it changed, for the history.
Json leerFormulario(const Peticion &p, const Almacen &almacen, Json &socio) {
    // The form replaces what it covers: an optional field left out is cleared, a missing "activo"
    // becomes true and a missing discount becomes 0. `socio` is already changed when terminar
    // reports the errors, so callers must pass a copy and save it only after this returns.
    Validacion v(p.cuerpo);
    // This copy must be taken before the first write to `socio`, as the differences at the end are
    // measured against it.
    const Json antes = socio;
    const std::string nombre = v.texto("nombre");
    const std::string dni = v.texto("dni");
    for (const char *clave : kTextos) {
        const auto t = v.textoOpcional(clave);
        socio[clave] = t ? Json(*t) : Json();
    }
    const auto nacimiento = v.fechaOpcional("fecha_nacimiento");
    socio["fecha_nacimiento"] = nacimiento ? Json(tiempo::fecha(*nacimiento)) : Json();
    socio["activo"] = v.booleanoOpcional("activo").value_or(true);
    socio["porcentaje_descuento"] = v.enteroOpcional("porcentaje_descuento", 0, 100).value_or(0);
    // Without the permission the medical part of the body is ignored and the stored values stay,
    // so an edit by such a user does not erase them.
    if (usuarios::tienePermiso(p.usuario, "ver_ficha_medica")) {
        Json medicos = Json::object();
        for (const char *clave : kMedicos) {
            const auto t = v.textoOpcional(clave);
            medicos[clave] = t ? Json(*t) : Json();
        }
        socio["medicos"] = medicos;
        const auto apto = v.fechaOpcional("apto_medico_vence");
        socio["apto_medico_vence"] = apto ? Json(tiempo::fecha(*apto)) : Json();
        const bool consentimiento = v.booleanoOpcional("consentimiento_salud").value_or(false);
        // The time of consent is that of the first "yes": later edits that still say yes keep it,
        // a "no" or a missing value clears it, and a new yes after that gets a new time.
        if (!consentimiento) socio["consentimiento_salud_at"] = nullptr;
        else if (!socio.value("consentimiento_salud_at", Json()).is_string())
            socio["consentimiento_salud_at"] = tiempo::iso(tiempo::ahora());
    }
    // The DNI must be unique among all clients, not just members. Comparing ids lets a member keep
    // their own number on an edit, which is why crear sets the id before calling this.
    for (const Json &otro : almacen.todos(kTipo))
        if (!dni.empty() && otro.value("dni", Json()) == dni && otro.at("id") != socio.value("id", Json()))
            v.error("dni", "Ya hay un socio con ese DNI.");
    v.terminar();
    // The loop over kTextos wrote these two as optional text; the values read as required replace
    // them once the form is known to be valid.
    socio["nombre"] = nombre;
    socio["dni"] = dni;
    socio["dni_cuit"] = dni;
    if (!socio.contains("condicion_iva")) socio["condicion_iva"] = "consumidor_final";
    socio["version"] = socio.value("version", int64_t(0)) + 1;
    // The history shows each change as before and after; medical values are never shown.
    Json cambios = Json::object();
    // "medicos" is left out because this loop copies values into the history; the next one marks
    // those fields only as sensitive. A phone going from "111" to "222" gives telefono with antes
    // "111" and despues "222".
    for (const auto &[clave, valor] : socio.items())
        if (clave != "version" && clave != "medicos" && clave != "dni_cuit" && clave != "condicion_iva" &&
            antes.value(clave, Json()) != valor)
            cambios[clave] = Json{{"antes", antes.value(clave, Json())}, {"despues", valor}};
    const Json medicosAntes = antes.value("medicos", Json::object());
    for (const char *clave : kMedicos)
        if (socio.contains("medicos") && medicosAntes.value(clave, Json()) != socio["medicos"].value(clave, Json()))
            cambios[clave] = Json{{"sensible", true}};
    return cambios;
}

Respuesta crear(const Peticion &p, Almacen &almacen) {
    Json socio{{"id", secretos::uuid()}, {"es_socio", true}, {"created_at", tiempo::iso(tiempo::ahora())}};
    // The differences are dropped here: for a new member the history gets a single "creado" entry
    // with no details.
    leerFormulario(p, almacen, socio);
    almacen.guardar(kTipo, socio);
    membresias::anotarCambio(almacen, socio.at("id"), "creado", "ficha", Json::object(), p.usuario, socio.at("nombre"));
    return Respuesta::json(publico(almacen, socio, p.usuario), 201);
}

Respuesta actualizar(const Peticion &p, Almacen &almacen) {
    Json socio = socioOFallar(almacen, p.param(0));
    const Json cambios = leerFormulario(p, almacen, socio);
    almacen.guardar(kTipo, socio);
    // Saving a form with no differences still raises the version, but adds nothing to the history.
    if (!cambios.empty())
        membresias::anotarCambio(almacen, socio.at("id"), "actualizar", "socio", cambios, p.usuario, socio.at("nombre"));
    return Respuesta::json(publico(almacen, socio, p.usuario));
}

Respuesta historial(const Peticion &p, Almacen &almacen) {
    socioOFallar(almacen, p.param(0));
    std::vector<Json> lista;
    for (Json &c : almacen.todos("socio_cambio"))
        if (c.at("socio_id") == p.param(0)) lista.push_back(std::move(c));
    listas::masNuevosPrimero(lista);
    return Respuesta::json(listas::pagina(std::move(lista), listas::paginaPedida(p), 20));
}

Respuesta membresiasDelSocio(const Peticion &p, Almacen &almacen) {
    socioOFallar(almacen, p.param(0));
    Json lista = Json::array();
    for (const Json &m : membresias::delSocio(almacen, p.param(0))) lista.push_back(membresias::publica(m));
    return Respuesta::json(lista);
}

// Assigns a plan and charges it: the membership starts today, or the day after the member's
// membership of the same plan still in force ends.
Respuesta asignar(const Peticion &p, Almacen &almacen) {
    const Json socio = socioOFallar(almacen, p.param(0));
    Validacion v(p.cuerpo);
    const auto id = v.textoOpcional("id");
    const std::string servicioId = v.texto("servicio_id");
    const std::string forma =
        v.opcion("forma_pago", {"efectivo", "tarjeta", "transferencia", "mercado_pago", "cuenta_corriente"});
    const std::string deviceId = v.texto("device_id");
    const auto mpOrderId = v.textoOpcional("mp_order_id");
    v.terminar();
    // The caller may choose the membership's id. If it is already stored, that membership is
    // returned and nothing is charged, so repeating a request with the same id does not create a
    // second sale. This has to come before the sale is recorded.
    if (id)
        if (const auto existente = almacen.leer(membresias::kTipo, *id)) return Respuesta::json(membresias::publica(*existente));
    const auto servicio = almacen.leer(membresias::kTipoServicio, servicioId);
    if (!servicio || !servicio->value("activo", true)) throw invalido("servicio_id", "El servicio no existe o no está activo.");
    tiempo::Dia inicio = tiempo::hoy();
    // Finds the first free day after the member's memberships of this plan. With today 10 May and
    // one ending on 20 May, the new one starts on 21 May; if it ends today, with 0 days left, the
    // start is tomorrow. `inicio` moves forward during the loop, and max keeps it from going back
    // when the memberships come in another order.
    for (const Json &m : membresias::delSocio(almacen, socio.at("id")))
        if (m.at("servicio_id") == servicioId && texto(m, "estado") != "cancelada" && membresias::diasRestantes(m, inicio) >= 0)
            inicio = std::max(inicio, tiempo::leerFecha(m.at("vence").get<std::string>()).value() + std::chrono::days(1));
    ventas::VentaNueva venta;
    venta.id = secretos::uuid();
    venta.formaPago = forma;
    venta.deviceId = deviceId;
    venta.cliente = socio;
    venta.mpOrderId = mpOrderId;
    venta.cuando = tiempo::ahora();
    // A plan is sold as a line with the service's id in the place of the article's, and there is
    // no stock to take down for it.
    venta.mueveStock = false;
    venta.lineas.push_back(Json{{"articulo_id", servicioId},
                                {"descripcion", servicio->at("nombre")},
                                {"alicuota_iva", 21},
                                {"rubro", "Servicios"},
                                {"marca", nullptr},
                                {"cantidad", 1},
                                {"precio_unitario", servicio->at("precio")},
                                {"costo_unitario", 0}});
    // The sale goes first because the membership takes its price and venta_id from the recorded
    // result. `venta` is moved from here and must not be read afterwards.
    const Json registrada = ventas::asentar(almacen, std::move(venta), p.usuario);
    const Json membresia{{"id", id.value_or(secretos::uuid())},
                         {"socio_id", socio.at("id")},
                         {"servicio_id", servicioId},
                         {"servicio_nombre", servicio->at("nombre")},
                         {"precio", registrada.at("total")},
                         {"inicio", tiempo::fecha(inicio)},
                         {"vence", tiempo::fecha(membresias::vencimiento(*servicio, inicio))},
                         {"estado", "activa"},
                         {"congelada_desde", nullptr},
                         {"venta_id", registrada.at("id")},
                         {"created_at", tiempo::iso(tiempo::ahora())}};
    almacen.guardar(membresias::kTipo, membresia);
    membresias::anotarCambio(almacen, socio.at("id"), "creado", "membresia",
                             Json{{"servicio", servicio->at("nombre")}, {"vence", membresia.at("vence")}}, p.usuario,
                             socio.at("nombre"));
    return Respuesta::json(membresias::publica(membresia), 201);
}

// Per member, the membership that ends last (cancelled ones do not count).
Respuesta vencimientos(const Peticion &p, Almacen &almacen) {
    constexpr int64_t kAvisoDias = 7, kDiasVencidos = 30;
    const std::string estado = p.query("estado").value_or("por_vencer");
    if (estado != "por_vencer" && estado != "vencidos") throw invalido("estado", "El estado debe ser por_vencer o vencidos.");
    const tiempo::Dia hoy = tiempo::hoy();
    int64_t porVencer = 0, vencidos = 0;
    Json data = Json::array();
    for (const Json &socio : almacen.todos(kTipo)) {
        if (!socio.value("es_socio", false)) continue;
        std::optional<Json> ultima;
        // Only the latest expiry counts, so a member who has renewed is not listed for the old
        // membership. Expiry dates are text in year-first order, which compares as dates do.
        for (const Json &m : membresias::delSocio(almacen, socio.at("id")))
            if (texto(m, "estado") != "cancelada" && (!ultima || m.at("vence") > ultima->at("vence"))) ultima = m;
        if (!ultima) continue;
        const int64_t dias = membresias::diasRestantes(*ultima, hoy);
        // The two ranges do not overlap: 0 to 7 days left is about to expire, and -1 to -30 is
        // expired. A membership with 8 days left, or one that ended 31 days ago, is in neither.
        const bool esPorVencer = dias >= 0 && dias <= kAvisoDias;
        const bool esVencido = dias < 0 && dias >= -kDiasVencidos;
        // Both totals are counted before the filter below, so the summary is the same whichever
        // list was asked for.
        porVencer += esPorVencer;
        vencidos += esVencido;
        if (!(estado == "por_vencer" ? esPorVencer : esVencido)) continue;
        Json fila{{"socio_id", socio.at("id")},
                  {"nombre", socio.at("nombre")},
                  {"dni", texto(socio, "dni")},
                  {"servicio", ultima->at("servicio_nombre")},
                  {"vence", ultima->at("vence")},
                  {"dias_restantes", dias},
                  {"aviso_whatsapp_at", nullptr}};
        // Only the digits of the phone are kept: "11 5555-0000" gives "1155550000", which goes
        // after the fixed prefix. With no digits the row has no whatsapp_url key.
        std::string telefono;
        for (char c : texto(socio, "telefono"))
            if (c >= '0' && c <= '9') telefono.push_back(c);
        if (!telefono.empty()) fila["whatsapp_url"] = "https://wa.me/549" + telefono;
        data.push_back(fila);
    }
    return Respuesta::json(Json{{"data", data},
                                {"resumen", Json{{"por_vencer", porVencer}, {"vencidos", vencidos}}},
                                {"aviso_dias", kAvisoDias},
                                {"dias_vencidos", kDiasVencidos}});
}

STANDIN_RUTAS(socios) {
    // The reading routes name no permission of their own; for the medical record it is publico
    // that looks at the user.
    rutas.get("/gimnasio/socios", listar);
    rutas.post("/gimnasio/socios", usuarios::conPermiso("modificar_socios", crear));
    rutas.get("/gimnasio/socios/:id", ver);
    rutas.put("/gimnasio/socios/:id", usuarios::conPermiso("modificar_socios", actualizar));
    rutas.get("/gimnasio/socios/:id/historial", historial);
    rutas.get("/gimnasio/socios/:id/membresias", membresiasDelSocio);
    rutas.post("/gimnasio/socios/:id/membresias", usuarios::conPermiso("ingresar_ventas", asignar));
    rutas.get("/gimnasio/vencimientos", vencimientos);
}

} // namespace standin::socios
