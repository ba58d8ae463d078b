#pragma once

// The members every row record and change set shares, driven by its list of fields:
//   static constexpr auto fields() { return std::tuple{DB_FIELD(LocalVenta, id), ...}; }

#include "core/json/json.h"
#include "core/offline/db/value.h"

#include <QHashFunctions>
#include <QStringList>

#include <tuple>

namespace db {

// One field of a record: its name and its member.
template <typename Owner, typename T> struct Field {
    const char *name;
    T Owner::*member;
};

#define DB_FIELD(Owner, member)                                                                                        \
    ::db::Field<Owner, decltype(Owner::member)> { #member, &Owner::member }

namespace detail {

inline size_t combine(size_t seed, size_t h) { return seed ^ (h + 0x9e3779b9 + (seed << 6) + (seed >> 2)); }

inline size_t hashValue(const QString &v) { return qHash(v); }
inline size_t hashValue(qint64 v) { return qHash(v); }
inline size_t hashValue(bool v) { return qHash(v); }
inline size_t hashValue(const QDateTime &v) { return qHash(v); }
template <typename T> size_t hashValue(const std::optional<T> &v) { return v ? combine(1, hashValue(*v)) : 0; }

inline void putJson(OrderedJson &out, const char *key, const QString &v) { out[key] = v; }
inline void putJson(OrderedJson &out, const char *key, qint64 v) { out[key] = v; }
inline void putJson(OrderedJson &out, const char *key, bool v) { out[key] = v; }
inline void putJson(OrderedJson &out, const char *key, const QDateTime &v) {
    if (v.isValid())
        out[key] = v.toMSecsSinceEpoch();
    else
        out[key] = nullptr;
}
template <typename T> void putJson(OrderedJson &out, const char *key, const std::optional<T> &v) {
    if (v)
        putJson(out, key, *v);
    else
        out[key] = nullptr;
}

template <typename R> QString describe(const R &record, const char *name, auto text) {
    QStringList parts;
    std::apply(
        [&](const auto &...f) {
            (parts.append(QLatin1String(f.name) + QStringLiteral(": ") + text(record.*(f.member))), ...);
        },
        R::fields());
    return QLatin1String(name) + QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
}

} // namespace detail

// "LocalVenta(id: v1, numero: null, ...)": every field as name, ": " and its value's text.
template <typename R> QString recordToString(const R &record) {
    return detail::describe(record, R::kName, [](const auto &v) { return valueText(v); });
}

// The fields by name: date-times as milliseconds since the epoch, booleans as booleans.
template <typename R> OrderedJson recordToJson(const R &record) {
    OrderedJson out = OrderedJson::object();
    std::apply([&](const auto &...f) { (detail::putJson(out, f.name, record.*(f.member)), ...); }, R::fields());
    return out;
}

// Combines every field in field order: equal records hash alike.
template <typename R> size_t recordHash(const R &record, size_t seed) {
    std::apply([&](const auto &...f) { ((seed = detail::combine(seed, detail::hashValue(record.*(f.member)))), ...); },
               R::fields());
    return seed;
}

// "LocalVentasCompanion(id: present(v1), numero: absent, ...)".
template <typename C> QString companionToString(const C &changes) {
    return detail::describe(changes, C::kName, [](const auto &v) { return v.toString(); });
}

} // namespace db
