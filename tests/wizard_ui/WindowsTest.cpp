// The main window's flows with their dialogs answered by the test: Save As, New and
// Open landing on the same step; the hand-off into a fixture database with the
// instruction window; and pictures of the small windows for review.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <set>
#include <utility>

#include "pages/ui/Pictures.h"
#include "printing/ui/PrintSettings.h"
#include "tests/efiling/EfilingTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/wizard_ui/WindowTestSupport.h"
#include "wizard/ui/Debug.h"
#include "wizard/ui/Instrukcja.h"
#include "wizard/ui/ProgramOutputs.h"
#include "wizard/ui/Wiadomosc.h"
#include "wizard/ui/about.h"
#include "wizard/ui/glowna_window.h"
#include "wizard/ui/koniec.h"

namespace zeznik::wizard::ui {
namespace {

// Returns the wizard-steps fixture folder with a trailing slash, the same form MainWindowTest
// passes to TForm1.
std::string Fixture() { return (zeznik::test::TestsFolder() / "fixtures" / "wizard-steps").string() + "/"; }

// Twenty rounds of processEvents, against five in MainWindowTest, so that chains of posted wizard
// commands and the work they post in turn get to run. It is a fixed count and does not wait for
// any condition.
void Settle() {
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

// Usage pings go nowhere. Only Online pings are counted, into an int the caller owns.
class NoPing final : public launcher::UsagePingSender {
public:
    explicit NoPing(int& online) : online_(online) {}
    void SendUsagePing(launcher::PingKind kind, std::string_view) override {
        if (kind == launcher::PingKind::Online) ++online_;
    }

private:
    // The reference must outlive the sender. In the flow test, online is declared before outputs,
    // which owns the sender, so the int is destroyed last.
    int& online_;
};

// Fills DOCHOD and presses Next twice, then remembers the entry reached. Save As, New and Open
// must bring both that entry and the value back.
TEST(WindowFlows, SaveNewAndOpenComeBackToTheSameStep) {
    int online = 0;
    const pages::FixedMeasurer measurer;
    ProgramOutputs outputs(std::make_unique<NoPing>(online), {.versionText = "1.0.0.0"});
    TForm1 window(Fixture(), "1.0.0.0", measurer, &outputs);
    window.show();
    window.Start(QString());
    Settle();
    window.Wizard().Parser().SetValue("DOCHOD", Value::Double(52000));
    window.Wizard().PressNext();
    Settle();
    window.Wizard().PressNext();
    Settle();
    const int entry = window.Wizard().CurrentEntry();

    zeznik::test::TempFolder folder;
    // The path has no extension; the checks below expect saving to append ".dpit".
    const QString path = QString::fromStdString((folder.Path() / "zeznanie").string());
    // Must be armed before the trigger. The modal dialog runs its own event loop, and the poll
    // timer fires inside that loop.
    AnswerFileDialog(path);
    window.Action(QStringLiteral("Zapisz jako ..."))->trigger();
    Settle();
    ASSERT_TRUE(QFileInfo::exists(path + QStringLiteral(".dpit")));
    EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral("(zeznanie.dpit)")));
    EXPECT_TRUE(window.Action(QStringLiteral("Zapisz"))->isEnabled());

    // New goes back to entry 1 with DOCHOD empty, which shows the saved value came from the file
    // and not from memory.
    window.Action(QStringLiteral("Nowy"))->trigger();
    Settle();
    EXPECT_EQ(window.Wizard().CurrentEntry(), 1);
    EXPECT_EQ(window.Wizard().Parser().GetValueOrEmpty("DOCHOD").ToText(), "");

    // This time the full file name with ".dpit" is typed.
    AnswerFileDialog(path + QStringLiteral(".dpit"));
    window.Action(QStringLiteral("Otwórz ..."))->trigger();
    Settle();
    EXPECT_EQ(window.Wizard().CurrentEntry(), entry);
    EXPECT_EQ(window.Wizard().Parser().GetValueOrEmpty("DOCHOD").ToText(), "52000");
    // A freshly opened declaration counts as unmodified.
    EXPECT_FALSE(window.Wizard().Modified());

