/*
 * Reads the list of absent members strictly, entry by entry, so one bad entry fails the whole
 * list, and words the last visit for display.
 */
#include "models/ausente_model.h"

#include "core/json/json_read.h"

#include <QStringList>

AusenteModel AusenteModel::fromJson(const Json &json) {
    const Json &o = json_read::object(json);
    AusenteModel a;
    a.socioId = json_read::text(o, "socio_id");
    a.nombre = json_read::text(o, "nombre");
    a.servicio = json_read::text(o, "servicio");
    a.diasAusente = json_read::integer(o, "dias_ausente");
    a.ultimaVisita = json_read::optText(o, "ultima_visita");
    a.whatsappUrl = json_read::optText(o, "whatsapp_url");
    return a;
}

QString AusenteModel::visitaTexto() const {
    const QStringList partes = ultimaVisita ? ultimaVisita->split(QLatin1Char('-')) : QStringList();
    // The number of parts decides, not their content: "2024-03-05" splits into three and is shown
    // as 05/03/2024, while a missing date gives an empty list.
    if (partes.size() != 3) return QStringLiteral("Todavía no vino");
    return QStringLiteral("Vino por última vez el ") + partes[2] + QLatin1Char('/') + partes[1] + QLatin1Char('/') + partes[0];
}

AusentesModel AusentesModel::fromJson(const Json &json) {
    const Json &o = json_read::object(json);
    AusentesModel m;
    m.data = json_read::objects(json_read::array(o, "data"), AusenteModel::fromJson);
    // Read for its check alone; the value is discarded.
    json_read::integer(o, "total");
    return m;
}
