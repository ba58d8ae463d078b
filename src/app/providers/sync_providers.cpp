#include "providers/sync_providers.h"

namespace sync_providers::detail {

std::shared_ptr<AppDatabase> makeAppDatabase(state::Ref ref) {
    auto database = std::make_shared<AppDatabase>(app_database::openConnection());
    ref.onDispose([database] { database->close(); });
    return database;
}

} // namespace sync_providers::detail
