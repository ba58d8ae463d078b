/*
 * Turns table descriptions, change sets and conditions into an SqlCommand: text with a ? for each
 * value, and the values in the order of those marks. Written columns come from a bit mask through
 * namesOf, which yields names in the order in which ChangeSet holds its values, so the two pair up
 * by position. Insert texts hold no values and are cached per thread by shape; the other
 * statements are built anew on each call. Conditions join through appendWhere, after the values
 * the command already holds.
 */
#include "core/offline/db/sql_builder.h"

#include <QHash>

#include <typeindex>

namespace db::sql {
namespace {

// What an insert's text depends on: the table's class (its columns), its name, the columns
// given and the mode.
struct InsertShape {
    std::type_index type;
    QString table;
    quint64 columns;
    InsertMode mode;
    bool operator==(const InsertShape &) const = default;
};

size_t qHash(const InsertShape &shape, size_t seed = 0) {
    return qHashMulti(seed, shape.type.hash_code(), shape.table, shape.columns, int(shape.mode));
}

// Texts already built on this thread: a merge inserts thousands of rows of one shape.
const QString &cachedInsertText(const TableInfo &table, quint64 columns, InsertMode mode) {
    thread_local QHash<InsertShape, QString> cache;
    const InsertShape shape{std::type_index(typeid(table)), table.entityName(), columns, mode};
    auto it = cache.constFind(shape);
    if (it != cache.constEnd()) return *it;
    // Bounds the memory: at 256 texts the whole cache is dropped and refills with the shapes still
    // in use.
    if (cache.size() >= 256) cache.clear();
    // The reference points into the cache and may dangle after a later call, so the caller must
    // copy the text at once, as insert does.
    return *cache.insert(shape, insertText(table, columns, mode));
}

// The names of the marked columns, in order.
QStringList namesOf(const TableInfo &table, quint64 columns) {
    QStringList out;
    const auto &all = table.columnInfos();
    for (size_t i = 0; i < all.size(); ++i)
        if (columns & (quint64(1) << i)) out << all[i]->name();
    // The row id goes last because ChangeSet keeps its value after those of the columns.
    if (columns & ChangeSet::kRowid) out << QStringLiteral("rowid");
    return out;
}

void appendWhere(SqlCommand &command, const std::optional<Expression> &where) {
    if (!where) return;
    command.sql += QStringLiteral(" WHERE ") + where->sql();
    // Appended, not put in front: in an UPDATE the SET marks come before the WHERE marks, so their
    // values must too.
    command.args.insert(command.args.end(), where->args().begin(), where->args().end());
}

} // namespace

QString quote(const QString &identifier) {
    QString out = identifier;
    // A quote inside the name is doubled, so a"b becomes "a""b" and cannot end the identifier
    // early.
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

SqlCommand select(const TableInfo &table, const std::optional<Expression> &where,
                  const std::vector<OrderingTerm> &orderBy, std::optional<qint64> limit) {
    QStringList columns;
    // The columns go in table order, since readRows reads each result row by position.
    for (auto *c : table.columnInfos()) columns << c->qualifiedSql();
    SqlCommand command{QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                           table.fromSql(),
                       {}};
    appendWhere(command, where);
    if (!orderBy.empty()) {
        QStringList terms;
        for (const auto &t : orderBy) terms << t.sql();
        command.sql += QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
    }
    if (limit) {
        command.sql += QStringLiteral(" LIMIT ?");
        command.args.emplace_back(*limit);
    }
    command.sql += QLatin1Char(';');
    return command;
}

QString insertText(const TableInfo &table, quint64 columns, InsertMode mode) {
    QString out = mode == InsertMode::insertOrReplace ? QStringLiteral("INSERT OR REPLACE INTO ")
                                                      : QStringLiteral("INSERT INTO ");
    out += quote(table.entityName());
    const QStringList names = namesOf(table, columns);
    // SQL has no empty column list, so a row with nothing given takes this form.
    if (names.isEmpty()) return out + QStringLiteral(" DEFAULT VALUES;");
    QStringList quoted, marks, updates;
    for (const auto &name : names) {
        quoted << quote(name);
        marks << QStringLiteral("?");
        // In SQLite, excluded names the row that could not be inserted; taking the values from it
        // avoids binding each one twice.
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
    return {cachedInsertText(table, changes.columns, mode), changes.values};
}

SqlCommand update(const TableInfo &table, const ChangeSet &changes, const std::optional<Expression> &where) {
    const QStringList names = namesOf(table, changes.columns);
    // An UPDATE without SET is not valid SQL; UpdateStatement::write sees the empty text and
    // answers 0 without running anything.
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
