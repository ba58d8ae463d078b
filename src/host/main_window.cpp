/*
 * Builds the main window in two steps: construction sets the title and geometry, and awakeFromNib
 * adds the root view and registers the services.
 */
#include "main_window.h"

#include "generated_plugin_registrant.h"

namespace host {

MainWindow::MainWindow(const QRect &contentRect, QWidget *parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Velmora"));
    setGeometry(contentRect);
}

void MainWindow::awakeFromNib(platform::PluginRegistry &registry) {
    const QRect frame = geometry();
    // Owned by the window through its parent; rootView() answers null until this has run.
    rootView_ = new QWidget(this);
    rootView_->setObjectName(QStringLiteral("rootView"));
    setCentralWidget(rootView_);
    setGeometry(frame);
    RegisterGeneratedPlugins(registry);
}

} // namespace host
