#pragma once

#include "core/platform/plugin_registry.h"

#include <QMainWindow>

namespace host {

// The main window. Its set-up installs the view App draws into without changing the frame
// and registers the native services.
class MainWindow : public QMainWindow {
public:
    explicit MainWindow(const QRect &contentRect, QWidget *parent = nullptr);

    // Reads the frame, installs the root view, puts the frame back, registers the plugins.
    void awakeFromNib(platform::PluginRegistry &registry);

    QWidget *rootView() const { return rootView_; }

private:
    QWidget *rootView_ = nullptr;
};

} // namespace host
