// The native host: window set-up, service registration, loading App and ending the program.
#include "app_delegate.h"
#include "app_loader.h"
#include "generated_plugin_registrant.h"
#include "host_program.h"
#include "main_window.h"
#include "run_sync.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QStringList keysSeenByEntry;
int entryCalls = 0;

int recordingEntry(platform::HostContext *context) {
    ++entryCalls;
    keysSeenByEntry = context->registry->keys();
    return context->rootView == context->window->centralWidget() ? 0 : 1;
}

} // namespace

TEST(Host, RegistersTheTwelveServicesInOrderEachOnceBeforeTheEntryRuns) {
    host::MainWindow window(QRect(40, 60, 900, 700));
    platform::PluginRegistry registry;
    keysSeenByEntry.clear();
    entryCalls = 0;
    ASSERT_EQ(host::start(window, registry, recordingEntry), 0);
    EXPECT_EQ(entryCalls, 1);
    const QStringList expected = {"velmora.audio",          "velmora.connectivity",   "velmora.device_info",
                                  "velmora.file_selector",  "velmora.secure_storage", "velmora.google_sign_in",
                                  "velmora.barcode_scanner", "velmora.package_info",  "velmora.printing",
                                  "velmora.sqlite",         "velmora.url_launcher",   "velmora.wakelock"};
    EXPECT_EQ(keysSeenByEntry, expected);
    for (const auto &key : expected) {
        SCOPED_TRACE(key.toStdString());
        // The SQLite entry only takes its registrar; every other plugin registers once.
        EXPECT_EQ(registry.registrar(key)->registrations(), key == "velmora.sqlite" ? 0 : 1);
    }
    const auto &s = registry.services();
    EXPECT_TRUE(s.sound && s.connectivity && s.deviceInfo && s.fileDialogs && s.secureStore && s.printing &&
                s.urlLauncher && s.wakeLock);
    EXPECT_THROW(host::RegisterGeneratedPlugins(registry), std::logic_error); // a key is taken once
}

TEST(Host, InstallingTheRootViewKeepsTheWindowFrame) {
    host::MainWindow window(QRect(40, 60, 1024, 640));
    const QRect before = window.geometry();
    platform::PluginRegistry registry;
    window.awakeFromNib(registry);
    EXPECT_EQ(window.geometry(), before);
    EXPECT_EQ(window.centralWidget(), window.rootView());
}

TEST(Host, ClosingTheLastWindowEndsTheProgramWithStatusZero) {
    host::AppDelegate delegate;
    delegate.install(*qApp);
    EXPECT_TRUE(delegate.applicationSupportsSecureRestorableState());
    auto *window = new host::MainWindow(QRect(0, 0, 640, 480));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    QTimer::singleShot(50, window, &QWidget::close);
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); }); // guard
    EXPECT_EQ(QApplication::exec(), 0);
}

TEST(Host, LoadsAppOnlyFromAnAbsoluteDirectoryWithTheEntrySymbol) {
    const auto good = host::loadApp(QStringLiteral(VELMORA_BUILD_DIR));
    EXPECT_NE(good.entry, nullptr) << good.error.toStdString();

    QTemporaryDir empty;
    const auto missing = host::loadApp(empty.path());
    EXPECT_EQ(missing.entry, nullptr);
    EXPECT_TRUE(missing.error.contains("libApp.so"));

    EXPECT_EQ(host::loadApp(QStringLiteral("relative/dir")).entry, nullptr);

    QTemporaryDir wrong; // a library without the entry routine
    ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/lib/x86_64-linux-gnu/libsqlite3.so.0"), wrong.filePath("libApp.so")));
    const auto noSymbol = host::loadApp(wrong.path());
    EXPECT_EQ(noSymbol.entry, nullptr);
    EXPECT_TRUE(noSymbol.error.contains("velmora_app_entry"));
}

TEST(Host, ProgramWithoutItsLibraryExitsNonZeroWithAMessage) {
    QTemporaryDir dir;
    const QString exe = dir.filePath("velmora");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_HOST_EXE), exe));
    QFile::setPermissions(exe, QFile::permissions(exe) | QFile::ExeOwner);
    QProcess p;
    p.setWorkingDirectory(QStringLiteral(VELMORA_BUILD_DIR)); // the working directory must not count
    p.start(exe, {});
    ASSERT_TRUE(p.waitForFinished(15000));
    EXPECT_NE(p.exitCode(), 0);
    EXPECT_TRUE(p.readAllStandardError().contains("libApp.so"));
}

TEST(Host, ProgramStartsAndKeepsRunningWithItsWindow) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VELMORA_HOST_EXE), {});
    ASSERT_TRUE(p.waitForStarted());
    EXPECT_FALSE(p.waitForFinished(1500)) << p.readAllStandardError().toStdString();
    p.terminate();
    p.waitForFinished(5000);
}
