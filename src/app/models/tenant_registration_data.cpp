/*
 * Turns the registration form into the JSON body to post, adding three fixed texts to what the
 * user entered. No field is checked or trimmed here.
 */
#include "models/tenant_registration_data.h"

QString condicionIvaJson(CondicionIva c) {
    switch (c) {
    case CondicionIva::monotributista: return QStringLiteral("monotributista");
    case CondicionIva::responsableInscripto: return QStringLiteral("responsable_inscripto");
    case CondicionIva::exento: return QStringLiteral("exento");
    }
    // Reached only by a value outside the three enumerators, which gives a null text.
    return QString();
}

OrderedJson TenantRegistrationData::toJson() const {
    // Keys keep the order in which they are first assigned, so moving a line changes the body.
    OrderedJson j;
    j["nombre_comercio"] = nombreComercio;
    j["titular"] = titular;
    j["rubro"] = rubro;
    j["producto"] = "gimnasio";
    j["contrato_version"] = "1.0";
    j["direccion"] = direccion;
    j["cuit"] = cuit;
    j["condicion_iva"] = condicionIvaJson(condicionIva);
    j["telefono_contacto"] = telefonoContacto;
    j["name"] = name;
    j["email"] = email;
    j["password"] = password;
    j["password_confirmation"] = passwordConfirmation;
    j["device_name"] = "tornelo";
    return j;
}
