#include "core/offline/db/value.h"

namespace db {

template <> QString fromSql<QString>(SqlValue &&v) {
    if (auto *s = std::get_if<QString>(&v)) return std::move(*s);
    if (auto *i = std::get_if<qint64>(&v)) return QString::number(*i);
    if (auto *d = std::get_if<double>(&v)) return QString::number(*d);
    if (auto *b = std::get_if<QByteArray>(&v)) return QString::fromUtf8(*b);
    return QString();
}

template <> qint64 fromSql<qint64>(SqlValue &&v) {
    if (auto *i = std::get_if<qint64>(&v)) return *i;
    if (auto *d = std::get_if<double>(&v)) return qint64(*d);
    if (auto *s = std::get_if<QString>(&v)) return s->toLongLong();
    return 0;
}

template <> bool fromSql<bool>(SqlValue &&v) { return fromSql<qint64>(std::move(v)) != 0; }

template <> QDateTime fromSql<QDateTime>(SqlValue &&v) {
    return QDateTime::fromSecsSinceEpoch(fromSql<qint64>(std::move(v)), Qt::UTC);
}

QString valueText(const QString &v) { return v; }
QString valueText(qint64 v) { return QString::number(v); }
QString valueText(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
QString valueText(const QDateTime &v) { return v.isValid() ? v.toString(Qt::ISODateWithMs) : QStringLiteral("null"); }

} // namespace db
