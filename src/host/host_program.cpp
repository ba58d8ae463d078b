/*
 * Calls the same entry routine in up to two passes, first without a window system and then with a
 * window and the plugins. The return codes steer run: kEntryFinished ends the program with 0,
 * another nonzero code becomes the exit code, and 0 moves on, at last to the event loop. start
 * joins window, registry and entry routine for the second pass.
 */
#include "host_program.h"

#include "app_delegate.h"
#include "app_loader.h"
#include "main_window.h"
#include "qt_translations.h"
#include "una_sola_copia.h"
#include "window_geometry.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>

#include <cstdio>

namespace host {

int run(int argc, char **argv) {
    LoadedApp loaded;
    {
        // The settings and the help first, without a window system: none may be at hand.
        QCoreApplication settingsOnly(argc, argv);
        loaded = loadApp(QCoreApplication::applicationDirPath());
        if (!loaded.entry) {
            std::fprintf(stderr, "velmora: %s\n", qPrintable(loaded.error));
            return 2;
        }
        platform::HostContext noWindow;
        const int rc = loaded.entry(&noWindow);
        if (rc == platform::kEntryFinished) return 0;
        if (rc != 0) return rc;
    }

    // The QCoreApplication of the block above is already destroyed, as Qt allows only one
    // application object at a time.
    QApplication app(argc, argv);
    // Both names must be set before writableLocation is asked below, since Qt builds the
    // AppDataLocation path from them.
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setOrganizationName(QStringLiteral("Velmora"));
    AppDelegate delegate;
    delegate.install(app);
    installQtTranslations(app);

    UnaSolaCopia copia;
    if (!copia.tomar(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))) {
        std::fprintf(stderr, "velmora: %s\n", qPrintable(UnaSolaCopia::mensaje()));
        QMessageBox::information(nullptr, QStringLiteral("Velmora"), UnaSolaCopia::mensaje());
        return 1;
    }

    platform::PluginRegistry registry;
    const QScreen *screen = QGuiApplication::primaryScreen();
    const WindowGeometry geometry = initialWindowGeometry(screen ? screen->availableGeometry() : QRect());
    MainWindow window(geometry.content);
    window.setMinimumSize(geometry.minimum);
    const int rc = start(window, registry, loaded.entry);
    if (rc == platform::kEntryFinished) return 0;
    if (rc != 0) {
        std::fprintf(stderr, "velmora: the application failed to start (%d)\n", rc);
        return rc;
    }
    return QApplication::exec();
}

int start(MainWindow &window, platform::PluginRegistry &registry, platform::EntryFunction entry) {
    window.awakeFromNib(registry);
    // The context is a local object, so the entry routine must not keep its address after it
    // returns.
    platform::HostContext context{&window, window.rootView(), &registry};
    const int rc = entry(&context);
    // Shown only after the entry routine has answered 0, so a finished or failed start does not
    // show the window here.
    if (rc == 0) window.show();
    return rc;
}

} // namespace host
