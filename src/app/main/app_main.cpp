#include "main/app_main.h"

#include "core/platform/platform.h"
#include "core/state/state.h"
#include "core/theme/fonts.h"

#include <QCoreApplication>
#include <QVBoxLayout>
#include <QWidget>

namespace app_main {

int enter(platform::HostContext *context) {
    if (!context || !context->rootView || !context->registry) return 1;
    platform::setServices(context->registry->services());
    fonts::loadApplicationFonts();

    // One container for the whole run, released before the application object goes.
    auto *container = new state::ProviderContainer();
    auto *scope = new state::ProviderScope(*container);
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [container, scope] {
        delete scope;
        delete container;
    });

    auto *layout = new QVBoxLayout(context->rootView);
    layout->setContentsMargins(0, 0, 0, 0);
    return 0;
}

} // namespace app_main
