/*
 * Turns the event loop by hand, so queued work is done before a test goes on.
 */
#include "run_sync.h"

#include <QCoreApplication>
#include <QEvent>

namespace test {

void processEvents(int turns) {
    for (int i = 0; i < turns; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        // Outside a running loop the calls above leave these events queued; naming the type sends
        // them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // deleteLater

    }
}

} // namespace test
