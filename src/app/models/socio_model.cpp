/*
 * Reads a member and the optional medical record from JSON, and looks up their texts by key. Key
 * lists and tables of member pointers run in parallel, so one loop can fill or search many fields.
 * The position in the list is the only link between a key and its field: reordering one side alone
 * would put texts under the wrong field without a compile error.
 */
#include "models/socio_model.h"

#include "core/json/json_read.h"

// Entry i names the field at entry i of kCamposMedicos.
const char *const SocioMedicosModel::claves[9] = {
    "grupo_sanguineo", "obra_social", "numero_afiliado", "alergias",           "condiciones_medicas",
    "medicacion",      "lesiones",    "restricciones",   "observaciones_medicas"};

// The first two keys are the required texts and have no entry in kCamposOpcionalesDeSocio. From
// index 2 on, key i belongs to pointer i - 2: "email" is key 3 and pointer 1. The order is also
// the one in which SocioCuerpo::toJson writes these keys.
const char *const SocioModel::clavesDeTexto[10] = {"nombre",
                                                   "dni",
                                                   "telefono",
                                                   "email",
                                                   "direccion",
                                                   "sexo",
                                                   "observaciones",
                                                   "contacto_emergencia_nombre",
                                                   "contacto_emergencia_telefono",
                                                   "contacto_emergencia_vinculo"};

namespace {

// A field added to the record needs its key in claves, its pointer here, and the size 9 raised in
// both arrays and in the loops below.
std::optional<QString> SocioMedicosModel::*const kCamposMedicos[9] = {
    &SocioMedicosModel::grupoSanguineo, &SocioMedicosModel::obraSocial,    &SocioMedicosModel::numeroAfiliado,
    &SocioMedicosModel::alergias,       &SocioMedicosModel::condicionesMedicas, &SocioMedicosModel::medicacion,
    &SocioMedicosModel::lesiones,       &SocioMedicosModel::restricciones, &SocioMedicosModel::observacionesMedicas};

// The optional texts of the member, from "telefono" on (nombre and dni are required).
std::optional<QString> SocioModel::*const kCamposOpcionalesDeSocio[8] = {
    &SocioModel::telefono,      &SocioModel::email,
    &SocioModel::direccion,     &SocioModel::sexo,
    &SocioModel::observaciones, &SocioModel::contactoEmergenciaNombre,
    &SocioModel::contactoEmergenciaTelefono, &SocioModel::contactoEmergenciaVinculo};

} // namespace

std::optional<QString> SocioMedicosModel::valor(const QString &clave) const {
    // A known key whose text is not recorded also gives none, so the caller cannot tell it from an
    // unknown key.
    for (int i = 0; i < 9; ++i)
        if (clave == QLatin1String(claves[i])) return this->*kCamposMedicos[i];
    return std::nullopt;
}

SocioMedicosModel SocioMedicosModel::fromJson(const Json &json) {
    const Json &o = json_read::object(json);
    SocioMedicosModel m;
    for (int i = 0; i < 9; ++i) m.*kCamposMedicos[i] = json_read::optText(o, claves[i]);
    return m;
}

// Only the keys of clavesDeTexto are found here; "fecha_nacimiento", for one, gives none even when
// the member has a date.
std::optional<QString> SocioModel::valor(const QString &clave) const {
    if (clave == QLatin1String("nombre")) return nombre;
    if (clave == QLatin1String("dni")) return dni;
    // Starts at 2 because "nombre" and "dni" are plain QString members, answered above, and cannot
    // sit in a table of optional ones.
    for (int i = 2; i < 10; ++i)
        if (clave == QLatin1String(clavesDeTexto[i])) return this->*kCamposOpcionalesDeSocio[i - 2];
    return std::nullopt;
}

SocioModel SocioModel::fromJson(const Json &json) {
    const Json &o = json_read::object(json);
    SocioModel s;
    s.id = json_read::text(o, "id");
    s.nombre = json_read::text(o, "nombre");
    s.dni = json_read::text(o, "dni");
    // An absent or null key takes the neutral value: active, no alert, certificate not expired, no
    // discount and no balance.
    s.activo = json_read::optBoolean(o, "activo").value_or(true);
    s.alertaSalud = json_read::optBoolean(o, "alerta_salud").value_or(false);
    s.aptoVencido = json_read::optBoolean(o, "apto_vencido").value_or(false);
    s.porcentajeDescuento = json_read::optInteger(o, "porcentaje_descuento").value_or(0);
    s.saldoCuentaCorriente = json_read::optInteger(o, "saldo_cuenta_corriente").value_or(0);
    s.consentimientoSaludAt = json_read::optText(o, "consentimiento_salud_at");
    // The same offset as in valor: i runs from 2 to 9 and the pointers from 0 to 7.
    for (int i = 2; i < 10; ++i) s.*kCamposOpcionalesDeSocio[i - 2] = json_read::optText(o, clavesDeTexto[i]);
    s.fechaNacimiento = json_read::optText(o, "fecha_nacimiento");
    s.aptoMedicoVence = json_read::optText(o, "apto_medico_vence");
    // Without "medicos" the record stays none; an object with no keys gives a record whose nine
    // texts are none.
    if (const Json *medicos = json_read::optMember(o, "medicos")) s.medicos = SocioMedicosModel::fromJson(*medicos);
    return s;
}
