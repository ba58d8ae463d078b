#include "escrituras_sin_mapa.h"

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char **argv) {
    // Set before the application object exists, so that listing the tests needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    test::escrituras_sin_mapa::instalar();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velmora-tests"));
    return RUN_ALL_TESTS();
}
