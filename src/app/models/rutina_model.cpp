/*
 * Reads routines, their exercises, the gym's own exercises and share links from JSON, and writes
 * an exercise back for the service. RutinaModel::fromJson hands each entry of "items" to
 * RutinaItemModel::fromJson, which brings the day into 1 to 7. The day queries, dias and delDia,
 * then work on that list without changing it. Texts are kept as received on reading; trimming
 * happens only when an exercise is written or shown.
 */
#include "models/rutina_model.h"

#include "core/catalogo/ejercicios.h"
#include "core/json/json_read.h"

#include <algorithm>
#include <set>

namespace {

// Unlike libreONulo, this keeps the text untouched: an empty string is sent as an empty string,
// and only none becomes null.
OrderedJson textoONulo(const std::optional<QString> &valor) {
    return valor ? OrderedJson(*valor) : OrderedJson(nullptr);
}

// Trimmed, and null when nothing is left.
OrderedJson libreONulo(const std::optional<QString> &valor) {
    const QString t = valor ? valor->trimmed() : QString();
    return t.isEmpty() ? OrderedJson(nullptr) : OrderedJson(t);
}

// An ISO 8601 text in local time; none when it does not read as a date-time.
std::optional<QDateTime> fechaDeRutina(const std::optional<QString> &texto) {
    if (!texto) return std::nullopt;
    // A text with an offset or "Z" is converted to local time below, so 12:00Z shows as 09:00 at
    // UTC-3; one without an offset is already taken as local.
    QDateTime t = QDateTime::fromString(*texto, Qt::ISODateWithMs);
    // An unreadable date gives none and does not fail the routine; a "created_at" that is not a
    // text still fails earlier, in optText.
    if (!t.isValid()) return std::nullopt;
    return t.toLocalTime();
}

} // namespace

RutinaItemModel RutinaItemModel::fromJson(const Json &json) {
    const Json &o = json_read::object(json);
    RutinaItemModel i;
    // Clamped while still 64 bits wide, so the cast to int cannot lose digits: 0 gives 1, 9 gives
    // 7, and an absent day gives 1.
    i.dia = static_cast<int>(std::clamp<qint64>(json_read::optInteger(o, "dia").value_or(1), 1, 7));
    i.nombre = json_read::text(o, "nombre");
    i.ejercicioCodigo = json_read::optText(o, "ejercicio_codigo");
    i.ejercicioId = json_read::optText(o, "ejercicio_id");
    i.grupo = json_read::optText(o, "grupo");
    i.series = json_read::optInteger(o, "series");
    i.repeticiones = json_read::optText(o, "repeticiones");
    i.peso = json_read::optText(o, "peso");
    i.descanso = json_read::optText(o, "descanso");
    i.notas = json_read::optText(o, "notas");
    return i;
}

OrderedJson RutinaItemModel::toJson() const {
    // Starts as null and becomes an object at the first key; the keys then keep the order of these
    // assignments.
    OrderedJson j;
    j["dia"] = dia;
    j["nombre"] = nombre;
    j["ejercicio_codigo"] = textoONulo(ejercicioCodigo);
    j["ejercicio_id"] = textoONulo(ejercicioId);
    j["grupo"] = textoONulo(grupo);
    j["series"] = series ? OrderedJson(*series) : OrderedJson(nullptr);
    j["repeticiones"] = libreONulo(repeticiones);
    j["peso"] = libreONulo(peso);
    j["descanso"] = libreONulo(descanso);
    j["notas"] = libreONulo(notas);
    return j;
}

std::optional<QString> RutinaItemModel::imagenAsset() const {
    // The lookup gives a null pointer when it finds no catalogue exercise, and the image is then
    // none.
    if (const EjercicioBase *e = ejercicios::ejercicioBase(ejercicioCodigo)) return e->imagen();
    return std::nullopt;
}

QString RutinaItemModel::seriesYRepeticiones() const {
    const QString r = repeticiones ? repeticiones->trimmed() : QString();
    if (!series) return r;
    // With series 4 and repetitions " 10-12 " this gives "4 × 10-12"; repetitions of only spaces
    // count as missing and fall to the line below.
    if (!r.isEmpty()) return QString::number(*series) + QStringLiteral(" × ") + r;
    return QString::number(*series) + (*series == 1 ? QStringLiteral(" serie") : QStringLiteral(" series"));
}

RutinaModel RutinaModel::fromJson(const Json &json) {
    const Json &o = json_read::object(json);
    RutinaModel r;
    r.id = json_read::text(o, "id");
    r.nombre = json_read::text(o, "nombre");
    r.objetivo = json_read::optText(o, "objetivo");
    r.notas = json_read::optText(o, "notas");
    r.createdAt = fechaDeRutina(json_read::optText(o, "created_at"));
    r.autor = json_read::optTextIn(o, "autor", "name");
    // Checked for its type but not kept.
    json_read::optBoolean(o, "activa");
    if (const Json *items = json_read::optArray(o, "items")) r.items = json_read::objects(*items, RutinaItemModel::fromJson);
    return r;
}

std::vector<int> RutinaModel::dias() const {
    // The set both removes repeats and sorts: exercises on days 3, 1, 3 give 1, 3.
    std::set<int> distintos;
    for (const RutinaItemModel &i : items) distintos.insert(i.dia);
    return {distintos.begin(), distintos.end()};
}

std::vector<RutinaItemModel> RutinaModel::delDia(int dia) const {
    std::vector<RutinaItemModel> out;
    std::copy_if(items.begin(), items.end(), std::back_inserter(out), [dia](const RutinaItemModel &i) { return i.dia == dia; });
    return out;
}

EjercicioPropioModel EjercicioPropioModel::fromJson(const Json &json) {
    const Json &o = json_read::object(json);
    EjercicioPropioModel e;
    e.id = json_read::text(o, "id");
    e.nombre = json_read::text(o, "nombre");
    e.grupo = json_read::optText(o, "grupo");
    e.tieneImagen = json_read::optBoolean(o, "tiene_imagen").value_or(false);
    return e;
}

EnlaceRutina EnlaceRutina::fromJson(const Json &json) {
    const Json &o = json_read::object(json);
    // Filled by position, so the order here must match the declaration of the two fields; both are
    // QString, and a swap would still compile.
    return {json_read::text(o, "enlace"), json_read::text(o, "whatsapp")};
}
