/*
 * Turns column values into readable text; an invalid date-time gives null, just as toSql stores it
 * as NULL.
 */
#include "core/offline/db/value.h"

namespace db {

QString valueText(const QString &v) { return v; }
QString valueText(qint64 v) { return QString::number(v); }
QString valueText(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
QString valueText(const QDateTime &v) { return v.isValid() ? v.toString(Qt::ISODateWithMs) : QStringLiteral("null"); }

} // namespace db