    // The hand-off: drafts in the desktop application's database, the instructions shown.
    const efiling::test::Installation installation;
    // APPDATA is pointed at the fixture installation so the send finds its database there. It is
    // removed once the posted command has run.
    qputenv("APPDATA", QByteArray::fromStdString(installation.appData.Path().string()));
    window.Wizard().Parser().SetValue("PIT_37", Value::Text("1"));
    bool instructed = false;
    // The instruction window only records that it appeared and is then rejected.
    AnswerNext<TForm19>([&instructed](TForm19& dialog) {
        instructed = true;
        dialog.reject();
    });
    // Posted, not run, so Settle below carries out the send.
    window.PostWizardCommand(pages::kCommandSend, 0);
    Settle();
    qunsetenv("APPDATA");
    EXPECT_TRUE(instructed);
    // Exactly one DRAFT row, and exactly one Online ping over the whole test.
    EXPECT_EQ(installation.Rows("SELECT status FROM EDK_DECLARATIONS"), std::vector<std::string>{"DRAFT"});
    EXPECT_EQ(online, 1);

    // Discard answers the leave question, so close returns true.
    AnswerNext<TForm9>([](TForm9& question) { question.DiscardButton()->click(); });
    EXPECT_TRUE(window.close());
}

// The sizes of the pictures the window's labels show; a picture the program lacks
// shows as none.
std::set<std::pair<int, int>> PictureSizes(const QWidget& window) {
    // Equal sizes fold into one set entry. A label with a null pixmap adds nothing, so a missing
    // picture fails the count checks below instead of crashing.
    std::set<std::pair<int, int>> sizes;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->pixmap().isNull()) sizes.insert({label->pixmap().width(), label->pixmap().height()});
    }
    return sizes;
}

// Each window gets the same owner widget as its parent. Each picture is saved only after that
// window's checks.
TEST(WindowPictures, TheSmallWindowsAsTheyLook) {
    QWidget owner;
    const QString folder = QStringLiteral(ZEZNIK_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    TForm9 leave(&owner);
    leave.SetKind(LeaveKind::NewDeclaration);
    EXPECT_TRUE(leave.Message().startsWith(QStringLiteral("Wybrałeś opcję tworzenia nowego zeznania.")));
    EXPECT_TRUE(PictureSizes(leave).count({580, 175}));
    leave.grab().save(folder + QStringLiteral("/window-koniec.png"));
    TForm11 about(&owner);
    // A link starts at x 74 on row 503: one pixel left, at 73, finds none.
    EXPECT_FALSE(about.LinkAt(QPoint(74, 503)).isEmpty());
    EXPECT_TRUE(about.LinkAt(QPoint(73, 503)).isEmpty());
    EXPECT_FALSE(about.LinkAt(QPoint(399, 533)).isEmpty());
    EXPECT_TRUE(PictureSizes(about).count({500, 540}));
    about.grab().save(folder + QStringLiteral("/window-about.png"));
    TForm12 opinion(&owner);
    // The opinion window must show exactly these two pictures, no more.
    EXPECT_EQ(PictureSizes(opinion), (std::set<std::pair<int, int>>{{464, 386}, {464, 67}}));
    opinion.grab().save(folder + QStringLiteral("/window-opinia.png"));
    bool debugging = true;
    // TForm4 takes a lister returning lines in the order B then A, and a callback reading the
    // debugging flag.
    TForm4 debug(
        &owner,
        [] {
            return QStringList{QStringLiteral("B = 2"), QStringLiteral("A = 1")};
        },
        [&debugging] { return debugging; });
    debug.Refresh();
    ASSERT_EQ(debug.List()->count(), 2);
    EXPECT_EQ(debug.List()->item(0)->text(), QStringLiteral("A = 1"));  // sorted
    debugging = false;
    // The list is cleared first, so a count of 0 proves Refresh added nothing.
    debug.List()->clear();
    debug.Refresh();
    EXPECT_EQ(debug.List()->count(), 0);  // Refresh lists only while debugging is on
    debug.grab().save(folder + QStringLiteral("/window-debug.png"));
    TForm19 instructions(&owner, Fixture());
    EXPECT_TRUE(PictureSizes(instructions).count({591, 426}));
    instructions.grab().save(folder + QStringLiteral("/window-instrukcja.png"));
    // Without the desktop application installed, its button says so.
    if (!QFileInfo::exists(DesktopApplicationPath())) {
        // The window is shown before the click. The message box it opens is closed with Return.
        instructions.show();
        QString said;
        AnswerNext<TForm2>([&said](TForm2& message) {
            said = message.Label1()->text();
            QTest::keyClick(&message, Qt::Key_Return);
        });
        // The button is found by its object name.
        QTest::mouseClick(instructions.findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
        EXPECT_TRUE(said.startsWith(QStringLiteral("Nie można uruchomić aplikacji e-Deklaracje (szukano jej w ")))
            << said.toStdString();
        EXPECT_TRUE(said.contains(DesktopApplicationPath())) << said.toStdString();
    }
}

}  // namespace
}  // namespace zeznik::wizard::ui

