#include "core/offline/db/sql_builder.h"

namespace db::sql {
namespace {

// The names of the marked columns, in order.
QStringList namesOf(const TableInfo &table, quint64 columns) {
    QStringList out;
    const auto &all = table.columnInfos();
    for (size_t i = 0; i < all.size(); ++i)
        if (columns & (quint64(1) << i)) out << all[i]->name();
    if (columns & ChangeSet::kRowid) out << QStringLiteral("rowid");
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

QString insertText(const TableInfo &table, quint64 columns, InsertMode mode) {
    QString out = mode == InsertMode::insertOrReplace ? QStringLiteral("INSERT OR REPLACE INTO ")
                                                      : QStringLiteral("INSERT INTO ");
    out += quote(table.entityName());
    const QStringList names = namesOf(table, columns);
    if (names.isEmpty()) return out + QStringLiteral(" DEFAULT VALUES;");
    QStringList quoted, marks, updates;
    for (const auto &name : names) {
        quoted << quote(name);
        marks << QStringLiteral("?");
        updates << quote(name) + QStringLiteral(" = \"excluded\".") + quote(name);
    }
    out += QStringLiteral(" (") + quoted.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
           marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    if (mode == InsertMode::insertOrUpdate) {
        QStringList keys;
        for (auto *c : table.primaryKey()) keys << quote(c->name());
        out += QStringLiteral(" ON CONFLICT (") + keys.join(QStringLiteral(", ")) + QStringLiteral(") DO UPDATE SET ") +
               updates.join(QStringLiteral(", "));
    }
    return out + QLatin1Char(';');
}

SqlCommand insert(const TableInfo &table, const ChangeSet &changes, InsertMode mode) {
    return {insertText(table, changes.columns, mode), changes.values};
}

SqlCommand update(const TableInfo &table, const ChangeSet &changes, const std::optional<Expression> &where) {
    const QStringList names = namesOf(table, changes.columns);
    if (names.isEmpty()) return {};
    QStringList sets;
    for (const auto &name : names) sets << quote(name) + QStringLiteral(" = ?");
    SqlCommand command{QStringLiteral("UPDATE ") + quote(table.entityName()) + QStringLiteral(" SET ") +
                           sets.join(QStringLiteral(", ")),
                       changes.values};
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
