/*
 * Writes tables and columns as SQL, and converts and checks change sets. Each column hands itself
 * to its table on construction, and the table then works from that list: it joins the columns'
 * definitions into CREATE TABLE, picks out the key, and translates between named values and the
 * compact ChangeSet. In the compact form a value has no name, so code that reads it walks the
 * columns in list order and advances a counter at each set bit.
 */
#include "core/offline/db/table.h"

#include "core/offline/db/sql_builder.h"

namespace db {
namespace {

QString sqlType(ColumnKind kind) {
    // Kinds other than text are stored as INTEGER, so a boolean needs the CHECK from checkSql to
    // stay 0 or 1.
    return kind == ColumnKind::text ? QStringLiteral("TEXT") : QStringLiteral("INTEGER");
}

// For example, ocurrida_en becomes ocurridaEn. Underscores at the start vanish without raising the
// next letter: _id becomes id.
QString camelCase(const QString &snake) {
    QString out;
    bool upper = false;
    for (QChar c : snake) {
        if (c == QLatin1Char('_')) {
            upper = !out.isEmpty();
            continue;
        }
        out += upper ? c.toUpper() : c;
        upper = false;
    }
    return out;
}

} // namespace

QString ColumnDefault::sql() const {
    // An expression wins over a literal; SQLite requires the parentheses around it in a DEFAULT
    // clause.
    if (!expression_.isEmpty()) return QLatin1Char('(') + expression_ + QLatin1Char(')');
    if (auto *i = std::get_if<qint64>(&literal_)) return QString::number(*i);
    if (auto *s = std::get_if<QString>(&literal_)) {
        QString text = *s;
        text.replace(QLatin1Char('\''), QStringLiteral("''"));
        return QLatin1Char('\'') + text + QLatin1Char('\'');
    }
    return QStringLiteral("NULL");
}

// The field name is made from name_, so the class must declare name_ before fieldName_. The table
// is handed this object's address, so the column must stay in place while the table uses it.
ColumnInfo::ColumnInfo(TableInfo *table, const char *name, ColumnKind kind, bool nullable,
                       std::optional<ColumnDefault> def, bool primaryKey, bool autoIncrement)
    : table_(table), name_(QString::fromLatin1(name)), fieldName_(camelCase(name_)), kind_(kind), nullable_(nullable),
      default_(std::move(def)), primaryKey_(primaryKey), autoIncrement_(autoIncrement) {
    table->addColumn(this);
}

QString ColumnInfo::tableName() const { return table_->aliasedName(); }

QString ColumnInfo::qualifiedSql() const { return sql::quote(tableName()) + QLatin1Char('.') + sql::quote(name_); }

QString ColumnInfo::checkSql() const {
    if (kind_ != ColumnKind::boolean) return {};
    return QStringLiteral("CHECK (%1 IN (0, 1))").arg(sql::quote(name_));
}

QString ColumnInfo::definitionSql() const {
    QString out = sql::quote(name_) + QLatin1Char(' ') + sqlType(kind_) +
                  (nullable_ ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL"));
    if (default_) out += QStringLiteral(" DEFAULT ") + default_->sql();
    if (kind_ == ColumnKind::boolean) out += QLatin1Char(' ') + checkSql();
    // SQLite accepts AUTOINCREMENT only as part of the column's own PRIMARY KEY clause, so
    // createTableStatement then leaves out the separate key clause.
    if (autoIncrement_) out += QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
    return out;
}

std::vector<const ColumnInfo *> TableInfo::primaryKey() const {
    std::vector<const ColumnInfo *> out;
    for (auto *c : columns_)
        if (c->isPrimaryKey()) out.push_back(c);
    return out;
}

const ColumnInfo *TableInfo::columnNamed(const QString &name) const {
    for (auto *c : columns_)
        if (c->name() == name) return c;
    return nullptr;
}

QString TableInfo::createTableStatement() const {
    QStringList parts;
    bool autoIncrement = false;
    for (auto *c : columns_) {
        parts << c->definitionSql();
        autoIncrement = autoIncrement || c->isAutoIncrement();
    }
    QString out = QStringLiteral("CREATE TABLE IF NOT EXISTS ") + sql::quote(name_) + QStringLiteral(" (") +
                  parts.join(QStringLiteral(", "));
    if (!autoIncrement) {
        QStringList keys;
        for (auto *c : primaryKey()) keys << sql::quote(c->name());
        if (!keys.isEmpty())
            out += QStringLiteral(", PRIMARY KEY (") + keys.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return out + QStringLiteral(");");
}

QString TableInfo::fromSql() const {
    return alias_.isEmpty() ? sql::quote(name_) : sql::quote(name_) + QLatin1Char(' ') + sql::quote(alias_);
}

void TableInfo::validateIntegrity(const ColumnValues &values, bool isInserting, const QString &changeSet) const {
    validateIntegrity(this->changeSet(values), isInserting, changeSet);
}

void TableInfo::validateIntegrity(const ChangeSet &changes, bool isInserting, const QString &changeSet) const {
    std::vector<IntegrityFailure> failures;
    size_t next = 0;
    for (int i = 0; i < int(columns_.size()); ++i) {
        const ColumnInfo *c = columns_[size_t(i)];
        if (changes.has(i)) {
            // The isNull test must stay on the left: next has to advance for each present column,
            // even a nullable one, or later columns would be checked against the wrong value.
            if (isNull(changes.values[next++]) && !c->isNullable())
                failures.push_back({c->fieldName(), IntegrityFailure::Kind::nullInNonNullable});
        } else if (isInserting && c->isRequiredOnInsert()) {
            failures.push_back({c->fieldName(), IntegrityFailure::Kind::requiredMissing});
        }
    }
    if (!failures.empty()) throw InvalidDataError(changeSet, std::move(failures));
}

ColumnValues TableInfo::columnValues(const ChangeSet &changes) const {
    ColumnValues out;
    size_t next = 0;
    for (int i = 0; i < int(columns_.size()); ++i)
        if (changes.has(i)) out.emplace_back(columns_[size_t(i)]->name(), changes.values[next++]);
    // The row id's value follows the column values, so next already points at it.
    if (changes.columns & ChangeSet::kRowid) out.emplace_back(QStringLiteral("rowid"), changes.values[next]);
    return out;
}

// Walks the table's columns rather than the given list, so the values come out in column order
// whatever order they arrive in. Names the table lacks are dropped, except rowid, and a column
// given twice counts with its first value. With columns a, b, c and the input c=3, a=1, the mask
// is 5 and the values are 1, 3.
ChangeSet TableInfo::changeSet(const ColumnValues &values) const {
    ChangeSet out;
    const SqlValue *rowid = nullptr;
    for (int i = 0; i < int(columns_.size()); ++i) {
        for (const auto &[name, value] : values) {
            if (name != columns_[size_t(i)]->name()) continue;
            out.columns |= quint64(1) << i;
            out.values.push_back(value);
            break;
        }
    }
    for (const auto &[name, value] : values)
        if (name == QLatin1String("rowid")) rowid = &value;
    if (rowid) {
        out.columns |= ChangeSet::kRowid;
        out.values.push_back(*rowid);
    }
    return out;
}

size_t qHash(const TableInfo &table, size_t seed) { return qHashMulti(seed, table.aliasedName(), table.entityName()); }

} // namespace db
