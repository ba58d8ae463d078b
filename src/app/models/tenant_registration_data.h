#pragma once

#include "core/json/json.h"

#include <QString>

// VAT status of a business, in the order the registration offers them.
enum class CondicionIva { monotributista, responsableInscripto, exento };

// "monotributista", "responsable_inscripto", "exento".
QString condicionIvaJson(CondicionIva c);

// What the registration page collects.
struct TenantRegistrationData {
    QString nombreComercio;
    QString titular;
    QString rubro;
    QString direccion;
    QString cuit;
    CondicionIva condicionIva = CondicionIva::monotributista;
    QString telefonoContacto;
    QString name;
    QString email;
    QString password;
    QString passwordConfirmation;

    // The body of POST "/register", keys in the service's order.
    OrderedJson toJson() const;
};
