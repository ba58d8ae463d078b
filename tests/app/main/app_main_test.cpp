// The entry routine's failures and the registration of App's halves of the native services.
#include "main/app_main.h"

#include "app_fixture.h"
#include "core/platform/env_loader.h"
#include "main/main_app.h"
#include "main/plugin_registrant.h"
#include "services/deep_link_service.h"

#include <QLabel>
#include <QTemporaryDir>

namespace {

// Checks start-up failures and plugin registration by what they leave behind: the exception type,
// the widgets under the root, the exit codes and the log lines. The log lines land in this list,
// which is global because a Qt message handler is a plain function and can carry no state of its
// own. A test clears the list, installs capture, makes one call and puts the former handler back
// before it reads the list.
QStringList logged;
void capture(QtMsgType, const QMessageLogContext &, const QString &message) { logged << message; }

class EntryRoutine : public test::AppFixture {};

} // namespace

TEST_F(EntryRoutine, AMissingOrEmptyEnvironmentAssetStopsStartUpBeforeTheListener) {
    QTemporaryDir dir;
    QFile empty(dir.filePath(".env"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    // Blank space and line breaks alone count as an empty file, so this must give
    // EnvFileEmptyError.
    empty.write(" \n\n");
    empty.close();
    struct Case {
        const char *name;
        QString path;
        bool missing;
    };
    const Case cases[] = {{"missing", dir.filePath("none.env"), true}, {"empty", empty.fileName(), false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh root for each case, so the search for a MainApp below can't find one left by the
        // case before.
        QWidget root;
        try {
            test::runSync(app_main::main(&root, c.path));
            ADD_FAILURE() << "start-up went on";
        } catch (const platform::EnvFileNotFoundError &) {
            // Both errors are caught in either case; the flag tells whether the one that came is
            // the right one.
            EXPECT_TRUE(c.missing);
        } catch (const platform::EnvFileEmptyError &) {
            EXPECT_FALSE(c.missing);
        }
        EXPECT_FALSE(DeepLinkService::isListening());
        EXPECT_EQ(root.findChild<MainApp *>(), nullptr);
    }
}

TEST_F(EntryRoutine, AFailedStartUpIsShownAndEndsTheLoopWithStatusOneOnItsNextTurn) {
    QWidget root;
    // The exit call is replaced by one that records the code, so the test can see when it happens
    // and that it happens once.
    std::vector<int> exits;
    app_main::reportarFallo(&root, std::make_exception_ptr(platform::EnvFileEmptyError(":/assets/.env")),
                            [&](int code) { exits.push_back(code); });
    EXPECT_TRUE(exits.empty()); // not before the loop runs
    test::processEvents();
    EXPECT_EQ(exits, std::vector<int>{1});
    auto *label = root.findChild<QLabel *>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "El archivo de entorno está vacío: :/assets/.env");
}

TEST_F(EntryRoutine, TheBuiltInEnvironmentAssetIsPresent) {
    platform::EnvLoader env;
    EXPECT_NO_THROW(env.load());
}

TEST(PluginRegistrantTest, TakesTheFiveHalvesInOrderAndLogsEachMissingOneByName) {
    test::FakePlatform fakes;
    platform::PluginRegistry full;
    full.services() = fakes.services();
    // This half is marked as registered by hand; the partial registry below omits the mark, and
    // google_sign_in is logged there.
    full.registrarFor(QStringLiteral("velmora.google_sign_in")).markRegistered();
    logged.clear();
    auto *previous = qInstallMessageHandler(capture);
    const platform::Services all = PluginRegistrant::registerPlugins(full);
    // The former handler returns before the checks, so their own messages don't end up in the
    // list.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(logged.isEmpty()) << logged.join('\n').toStdString();
    EXPECT_EQ(all.fileDialogs, fakes.fileDialogs);
    EXPECT_EQ(all.urlLauncher, fakes.urlLauncher);
    EXPECT_EQ(all.wakeLock, fakes.wakeLock);
    EXPECT_EQ(all.secureStore, fakes.secureStore); // the other services pass through

    platform::PluginRegistry partial;
    partial.services() = fakes.services();
    partial.services().fileDialogs.reset();
    partial.services().wakeLock.reset();
    logged.clear();
    previous = qInstallMessageHandler(capture);
    const platform::Services some = PluginRegistrant::registerPlugins(partial);
    qInstallMessageHandler(previous);
    // Two services were reset and google_sign_in was not marked, which makes 2 + 1 = 3 messages,
    // in registration order.
    ASSERT_EQ(logged.size(), 3) << logged.join('\n').toStdString();
    EXPECT_TRUE(logged[0].contains("file_selector"));
    EXPECT_TRUE(logged[1].contains("google_sign_in"));
    EXPECT_TRUE(logged[2].contains("wakelock"));
    EXPECT_EQ(some.urlLauncher, fakes.urlLauncher); // the ones after a failure are still taken
    EXPECT_EQ(some.fileDialogs, nullptr);
}