namespace zeznik::wizard::ui {
namespace {

TEST(PrintSettingsDialog, ModesFollowTheStoredCoefficients) {
    zeznik::test::TempFolder folder;
    const auto settings = platform::UserSettings::InFile(folder.Path() / "ustawienia.ini");
    {
        // On a 120 dpi screen the standard and the proportional shift coincide.
        printing::ui::TForm14 dialog(nullptr, settings, 120);
        // At 120 dpi with no stored settings, Standard is chosen and the coefficient fields are
        // disabled. Own enables them.
        EXPECT_TRUE(dialog.Standard()->isChecked());
        EXPECT_FALSE(dialog.Horizontal()->isEnabled());
        dialog.Own()->click();
        dialog.Horizontal()->setValue(1.1);
        dialog.Vertical()->setValue(0.9);
        dialog.Alternative()->setChecked(true);
        // Confirm writes the chosen mode and coefficients into the settings file.
        dialog.Confirm();
    }
    EXPECT_DOUBLE_EQ(*settings.ReadDouble("Coeff_X"), 1.1);
    EXPECT_EQ(*settings.ReadInteger("AlternativePrint"), 1);
    {
        printing::ui::TForm14 dialog(nullptr, settings, 96);
        // At 96 dpi with stored coefficients, the dialog opens in Own mode.
        EXPECT_TRUE(dialog.Own()->isChecked());
        EXPECT_TRUE(dialog.Horizontal()->isEnabled());
        dialog.Proportional()->click();
        // Proportional means 120 / dpi: 120 / 96 = 1.25. At 120 dpi it would be 1.0, the same as
        // Standard.
        EXPECT_DOUBLE_EQ(dialog.Vertical()->value(), 1.25);
        dialog.Confirm();
    }
    {
        printing::ui::TForm14 dialog(nullptr, settings, 96);
        // The proportional mode is remembered across dialogs.
        EXPECT_TRUE(dialog.Proportional()->isChecked());
        dialog.Standard()->click();
        dialog.Confirm();
    }
    EXPECT_FALSE(settings.ReadDouble("Coeff_X").has_value());  // the standard print keeps no coefficients
}

TEST(PrintSettingsDialog, CoefficientsReadAndAreTypedWithTheDecimalComma) {
    // The dialog speaks Polish numbers whatever the program's default locale is.
    const QLocale before;
    // An English default, where a comma would be a group separator, shows that the dialog does not
    // follow the default locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    zeznik::test::TempFolder folder;
    const auto settings = platform::UserSettings::InFile(folder.Path() / "ustawienia.ini");
    {
        printing::ui::TForm14 dialog(nullptr, settings, 96);
        dialog.show();
        // The untouched coefficient shows as 1,00 in Polish form.
        EXPECT_EQ(dialog.Horizontal()->text(), QStringLiteral("1,00"));
        // Clicked near the left edge, on the indicator, instead of the centre QTest uses by
        // default.
        QTest::mouseClick(dialog.Own(), Qt::LeftButton, {}, QPoint(8, dialog.Own()->height() / 2));
        ASSERT_TRUE(dialog.Horizontal()->isEnabled());
        QTest::mouseClick(dialog.Horizontal(), Qt::LeftButton);
        // Select all, then type, so 1,35 replaces the old text instead of joining it.
        QTest::keyClick(dialog.Horizontal(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(dialog.Horizontal(), QStringLiteral("1,35"));
        EXPECT_EQ(dialog.Horizontal()->text(), QStringLiteral("1,35"));
        dialog.grab().save(QStringLiteral(ZEZNIK_SCREENSHOT_DIR) + QStringLiteral("/window-ustawienia-wydruku.png"));
        QPushButton* ok = nullptr;
        // The OK button is found by its text. If several match, the last one wins.
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("OK")) ok = button;
        }
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
    }
    // The default locale is restored after the dialog is destroyed.
    QLocale::setDefault(before);
    EXPECT_DOUBLE_EQ(settings.ReadDouble("Coeff_X").value_or(0), 1.35);
    // Coeff_Y, left untouched, is stored as 1.0 next to Coeff_X.
    EXPECT_DOUBLE_EQ(settings.ReadDouble("Coeff_Y").value_or(0), 1.0);
}

}  // namespace
}  // namespace zeznik::wizard::ui
