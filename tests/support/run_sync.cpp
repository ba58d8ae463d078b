#include "run_sync.h"

#include <QCoreApplication>

namespace test {

void processEvents(int turns) {
    for (int i = 0; i < turns; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace test
