// The wizard's main window on the demonstration installation, offscreen: a saved
// sample opens on its last step, the print preview shows the final values and zooms,
// "Drukuj zeznanie" prints every form to a PDF printer target as precisely as
// "Zapisz jako PDF" writes one file per tab, which asks before it replaces a file;
// the print dialog starts on the whole form; the usage ping goes out at start.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include "engine/Parser.h"
#include "pages/ui/FrameDef_view.h"
#include "pages/ui/Pictures.h"
#include "pages/ui/QtMeasurer.h"
#include "printing/ui/PrintFrame.h"
#include "tests/printing/PrintingTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/wizard_ui/WindowTestSupport.h"
#include "wizard/ui/Instrukcja.h"
#include "wizard/ui/ProgramOutputs.h"
#include "wizard/ui/Wiadomosc.h"
#include "wizard/ui/glowna_steplist.h"
#include "wizard/ui/glowna_window.h"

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
        : outputs(std::make_unique<RecordingPing>(pings), {.versionText = "1.0.1.1"}),
          window(kDemo, "1.0.1.1", measurer, &outputs) {
        window.resize(1280, 800);
        window.show();
        window.Start(QString());
        Settle();
    }
    std::vector<launcher::PingKind> pings;
    pages::ui::QtTextMeasurer measurer;
    ProgramOutputs outputs;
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
    // The sample was saved on the print and hand-off page; the gateway's page follows it.
    ASSERT_NE(window.Wizard().ShownPage(), nullptr);
    EXPECT_NE(window.Wizard().ShownPage()->DefinitionName().find("koniec"), std::string::npos);
    EXPECT_TRUE(window.Wizard().NextEnabled());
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

TEST_F(DemoWindow, PrintingToAFileHoldsEveryFormAsPreciselyAsThePdfs) {
    window.Wizard().LoadDeclaration(kSample);
    Settle();
    zeznik::test::TempFolder folder;
    const std::filesystem::path printed = folder.Path() / "wydruk.pdf";
    outputs.Printer().PrintToFile(QString::fromStdString(printed.string()));
    window.PostWizardCommand(pages::kCommandPrintAll, 0);
    Settle();
    EXPECT_GT(outputs.Printer().Device().resolution(), 300) << "printed at the printer's resolution";

    const std::filesystem::path exported = folder.Path() / "pdf";
    std::filesystem::create_directories(exported);
    AnswerFileDialog(QString::fromStdString((exported / "zeznanie.pdf").string()));
    window.Action(QStringLiteral("Zapisz jako PDF"))->trigger();
    Settle();
    EXPECT_EQ(folder.FileNames("pdf"), (std::vector<std::string>{"PIT-37.pdf", "Przelew.pdf"}));

    // The print job, a file, holds the forms in tab order (PIT-37 first), page for
    // page what "Zapisz jako PDF" wrote, each word shifted only by the printer's
    // margins: no word moved or sized apart from the others.
    test::PdfText print = test::ReadPdfText(printed);
    std::vector<test::PdfWord> forms;
    int formPages = 0;
    for (const char* name : {"PIT-37.pdf", "Przelew.pdf"}) {
        const test::PdfText form = test::ReadPdfText(exported / name);
        ASSERT_GT(form.pages, 0) << name;
        for (test::PdfWord word : form.words) {
            word.page += formPages;
            forms.push_back(word);
        }
        formPages += form.pages;
    }
    ASSERT_EQ(print.pages, formPages);
    ASSERT_EQ(print.words.size(), forms.size());
    ASSERT_FALSE(forms.empty());
    // Words paired by page, text and place (a shift keeps their order), not by the
    // reading order pdftotext guesses.
    const auto byPlace = [](const test::PdfWord& a, const test::PdfWord& b) {
        return std::tie(a.page, a.text, a.yMin, a.xMin) < std::tie(b.page, b.text, b.yMin, b.xMin);
    };
    std::sort(print.words.begin(), print.words.end(), byPlace);
    std::sort(forms.begin(), forms.end(), byPlace);
    const double dx = print.words.front().xMin - forms.front().xMin;
    const double dy = print.words.front().yMin - forms.front().yMin;
    for (std::size_t i = 0; i < forms.size(); ++i) {
        const test::PdfWord& p = print.words[i];
        const test::PdfWord& f = forms[i];
        ASSERT_EQ(p.page, f.page) << f.text;
        ASSERT_EQ(p.text, f.text);
        EXPECT_NEAR(p.xMin - f.xMin, dx, 0.05) << f.text << " on page " << f.page;
        EXPECT_NEAR(p.yMin - f.yMin, dy, 0.05) << f.text << " on page " << f.page;
        EXPECT_NEAR(p.xMax - p.xMin, f.xMax - f.xMin, 0.05) << f.text << " on page " << f.page;
    }
}

