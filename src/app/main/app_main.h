#pragma once

#include "core/async/tasks.h"
#include "core/platform/host_context.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace app_main {

// What the exported entry symbol runs. Called with an empty context (no window, view or
// registry), it only reads the settings: the host does so before any window system exists.
// Called with the host's window and registry, it reads the settings, takes the native services (PluginRegistrant), loads the fonts, makes the provider
// container of the run (released when the application is about to quit) and starts `main`
// without waiting for it. Answers 0; 1 without a usable context; 2 after printing why a
// setting is refused; `platform::kEntryFinished` after printing the help (--help). A failed
// start-up is shown and ends the event loop with status 1.
int enter(platform::HostContext *context);

// The start-up, each step after the one before: loads the ".env" asset (raising when it is
// missing or empty), starts the browser sign-in listener, then shows MainApp in `rootView`.
async::Task<void> main(QPointer<QWidget> rootView, QString envAsset = QStringLiteral(":/assets/.env"));

// True when this computer is outside kiosk mode (no kiosk token stored); false when a token
// is stored or it cannot be read.
async::Task<bool> fueraDelModoIngreso();

// Shows why start-up failed (in `rootView` and in the developer output) and ends the event
// loop with status 1 through `exit`, on the loop's next turn.
void reportarFallo(QWidget *rootView, std::exception_ptr failure,
                   std::function<void(int)> exit = [](int code) { QCoreApplication::exit(code); });

} // namespace app_main
