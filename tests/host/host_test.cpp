// The native host: window set-up, service registration, loading App and ending the program.
#include "app_delegate.h"
#include "app_loader.h"
#include "generated_plugin_registrant.h"
#include "host_program.h"
#include "main_window.h"
#include "plugins/linux_plugins.h"
#include "qt_translations.h"
#include "window_geometry.h"
#include "run_sync.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

// File-level because recordingEntry is a plain function without captures; the test clears both
// variables before starting the host, so nothing from an earlier start is left in them.
QStringList keysSeenByEntry;
int entryCalls = 0;

// Stands in for App's entry routine. It copies the registry's keys at the moment it is called, so
// a service registered later would not show up. It returns 0 only when the context's root view is
// already the window's central widget, which lets the test check that order through the start
// status too.
int recordingEntry(platform::HostContext *context) {
    ++entryCalls;
    keysSeenByEntry = context->registry->keys();
    return context->rootView == context->window->centralWidget() ? 0 : 1;
}

// No display and no platform chosen: the settings and the help need none.
QProcessEnvironment withoutWindowSystem() {
    // Starts from the caller's environment so that everything else a child process needs still
    // reaches it; only the variables that select a display or a Qt platform are taken out.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) env.remove(QString::fromLatin1(name));
    return env;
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
    // List equality compares length and order, so a missing, extra, repeated or swapped key fails
    // here.
    EXPECT_EQ(keysSeenByEntry, expected);
    for (const auto &key : expected) {
        SCOPED_TRACE(key.toStdString());
        // The SQLite entry only takes its registrar; every other plugin registers once.
        EXPECT_EQ(registry.registrar(key)->registrations(), key == "velmora.sqlite" ? 0 : 1);
    }
    const auto &s = registry.services();
    // A key in the registry does not prove that the typed service field was filled, so these are
    // checked separately. Only their being set is tested, not what they do.
    EXPECT_TRUE(s.sound && s.connectivity && s.deviceInfo && s.fileDialogs && s.secureStore && s.printing &&
                s.urlLauncher && s.wakeLock);
    EXPECT_THROW(host::RegisterGeneratedPlugins(registry), std::logic_error); // a key is taken once
}

TEST(Host, InstallingTheRootViewKeepsTheWindowFrame) {
    host::MainWindow window(QRect(40, 60, 1024, 640));
    // Read back from the window rather than taken from the constructor's rectangle, so the
    // comparison covers only what installing the root view changes.
    const QRect before = window.geometry();
    platform::PluginRegistry registry;
    window.awakeFromNib(registry);
    EXPECT_EQ(window.geometry(), before);
    EXPECT_EQ(window.centralWidget(), window.rootView());
}

// Each row gives a screen's available area and the expected content rectangle and minimum. For
// 1920x1080, the content is 1280x800 and the window with its title bar is 840 high: x = (1920 -
// 1280) / 2 = 320, and y = (1080 - 840) / 2 + 40 = 160. For 1366x768 the height no longer fits, so
// it becomes 768 - 40 = 728, starting at y = 40. On 640x480 even the minimum shrinks, to 640x440.
TEST(Host, TheWindowOpensInsideTheScreensAvailableAreaCentredAndNoSmallerThanItsMinimum) {
    struct Screen {
        const char *name;
        QRect available;
        QRect content;
        QSize minimum;
    };
    // The title bar's allowance (40 above the content) counts as part of the window.
    const Screen screens[] = {
        {"1920x1080", QRect(0, 0, 1920, 1080), QRect(320, 160, 1280, 800), QSize(800, 560)},
        {"1366x768", QRect(0, 0, 1366, 768), QRect(43, 40, 1280, 728), QSize(800, 560)},
        {"1024x768 with a top panel", QRect(0, 28, 1024, 740), QRect(0, 68, 1024, 700), QSize(800, 560)},
        {"second screen 800x600", QRect(1920, 0, 800, 600), QRect(1920, 40, 800, 560), QSize(800, 560)},
        {"640x480", QRect(0, 0, 640, 480), QRect(0, 40, 640, 440), QSize(640, 440)},
        {"no screen", QRect(), QRect(0, 0, 1280, 800), QSize(800, 560)},
    };
    for (const Screen &s : screens) {
        SCOPED_TRACE(s.name);
        const host::WindowGeometry g = host::initialWindowGeometry(s.available);
        EXPECT_EQ(g.content, s.content);
        EXPECT_EQ(g.minimum, s.minimum);
        // With no screen the area is empty and can contain nothing, so the fit is checked only for
        // real areas. The content is first grown by the decoration allowance, because the title
        // bar has to fit as well.
        if (!s.available.isEmpty()) {
            EXPECT_TRUE(s.available.contains(g.content.marginsAdded(host::kDecorationAllowance)));
        }

        // The window keeps that frame when the root view goes in.
        host::MainWindow window(g.content);
        // Qt enlarges a window that is smaller than its minimum size, so a minimum above the
        // content size would change the frame checked below. In the 640x480 row both are 640x440.
        window.setMinimumSize(g.minimum);
        platform::PluginRegistry registry;
        window.awakeFromNib(registry);
        EXPECT_EQ(window.geometry(), g.content);
    }
}