TEST_F(DemoWindow, SaveAsPdfAsksBeforeReplacingFilesAndNoKeepsThem) {
    window.Wizard().LoadDeclaration(kSample);
    Settle();
    zeznik::test::TempFolder folder;
    folder.Write("PIT-37.pdf", "cudze zeznanie");
    const QString pdfName = QString::fromStdString((folder.Path() / "zeznanie.pdf").string());

    QString asked;
    AnswerNext<TForm2>([&asked](TForm2& question) {
        asked = question.Label1()->text();
        SaveScreenshot(question, QStringLiteral("demo-pdf-replace-question"));
        QTest::mouseClick(question.sBitBtn3(), Qt::LeftButton);  // "Nie"
    });
    AnswerFileDialog(pdfName);
    window.Action(QStringLiteral("Zapisz jako PDF"))->trigger();
    Settle();
    EXPECT_TRUE(asked.contains(QStringLiteral("PIT-37.pdf"))) << asked.toStdString();
    EXPECT_FALSE(asked.contains(QStringLiteral("Przelew.pdf"))) << "only the files that exist are named";
    EXPECT_EQ(folder.Read("PIT-37.pdf"), "cudze zeznanie");
    EXPECT_EQ(folder.FileNames(), std::vector<std::string>{"PIT-37.pdf"}) << "no means nothing is written";

    AnswerNext<TForm2>([](TForm2& question) { QTest::mouseClick(question.sBitBtn2(), Qt::LeftButton); });  // "Tak"
    AnswerFileDialog(pdfName);
    window.Action(QStringLiteral("Zapisz jako PDF"))->trigger();
    Settle();
    EXPECT_EQ(folder.FileNames(), (std::vector<std::string>{"PIT-37.pdf", "Przelew.pdf"}));
    EXPECT_GT(test::ReadPdfText(folder.Path() / "PIT-37.pdf").pages, 0) << "yes replaces the file";

    // Both exist now: the question names them both.
    AnswerNext<TForm2>([&asked](TForm2& question) {
        asked = question.Label1()->text();
        QTest::mouseClick(question.sBitBtn3(), Qt::LeftButton);
    });
    AnswerFileDialog(pdfName);
    window.Action(QStringLiteral("Zapisz jako PDF"))->trigger();
    Settle();
    EXPECT_TRUE(asked.contains(QStringLiteral("PIT-37.pdf")) && asked.contains(QStringLiteral("Przelew.pdf")))
        << asked.toStdString();
}

TEST_F(DemoWindow, ThePrintDialogStartsOnTheWholeForm) {
    window.Wizard().LoadDeclaration(kSample);
    Settle();
    window.Pages()->setCurrentIndex(1);
    Settle();
    auto* frame = window.Pages()->widget(1)->findChild<printing::ui::TPrintFrame*>();
    ASSERT_NE(frame, nullptr);
    const int pages = frame->Manager().PageCount();
    ASSERT_GT(pages, 1);
    QToolButton* print = nullptr;
    for (QToolButton* button : frame->findChildren<QToolButton*>()) {
        if (button->text() == QStringLiteral("Drukuj")) print = button;
    }
    ASSERT_NE(print, nullptr);

    int from = 0;
    int to = 0;
    AnswerNext<QPrintDialog>([&](QPrintDialog& dialog) {
        // The options (with the page range) are folded away at first.
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            if (button->text().endsWith(QStringLiteral(">>"))) QTest::mouseClick(button, Qt::LeftButton);
        }
        if (auto* box = dialog.findChild<QSpinBox*>(QStringLiteral("from"))) from = box->value();
        if (auto* box = dialog.findChild<QSpinBox*>(QStringLiteral("to"))) to = box->value();
        SaveScreenshot(dialog, QStringLiteral("demo-print-dialog"));
        dialog.reject();
    });
    QTest::mouseClick(print, Qt::LeftButton);
    Settle();
    EXPECT_EQ(from, 1);
    EXPECT_EQ(to, pages);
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

// After the hand-off the instructions name the amount to sign with: the revenue of the
// imported 2015 return when there is one (both spouses' in a joint return), else only where
// to find it.
TEST(DemoInstructions, TheSigningAmountOfAnImported2015Return) {
    QWidget owner;
    TParser parser(kDemo);
    parser.LoadScriptStore();
    parser.SetValue("IMPORT_ROK", Value::Text("2015"));
    parser.SetValue("IMPORT_PIT37_64", Value::Text("48000,5"));
    parser.SetValue("IMPORT_PIT37_95", Value::Text("12000"));
    parser.RunScriptFile(parser.ScriptPath("ident"));
    TForm19 imported(&owner, kDemo, &parser);
    imported.show();
    Settle();
    const QString text = imported.Box()->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("wczytanego do programu: 60 000,50 zł."))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1Char('{'))) << text.toStdString();
    SaveScreenshot(imported, QStringLiteral("demo-instrukcja-kwota"));
    // The gateway's page starts from the same amount; one typed there stays.
    parser.RunScriptFile(parser.ScriptPath("autoryzacja_dane"));
    EXPECT_EQ(parser.GetValueOrEmpty("DA_KWOTA").ToText(), "60000,5");
    parser.SetValue("DA_KWOTA", Value::Double(52000));
    parser.RunScriptFile(parser.ScriptPath("autoryzacja_dane"));
    EXPECT_EQ(parser.GetValueOrEmpty("DA_KWOTA").ToText(), "52000");

    TParser fresh(kDemo);
    fresh.LoadScriptStore();
    fresh.RunScriptFile(fresh.ScriptPath("ident"));
    TForm19 without(&owner, kDemo, &fresh);
    without.show();
    Settle();
    const QString plain = without.Box()->toPlainText();
    EXPECT_TRUE(plain.contains(QStringLiteral("Kwotę przychodu znajdziesz w zeznaniu za rok 2015")))
        << plain.toStdString();
    EXPECT_FALSE(plain.contains(QStringLiteral("wczytanego do programu"))) << plain.toStdString();
    EXPECT_FALSE(plain.contains(QLatin1Char('{'))) << plain.toStdString();
}

}  // namespace
}  // namespace zeznik::wizard::ui
