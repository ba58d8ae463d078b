#pragma once

// Tests against a real local database in a temporary file, with this computer known as "dev-1"
// in the keychain. A test adds overrides of its own (before the database's) in `masOverrides`,
// then calls resetContainer().

#include "app_fixture.h"
#include "local_database.h"

#include <QRegularExpression>

namespace test {

// A random (version 4) UUID in lower case, as the client ids of offline-capable writes.
inline bool esUuidV4(const QString &text) {
    static const QRegularExpression uuid(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    return uuid.match(text).hasMatch();
}

class LocalDatabaseFixture : public AppFixture {
protected:
    std::vector<state::Override> overrides() override {
        auto todos = masOverrides;
        todos.push_back(localDatabaseOverride(file));
        return todos;
    }
    void SetUp() override {
        AppFixture::SetUp();
        fakes.secureStore->values.insert(QStringLiteral("device_id"), QStringLiteral("dev-1"));
    }

    std::shared_ptr<AppDatabase> database() { return container().read(sync_providers::appDatabaseProvider); }
    // The operations waiting in the queue.
    std::vector<OperacionesPendiente> operaciones() {
        auto db = database();
        return runSync(db->select(db->operacionesPendientes).get());
    }

    TempDatabaseFile file;
    std::vector<state::Override> masOverrides;
};

} // namespace test
