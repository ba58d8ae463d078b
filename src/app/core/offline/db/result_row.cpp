/*
 * Converts a row's stored values to the type the caller asks for and finds stored columns by name.
 */
#include "core/offline/db/result_row.h"

namespace db {

qint64 ResultRow::integer(int index) const {
    const SqlValue v = value(index);
    if (auto *i = std::get_if<qint64>(&v)) return *i;
    // Drops the fraction: 2.9 gives 2 and -2.9 gives -2.
    if (auto *d = std::get_if<double>(&v)) return qint64(*d);
    if (auto *s = std::get_if<QString>(&v)) return s->toLongLong();
    // NULL reads as 0 here, so callers that care must ask isNull first.
    return 0;
}

QString ResultRow::text(int index) const {
    const SqlValue v = value(index);
    if (auto *s = std::get_if<QString>(&v)) return *s;
    if (auto *i = std::get_if<qint64>(&v)) return QString::number(*i);
    if (auto *d = std::get_if<double>(&v)) return QString::number(*d);
    if (auto *b = std::get_if<QByteArray>(&v)) return QString::fromUtf8(*b);
    return QString();
}

int StoredRow::indexOf(const QString &name) const {
    for (size_t i = 0; i < values_.size(); ++i)
        if (values_[i].first == name) return int(i);
    return -1;
}

} // namespace db
