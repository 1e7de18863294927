// The offscreen QApplication of the window tests.
#include <gtest/gtest.h>

#include <QApplication>

#include "pages/ui/QtBridge.h"
#include "platform/Language.h"

int main(int argc, char** argv) {
    // Test discovery runs the program without the tests' environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    zeznik::platform::UsePolish(application);
    zeznik::pages::ui::InstallFontSubstitutes();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
