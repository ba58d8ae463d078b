/*
 * Turns text members fetched through json_read into Qt dates. The optional date-time readers test
 * for absence first and then hand over to the strict ones, so a present but unreadable value still
 * throws.
 */
#include "core/json/json_dates.h"

namespace json_dates {

QDateTime dateTime(const Json &o, const char *key) {
    const QDateTime t = QDateTime::fromString(json_read::text(o, key), Qt::ISODateWithMs);
    if (!t.isValid())
        throw json_read::TypeError(std::string("Respuesta inválida: \"") + key + "\" debe ser una fecha y hora");
    // Offsets are folded into UTC: 10:00-03:00 becomes 13:00Z.
    return t.timeSpec() == Qt::LocalTime ? t : t.toUTC();
}

QDateTime localDateTime(const Json &o, const char *key) { return dateTime(o, key).toLocalTime(); }

std::optional<QDateTime> optDateTime(const Json &o, const char *key) {
    if (json_read::absent(o, key)) return std::nullopt;
    return dateTime(o, key);
}

std::optional<QDateTime> optLocalDateTime(const Json &o, const char *key) {
    if (json_read::absent(o, key)) return std::nullopt;
    return localDateTime(o, key);
}

// Cuts the text before parsing, so no zone shift can move the day: 2024-05-01T23:30:00-03:00 stays
// 1 May.
std::optional<QDate> optDateOfText(const Json &o, const char *key) {
    const auto text = json_read::optText(o, key);
    if (!text || text->size() < 10) return std::nullopt;
    const QDate d = QDate::fromString(text->left(10), Qt::ISODate);
    if (!d.isValid()) return std::nullopt;
    return d;
}

} // namespace json_dates
