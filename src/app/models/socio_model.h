#pragma once

// A gym member (the same entity as a customer of the business), with the medical record the
// service sends only to users allowed to see it. Health data lives in memory only: it is never
// logged nor written to the local database.

#include "core/json/json.h"

#include <QString>

#include <optional>

// The medical record; each text is none when not recorded.
struct SocioMedicosModel {
    std::optional<QString> grupoSanguineo;
    std::optional<QString> obraSocial;
    std::optional<QString> numeroAfiliado;
    std::optional<QString> alergias;
    std::optional<QString> condicionesMedicas;
    std::optional<QString> medicacion;
    std::optional<QString> lesiones;
    std::optional<QString> restricciones;
    std::optional<QString> observacionesMedicas;

    // The nine keys in their order: "grupo_sanguineo" ... "observaciones_medicas".
    static const char *const claves[9];
    // The text under one of those keys (none for another key).
    std::optional<QString> valor(const QString &clave) const;

    static SocioMedicosModel fromJson(const Json &json);
    bool operator==(const SocioMedicosModel &) const = default;
};

struct SocioModel {
    QString id;
    QString nombre;
    QString dni;
    bool activo = true;
    bool alertaSalud = false;
    bool aptoVencido = false;
    qint64 porcentajeDescuento = 0;
    qint64 saldoCuentaCorriente = 0; // cents owed on the current account
    std::optional<QString> consentimientoSaludAt; // ISO 8601, as received
    std::optional<QString> telefono;
    std::optional<QString> email;
    std::optional<QString> direccion;
    std::optional<QString> fechaNacimiento; // YYYY-MM-DD, as received
    std::optional<QString> sexo;
    std::optional<QString> contactoEmergenciaNombre;
    std::optional<QString> contactoEmergenciaTelefono;
    std::optional<QString> contactoEmergenciaVinculo;
    std::optional<QString> observaciones;
    std::optional<QString> aptoMedicoVence; // YYYY-MM-DD, as received
    std::optional<SocioMedicosModel> medicos; // none: no medical record visible to this user

    // The ten text keys of the member body in their order: "nombre", "dni", "telefono", ...
    static const char *const clavesDeTexto[10];
    // The text under one of those keys (none for another key or an absent value).
    std::optional<QString> valor(const QString &clave) const;

    // Strict: a missing required key, or a value of another type, fails with json_read::TypeError.
    static SocioModel fromJson(const Json &json);
    bool operator==(const SocioModel &) const = default;
};
