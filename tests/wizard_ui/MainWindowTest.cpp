// The main window offscreen on the small interview fixture: the step list, Next and
// Back, the command queue as posted events, the buttons and menus the core decides,
// the progress markers, and a screenshot for review.
#include <gtest/gtest.h>
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QProgressBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "pages/ui/Pictures.h"
#include "wizard/ui/glowna_steplist.h"
#include "wizard/ui/glowna_window.h"
#include "wizard/ui/koniec.h"

namespace zeznik::wizard::ui {
namespace {

std::string Fixture() { return (zeznik::test::TestsFolder() / "fixtures" / "wizard-steps").string() + "/"; }

void SaveScreenshot(QWidget& widget, const QString& name) {
    QDir().mkpath(QStringLiteral(ZEZNIK_SCREENSHOT_DIR));
    widget.grab().save(QStringLiteral(ZEZNIK_SCREENSHOT_DIR) + '/' + name + QStringLiteral(".png"));
}

class MainWindow : public ::testing::Test {
protected:
    MainWindow() : window(Fixture(), "1.0.0.0", measurer) {
        window.show();
        window.Start(QString());
    }
    // Lets the posted commands run.
    static void Settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    pages::FixedMeasurer measurer;
    TForm1 window;
};

TEST_F(MainWindow, StartsOnTheFirstPageWithItsEntries) {
    Settle();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Zeznik 2016 ver 1.0.0.0"));
    EXPECT_EQ(window.StepList()->count(), 2);
    EXPECT_EQ(window.StepList()->currentRow(), 1);
    EXPECT_TRUE(window.NextButton()->isEnabled());
    EXPECT_FALSE(window.PreviewButton()->isEnabled());  // FORM is empty
    EXPECT_GE(window.minimumWidth(), 1024);
    SaveScreenshot(window, QStringLiteral("main-window-first-page"));
}

TEST_F(MainWindow, NextAndBackMoveThroughTheStepsByPostedCommands) {
    window.Wizard().Parser().SetValue("MALZ", Value::Double(1));
    QTest::mouseClick(window.NextButton(), Qt::LeftButton);
    EXPECT_EQ(window.Wizard().Entries().size(), 2u);  // posted, not yet run
    Settle();
    EXPECT_EQ(window.StepList()->count(), 3);
    EXPECT_EQ(window.StepList()->currentRow(), 2);
    QTest::mouseClick(window.NextButton(), Qt::LeftButton);
    Settle();
    QTest::mouseClick(window.NextButton(), Qt::LeftButton);
    Settle();
    // The last root script commands hid Back; the PRINT lines added a tab.
    EXPECT_FALSE(window.BackButton()->isVisible());
    EXPECT_EQ(window.Pages()->count(), 2);
    EXPECT_EQ(window.Pages()->tabText(1), QStringLiteral("PIT-37"));
    EXPECT_TRUE(window.Action(QStringLiteral("Drukuj zeznanie"))->isEnabled());
    EXPECT_TRUE(window.PreviewButton()->isEnabled());
    SaveScreenshot(window, QStringLiteral("main-window-middle-page"));

    // A click on an earlier entry goes back to it.
    window.StepList()->setCurrentRow(2);
    Settle();
    EXPECT_EQ(window.Wizard().CurrentEntry(), 2);
    EXPECT_TRUE(window.Wizard().Modified());
}

TEST_F(MainWindow, ProgressMarkersFollowTheCore) {
    Settle();
    EXPECT_EQ(window.MiddleMarker(), QStringLiteral("GAUGE_2_OFF"));
    for (int i = 0; i < 6; ++i) {
        QTest::mouseClick(window.NextButton(), Qt::LeftButton);
        Settle();
    }
    EXPECT_FALSE(window.NextButton()->isEnabled());
    EXPECT_EQ(window.Gauge()->value(), window.Gauge()->maximum());
    EXPECT_EQ(window.MiddleMarker(), QStringLiteral("GAUGE_2_ON"));
    EXPECT_EQ(window.EndMarker(), QStringLiteral("GAUGE_3_ON"));
}

TEST_F(MainWindow, ClosingAsksAndCancelKeepsTheWindow) {
    Settle();
    QTimer::singleShot(0, [this] { window.LeaveQuestion()->CloseButton()->click(); });
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.LeaveQuestion()->Message().startsWith(QStringLiteral("Wybrałeś zakończenie programu.")));
    QTimer::singleShot(0, [this] { window.LeaveQuestion()->DiscardButton()->click(); });
    EXPECT_TRUE(window.close());
}

}  // namespace
}  // namespace zeznik::wizard::ui
