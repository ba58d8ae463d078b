#pragma once

// The four column kinds, their conversions to and from SQLite values, and the present/absent
// values of change sets.

#include "core/offline/db/sql_value.h"

#include <QDateTime>

#include <concepts>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace db {

enum class ColumnKind { text, integer, boolean, dateTime };

// The C++ type of each kind: QString, qint64, bool and QDateTime; std::optional of one of
// them for a nullable column.
template <typename T> struct KindOf;
template <> struct KindOf<QString> { static constexpr ColumnKind value = ColumnKind::text; };
template <> struct KindOf<qint64> { static constexpr ColumnKind value = ColumnKind::integer; };
template <> struct KindOf<bool> { static constexpr ColumnKind value = ColumnKind::boolean; };
template <> struct KindOf<QDateTime> { static constexpr ColumnKind value = ColumnKind::dateTime; };

template <typename T> struct Nullability {
    using Base = T;
    static constexpr bool nullable = false;
};
template <typename T> struct Nullability<std::optional<T>> {
    using Base = T;
    static constexpr bool nullable = true;
};

template <typename T> using BaseType = typename Nullability<T>::Base;

template <typename T>
concept ColumnType = requires {
    KindOf<BaseType<T>>::value;
};

// To the stored form: booleans as 1 and 0, date-times as whole Unix seconds (a fraction is
// dropped; an invalid date-time is NULL).
inline SqlValue toSql(const QString &v) { return v; }
inline SqlValue toSql(qint64 v) { return v; }
inline SqlValue toSql(bool v) { return qint64(v ? 1 : 0); }
inline SqlValue toSql(const QDateTime &v) { return v.isValid() ? SqlValue(v.toSecsSinceEpoch()) : SqlValue(); }
template <typename T> SqlValue toSql(const std::optional<T> &v) { return v ? toSql(*v) : SqlValue(); }

// Text of a field value for toString: null, digits, true/false, ISO 8601 for date-times.
QString valueText(const QString &v);
QString valueText(qint64 v);
QString valueText(bool v);
QString valueText(const QDateTime &v);
template <typename T> QString valueText(const std::optional<T> &v) {
    return v ? valueText(*v) : QStringLiteral("null");
}

// A field of a change set: absent (the statement leaves the column alone; an insert takes
// its default) or present with a value. A present value of a nullable column may be null:
//   db::Value<std::optional<QString>> clienteId = std::nullopt;  // present, NULL
template <typename T> class Value {
public:
    Value() = default; // absent

    template <typename U>
    requires(!std::same_as<std::remove_cvref_t<U>, Value>) && std::is_constructible_v<T, U &&> Value(U &&value)
        : value_(std::in_place, std::forward<U>(value)) {}

    static Value absent() { return Value(); }

    bool present() const { return value_.has_value(); }
    const T &value() const {
        if (!value_) throw std::logic_error("db::Value: the value is absent");
        return *value_;
    }
    QString toString() const {
        return value_ ? QStringLiteral("present(") + valueText(*value_) + QLatin1Char(')') : QStringLiteral("absent");
    }
    bool operator==(const Value &) const = default;

private:
    std::optional<T> value_;
};

// A field that an insert factory must be given: it has no default constructor, so leaving it
// out of a designated initializer does not compile.
template <typename T> class Required {
public:
    template <typename U>
    requires(!std::same_as<std::remove_cvref_t<U>, Required>) && std::is_constructible_v<T, U &&> Required(U &&value)
        : value(std::forward<U>(value)) {}
    operator Value<T>() const { return Value<T>(value); }
    T value;
};

} // namespace db