TEST(Host, ClosingTheLastWindowEndsTheProgramWithStatusZero) {
    host::AppDelegate delegate;
    delegate.install(*qApp);
    EXPECT_TRUE(delegate.applicationSupportsSecureRestorableState());
    // Allocated with new because WA_DeleteOnClose makes Qt delete the window when it closes; a
    // window on the stack would be destroyed twice.
    auto *window = new host::MainWindow(QRect(0, 0, 640, 480));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    // The close has to be scheduled beforehand, since exec() blocks until the program ends.
    QTimer::singleShot(50, window, &QWidget::close);
    // If closing the window does not end the event loop, this ends it after five seconds with 99,
    // so the test fails instead of hanging.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); }); // guard
    EXPECT_EQ(QApplication::exec(), 0);
}

TEST(Host, LoadsAppOnlyFromAnAbsoluteDirectoryWithTheEntrySymbol) {
    // A null entry is how loadApp reports failure, with the reason in the error text; that text is
    // printed here if the good case fails.
    const auto good = host::loadApp(QStringLiteral(VELMORA_BUILD_DIR));
    EXPECT_NE(good.entry, nullptr) << good.error.toStdString();

    QTemporaryDir empty;
    // The directory exists but holds no library, so the error must name the file that was looked
    // for.
    const auto missing = host::loadApp(empty.path());
    EXPECT_EQ(missing.entry, nullptr);
    EXPECT_TRUE(missing.error.contains("libApp.so"));

    EXPECT_EQ(host::loadApp(QStringLiteral("relative/dir")).entry, nullptr);

    QTemporaryDir wrong; // a library without the entry routine
    // A real shared library is copied under the expected name, so that loading can succeed and the
    // lookup of the entry symbol is what fails. The path is the one used by Debian-style x86-64
    // systems; where it is absent the assertion stops the test.
    ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/lib/x86_64-linux-gnu/libsqlite3.so.0"), wrong.filePath("libApp.so")));
    const auto noSymbol = host::loadApp(wrong.path());
    EXPECT_EQ(noSymbol.entry, nullptr);
    EXPECT_TRUE(noSymbol.error.contains("velmora_app_entry"));
}

// The executable is copied alone into an empty directory while the working directory is the build
// directory, which does hold libApp.so. A program that searched the working directory would find
// the library, and the expected error would not appear.
TEST(Host, ProgramWithoutItsLibraryExitsNonZeroWithAMessage) {
    QTemporaryDir dir;
    const QString exe = dir.filePath("velmora");
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELMORA_HOST_EXE), exe));
    // Adds the owner's execute permission to whatever the copy already has, since the process
    // could not start without it.
    QFile::setPermissions(exe, QFile::permissions(exe) | QFile::ExeOwner);
    QProcess p;
    p.setWorkingDirectory(QStringLiteral(VELMORA_BUILD_DIR)); // the working directory must not count
    p.start(exe, {});
    ASSERT_TRUE(p.waitForFinished(15000));
    EXPECT_NE(p.exitCode(), 0);
    EXPECT_TRUE(p.readAllStandardError().contains("libApp.so"));
}

TEST(Host, ProgramStartsAndKeepsRunningWithItsWindowAndASecondCopySaysItIsOpen) {
    QTemporaryDir datos;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program open its window on a machine without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // A temporary data directory keeps the run away from the user's own data. Both processes get
    // this same environment, and sharing the directory is what makes the second copy meet the
    // first.
    env.insert("XDG_DATA_HOME", datos.path());
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VELMORA_HOST_EXE), {});
    ASSERT_TRUE(p.waitForStarted());
    // Here the timeout is the success: false means that the program was still running after 1.5
    // seconds. Its error output is printed if it ended early.
    EXPECT_FALSE(p.waitForFinished(1500)) << p.readAllStandardError().toStdString();

    // The same user's data: the second copy says so and never opens the business's files.
    QProcess segunda;
    segunda.setProcessEnvironment(env);
    // Joins both output channels, so the message is found whichever one it is written to.
    segunda.setProcessChannelMode(QProcess::MergedChannels);
    segunda.start(QStringLiteral(VELMORA_HOST_EXE), {});
    ASSERT_TRUE(segunda.waitForStarted());
    QByteArray err;
    // Waits in up to 100 rounds of at most 100 ms, about ten seconds in total. The output is
    // accumulated because the message may arrive in pieces.
    for (int i = 0; i < 100 && !err.contains("ya está abierto"); ++i) {
        segunda.waitForReadyRead(100);
        err += segunda.readAll();
    }
    EXPECT_TRUE(err.contains("Velmora ya está abierto en esta computadora")) << err.toStdString();
    // The second copy is killed rather than awaited, so the test does not depend on it ending by
    // itself.
    segunda.kill();
    segunda.waitForFinished(5000);
    EXPECT_EQ(p.state(), QProcess::Running) << "the first copy goes on";
    p.terminate();
    p.waitForFinished(5000);
}

