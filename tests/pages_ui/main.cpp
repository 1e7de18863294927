// Runs the widget test classes on the offscreen platform.
#include <QApplication>
#include <QTest>

#include "pages/ui/QtBridge.h"
#include "platform/Language.h"
#include "tests/pages_ui/PageViewTest.h"
#include "tests/pages_ui/WindowsTest.h"

int main(int argc, char** argv) {
    // The platform plugin is chosen when QApplication is built, so the variable must be set first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zeznik::platform::UsePolish(app);
    // The substitutes must be in place before the font test checks the resolved families.
    zeznik::pages::ui::InstallFontSubstitutes();
    // Statuses are ORed, so both classes run and any failure makes the exit non-zero.
    int status = 0;
    zeznik::ui_test::PageViewTest pages;
    status |= QTest::qExec(&pages, argc, argv);
    zeznik::ui_test::WindowsTest windows;
    status |= QTest::qExec(&windows, argc, argv);
    return status;
}
