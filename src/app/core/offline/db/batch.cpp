/*
 * Queues inserts, building the SQL text again only when table, mode or column set differs from the
 * previous insert; the values travel separately.
 */
#include "core/offline/db/batch.h"

namespace db {

void Batch::addInsert(const TableInfo &table, ChangeSet changes, InsertMode mode) {
    if (last_.table != &table || last_.mode != mode || last_.columns != changes.columns || last_.sql.isEmpty()) {
        last_.table = &table;
        last_.mode = mode;
        last_.columns = changes.columns;
        last_.sql = sql::insertText(table, changes.columns, mode);
    }
    commands_.push_back({last_.sql, std::move(changes.values)});
}

} // namespace db
