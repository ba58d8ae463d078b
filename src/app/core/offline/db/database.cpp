/*
 * Creates the shared core and forwards to it; the destructor closes it explicitly, whoever else
 * holds a reference.
 */
#include "core/offline/db/database.h"

namespace db {

Database::Database(LazyConnection connection, Schema schema)
    : core_(std::make_shared<detail::Core>(std::move(connection), std::move(schema))) {}

Database::~Database() { close(); }

void Database::close() { core_->close(); }

bool Database::isClosed() const { return core_->isClosed(); }

} // namespace db
