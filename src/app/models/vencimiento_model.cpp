/*
 * Reads the expiring memberships with their counts, and words each due date and remaining time for
 * display. The list's parser hands each entry of "data" to the single-membership parser, so one
 * malformed entry fails the whole answer.
 */
#include "models/vencimiento_model.h"

#include "core/json/json_read.h"

#include <QStringList>

VencimientoModel VencimientoModel::fromJson(const Json &json) {
    using namespace json_read;
    object(json);
    VencimientoModel v;
    v.socioId = text(json, "socio_id");
    v.nombre = text(json, "nombre");
    text(json, "dni");
    v.servicio = text(json, "servicio");
    v.vence = text(json, "vence");
    v.diasRestantes = integer(json, "dias_restantes");
    v.whatsappUrl = optText(json, "whatsapp_url");
    // Only presence counts: the value is not parsed as a date.
    v.avisoEnviado = !absent(json, "aviso_whatsapp_at");
    return v;
}

VencimientosModel VencimientosModel::fromJson(const Json &json) {
    using namespace json_read;
    object(json);
    VencimientosModel m;
    m.data = objects(array(json, "data"), VencimientoModel::fromJson);
    const Json &resumen = member(json, "resumen");
    m.porVencer = integer(resumen, "por_vencer");
    m.vencidos = integer(resumen, "vencidos");
    m.avisoDias = integer(json, "aviso_dias");
    m.diasVencidos = integer(json, "dias_vencidos");
    return m;
}

QString VencimientoModel::venceTexto() const {
    // "2025-03-09" splits into three parts and comes back as "09/03/2025". The parts are not
    // checked to be numbers.
    const QStringList partes = vence.split(QLatin1Char('-'));
    if (partes.size() != 3) return vence;
    return partes[2] + QLatin1Char('/') + partes[1] + QLatin1Char('/') + partes[0];
}

QString VencimientoModel::plazoTexto() const {
    // The cases 0, 1 and -1 have their own wording and leave first, so the last line gets -2 and
    // below, where negating drops the sign: -3 gives "Venció hace 3 días".
    const qint64 d = diasRestantes;
    if (d == 0) return QStringLiteral("Vence hoy");
    if (d == 1) return QStringLiteral("Vence mañana");
    if (d == -1) return QStringLiteral("Venció ayer");
    if (d >= 2) return QStringLiteral("Vence en %1 días").arg(d);
    return QStringLiteral("Venció hace %1 días").arg(-d);
}
