#pragma once

class QApplication;

namespace host {

// The application's answers to the system.
class AppDelegate {
public:
    // The program ends when its last window closes.
    bool applicationShouldTerminateAfterLastWindowClosed() const { return true; }
    // Restorable window state is supported (the desktop session decides whether to restore).
    bool applicationSupportsSecureRestorableState() const { return true; }

    void install(QApplication &app) const;
};

} // namespace host
