#include "core/offline/db/sql_builder.h"

namespace db::sql {
namespace {

std::vector<SqlValue> valuesOf(const ColumnValues &values) {
    std::vector<SqlValue> out;
    out.reserve(values.size());
    for (const auto &v : values) out.push_back(v.second);
    return out;
}

void appendWhere(SqlCommand &command, const std::optional<Expression> &where) {
    if (!where) return;
    command.sql += QStringLiteral(" WHERE ") + where->sql();
    command.args.insert(command.args.end(), where->args().begin(), where->args().end());
}

} // namespace

QString quote(const QString &identifier) {
    QString out = identifier;
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

SqlCommand select(const TableInfo &table, const std::optional<Expression> &where,
                  const std::vector<OrderingTerm> &orderBy) {
    QStringList columns;
    for (auto *c : table.columnInfos()) columns << c->qualifiedSql();
    SqlCommand command{QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                           table.fromSql(),
                       {}};
    appendWhere(command, where);
    if (!orderBy.empty()) {
        QStringList terms;
        for (const auto &t : orderBy) terms << t.sql;
        command.sql += QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
    }
    command.sql += QLatin1Char(';');
    return command;
}

QString insertText(const TableInfo &table, const ColumnValues &values, InsertMode mode) {
    QString out = mode == InsertMode::insertOrReplace ? QStringLiteral("INSERT OR REPLACE INTO ")
                                                      : QStringLiteral("INSERT INTO ");
    out += quote(table.entityName());
    if (values.empty()) return out + QStringLiteral(" DEFAULT VALUES;");
    QStringList names, marks, updates;
    for (const auto &v : values) {
        names << quote(v.first);
        marks << QStringLiteral("?");
        updates << quote(v.first) + QStringLiteral(" = \"excluded\".") + quote(v.first);
    }
    out += QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
           marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    if (mode == InsertMode::insertOrUpdate) {
        QStringList keys;
        for (auto *c : table.primaryKey()) keys << quote(c->name());
        out += QStringLiteral(" ON CONFLICT (") + keys.join(QStringLiteral(", ")) + QStringLiteral(") DO UPDATE SET ") +
               updates.join(QStringLiteral(", "));
    }
    return out + QLatin1Char(';');
}

SqlCommand insert(const TableInfo &table, const ColumnValues &values, InsertMode mode) {
    return {insertText(table, values, mode), valuesOf(values)};
}

SqlCommand update(const TableInfo &table, const ColumnValues &values, const std::optional<Expression> &where) {
    if (values.empty()) return {};
    QStringList sets;
    for (const auto &v : values) sets << quote(v.first) + QStringLiteral(" = ?");
    SqlCommand command{QStringLiteral("UPDATE ") + quote(table.entityName()) + QStringLiteral(" SET ") +
                           sets.join(QStringLiteral(", ")),
                       valuesOf(values)};
    appendWhere(command, where);
    command.sql += QLatin1Char(';');
    return command;
}

SqlCommand remove(const TableInfo &table, const std::optional<Expression> &where) {
    SqlCommand command{QStringLiteral("DELETE FROM ") + quote(table.entityName()), {}};
    if (where)
        appendWhere(command, where);
    else
        command.sql += QStringLiteral(" WHERE 1");
    command.sql += QLatin1Char(';');
    return command;
}

} // namespace db::sql
