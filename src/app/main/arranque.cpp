#include "main/arranque.h"

#include "core/async/tasks.h"
#include "core/navigation/navigator.h"
#include "core/theme/app_theme.h"
#include "screens/ingresos/modo_ingreso_screen.h"
#include "screens/splash/splash_screen.h"
#include "services/secure_storage_service.h"

#include <QTimer>

namespace {

async::Task<void> decidir(QPointer<Arranque> page) {
    std::optional<QString> token;
    try {
        token = co_await SecureStorageService().getTabletToken();
    } catch (...) {
        token.reset(); // an unreadable token counts as none
    }
    if (!page) co_return;
    Navigator *n = Navigator::of(page);
    if (!n || !n->isTopmost(page)) co_return;
    if (token) {
        n->replace(new ModoIngresoScreen(*token));
    } else {
        n->replace(new SplashScreen);
    }
}

} // namespace

Arranque::Arranque(QWidget *parent) : QWidget(parent) {
    AppTheme::dark().apply(this);
    // Read once the page is in its navigator (the next turn of the event loop).
    QTimer::singleShot(0, this, [this] { async::detach(decidir(this)); });
}
