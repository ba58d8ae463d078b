#pragma once

// Date-times of service answers, read strictly: a member that is neither null nor an ISO 8601
// text that reads as a date-time fails with json_read::TypeError.
//
// A text with "Z" or an offset is an instant (kept in UTC); one without a zone is local time.

#include "core/json/json_read.h"

#include <QDate>
#include <QDateTime>

namespace json_dates {

// Required: the date-time as written ("Z"/offset -> UTC, no zone -> local time).
QDateTime dateTime(const Json &object, const char *key);
// Required, converted to local time.
QDateTime localDateTime(const Json &object, const char *key);

// Optional (none when missing or null), otherwise as above.
std::optional<QDateTime> optDateTime(const Json &object, const char *key);
std::optional<QDateTime> optLocalDateTime(const Json &object, const char *key);

// A calendar date from the first ten characters (YYYY-MM-DD) of a text member; a shorter or
// unreadable text, a missing key or null gives none. A value that is not text fails.
std::optional<QDate> optDateOfText(const Json &object, const char *key);

} // namespace json_dates
