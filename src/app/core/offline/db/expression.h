#pragma once

// Conditions and orderings of statements: SQL text with its bound values. Only columns write
// their text (ColumnInfo); everyone else builds them from columns and combines them.

#include "core/offline/db/sql_value.h"

#include <vector>

namespace db {

class ColumnInfo;

// A boolean SQL condition. Build it from columns (`table.estado.equals(u"abierta"_s)`) and
// combine with &&, || and !. Values stay bound parameters.
class Expression {
public:
    const QString &sql() const { return sql_; }
    const std::vector<SqlValue> &args() const { return args_; }

    friend Expression operator&&(const Expression &a, const Expression &b) { return combine(a, "AND", b); }
    friend Expression operator||(const Expression &a, const Expression &b) { return combine(a, "OR", b); }
    friend Expression operator!(const Expression &a) {
        return Expression(QStringLiteral("NOT (") + a.sql_ + QLatin1Char(')'), a.args_);
    }

private:
    friend class ColumnInfo;
    explicit Expression(QString sql, std::vector<SqlValue> args = {}) : sql_(std::move(sql)), args_(std::move(args)) {}

    static Expression combine(const Expression &a, const char *op, const Expression &b) {
        auto args = a.args_;
        args.insert(args.end(), b.args_.begin(), b.args_.end());
        return Expression(QLatin1Char('(') + a.sql_ + QStringLiteral(") ") + QLatin1String(op) + QStringLiteral(" (") +
                              b.sql_ + QLatin1Char(')'),
                          std::move(args));
    }
    QString sql_;
    std::vector<SqlValue> args_;
};

// One term of ORDER BY: `table.id.asc()`, `table.ocurridaEn.desc()`.
class OrderingTerm {
public:
    const QString &sql() const { return sql_; }

private:
    friend class ColumnInfo;
    explicit OrderingTerm(QString sql) : sql_(std::move(sql)) {}
    QString sql_;
};

} // namespace db
