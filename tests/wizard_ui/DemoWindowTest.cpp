// The wizard's main window on the demonstration installation, offscreen: a saved
// sample opens on its last step, the print preview shows the final values and zooms,
// "Drukuj zeznanie" prints every form to a PDF printer target, "Zapisz jako PDF"
// writes one file per tab, and the usage ping goes out at start.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "FrameDef_view.h"
#include "Pictures.h"
#include "PrintFrame.h"
#include "ProgramParts.h"
#include "QtMeasurer.h"
#include "TestSupport.h"
#include "Wiadomosc.h"
#include "glowna_steplist.h"
#include "glowna_window.h"

namespace zeznik::wizard::ui {
namespace {

const std::string kDemo = ZEZNIK_DEMO_FOLDER "/";
const std::string kSample = ZEZNIK_DEMO_SOURCE "/examples/02-dwoch-pracodawcow.dpit";

class RecordingPing final : public launcher::UsagePingSender {
public:
    explicit RecordingPing(std::vector<launcher::PingKind>& sent) : sent_(sent) {}
    void SendUsagePing(launcher::PingKind kind, std::string_view) override { sent_.push_back(kind); }

private:
    std::vector<launcher::PingKind>& sent_;
};

void Settle() {
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

void SaveScreenshot(QWidget& widget, const QString& name) {
    QDir().mkpath(QStringLiteral(ZEZNIK_SCREENSHOT_DIR));
    widget.grab().save(QStringLiteral(ZEZNIK_SCREENSHOT_DIR) + '/' + name + QStringLiteral(".png"));
}

class DemoWindow : public ::testing::Test {
protected:
    DemoWindow()
        : parts(kDemo, "1.0.1.1", std::make_unique<RecordingPing>(pings)),
          window(kDemo, "1.0.1.1", measurer, parts.Make()) {
        parts.Attach(window);
        window.resize(1280, 800);
        window.show();
        window.Start(QString());
        Settle();
    }
    std::vector<launcher::PingKind> pings;
    pages::ui::QtTextMeasurer measurer;
    ProgramParts parts;
    TForm1 window;
};

TEST_F(DemoWindow, StartsOnTheWelcomePageAndPings) {
    ASSERT_NE(window.PageView(), nullptr);
    EXPECT_GT(window.StepList()->count(), 0);
    EXPECT_EQ(pings, std::vector<launcher::PingKind>{launcher::PingKind::ProgramStart});
    SaveScreenshot(window, QStringLiteral("demo-first-page"));
}

TEST_F(DemoWindow, ASampleOpensOnItsLastStepWithItsPrintTabs) {
    window.Wizard().LoadDeclaration(kSample);
    Settle();
    EXPECT_FALSE(window.Wizard().NextEnabled());
    ASSERT_NE(window.PageView(), nullptr);
    ASSERT_GE(window.Pages()->count(), 3);  // the wizard, PIT-37, Przelew (tax to pay)
    EXPECT_EQ(window.Pages()->tabText(1), QStringLiteral("PIT-37"));
    SaveScreenshot(window, QStringLiteral("demo-last-page"));

    // The preview shows the final values, and zooms in steps of 1.2.
    window.Pages()->setCurrentIndex(1);
    Settle();
    auto* frame = window.Pages()->widget(1)->findChild<printing::ui::TPrintFrame*>();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->PageCounter().section('/', 0, 0), QStringLiteral("1"));
    SaveScreenshot(window, QStringLiteral("demo-print-preview"));
    // Zoom in by 1.2 until the factor reaches 2; zoom out until it is at most 0.25.
    for (const float expected : {1.2f, 1.44f, 1.728f, 2.0736f, 2.0736f}) {
        frame->ZoomIn();
        EXPECT_NEAR(frame->Zoom(), expected, 1e-4);
    }
    for (int i = 0; i < 12; ++i)
        frame->ZoomOut();
    EXPECT_NEAR(frame->Zoom(), 0.2326f, 1e-3);
    // Paging: the form has more pages; the counter follows.
    ASSERT_TRUE(frame->NextButton()->isEnabled());
    frame->ShowPage(true);
    EXPECT_EQ(frame->PageCounter().section('/', 0, 0), QStringLiteral("2"));
    EXPECT_TRUE(frame->PreviousButton()->isEnabled());
    window.Pages()->setCurrentIndex(0);
    Settle();
    EXPECT_TRUE(window.NextButton()->isVisible());
}

TEST_F(DemoWindow, PrintingAndPdfWriteEveryForm) {
    window.Wizard().LoadDeclaration(kSample);
    Settle();
    zeznik::test::TempFolder folder;
    const QString printed = QString::fromStdString((folder.Path() / "wydruk.pdf").string());
    parts.Printer().PrintToFile(printed);
    window.PostWizardCommand(kWizardPrintAll, 0);
    Settle();
    EXPECT_TRUE(QFileInfo(printed).size() > 0) << printed.toStdString();

    parts.SetPdfFolder(folder.EnginePath());
    window.PostWizardCommand(kWizardSavePdf, 0);
    Settle();
    const auto files = folder.FileNames();
    EXPECT_NE(std::find(files.begin(), files.end(), "PIT-37.pdf"), files.end());
    EXPECT_NE(std::find(files.begin(), files.end(), "Przelew.pdf"), files.end());
}

// A cap that the page's checks put into a field is what the field then shows: the user types
// 1234,5 zł of internet expenses, presses Next, reads the information and stays on the page
// with 760,00 in the field.
TEST_F(DemoWindow, TheCappedInternetAmountIsShownInItsField) {
    window.Wizard().LoadDeclaration(ZEZNIK_DEMO_SOURCE "/examples/04-wspolnie-z-malzonkiem.dpit");
    Settle();
    auto* steps = window.StepList();
    int internet = -1;
    for (int row = 0; row < steps->count(); ++row) {
        if (window.Wizard().Entries().at(static_cast<std::size_t>(row)).ShownText() == "Ulga internetowa")
            internet = row;
    }
    ASSERT_GE(internet, 0);
    QTest::mouseClick(steps->viewport(), Qt::LeftButton, {}, steps->visualItemRect(steps->item(internet)).center());
    Settle();
    ASSERT_NE(window.PageView(), nullptr);
    auto* field = window.PageView()->findChild<QLineEdit*>();  // the first field: the taxpayer's expenses
    ASSERT_NE(field, nullptr);
    QTest::mouseDClick(field, Qt::LeftButton);
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("1234,5"));
    QString shownMessage;
    auto* poll = new QTimer(&window);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &shownMessage] {
        if (auto* message = dynamic_cast<TForm2*>(QApplication::activeModalWidget())) {
            poll->stop();
            shownMessage = message->Label1()->text();
            QTest::mouseClick(message->sBitBtn1(), Qt::LeftButton);
        }
    });
    poll->start(20);
    QTest::mouseClick(window.NextButton(), Qt::LeftButton);
    Settle();
    EXPECT_TRUE(shownMessage.startsWith(QStringLiteral("Odliczysz najwyżej 760,00 zł."))) << shownMessage.toStdString();
    EXPECT_EQ(window.Wizard().CurrentEntry(), internet);
    EXPECT_EQ(field->text(), QStringLiteral("760,00"));
    SaveScreenshot(window, QStringLiteral("demo-internet-cap"));
}

}  // namespace
}  // namespace zeznik::wizard::ui
