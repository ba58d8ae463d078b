#include "main/app_main.h"

#include "core/config/settings.h"
#include "core/platform/env_loader.h"
#include "core/platform/platform.h"
#include "core/state/state.h"
#include "core/theme/fonts.h"
#include "core/widgets/plain_label.h"
#include "main/main_app.h"
#include "main/plugin_registrant.h"
#include "screens/servicios/cobro_con_point.h"
#include "services/deep_link_service.h"
#include "services/secure_storage_service.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace app_main {
namespace {

QVBoxLayout *layoutOf(QWidget *rootView) {
    if (auto *v = qobject_cast<QVBoxLayout *>(rootView->layout())) return v;
    delete rootView->layout();
    auto *v = new QVBoxLayout(rootView);
    v->setContentsMargins(0, 0, 0, 0);
    return v;
}

} // namespace

int enter(platform::HostContext *context) {
    if (!context) return 1;
    const settings::ReadOutcome read = settings::readFromEnvironment(QCoreApplication::arguments());
    if (read.kind == settings::ReadOutcome::help) {
        std::fputs(qPrintable(settings::helpText()), stdout);
        std::fflush(stdout);
        return platform::kEntryFinished;
    }
    if (read.kind == settings::ReadOutcome::refused) {
        std::fprintf(stderr, "velmora: %s\n", qPrintable(read.message));
        return 2;
    }
    // The host's first call, before any window system: only the settings are read.
    if (!context->window && !context->rootView && !context->registry) return 0;
    if (!context->rootView || !context->registry) return 1;
    platform::setServices(PluginRegistrant::registerPlugins(*context->registry));
    fonts::loadApplicationFonts();
    // Memberships charged by card use the point of sale's terminal dialog.
    cobro_con_point::registrarDialogoDelPunto();

    // One container for the whole run, released before the application object goes.
    auto *container = new state::ProviderContainer();
    auto *scope = new state::ProviderScope(*container);
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [container, scope] {
        delete scope;
        delete container;
    });

    const QPointer<QWidget> rootView(context->rootView);
    async::detach(main(rootView), [rootView](std::exception_ptr failure) { reportarFallo(rootView, failure); });
    return 0;
}

async::Task<void> main(QPointer<QWidget> rootView, QString envAsset) {
    platform::EnvLoader env;
    env.load(envAsset); // its values are not used; it must be there and hold something
    co_await DeepLinkService::initialize();
    if (!rootView) co_return;
    layoutOf(rootView)->addWidget(new MainApp);
}

async::Task<bool> fueraDelModoIngreso() {
    try {
        const std::optional<QString> token = co_await SecureStorageService().getTabletToken();
        co_return !token.has_value();
    } catch (...) {
    }
    co_return false;
}

void reportarFallo(QWidget *rootView, std::exception_ptr failure, std::function<void(int)> exit) {
    const QString text = async::describe(failure);
    qCritical().noquote() << "velmora: the application could not start:" << text;
    if (rootView) {
        auto *label = new PlainLabel(text);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        layoutOf(rootView)->addWidget(label);
    }
    // On the loop's next turn: an exit asked for before the loop runs would be lost.
    QTimer::singleShot(0, QCoreApplication::instance(), [exit] { exit(1); });
}

} // namespace app_main
