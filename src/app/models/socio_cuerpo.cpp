/*
 * Builds the JSON body of a member from the form's texts and flags. The text keys come from the
 * lists in SocioModel and SocioMedicosModel, so a change to those lists changes this body too.
 */
#include "models/socio_cuerpo.h"

#include "models/socio_model.h"

namespace {

// Spaces alone count as empty and become null.
OrderedJson textoOVacio(const QString &texto) {
    const QString t = texto.trimmed();
    return t.isEmpty() ? OrderedJson() : OrderedJson(t);
}

OrderedJson fechaOVacio(const std::optional<QString> &fecha) { return fecha ? OrderedJson(*fecha) : OrderedJson(); }

} // namespace

OrderedJson SocioCuerpo::toJson(bool verFichaMedica) const {
    OrderedJson body = OrderedJson::object();
    // A key missing from the map yields an empty text, hence null.
    for (const char *clave : SocioModel::clavesDeTexto) body[clave] = textoOVacio(textos.value(QLatin1String(clave)));
    if (verFichaMedica)
        for (const char *clave : SocioMedicosModel::claves) body[clave] = textoOVacio(textos.value(QLatin1String(clave)));
    body["fecha_nacimiento"] = fechaOVacio(fechaNacimiento);
    if (verFichaMedica) body["apto_medico_vence"] = fechaOVacio(aptoMedicoVence);
    body["activo"] = activo;
    body["porcentaje_descuento"] = descuento;
    if (verFichaMedica) body["consentimiento_salud"] = consentimientoSalud;
    return body;
}