TEST(Host, BadServiceAddressesEndTheProgramWithAMessageNamingTheSetting) {
    struct Case {
        QStringList args;
        QString variable; // VELMORA_API_URL, empty for none
        QString named;    // the setting the message names
    };
    // The fifth row passes a well-formed address as a separate argument and is still refused: the
    // value has to follow an equals sign. The other rows cover text that is no address, a scheme
    // other than http or https, an empty value and an address without a host.
    const Case cases[] = {
        {{"--api-url=notaurl"}, {}, "--api-url"},
        {{"--api-url=ftp://x"}, {}, "--api-url"},
        {{"--api-url="}, {}, "--api-url"},
        {{"--api-url=https://"}, {}, "--api-url"},
        {{"--api-url", "https://api.example.com"}, {}, "--api-url"},
        {{}, "notaurl", "VELMORA_API_URL"},
        // The option is read after the variable and refused on its own.
        {{"--api-url=ftp://x"}, "https://api.example.com", "--api-url"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.args.join(' ') + " / " + c.variable).toStdString());
        QProcess p;
        QProcessEnvironment env = withoutWindowSystem();
        // Removed before each row sets its own value, so a variable in the caller's environment
        // cannot decide the outcome.
        env.remove("VELMORA_API_URL");
        if (!c.variable.isEmpty()) env.insert("VELMORA_API_URL", c.variable);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(VELMORA_HOST_EXE), c.args);
        ASSERT_TRUE(p.waitForFinished(15000));
        // The exit code means something only after a normal exit, so a crash is ruled out first.
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 2);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_TRUE(err.contains("velmora: " + c.named)) << err.toStdString();
    }
}

TEST(Host, HelpListsTheSettingsAndEndsWithStatusZero) {
    QProcess p;
    p.setProcessEnvironment(withoutWindowSystem());
    p.start(QStringLiteral(VELMORA_HOST_EXE), {"--help"});
    ASSERT_TRUE(p.waitForFinished(15000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // Looks for fragments rather than the whole text, so the wording and layout of the help can
    // change as long as the settings and the default address stay listed.
    for (const char *setting : {"--api-url=<url>", "VELMORA_API_URL", "https://api.velmora.app", "--realtime-key=<key>",
                                "VELMORA_REALTIME_KEY", "/contrato"})
        EXPECT_TRUE(out.contains(setting)) << setting << "\n" << out.toStdString();
}

TEST(Host, TheOpenFileDialogRefusesAFileOverTheLimitBeforeReadingIt) {
    QTemporaryDir dir;
    // Resizing an empty file gives it the wanted length without writing that many bytes from
    // memory.
    const auto archivo = [&](const char *nombre, qint64 bytes) {
        QFile f(dir.filePath(QString::fromLatin1(nombre)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_TRUE(f.resize(bytes));
        return f.fileName();
    };
    // The two files stand on either side of the boundary: exactly the limit is read in full, and
    // one byte more is refused.
    const platform::PickedFile justo = host::plugins::readPickedFile(archivo("justo.csv", platform::kMaxPickedFileBytes));
    EXPECT_EQ(justo.name, "justo.csv");
    EXPECT_EQ(justo.bytes.size(), platform::kMaxPickedFileBytes);
    // Caught by hand instead of with EXPECT_THROW because the message is compared as well.
    // ADD_FAILURE is reached only if nothing was thrown.
    try {
        host::plugins::readPickedFile(archivo("grande.csv", platform::kMaxPickedFileBytes + 1));
        ADD_FAILURE() << "a file over the limit was read";
    } catch (const platform::PlatformError &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), platform::pickedFileTooLarge);
    }
}

TEST(Host, QtsOwnDialogTextsAreSpanishAndNumbersKeepTheirFormat) {
    // A default-constructed QLocale takes the default locale of this moment, which is compared
    // again after the translations go in.
    const QLocale before;
    // Taken before installing, so that the later check can show that the text changed.
    const QString open = QCoreApplication::translate("QFileDialog", "&Open");
    ASSERT_TRUE(host::installQtTranslations(*QCoreApplication::instance()));
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "&Open"), open);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancelar");
    EXPECT_EQ(QLocale(), before) << "the default locale is left as it was";
    // Translators stay in force for the whole process, so they are removed here to keep later
    // tests on the texts they had before. The search finds them because they are children of the
    // application object.
    for (auto *t : QCoreApplication::instance()->findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}
