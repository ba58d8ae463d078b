#pragma once

// Statements gathered on the calling thread and run later as one transaction: all or nothing.

#include "core/offline/db/sql_builder.h"

#include <ranges>

namespace db {

class Batch {
public:
    // Each change set is validated as it is added: a failure throws at once, and the batch is
    // then not run at all.
    template <typename T>
    void insert(const T &table, const typename T::CompanionType &row, InsertMode mode = InsertMode::insert) {
        auto changes = table.changeSet(row);
        table.TableInfo::validateIntegrity(changes, true, QLatin1String(T::CompanionType::kName));
        addInsert(table, std::move(changes), mode);
    }
    template <typename T, std::ranges::input_range R>
    void insertAll(const T &table, const R &rows, InsertMode mode = InsertMode::insert) {
        for (const auto &row : rows) insert(table, row, mode);
    }
    template <typename T>
    void update(const T &table, const typename T::CompanionType &changes,
                std::optional<Expression> where = std::nullopt) {
        auto values = table.changeSet(changes);
        table.TableInfo::validateIntegrity(values, false, QLatin1String(T::CompanionType::kName));
        auto command = sql::update(table, values, where);
        if (!command.sql.isEmpty()) commands_.push_back(std::move(command));
    }
    template <typename T> void deleteWhere(const T &table, std::optional<Expression> where) {
        commands_.push_back(sql::remove(table, where));
    }

    bool isEmpty() const { return commands_.empty(); }
    std::vector<SqlCommand> takeCommands() { return std::exchange(commands_, {}); }

private:
    // Inserts of the same columns share one statement text.
    void addInsert(const TableInfo &table, ChangeSet changes, InsertMode mode);

    std::vector<SqlCommand> commands_;
    struct {
        const TableInfo *table = nullptr;
        InsertMode mode = InsertMode::insert;
        quint64 columns = 0;
        QString sql;
    } last_;
};

} // namespace db
