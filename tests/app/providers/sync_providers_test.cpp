// The provider of the local database.
#include "run_sync.h"

#include "providers/sync_providers.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Points the application's data and caches directories into a temporary directory.
class ScopedHome {
public:
    ScopedHome() : data_(qgetenv("XDG_DATA_HOME")), cache_(qgetenv("XDG_CACHE_HOME")) {
        qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
        qputenv("XDG_CACHE_HOME", dir.filePath("cache").toUtf8());
    }
    ~ScopedHome() {
        restore("XDG_DATA_HOME", data_);
        restore("XDG_CACHE_HOME", cache_);
    }
    QTemporaryDir dir;

private:
    static void restore(const char *name, const QByteArray &value) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    QByteArray data_, cache_;
};

} // namespace

TEST(SyncProviders, OneDatabaseInTheDataDirectoryClosedWithTheContainer) {
    ScopedHome home;
    const QString expectedFile =
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath("tornelo.sqlite");
    ASSERT_TRUE(expectedFile.startsWith(home.dir.path()));

    std::shared_ptr<AppDatabase> db;
    {
        state::ProviderContainer container;
        db = container.read(sync_providers::appDatabaseProvider);
        EXPECT_EQ(container.read(sync_providers::appDatabaseProvider), db);
        test::runSync(db->into(db->syncMeta).insert(SyncMetaCompanion::insert({.clave = "k", .valor = "v"})));
        EXPECT_TRUE(QFileInfo::exists(expectedFile));
        EXPECT_FALSE(db->isClosed());
        container.dispose();
        EXPECT_TRUE(db->isClosed());
    }
    EXPECT_THROW(test::runSync(db->select(db->syncMeta).get()), db::DatabaseClosedError);
}
