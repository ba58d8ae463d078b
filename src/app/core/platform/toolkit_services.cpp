/*
 * Adapts Qt's application state and clipboard to the service interfaces; state changes are
 * translated by fromQt() and pushed into the stream.
 */
#include "core/platform/toolkit_services.h"

#include <QClipboard>
#include <QGuiApplication>

namespace platform {
namespace {

AppLifecycleState fromQt(Qt::ApplicationState s) {
    switch (s) {
    case Qt::ApplicationActive: return AppLifecycleState::resumed;
    case Qt::ApplicationInactive: return AppLifecycleState::inactive;
    case Qt::ApplicationHidden: return AppLifecycleState::hidden;
    case Qt::ApplicationSuspended: return AppLifecycleState::paused;
    }
    // Reached for a value outside the four cases.
    return AppLifecycleState::inactive;
}

} // namespace

ToolkitLifecycle::ToolkitLifecycle() {
    // Without a QGuiApplication nothing is connected and changes() emits nothing.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // context_ is declared after controller_, so it is destroyed first and cuts the connection
        // before the controller goes.
        QObject::connect(app, &QGuiApplication::applicationStateChanged, &context_,
                         [this](Qt::ApplicationState s) { controller_.add(fromQt(s)); });
    }
}

ToolkitLifecycle::~ToolkitLifecycle() = default;

AppLifecycleState ToolkitLifecycle::current() const { return fromQt(QGuiApplication::applicationState()); }

void ToolkitClipboard::setText(const QString &text) { QGuiApplication::clipboard()->setText(text); }

QString ToolkitClipboard::text() const { return QGuiApplication::clipboard()->text(); }

} // namespace platform
