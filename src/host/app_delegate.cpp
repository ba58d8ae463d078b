/*
 * Makes the application quit with its last window, through Qt's own setting.
 */
#include "app_delegate.h"

#include <QApplication>

namespace host {

void AppDelegate::install(QApplication &app) const {
    app.setQuitOnLastWindowClosed(applicationShouldTerminateAfterLastWindowClosed());
}

} // namespace host
