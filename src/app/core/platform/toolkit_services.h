#pragma once

// Services the UI toolkit itself provides: the application lifecycle and the clipboard.

#include "core/platform/services.h"

#include <QObject>

namespace platform {

class ToolkitLifecycle final : public AppLifecycle {
public:
    ToolkitLifecycle();
    ~ToolkitLifecycle() override;
    AppLifecycleState current() const override;
    async::Stream<AppLifecycleState> changes() override { return controller_.stream(); }

private:
    async::StreamController<AppLifecycleState> controller_;
    QObject context_;
};

class ToolkitClipboard final : public Clipboard {
public:
    void setText(const QString &text) override;
    QString text() const override;
};

} // namespace platform
