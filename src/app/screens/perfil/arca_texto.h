#pragma once

// The texts and the body of the electronic-invoicing set-up page, apart from its widgets.

#include "core/json/json.h"
#include "models/arca_configuracion_model.h"
#include "services/arca_repository.h"

#include <QString>

#include <array>
#include <optional>

namespace arca_texto {

// "5/3/2019" -> "2019-03-05": one or two digits, "/", one or two digits, "/", four digits and
// nothing else (blanks around are ignored); none otherwise.
std::optional<QString> aIso(const QString &texto);
// "2019-03-05" -> "05/03/2019".
QString deIso(const QString &fecha);

// What the form holds, as typed.
struct DatosFiscales {
    QString cuit, razonSocial, condicionIva, puntoVenta;
    qint64 concepto = 1;
    QString ambiente, domicilio, ingresosBrutos, inicioActividades;
};

// The body of PUT /arca/configuracion: the CUIT's digits, the trimmed texts (empty optional ones
// as null), the point of sale as an integer (0 when it is not one), the start of activities
// through aIso (null when it does not convert) and "activo" only when given.
OrderedJson cuerpoDeConfiguracion(const DatosFiscales &datos, std::optional<bool> activo = std::nullopt);

// Whether each of the three steps is done and enabled for the stored configuration.
struct EstadoDePaso {
    bool hecho = false;
    bool habilitado = false;
    bool operator==(const EstadoDePaso &) const = default;
};
std::array<EstadoDePaso, 3> pasos(const std::optional<ArcaConfiguracionModel> &configuracion);

// The line under the test button: on success the message, then the last number per voucher
// type; on failure the message alone.
QString textoDePrueba(const ArcaRepository::Prueba &prueba);

// "Certificado cargado, vence el 5/3/2026." (without the expiry when unknown).
QString textoDeCertificado(const ArcaConfiguracionModel &configuracion);

// The subtitle of the activation switch.
QString subtituloDeActivacion(const ArcaConfiguracionModel &configuracion);

} // namespace arca_texto
