// The demonstration interview as a person goes through it: the main window driven by
// mouse clicks and key presses only. Amounts are typed, corrected with Backspace,
// select-and-type and paste; a wrong PESEL left with "Dalej" is warned about; the
// declaration is saved through the real save dialog and its values read back. The
// adding machine opens on a typed amount, and the step list takes one click once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <map>

#include "engine/CodePage.h"
#include "engine/Parser.h"
#include "pages/ui/FrameDef_view.h"
#include "pages/ui/Pictures.h"
#include "pages/ui/QtMeasurer.h"
#include "tests/support/TestSupport.h"
#include "wizard/ui/ProgramOutputs.h"
#include "wizard/ui/glowna_steplist.h"
#include "wizard/ui/glowna_window.h"

namespace zeznik::wizard::ui {
namespace {

const std::string kDemo = ZEZNIK_DEMO_FOLDER "/";
const QString kSample = QStringLiteral(ZEZNIK_DEMO_SOURCE "/examples/02-dwoch-pracodawcow.dpit");

class SilentPing final : public launcher::UsagePingSender {
public:
    void SendUsagePing(launcher::PingKind, std::string_view) override {}
};

void Settle(int rounds = 8) {
    for (int i = 0; i < rounds; ++i)
        QTest::qWait(15);
}

void Screenshot(QWidget* widget, const QString& name) {
    QDir().mkpath(QStringLiteral(ZEZNIK_SCREENSHOT_DIR));
    widget->grab().save(QStringLiteral(ZEZNIK_SCREENSHOT_DIR) + '/' + name + QStringLiteral(".png"));
}

// Key presses of a text, Polish letters included.
void Type(const QString& text) {
    for (const QChar c : text) {
        QWidget* target = QApplication::focusWidget();
        if (!target) return;
        QTest::sendKeyEvent(QTest::Press, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    if (QWidget* target = QApplication::focusWidget()) QTest::keyClick(target, key, modifiers);
}

// Answers the modal windows the interview opens, as a person would: reads the message
// window and clicks its OK (or "Nie" for a question), and hands other windows to the
// test's handlers by object or class name.
class Answerer {
public:
    Answerer() {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    std::vector<QString> messages;
    std::map<QString, std::function<void(QWidget*)>> handlers;
    // Messages shown since the last call.
    std::vector<QString> Take() { return std::exchange(messages, {}); }

private:
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (busy_ || !modal || !modal->isVisible()) return;
        busy_ = true;
        // No window manager activates the new window here.
        QApplication::setActiveWindow(modal);
        const QString name =
            modal->objectName().isEmpty() ? QString::fromLatin1(modal->metaObject()->className()) : modal->objectName();
        if (const auto handler = handlers.find(name); handler != handlers.end()) {
            handler->second(modal);
        } else if (name == QStringLiteral("TForm2")) {
            messages.push_back(modal->windowTitle() + QStringLiteral(": ") +
                               modal->findChild<QLabel*>(QStringLiteral("Label1"))->text());
            auto* ok = modal->findChild<QWidget*>(QStringLiteral("sBitBtn1"));
            QTest::mouseClick(ok->isVisible() ? ok : modal->findChild<QWidget*>(QStringLiteral("sBitBtn3")),
                              Qt::LeftButton);
        } else {
            ADD_FAILURE() << "unexpected window " << name.toStdString();
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        }
        busy_ = false;
    }
    QTimer timer_;
    bool busy_ = false;
};

bool Mentions(const std::vector<QString>& messages, const QString& part) {
    return std::any_of(messages.begin(), messages.end(), [&](const QString& m) { return m.contains(part); });
}

class Interview : public ::testing::Test {
protected:
    Interview()
        : outputs(std::make_unique<SilentPing>(), {.versionText = "1.0.1.1"}),
          window(kDemo, "1.0.1.1", measurer, &outputs) {
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void Start(const QString& argument = {}) {
        window.Start(argument);
        Settle();
    }

    std::string Page() {
        const pages::TFrame1* page = window.Wizard().ShownPage();
        if (!page) return "-";
        const std::string& path = page->DefinitionName();
        const std::string file = path.substr(path.find_last_of('/') + 1);
        return Cp1250ToUtf8(PolishLower(file.substr(0, file.find('.'))));
    }
    // The page's widget of a kind bound to the named value (the nth of them).
    template <typename Widget>
    Widget* Field(const char* key, int nth = 0) {
        if (!window.PageView()) return nullptr;
        for (Widget* widget : window.PageView()->Content()->findChildren<Widget*>()) {
            if (widget->property("bindingKey").toString() == QString::fromUtf8(key) && nth-- == 0) return widget;
        }
        return nullptr;
    }
    // Clicks into a text field near its left end (so a masked field takes the text from
    // its first place); an amount field selects its whole text on entering.
    // The offscreen platform has no window manager: a click activates the window as
    // one would (a loading or modal window that went away leaves none active).
    void Activate() {
        if (QApplication::activeWindow() == &window) return;
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void ClickInto(const char* key) {
        Activate();
        QLineEdit* edit = Field<QLineEdit>(key);
        ASSERT_NE(edit, nullptr) << key << " on " << Page();
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(3, edit->height() / 2));
        Settle(2);
        ASSERT_EQ(QApplication::focusWidget(), edit)
            << key << " focus on "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none") << " "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "");
    }
    void Fill(const char* key, const QString& text) {
        ClickInto(key);
        Key(Qt::Key_A, Qt::ControlModifier);
        Type(text);
    }
    void ClickButton(QAbstractButton* button) {
        ASSERT_NE(button, nullptr);
        Activate();
        QTest::mouseClick(button, Qt::LeftButton);
        Settle();
    }
    void Next() { ClickButton(window.NextButton()); }
    // Presses Next up to the last page, taking the named screenshot of each page listed on the way.
    void NextToTheEnd(const std::map<std::string, QString>& shots = {}) {
        for (int guard = 0; guard < 20 && window.Wizard().NextEnabled() && Page() != "koniec"; ++guard) {
            if (const auto shot = shots.find(Page()); shot != shots.end()) Screenshot(&window, shot->second);
            Next();
        }
    }
    // Picks an item of a drop-down list by clicking it in the opened list.
    void Pick(const char* key, int row) {
        auto* combo = Field<QComboBox>(key);
        ASSERT_NE(combo, nullptr) << key;
        Activate();
        QTest::mouseClick(combo, Qt::LeftButton);
        // The opened list ignores a release that comes within a double click's time.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QAbstractItemView* list = combo->view();
        ASSERT_TRUE(list->isVisible());
        const QRect item = list->visualRect(combo->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
        Settle(2);
    }
    void Menu(const QString& menuCaption, const QString& itemCaption) {
        Activate();
        QMenuBar* bar = window.menuBar();
        QAction* menuAction = nullptr;
        for (QAction* action : bar->actions())
            if (action->text().remove(QLatin1Char('&')) == menuCaption) menuAction = action;
        ASSERT_NE(menuAction, nullptr);
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(menuAction).center());
        Settle(2);
        QMenu* menu = menuAction->menu();
        ASSERT_TRUE(menu->isVisible());
        for (QAction* action : menu->actions()) {
            if (action->text().remove(QLatin1Char('&')) != itemCaption) continue;
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
            Settle();
            return;
        }
        FAIL() << "no menu item " << itemCaption.toStdString();
    }
    // Clicks the step list's entry whose text contains the caption.
    void ClickStep(const QString& caption) {
        Activate();
        TBGListBox* list = window.StepList();
        const auto& entries = window.Wizard().Entries();
        for (int row = 0; row < list->count() && row < static_cast<int>(entries.size()); ++row) {
            const QString shown =
                QString::fromStdString(Cp1250ToUtf8(entries[static_cast<std::size_t>(row)].ShownText()));
            if (!shown.contains(caption)) continue;
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                              list->visualItemRect(list->item(row)).center());
            Settle();
            return;
        }
        FAIL() << "no step " << caption.toStdString();
    }

    Answerer answers;
    pages::ui::QtTextMeasurer measurer;
    ProgramOutputs outputs;
    TForm1 window;
};

TEST_F(Interview, TypedCorrectedAndSavedWithTheMouseAndKeys) {
    Start();
    ASSERT_EQ(Page(), "powitanie");
    Screenshot(&window, QStringLiteral("interview-01-powitanie"));
    Next();
    ASSERT_EQ(Page(), "rok");
    Next();
    ASSERT_EQ(Page(), "sposob");
    Next();

    // A typo in the PESEL taken back with Backspace before leaving with "Dalej".
    ASSERT_EQ(Page(), "identyfikator");
    Fill("PIT36_1P", QStringLiteral("44051401459"));
    Key(Qt::Key_Backspace);
    Type(QStringLiteral("8"));
    Screenshot(&window, QStringLiteral("interview-02-identyfikator"));
    Next();
    EXPECT_FALSE(Mentions(answers.Take(), QStringLiteral("PESEL")));
    const auto fillPerson = [this] {
        Fill("PIT36_11", QStringLiteral("Kowalski"));
        Fill("PIT36_12", QStringLiteral("Łukasz"));
        ClickInto("PIT36_13");
        Type(QStringLiteral("14051944"));
    };

    ASSERT_EQ(Page(), "osoba");
    fillPerson();
    Screenshot(&window, QStringLiteral("interview-03-osoba"));
    Next();

    ASSERT_EQ(Page(), "adres");
    Pick("PIT36_15", 6);  // mazowieckie
    Fill("PIT36_16", QStringLiteral("warszawski"));
    Fill("PIT36_17", QStringLiteral("Warszawa"));
    Fill("PIT36_18", QStringLiteral("Polna"));
    Fill("PIT36_19", QStringLiteral("1"));
    Fill("PIT36_21", QStringLiteral("Warszawa"));
    ClickInto("PIT36_22");
    Type(QStringLiteral("00950"));
    Fill("PIT36_23", QStringLiteral("Warszawa"));
    Screenshot(&window, QStringLiteral("interview-04-adres"));
    Next();

    ASSERT_EQ(Page(), "urzad") << (answers.messages.empty() ? std::string() : answers.messages.back().toStdString());
    answers.handlers[QStringLiteral("TForm5")] = [](QWidget* chooser) {
        auto* list = chooser->findChild<QListWidget*>(QStringLiteral("sListBox1"));
        ASSERT_GT(list->count(), 0);
        const QPoint first = list->visualItemRect(list->item(0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, first);
        Screenshot(chooser, QStringLiteral("interview-05-wybor-urzedu"));
        QTest::mouseClick(chooser->findChild<QWidget*>(QStringLiteral("sBitBtn1")), Qt::LeftButton);
    };
    QPushButton* list = nullptr;
    for (QPushButton* button : window.PageView()->Content()->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Lista")) list = button;
    ClickButton(list);
    EXPECT_FALSE(Field<QLineEdit>("US_WYBOR")->text().isEmpty());
    Next();

    ASSERT_EQ(Page(), "zrodla");
    ClickButton(Field<QRadioButton>("P_PRACA"));
    Next();

    // Amounts: a typo taken back with Backspace, select-and-type, the program's own
    // display format pasted, and a paste that is no amount refused.
    ASSERT_EQ(Page(), "pit11");
    Fill("P_PRZYCH", QStringLiteral("150000"));
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Field<QLineEdit>("P_PRZYCH")->text(), QStringLiteral("15000"));
    QApplication::clipboard()->setText(QStringLiteral("1 335,00"));
    ClickInto("P_KOSZTY");
    Key(Qt::Key_V, Qt::ControlModifier);
    Fill("P_ZALICZKA", QStringLiteral("2000"));
    Key(Qt::Key_A, Qt::ControlModifier);
    Type(QStringLiteral("1500"));
    Fill("P_SPOL", QStringLiteral("1500.5"));
    QApplication::clipboard()->setText(QStringLiteral("sto złotych"));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Field<QLineEdit>("P_SPOL")->text(), QStringLiteral("1500,5"));
    Fill("P_ZDROW", QStringLiteral("1000"));
    ClickInto("P_PRZYCH");  // what a field shows when it is left is what it holds
    EXPECT_EQ(Field<QLineEdit>("P_KOSZTY")->text(), QStringLiteral("1 335,00"));
    EXPECT_EQ(Field<QLineEdit>("P_SPOL")->text(), QStringLiteral("1 500,50"));
    Screenshot(&window, QStringLiteral("interview-06-pit11"));
    Next();

    // The rest as it comes, up to the last page, which saves the new declaration
    // through the real save dialog (it speaks Polish).
    zeznik::test::TempFolder folder;
    QString path = QString::fromStdString((folder.Path() / "kowalski.dpit").string());
    QStringList buttonTexts;
    QString startFolder;
    answers.handlers[QStringLiteral("QFileDialog")] = [&](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        QApplication::setActiveWindow(dialog);
        Screenshot(dialog, QStringLiteral("interview-08-zapisz-jako"));
        buttonTexts.clear();
        for (const QPushButton* button : dialog->findChildren<QPushButton*>())
            buttonTexts << button->text();
        startFolder = dialog->directory().absolutePath();
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QTest::mouseClick(name, Qt::LeftButton);
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, path);
        QTest::keyClick(name, Qt::Key_Return);
        if (dialog->isVisible()) dialog->reject();
    };
    for (int guard = 0; guard < 10 && window.Wizard().NextEnabled() && Page() != "koniec"; ++guard) {
        Screenshot(&window, QStringLiteral("interview-07-") + QString::fromStdString(Page()));
        Next();
    }
    ASSERT_EQ(Page(), "koniec");
    const std::vector<QString> atTheEnd = answers.Take();
    EXPECT_TRUE(atTheEnd.empty()) << atTheEnd.front().toStdString();
    EXPECT_TRUE(buttonTexts.contains(QStringLiteral("Anuluj"))) << buttonTexts.join('|').toStdString();
    ASSERT_EQ(window.Wizard().DeclarationPath(), Utf8ToCp1250(path.toStdString()));
    Screenshot(&window, QStringLiteral("interview-09-koniec"));

    // Save As again: the dialog starts in the folder saved to last.
    path = QString::fromStdString((folder.Path() / "kowalski-kopia.dpit").string());
    Menu(QStringLiteral("Plik"), QStringLiteral("Zapisz jako ..."));
    EXPECT_EQ(startFolder, QDir(QString::fromStdString(folder.Path().string())).absolutePath());
    ASSERT_EQ(window.Wizard().DeclarationPath(), Utf8ToCp1250(path.toStdString()));

    std::map<std::string, std::string> saved;
    VisitDeclarationPairs(Utf8ToCp1250(path.toStdString()), [&saved](std::string name, std::string value) {
        saved[name] = Cp1250ToUtf8(value);
        return true;
    });
    EXPECT_EQ(saved["PIT36_1P"], "44051401458");
    EXPECT_EQ(saved["PIT36_12"], "Łukasz");
    EXPECT_EQ(saved["PIT36_13"], "14-05-1944");
    EXPECT_EQ(saved["PIT36_22"], "00-950");
    EXPECT_EQ(saved["P_PRZYCH"], "15000");
    EXPECT_EQ(saved["P_KOSZTY"], "1335");
    EXPECT_EQ(saved["P_ZALICZKA"], "1500");
    EXPECT_EQ(saved["P_SPOL"], "1500,5");
    EXPECT_EQ(saved["P_ZDROW"], "1000");

    // After the hand-off page, the gateway's page: filled in from the return, asked once chosen.
    Next();
    ASSERT_EQ(Page(), "autoryzacja");
    EXPECT_FALSE(window.Wizard().NextEnabled());
    EXPECT_FALSE(Field<QLineEdit>("DA_ID")->isEnabled());
    ClickButton(Field<QCheckBox>("DA_BRAMKA"));
    EXPECT_TRUE(Field<QLineEdit>("DA_ID")->isEnabled());
    EXPECT_EQ(Field<QLineEdit>("DA_ID")->text(), QStringLiteral("44051401458"));
    EXPECT_EQ(Field<QLineEdit>("DA_IMIE")->text(), QStringLiteral("Łukasz"));
    Screenshot(&window, QStringLiteral("interview-10-autoryzacja"));
}

// A saved declaration with shares sold at home and abroad, opened as a file: the capital
// pages are reached from the step list, an amount is corrected by keys, and going on to the
// end recomputes PIT-38 and keeps its print tabs (two countries: two PIT/ZG).
TEST_F(Interview, TheCapitalPagesAreCorrectedAndRecomputed) {
    zeznik::test::TempFolder folder;
    const std::filesystem::path copy = folder.Path() / "nowak.dpit";
    std::filesystem::copy_file(ZEZNIK_DEMO_SOURCE "/examples/10-dywidendy-i-sprzedaz-za-granica.dpit", copy);
    Start(QString::fromStdString(copy.string()));
    ASSERT_EQ(Page(), "koniec");

    ClickStep(QStringLiteral("Przychody kapitałowe"));
    ASSERT_EQ(Page(), "pit38");
    Fill("K_8C_KOSZTY", QStringLiteral("19000"));
    Screenshot(&window, QStringLiteral("interview-pit38"));
    Next();
    ASSERT_EQ(Page(), "straty38");
    Screenshot(&window, QStringLiteral("interview-straty38"));
    Next();
    ASSERT_EQ(Page(), "zagranica38");
    Screenshot(&window, QStringLiteral("interview-zagranica38"));
    // On to the hand-off page (the gateway's page follows it).
    NextToTheEnd(
        {{"porownanie", QStringLiteral("interview-porownanie")}, {"wynik", QStringLiteral("interview-wynik")}});
    ASSERT_EQ(Page(), "koniec");
    const std::vector<QString> shown = answers.Take();
    EXPECT_TRUE(shown.empty()) << shown.front().toStdString();

    // Costs 18000 -> 19000: income 35000 - 28000 = 7000; tax 1330; credit US 1330 * 6000 / 7000
    // = 1140, DE 50 (paid) of 95; 1330 - 1190 = 140; with the dividends' 49: 189.
    TParser& parser = window.Wizard().Parser();
    EXPECT_EQ(Cp1250ToUtf8(parser.GetValueOrEmpty("PIT38_26").ToText()), "7000");
    EXPECT_EQ(Cp1250ToUtf8(parser.GetValueOrEmpty("PIT38_34").ToText()), "140");
    EXPECT_EQ(Cp1250ToUtf8(parser.GetValueOrEmpty("PIT38_42").ToText()), "189");
    QStringList tabs;
    for (int i = 1; i < window.Pages()->count(); ++i)
        tabs << window.Pages()->tabText(i);
    EXPECT_EQ(tabs, QStringList({QStringLiteral("PIT-37"), QStringLiteral("PIT-38"), QStringLiteral("PIT/ZG"),
                                 QStringLiteral("PIT/ZG (2)")}));
}

// A loss at home with a gain in two countries: a country picked a second time is refused with
// the reason, picked right the page explains the credit above the income and lets the user on.
TEST_F(Interview, OneRowACountryAndAGainAbroadAboveTheIncome) {
    zeznik::test::TempFolder folder;
    const std::filesystem::path copy = folder.Path() / "nowak.dpit";
    std::filesystem::copy_file(ZEZNIK_DEMO_SOURCE "/examples/13-strata-w-kraju-zysk-za-granica.dpit", copy);
    Start(QString::fromStdString(copy.string()));
    ASSERT_EQ(Page(), "koniec");

    ClickStep(QStringLiteral("Dochody z zagranicy"));
    ASSERT_EQ(Page(), "zagranica38");
    const int us = Field<QComboBox>("ZG2_KRAJ")->findText(QStringLiteral("US – Stany Zjednoczone Ameryki"));
    const int de = Field<QComboBox>("ZG2_KRAJ")->findText(QStringLiteral("DE – Niemcy"));
    ASSERT_GE(us, 0);
    Pick("ZG2_KRAJ", us);
    Next();
    std::vector<QString> shown = answers.Take();
    EXPECT_TRUE(Mentions(shown, QStringLiteral("Państwo z drugiego wiersza wpisano już w pierwszym wierszu")))
        << (shown.empty() ? std::string() : shown.front().toStdString());
    EXPECT_EQ(Page(), "zagranica38");
    Screenshot(&window, QStringLiteral("interview-zagranica38-kraj-dwa-razy"));

    Pick("ZG2_KRAJ", de);
    Next();
    shown = answers.Take();
    EXPECT_TRUE(Mentions(shown, QStringLiteral("Informacja: Dochody z zagranicy są większe niż dochód")))
        << (shown.empty() ? std::string() : shown.front().toStdString());
    EXPECT_NE(Page(), "zagranica38");
    // The credit: 400 of the 570 the whole tax allows; due 170.
    EXPECT_EQ(Cp1250ToUtf8(window.Wizard().Parser().GetValueOrEmpty("PIT38_34").ToText()), "170");
}

// Capital income alone: the saved declaration gives PIT-38 and its payment order, no PIT-37.
TEST_F(Interview, CapitalIncomeAloneGivesPit38Alone) {
    zeznik::test::TempFolder folder;
    const std::filesystem::path copy = folder.Path() / "kowalska.dpit";
    std::filesystem::copy_file(ZEZNIK_DEMO_SOURCE "/examples/14-tylko-pit38.dpit", copy);
    Start(QString::fromStdString(copy.string()));
    ASSERT_EQ(Page(), "koniec");
    QStringList tabs;
    for (int i = 1; i < window.Pages()->count(); ++i)
        tabs << window.Pages()->tabText(i);
    EXPECT_EQ(tabs, QStringList({QStringLiteral("PIT-38"), QStringLiteral("Przelew PIT-38")}));
    ClickStep(QStringLiteral("Straty z lat ubiegłych"));
    ASSERT_EQ(Page(), "straty38");
    Screenshot(&window, QStringLiteral("interview-straty38-ostatni-rok-2011"));
}

TEST_F(Interview, AWrongPeselLeftWithNextIsWarnedAbout) {
    Start();
    for (int step = 0; step < 3; ++step)
        Next();
    ASSERT_EQ(Page(), "identyfikator");
    // Left with a click on "Dalej", then with Alt+Right from the field: the page's
    // identifier check keeps the user on the page both times.
    for (const bool byKey : {false, true}) {
        Fill("PIT36_1P", QStringLiteral("12345678901"));
        if (byKey) {
            Key(Qt::Key_Right, Qt::AltModifier);
            Settle();
        } else {
            Next();
        }
        const std::vector<QString> shown = answers.Take();
        ASSERT_FALSE(shown.empty()) << (byKey ? "Alt+Right" : "click");
        EXPECT_EQ(shown.front(), QStringLiteral("Uwaga: Wprowadzony numer PESEL wydaje się być niepoprawny. Proszę go "
                                                "sprawdzić i w razie potrzeby skorygować."));
        // Warned once: the field's own leaving, which comes after, finds it done, and
        // the page's identifier check stops on the same fault without a second warning.
        EXPECT_EQ(shown.size(), 1u) << shown.back().toStdString();
        EXPECT_EQ(Page(), "identyfikator");
    }
}

TEST_F(Interview, TheAddingMachineStartsFromTheTypedAmount) {
    Start(kSample);
    ClickStep(QStringLiteral("PIT-11 podatnika"));
    ASSERT_EQ(Page(), "pit11");
    Fill("P_PRZYCH", QStringLiteral("60000"));
    QString opened;
    QString afterCell;
    answers.handlers[QStringLiteral("TForm7")] = [&](QWidget* machine) {
        auto* grid = machine->findChild<QTableWidget*>(QStringLiteral("StringGrid1"));
        auto* sum = machine->findChild<QLabel*>(QStringLiteral("Label1"));
        opened = sum->text() + QLatin1Char('|') + grid->item(0, 1)->text();
        // A cell of the next row, opened by a double click and typed over.
        const QPoint cell = grid->visualItemRect(grid->item(1, 1)).center();
        // The first click opens the cell's editor; the double click lands in it.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell);
        QWidget* editor = grid->viewport()->childAt(cell);
        ASSERT_NE(editor, nullptr);
        QTest::mouseDClick(editor, Qt::LeftButton, Qt::NoModifier, editor->mapFrom(grid->viewport(), cell));
        QTest::keyClicks(editor, QStringLiteral("40000"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::qWait(20);  // the cell takes the editor's text once the key is handled
        afterCell = sum->text() + QLatin1Char('|') + grid->item(1, 1)->text();
        Screenshot(machine, QStringLiteral("interview-sumator"));
        QTest::mouseClick(machine->findChild<QWidget*>(QStringLiteral("OkButton")), Qt::LeftButton);
    };
    QPushButton* plus = Field<QPushButton>("P_PRZYCH");
    ASSERT_NE(plus, nullptr);
    ClickButton(plus);
    EXPECT_EQ(opened, QStringLiteral("SUMA: 60000,00zł|60000,00"));
    EXPECT_EQ(afterCell, QStringLiteral("SUMA: 100000,00zł|40000,00"));
    EXPECT_EQ(Field<QLineEdit>("P_PRZYCH")->text(), QStringLiteral("100 000,00"));
}

TEST_F(Interview, TheStepListTakesAClickOnceAndEscOnTheSaveQuestionCancelsTheOpen) {
    Start(kSample);
    QSignalSpy chosen(window.StepList(), &TBGListBox::EntryChosen);
    ClickStep(QStringLiteral("PIT-11 podatnika"));
    EXPECT_EQ(chosen.count(), 1);
    ASSERT_EQ(Page(), "pit11");
    ASSERT_TRUE(window.Wizard().Modified());

    // Esc on "Czy chcesz zapisać wprowadzone zmiany?" cancels: no open dialog follows.
    QString question;
    answers.handlers[QStringLiteral("TForm2")] = [&question](QWidget* message) {
        question = message->findChild<QLabel*>(QStringLiteral("Label1"))->text();
        QTest::keyClick(message, Qt::Key_Escape);
    };
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(question, QStringLiteral("Czy chcesz zapisać wprowadzone zmiany?"));
    EXPECT_EQ(Page(), "pit11");
    EXPECT_EQ(window.Wizard().DeclarationPath(), Utf8ToCp1250(kSample.toStdString()));
}

// A return the gateway took, corrected as a person does it: the filed declaration is opened,
// "korekta zeznania" is chosen on the office's page, the justification page refuses to go on
// empty and then takes the user's words, the PIT-11 amounts are raised, and Ctrl+S asks
// before touching the filed file: "Nie" saves the correction as a new file beside it, which
// remembers the filed one, and the filed file stays as it was.
TEST_F(Interview, AFiledReturnIsCorrectedIntoANewFileAndTheFiledOneIsKept) {
    zeznik::test::TempFolder folder;
    const std::filesystem::path filed = folder.Path() / "nowak.dpit";
    std::filesystem::copy_file(kSample.toStdString(), filed);
    folder.Write("nowak.wysylki/20170420-101500-000/wysylka.json",
                 R"({"formularz": "PIT-37", "podpisujacy": "podatnik", "celZlozenia": 1,
                                "numerReferencyjny": "a1b2c3", "statusy": [{"czas": "2017-04-20T10:15:00.000Z",
                                "kod": 200, "opis": "Przetwarzanie dokumentu zakończone poprawnie"}]})");
    const std::string filedBytes = folder.Read("nowak.dpit");

    Start(QString::fromStdString(filed.string()));
    ClickStep(QStringLiteral("Urząd skarbowy"));
    ASSERT_EQ(Page(), "urzad");
    ClickButton(Field<QRadioButton>("CEL_KOREKTA"));
    EXPECT_TRUE(Field<QRadioButton>("CEL_KOREKTA")->isChecked());
    EXPECT_FALSE(Field<QRadioButton>("CEL_ZLOZENIE")->isChecked());
    Screenshot(&window, QStringLiteral("korekta-01-urzad"));
    Next();
    ASSERT_EQ(Page(), "korekta");
    Next();  // nothing written yet: the page says what it needs and stays
    EXPECT_TRUE(Mentions(answers.Take(), QStringLiteral("Napisz uzasadnienie korekty")));
    ASSERT_EQ(Page(), "korekta");
    Fill("ORDZU_1", QStringLiteral("Po złożeniu zeznania otrzymałem drugą informację PIT-11."));
    Fill("ORDZU_2", QStringLiteral("Korekta dodaje przychód i zaliczkę z tej informacji."));
    Screenshot(&window, QStringLiteral("korekta-02-uzasadnienie"));
    Next();
    EXPECT_TRUE(answers.Take().empty());

    ClickStep(QStringLiteral("PIT-11 podatnika"));
    ASSERT_EQ(Page(), "pit11");
    Fill("P_PRZYCH", QStringLiteral("85000"));
    Fill("P_ZALICZKA", QStringLiteral("6900"));
    ClickInto("P_KOSZTY");

    QString proposed;
    answers.handlers[QStringLiteral("QFileDialog")] = [&](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        QApplication::setActiveWindow(dialog);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        proposed = name->text();
        QTest::mouseClick(name, Qt::LeftButton);
        QTest::keyClick(name, Qt::Key_Return);
        if (dialog->isVisible()) dialog->reject();
    };
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);  // the question is answered "Nie"
    Settle();
    EXPECT_TRUE(Mentions(answers.Take(), QStringLiteral("zostało już wysłane przez bramkę e-Deklaracji")));
    EXPECT_EQ(proposed, QStringLiteral("nowak-korekta.dpit"));
    const std::filesystem::path correction = folder.Path() / "nowak-korekta.dpit";
    ASSERT_EQ(window.Wizard().DeclarationPath(), Utf8ToCp1250(correction.string()));
    EXPECT_EQ(folder.Read("nowak.dpit"), filedBytes);

    std::map<std::string, std::string> saved;
    VisitDeclarationPairs(Utf8ToCp1250(correction.string()), [&saved](std::string name, std::string value) {
        saved[name] = Cp1250ToUtf8(value);
        return true;
    });
    EXPECT_EQ(saved["CEL_KOREKTA"], "1");
    EXPECT_EQ(saved["PIT37_10_2"], "1");
    EXPECT_EQ(saved["P_PRZYCH"], "85000");
    EXPECT_EQ(saved["ORDZU_13"],
              "Po złożeniu zeznania otrzymałem drugą informację PIT-11. Korekta dodaje przychód "
              "i zaliczkę z tej informacji.");
    EXPECT_EQ(saved["KOREKTA_PLIK"], filed.string());

    // The new file has no filing yet: saving it again asks nothing.
    Fill("P_ZALICZKA", QStringLiteral("7000"));
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    Settle();
    EXPECT_TRUE(answers.Take().empty());
    EXPECT_EQ(folder.Read("nowak.dpit"), filedBytes);
}

TEST_F(Interview, TheWindowFitsTheWorkArea) {
    Start();
    const QRect area = window.screen()->availableGeometry();
    EXPECT_TRUE(area.contains(window.frameGeometry()))
        << window.frameGeometry().width() << "x" << window.frameGeometry().height();
    const QRect next(window.NextButton()->mapToGlobal(QPoint(0, 0)), window.NextButton()->size());
    EXPECT_TRUE(area.contains(next));
    const QRect gauge(window.Gauge()->mapToGlobal(QPoint(0, 0)), window.Gauge()->size());
    EXPECT_TRUE(area.contains(gauge));
    // The page is laid out at the first tab's width less 3.
    ASSERT_NE(window.PageView(), nullptr);
    const QWidget* firstTab = window.PageView()->parentWidget()->parentWidget();
    EXPECT_EQ(window.PageWidth(), firstTab->width() - 3);
    EXPECT_EQ(window.PageView()->width(), window.PageWidth());
    Screenshot(&window, QStringLiteral("interview-work-area"));
}

// A freelancer's saved joint PIT-36: the business page is reached from the step list, the costs
// corrected by keys, and going on recomputes the return. Costs 18000 -> 20000: 76000 - 3000 (half of
// the 2014 loss) - 11303,28 = 61696,72; with the spouse's 34906,80 half 48301,76 -> 48302;
// 48302 * 18% - 556,02 = 8138,34, twice 16276,68 - 5794,58 health - 1112,04 child = 9370,06 -> 9370.
TEST_F(Interview, TheBusinessPageIsCorrectedAndPit36Recomputed) {
    zeznik::test::TempFolder folder;
    const std::filesystem::path copy = folder.Path() / "krawczyk.dpit";
    std::filesystem::copy_file(ZEZNIK_DEMO_SOURCE "/examples/17-wolny-zawod-wspolnie-z-malzonkiem.dpit", copy);
    Start(QString::fromStdString(copy.string()));
    ASSERT_EQ(Page(), "koniec");
    ClickStep(QStringLiteral("Źródła dochodów"));
    ASSERT_EQ(Page(), "zrodla");
    Screenshot(&window, QStringLiteral("interview-zrodla-dzialalnosc"));
    ClickStep(QStringLiteral("Działalność gospodarcza podatnika"));
    ASSERT_EQ(Page(), "gosp");
    Fill("GOSP_KOSZT", QStringLiteral("20000"));
    Screenshot(&window, QStringLiteral("interview-gosp"));
    NextToTheEnd();
    ASSERT_EQ(Page(), "koniec");
    const std::vector<QString> shown = answers.Take();
    EXPECT_TRUE(shown.empty()) << shown.front().toStdString();
    TParser& parser = window.Wizard().Parser();
    EXPECT_EQ(Cp1250ToUtf8(parser.GetValueOrEmpty("PIT36_190").ToText()), "48302");
    EXPECT_EQ(Cp1250ToUtf8(parser.GetValueOrEmpty("PIT36_206").ToText()), "9370");
    EXPECT_EQ(Cp1250ToUtf8(parser.GetValueOrEmpty("PIT36_225").ToText()), "2730");
    QStringList tabs;
    for (int i = 1; i < window.Pages()->count(); ++i)
        tabs << window.Pages()->tabText(i);
    EXPECT_EQ(tabs, QStringList({QStringLiteral("PIT-36"), QStringLiteral("PIT/O")}));
}

// Norwegian and German wages: more tax paid in Norway is credited, and the abolition
// relief shrinks by as much, so the tax due stays what the exemption would give: 5000 credited
// (limit 12553,35), 18550,71 - 5000 = 13550,71; relief 13550,71 - 5386,71 = 8164,00; due 3380.
TEST_F(Interview, MoreTaxPaidAbroadIsCreditedAndTheAbolitionReliefEvensItOut) {
    zeznik::test::TempFolder folder;
    const std::filesystem::path copy = folder.Path() / "wrobel.dpit";
    std::filesystem::copy_file(ZEZNIK_DEMO_SOURCE "/examples/18-praca-w-norwegii-i-niemczech.dpit", copy);
    Start(QString::fromStdString(copy.string()));
    ASSERT_EQ(Page(), "koniec");
    ClickStep(QStringLiteral("Dochody z zagranicy – PIT-36"));
    ASSERT_EQ(Page(), "zagranica36");
    EXPECT_TRUE(Field<QRadioButton>("ZP1_PROP")->isChecked());
    EXPECT_TRUE(Field<QRadioButton>("ZP2_PROG")->isChecked());
    Fill("ZP1_PODATEK", QStringLiteral("5000"));
    Screenshot(&window, QStringLiteral("interview-zagranica36"));
    NextToTheEnd({{"wynik", QStringLiteral("interview-wynik-pit36")}});
    ASSERT_EQ(Page(), "koniec");
    const std::vector<QString> shown = answers.Take();
    EXPECT_TRUE(shown.empty()) << shown.front().toStdString();
    TParser& parser = window.Wizard().Parser();
    EXPECT_EQ(Cp1250ToUtf8(parser.GetValueOrEmpty("PIT36_198").ToText()), "5000");
    EXPECT_EQ(Cp1250ToUtf8(parser.GetValueOrEmpty("PIT36_201").ToText()), "8164");
    EXPECT_EQ(Cp1250ToUtf8(parser.GetValueOrEmpty("PIT36_206").ToText()), "3380");
    QStringList tabs;
    for (int i = 1; i < window.Pages()->count(); ++i)
        tabs << window.Pages()->tabText(i);
    EXPECT_EQ(tabs, QStringList({QStringLiteral("PIT-36"), QStringLiteral("PIT/ZG do PIT-36"),
                                 QStringLiteral("PIT/ZG (2) do PIT-36"), QStringLiteral("Przelew")}));
}

// The couple's rented flat: the husband untakes the spouses' statement and corrects the rent by
// keys; going on recomputes PIT-28 on his half, and the result page says the spouse files the
// other half.
TEST_F(Interview, TheRentedFlatIsSplitWhenTheStatementIsTakenBack) {
    zeznik::test::TempFolder folder;
    const std::filesystem::path copy = folder.Path() / "pawlak.dpit";
    std::filesystem::copy_file(ZEZNIK_DEMO_SOURCE "/examples/20-wspolny-najem-malzonkow.dpit", copy);
    Start(QString::fromStdString(copy.string()));
    ASSERT_EQ(Page(), "koniec");

    ClickStep(QStringLiteral("Najem prywatny"));
    ASSERT_EQ(Page(), "najem");
    auto* statement = Field<QCheckBox>("N1_CALOSC");
    ASSERT_NE(statement, nullptr);
    EXPECT_TRUE(statement->isEnabled());
    EXPECT_TRUE(statement->isChecked());
    ClickButton(statement);
    EXPECT_FALSE(statement->isChecked());
    Fill("N1_PRZ", QStringLiteral("30000"));
    Screenshot(&window, QStringLiteral("interview-najem"));
    NextToTheEnd({{"wynik", QStringLiteral("interview-wynik-najem")}});
    ASSERT_EQ(Page(), "koniec");
    const std::vector<QString> shown = answers.Take();
    EXPECT_TRUE(shown.empty()) << shown.front().toStdString();

    // His half: 30000 / 2 = 15000, below 16974,80: 15000 * 8,5% = 1275; paid 2500: 1225 back.
    TParser& parser = window.Wizard().Parser();
    EXPECT_EQ(Cp1250ToUtf8(parser.GetValueOrEmpty("NAJEM_PRZ").ToText()), "15000");
    EXPECT_EQ(Cp1250ToUtf8(parser.GetValueOrEmpty("PIT28_95").ToText()), "1275");
    EXPECT_EQ(Cp1250ToUtf8(parser.GetValueOrEmpty("PIT28_116").ToText()), "1225");
    QStringList tabs;
    for (int i = 1; i < window.Pages()->count(); ++i)
        tabs << window.Pages()->tabText(i);
    EXPECT_TRUE(tabs.contains(QStringLiteral("PIT-28"))) << tabs.join(u',').toStdString();
    EXPECT_FALSE(tabs.contains(QStringLiteral("Przelew PIT-28"))) << tabs.join(u',').toStdString();
}

// The linear business sample: its tabs, the partnership share corrected by typing and the
// return recomputed; every page of the linear business shown.
TEST_F(Interview, TheLinearReturnFollowsACorrectedPartnershipShare) {
    zeznik::test::TempFolder folder;
    const std::filesystem::path copy = folder.Path() / "lewandowski.dpit";
    std::filesystem::copy_file(ZEZNIK_DEMO_SOURCE "/examples/19-liniowy-ze-spolka.dpit", copy);
    Start(QString::fromStdString(copy.string()));
    ASSERT_EQ(Page(), "koniec");
    QStringList tabs;
    for (int i = 1; i < window.Pages()->count(); ++i)
        tabs << window.Pages()->tabText(i);
    EXPECT_EQ(tabs,
              QStringList({QStringLiteral("PIT-36L"), QStringLiteral("PIT/B"), QStringLiteral("PIT/ZG do PIT-36L")}));

    ClickStep(QStringLiteral("Działalność gospodarcza podatnika"));
    ASSERT_EQ(Page(), "gosp");
    Screenshot(&window, QStringLiteral("interview-gosp-liniowy"));
    ClickStep(QStringLiteral("Udział w spółce – PIT/B podatnika"));
    ASSERT_EQ(Page(), "spolka");
    Fill("SP_PRZ", QStringLiteral("50000"));
    Screenshot(&window, QStringLiteral("interview-spolka"));
    Next();
    ASSERT_EQ(Page(), "zagranica36l");
    Screenshot(&window, QStringLiteral("interview-zagranica36l"));
    NextToTheEnd(
        {{"wynik", QStringLiteral("interview-linear-wynik")}, {"procent", QStringLiteral("interview-linear-procent")}});
    ASSERT_EQ(Page(), "koniec");
    const std::vector<QString> shown = answers.Take();
    EXPECT_TRUE(shown.empty()) << shown.front().toStdString();
    // Revenue 200000 - costs 70000 = 130000; less 9367,56: 120632; 19 % = 22920,08; Germany's
    // share 22920,08 * 20000 / 130000 = 3526,17; less 2969,84 of health: 16424,07 -> 16424.
    TParser& parser = window.Wizard().Parser();
    EXPECT_EQ(Cp1250ToUtf8(parser.GetValueOrEmpty("PIT36L_39").ToText()), "3526,17");
    EXPECT_EQ(Cp1250ToUtf8(parser.GetValueOrEmpty("PIT36L_46").ToText()), "16424");
}

// A joint return and linear business ticked on the sources page: refused with the reason.
TEST_F(Interview, LinearBusinessIsRefusedInAJointReturn) {
    zeznik::test::TempFolder folder;
    const std::filesystem::path copy = folder.Path() / "zielinski.dpit";
    std::filesystem::copy_file(ZEZNIK_DEMO_SOURCE "/examples/04-wspolnie-z-malzonkiem.dpit", copy);
    Start(QString::fromStdString(copy.string()));
    ClickStep(QStringLiteral("Źródła dochodów"));
    ASSERT_EQ(Page(), "zrodla");
    ClickButton(Field<QRadioButton>("P_GOSP"));
    ClickButton(Field<QRadioButton>("P_GOSP_LIN1"));
    Screenshot(&window, QStringLiteral("interview-zrodla-liniowy"));
    Next();
    const std::vector<QString> shown = answers.Take();
    EXPECT_TRUE(Mentions(shown, QStringLiteral("Małżonkowie nie mogą rozliczyć się wspólnie")))
        << (shown.empty() ? std::string() : shown.front().toStdString());
    EXPECT_EQ(Page(), "zrodla");
}

// A seller of a flat, opened as a saved declaration: the year of acquisition corrected by keys to
// one more than five years back is told to owe nothing and loses PIT-39; put back, the housing
// expenses typed on the exemption page recompute the exempt income and the tax.
TEST_F(Interview, TheSellerOfAFlatIsToldWhenTheSaleIsFreeOfTax) {
    zeznik::test::TempFolder folder;
    const std::filesystem::path copy = folder.Path() / "wrobel.dpit";
    std::filesystem::copy_file(ZEZNIK_DEMO_SOURCE "/examples/22-sprzedaz-mieszkania-nowe-mieszkanie.dpit", copy);
    Start(QString::fromStdString(copy.string()));
    ASSERT_EQ(Page(), "koniec");
    const auto tabs = [this] {
        QStringList shown;
        for (int i = 1; i < window.Pages()->count(); ++i)
            shown << window.Pages()->tabText(i);
        return shown;
    };
    EXPECT_EQ(tabs(), QStringList({QStringLiteral("PIT-37"), QStringLiteral("PIT-39")}));

    ClickStep(QStringLiteral("Sprzedaż nieruchomości – PIT-39"));
    ASSERT_EQ(Page(), "pit39");
    Screenshot(&window, QStringLiteral("interview-pit39"));
    ClickInto("P39_ROK");
    Key(Qt::Key_A, Qt::ControlModifier);
    Type(QStringLiteral("2010"));
    Next();
    std::vector<QString> shown = answers.Take();
    EXPECT_TRUE(Mentions(shown, QStringLiteral("Informacja: Nieruchomość nabyta w roku 2010")))
        << (shown.empty() ? std::string() : shown.front().toStdString());
    ASSERT_EQ(Page(), "pit39_ulga");
    Screenshot(&window, QStringLiteral("interview-pit39-ulga-wolna"));
    NextToTheEnd();
    ASSERT_EQ(Page(), "koniec");
    EXPECT_EQ(tabs(), QStringList({QStringLiteral("PIT-37")}));

    ClickStep(QStringLiteral("Sprzedaż nieruchomości – PIT-39"));
    ASSERT_EQ(Page(), "pit39");
    ClickInto("P39_ROK");
    Key(Qt::Key_A, Qt::ControlModifier);
    Type(QStringLiteral("2013"));
    Next();
    ASSERT_EQ(Page(), "pit39_ulga");
    // 90000 * 300000 / 410000 = 65853,66 exempt; 24146,34 -> 24146 * 19% = 4587,74 -> 4588.
    Fill("P39_W_LOKAL", QStringLiteral("300000"));
    Screenshot(&window, QStringLiteral("interview-pit39-ulga"));
    Next();
    TParser& parser = window.Wizard().Parser();
    EXPECT_EQ(Cp1250ToUtf8(parser.GetValueOrEmpty("PIT39_24").ToText()), "65853,66");
    EXPECT_EQ(Cp1250ToUtf8(parser.GetValueOrEmpty("PIT39_36").ToText()), "4588");
    NextToTheEnd({{"wynik", QStringLiteral("interview-pit39-wynik")}});
    ASSERT_EQ(Page(), "koniec");
    EXPECT_EQ(tabs(), QStringList({QStringLiteral("PIT-37"), QStringLiteral("PIT-39")}));
}

// A single employee (sample 01) answers "Tak" to the children's income on the sources page: the
// step follows, the rent typed there is shared, and PIT-36 with PIT/M takes the place of PIT-37.
TEST_F(Interview, TheChildrensRentMovesTheReturnToPit36WithPitM) {
    zeznik::test::TempFolder folder;
    const std::filesystem::path copy = folder.Path() / "kowalska.dpit";
    std::filesystem::copy_file(ZEZNIK_DEMO_SOURCE "/examples/01-jeden-pracodawca.dpit", copy);
    Start(QString::fromStdString(copy.string()));
    ASSERT_EQ(Page(), "koniec");
    ClickStep(QStringLiteral("Źródła dochodów"));
    ASSERT_EQ(Page(), "zrodla");
    ClickButton(Field<QRadioButton>("P_DZIECI_DOCH"));
    Screenshot(&window, QStringLiteral("interview-zrodla-dzieci"));
    for (int guard = 0; guard < 5 && Page() != "dochody_dzieci"; ++guard)
        Next();
    ASSERT_EQ(Page(), "dochody_dzieci");
    Fill("DZM_PRZYCH", QStringLiteral("12000"));
    Screenshot(&window, QStringLiteral("interview-dochody-dzieci"));
    NextToTheEnd();
    ASSERT_EQ(Page(), "koniec");
    const std::vector<QString> shown = answers.Take();
    EXPECT_TRUE(shown.empty()) << shown.front().toStdString();
    // Half of 12 000 is hers: 50 439 + 6 000 = 56 439; 10 159,02 - 556,02 - 4 012,48 = 5 590,52 -> 5 591.
    TParser& parser = window.Wizard().Parser();
    EXPECT_EQ(Cp1250ToUtf8(parser.GetValueOrEmpty("PIT36_190").ToText()), "56439");
    EXPECT_EQ(Cp1250ToUtf8(parser.GetValueOrEmpty("PIT36_206").ToText()), "5591");
    QStringList tabs;
    for (int i = 1; i < window.Pages()->count(); ++i)
        tabs << window.Pages()->tabText(i);
    EXPECT_TRUE(tabs.contains(QStringLiteral("PIT-36"))) << tabs.join(u',').toStdString();
    EXPECT_TRUE(tabs.contains(QStringLiteral("PIT/M"))) << tabs.join(u',').toStdString();
    EXPECT_FALSE(tabs.contains(QStringLiteral("PIT-37"))) << tabs.join(u',').toStdString();
}

// The couple of sample 25 deduct the loan's interest for the first time: ticking the first year on
// the interest page opens the statement's fields, typed there, and PIT-2K joins PIT/D among the tabs.
TEST_F(Interview, TheFirstYearOfTheInterestReliefAddsPit2K) {
    zeznik::test::TempFolder folder;
    const std::filesystem::path copy = folder.Path() / "kaczmarek.dpit";
    std::filesystem::copy_file(ZEZNIK_DEMO_SOURCE "/examples/25-malzonkowie-ulga-odsetkowa.dpit", copy);
    Start(QString::fromStdString(copy.string()));
    ASSERT_EQ(Page(), "koniec");
    ClickStep(QStringLiteral("Ulga odsetkowa"));
    ASSERT_EQ(Page(), "odsetki");
    auto* first = Field<QCheckBox>("OD_PIERWSZY");
    ASSERT_NE(first, nullptr);
    auto* bank = Field<QLineEdit>("OD_2K_BANK");
    ASSERT_NE(bank, nullptr);
    EXPECT_FALSE(bank->isEnabled());
    ClickButton(first);
    EXPECT_TRUE(bank->isEnabled());
    ClickButton(Field<QRadioButton>("PIT2K_9_2"));
    Fill("OD_2K_KWOTA", QStringLiteral("200000"));
    ClickInto("OD_2K_DATA");
    Type(QStringLiteral("12032004"));
    Fill("OD_2K_BANK", QStringLiteral("Bank Spółdzielczy w Radomiu"));
    Fill("OD_2K_ADRES", QStringLiteral("Radom, ul. Słowackiego 7 m. 12"));
    Screenshot(&window, QStringLiteral("interview-odsetki-pit2k"));
    NextToTheEnd();
    ASSERT_EQ(Page(), "koniec");
    const std::vector<QString> shown = answers.Take();
    EXPECT_TRUE(shown.empty()) << shown.front().toStdString();
    TParser& parser = window.Wizard().Parser();
    EXPECT_EQ(Cp1250ToUtf8(parser.GetValueOrEmpty("PIT_2K").ToText()), "1");
    EXPECT_EQ(Cp1250ToUtf8(parser.GetValueOrEmpty("PIT2K_9_2").ToText()), "1");
    EXPECT_EQ(Cp1250ToUtf8(parser.GetValueOrEmpty("PIT2K_9_1").ToText()), "0");
    EXPECT_EQ(Cp1250ToUtf8(parser.GetValueOrEmpty("PIT2K_10").ToText()), "200000");
    EXPECT_EQ(Cp1250ToUtf8(parser.GetValueOrEmpty("PIT2K_12").ToText()), "Bank Spółdzielczy w Radomiu");
    EXPECT_EQ(Cp1250ToUtf8(parser.GetValueOrEmpty("PIT2K_13").ToText()), "12-03-2004");
    EXPECT_EQ(Cp1250ToUtf8(parser.GetValueOrEmpty("PIT2K_14").ToText()), "Radom, ul. Słowackiego 7 m. 12");
    QStringList tabs;
    for (int i = 1; i < window.Pages()->count(); ++i)
        tabs << window.Pages()->tabText(i);
    EXPECT_TRUE(tabs.contains(QStringLiteral("PIT/D"))) << tabs.join(u',').toStdString();
    EXPECT_TRUE(tabs.contains(QStringLiteral("PIT-2K"))) << tabs.join(u',').toStdString();
}

// The hairdresser's sample: the business page opened from the step list, the revenue at 8,5 %
// corrected by typing, and the lump sum recomputed with PIT-28/A among the tabs.
TEST_F(Interview, TheLumpSumFollowsACorrectedBusinessRevenue) {
    zeznik::test::TempFolder folder;
    const std::filesystem::path copy = folder.Path() / "mazur.dpit";
    std::filesystem::copy_file(ZEZNIK_DEMO_SOURCE "/examples/27-fryzjerka-ryczalt.dpit", copy);
    Start(QString::fromStdString(copy.string()));
    ASSERT_EQ(Page(), "koniec");

    ClickStep(QStringLiteral("Działalność na ryczałcie"));
    ASSERT_EQ(Page(), "ryczalt");
    Fill("RG_PRZ_85", QStringLiteral("70001"));
    Screenshot(&window, QStringLiteral("interview-ryczalt"));
    NextToTheEnd({{"wynik", QStringLiteral("interview-wynik-ryczalt")}});
    ASSERT_EQ(Page(), "koniec");
    const std::vector<QString> shown = answers.Take();
    EXPECT_TRUE(shown.empty()) << shown.front().toStdString();

    // 70001 - 9286,80 = 60714,20 -> 60714 * 8,5% = 5160,69; + 4500 * 3% = 135,00 = 5295,69;
    // less the health contribution's 2985,84: 2309,85 -> 2310; paid 1500: 810 to pay.
    TParser& parser = window.Wizard().Parser();
    EXPECT_EQ(Cp1250ToUtf8(parser.GetValueOrEmpty("PIT28A_10").ToText()), "70001");
    EXPECT_EQ(Cp1250ToUtf8(parser.GetValueOrEmpty("PIT28_60").ToText()), "5160,69");
    EXPECT_EQ(Cp1250ToUtf8(parser.GetValueOrEmpty("PIT28_95").ToText()), "2310");
    EXPECT_EQ(Cp1250ToUtf8(parser.GetValueOrEmpty("PIT28_114").ToText()), "810");
    QStringList tabs;
    for (int i = 1; i < window.Pages()->count(); ++i)
        tabs << window.Pages()->tabText(i);
    EXPECT_EQ(tabs, QStringList({QStringLiteral("PIT-28"), QStringLiteral("PIT-28 działalność"),
                                 QStringLiteral("PIT-28/A"), QStringLiteral("Przelew PIT-28")}));
}

}  // namespace
}  // namespace zeznik::wizard::ui
