#include "host_program.h"

#include "app_delegate.h"
#include "app_loader.h"
#include "main_window.h"

#include <QApplication>
#include <QScreen>

#include <cstdio>

namespace host {

int run(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setOrganizationName(QStringLiteral("Velmora"));
    AppDelegate delegate;
    delegate.install(app);

    const LoadedApp loaded = loadApp(QCoreApplication::applicationDirPath());
    if (!loaded.entry) {
        std::fprintf(stderr, "velmora: %s\n", qPrintable(loaded.error));
        return 2;
    }

    platform::PluginRegistry registry;
    QRect frame(0, 0, 1280, 800);
    if (auto *screen = QGuiApplication::primaryScreen()) frame.moveCenter(screen->availableGeometry().center());
    MainWindow window(frame);
    if (const int rc = start(window, registry, loaded.entry); rc != 0) {
        std::fprintf(stderr, "velmora: the application failed to start (%d)\n", rc);
        return rc;
    }
    return QApplication::exec();
}

int start(MainWindow &window, platform::PluginRegistry &registry, platform::EntryFunction entry) {
    window.awakeFromNib(registry);
    window.show();
    platform::HostContext context{&window, window.rootView(), &registry};
    return entry(&context);
}

} // namespace host
