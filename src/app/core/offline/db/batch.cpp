#include "core/offline/db/batch.h"

namespace db {

void Batch::addInsert(const TableInfo &table, ColumnValues values, InsertMode mode) {
    bool same = last_.table == &table && last_.mode == mode && last_.names.size() == values.size();
    for (size_t i = 0; same && i < values.size(); ++i) same = last_.names[i] == values[i].first;
    if (!same) {
        last_.table = &table;
        last_.mode = mode;
        last_.names.clear();
        for (const auto &v : values) last_.names.push_back(v.first);
        last_.sql = sql::insertText(table, values, mode);
    }
    SqlCommand command{last_.sql, {}};
    command.args.reserve(values.size());
    for (auto &v : values) command.args.push_back(std::move(v.second));
    commands_.push_back(std::move(command));
}

} // namespace db
