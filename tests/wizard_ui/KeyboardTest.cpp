// The demonstration interview with the keyboard alone: not one mouse event from the first
// page to the saved declaration. Fields are reached with Tab, pages left with Alt+Right,
// messages answered with Enter, the tax-office chooser, the adding machine and the
// calendar opened and answered by keys.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <map>

#include "engine/CodePage.h"
#include "engine/Parser.h"
#include "pages/ui/FrameDef_view.h"
#include "pages/ui/Pictures.h"
#include "pages/ui/QtMeasurer.h"
#include "tests/support/TestSupport.h"
#include "wizard/ui/HintForm.h"
#include "wizard/ui/Instrukcja.h"
#include "wizard/ui/ProgramOutputs.h"
#include "wizard/ui/Wiadomosc.h"
#include "wizard/ui/about.h"
#include "wizard/ui/glowna_window.h"
#include "wizard/ui/koniec.h"

namespace zeznik::wizard::ui {
namespace {

const std::string kDemo = ZEZNIK_DEMO_FOLDER "/";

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

// A key pressed where the keyboard is: the focused control, else the active window.
void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr) target = QApplication::activePopupWidget();
    if (target == nullptr) target = QApplication::activeWindow();
    ASSERT_NE(target, nullptr) << "nothing takes the keyboard";
    QTest::keyClick(target, key, modifiers);
}

// Key presses of a text, Polish letters included.
void Type(const QString& text) {
    for (const QChar c : text) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::sendKeyEvent(QTest::Press, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Tab until the focused control is one the test looks for; nullptr when a whole round
// of the window never reaches it.
QWidget* TabTo(const std::function<bool(QWidget*)>& wanted, int limit = 150) {
    for (int i = 0; i < limit; ++i) {
        if (QWidget* focus = QApplication::focusWidget(); focus && wanted(focus)) return focus;
        Key(Qt::Key_Tab);
    }
    return nullptr;
}

QString KeyOf(const QWidget* widget) { return widget->property("bindingKey").toString(); }

// Answers the modal windows by keys only: a message is read and answered with Enter
// (a question with "Nie", reached by Tab); other windows go to the test's handlers.
class KeyAnswerer {
public:
    KeyAnswerer() {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    std::vector<QString> messages;
    std::map<QString, std::function<void(QWidget*)>> handlers;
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
            auto* no = modal->findChild<QWidget*>(QStringLiteral("sBitBtn3"));
            if (no->isVisible()) {
                for (int i = 0; i < 4 && QApplication::focusWidget() != no; ++i)
                    Key(Qt::Key_Tab);
            }
            Key(Qt::Key_Return);
        } else {
            ADD_FAILURE() << "unexpected window " << name.toStdString();
            Key(Qt::Key_Escape);
        }
        busy_ = false;
    }
    QTimer timer_;
    bool busy_ = false;
};

class Keyboard : public ::testing::Test {
protected:
    Keyboard()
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
    // A modal window that went away leaves no window active here (a window manager
    // would give the main window back its activation).
    void Activate() {
        if (QApplication::activeWindow() == &window) return;
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void Next() {
        Activate();
        Key(Qt::Key_Right, Qt::AltModifier);
        Settle();
    }
    bool OnPage(QWidget* widget) const {
        return window.PageView() && window.PageView()->Content()->isAncestorOf(widget);
    }
    // Tabs to the page's control of a class bound to the named value.
    template <typename Widget>
    Widget* TabToField(const char* key) {
        Activate();
        QWidget* found = TabTo([this, key](QWidget* focus) {
            return qobject_cast<Widget*>(focus) && OnPage(focus) && KeyOf(focus) == QString::fromUtf8(key);
        });
        EXPECT_NE(found, nullptr) << key << " not reached by Tab on " << Page();
        return qobject_cast<Widget*>(found);
    }
    // Tabs to a text field and types over what it holds.
    void Fill(const char* key, const QString& text) {
        ASSERT_NE(TabToField<QLineEdit>(key), nullptr);
        Key(Qt::Key_A, Qt::ControlModifier);
        Type(text);
    }

    KeyAnswerer answers;
    pages::ui::QtTextMeasurer measurer;
    ProgramOutputs outputs;
    TForm1 window;
};

TEST_F(Keyboard, FromTheFirstPageToASavedDeclarationWithoutTheMouse) {
    Start();
    ASSERT_EQ(Page(), "powitanie");
    Next();
    ASSERT_EQ(Page(), "rok");
    Next();
    ASSERT_EQ(Page(), "sposob");
    Next();

    // A wrong PESEL: the warning is answered with Enter, the number corrected.
    ASSERT_EQ(Page(), "identyfikator");
    Fill("PIT36_1P", QStringLiteral("12345678901"));
    Next();
    std::vector<QString> shown = answers.Take();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown.front().contains(QStringLiteral("PESEL"))) << shown.front().toStdString();
    ASSERT_EQ(Page(), "identyfikator");
    Fill("PIT36_1P", QStringLiteral("44051401458"));
    Next();
    EXPECT_TRUE(answers.Take().empty());

    // The birth date typed a day early and put right in the calendar: F4, Right, Enter.
    ASSERT_EQ(Page(), "osoba");
    Fill("PIT36_11", QStringLiteral("Kowalski"));
    Fill("PIT36_12", QStringLiteral("Łukasz"));
    Fill("PIT36_13", QStringLiteral("13051944"));
    QLineEdit* date = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(date, nullptr);
    EXPECT_TRUE(date->accessibleDescription().contains(QStringLiteral("F4")));
    Key(Qt::Key_F4);
    Settle(2);
    auto* calendar = qobject_cast<QCalendarWidget*>(QApplication::activePopupWidget());
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->selectedDate(), QDate(1944, 5, 13));
    Screenshot(calendar, QStringLiteral("keyboard-kalendarz"));
    Key(Qt::Key_Right);
    Key(Qt::Key_Return);
    Settle(2);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(date->text(), QStringLiteral("14-05-1944"));
    // Esc closes the calendar and keeps the date; its button is a stop of the Tab chain.
    Key(Qt::Key_Down, Qt::AltModifier);
    Settle(2);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    Key(Qt::Key_Left);
    Key(Qt::Key_Escape);
    Settle(2);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(date->text(), QStringLiteral("14-05-1944"));
    Activate();
    Key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->parentWidget(), date);
    Next();

    // The province picked with the arrows of the closed list.
    ASSERT_EQ(Page(), "adres");
    auto* province = TabToField<QComboBox>("PIT36_15");
    ASSERT_NE(province, nullptr);
    for (int i = 0; i < 20 && province->currentText() != QStringLiteral("mazowieckie"); ++i)
        Key(Qt::Key_Down);
    EXPECT_EQ(province->currentText(), QStringLiteral("mazowieckie"));
    Fill("PIT36_16", QStringLiteral("warszawski"));
    Fill("PIT36_17", QStringLiteral("Warszawa"));
    Fill("PIT36_18", QStringLiteral("Polna"));
    Fill("PIT36_19", QStringLiteral("1"));
    Fill("PIT36_21", QStringLiteral("Warszawa"));
    Fill("PIT36_22", QStringLiteral("00950"));
    Fill("PIT36_23", QStringLiteral("Warszawa"));
    Next();

    // The chooser: Space on "Lista", Down from the search field into the list, Enter.
    ASSERT_EQ(Page(), "urzad") << (shown.empty() ? std::string() : shown.back().toStdString());
    QString chosen;
    answers.handlers[QStringLiteral("TForm5")] = [&chosen](QWidget* chooser) {
        auto* list = chooser->findChild<QListWidget*>(QStringLiteral("sListBox1"));
        ASSERT_EQ(QApplication::focusWidget(), chooser->findChild<QLineEdit*>(QStringLiteral("sEdit1")));
        Key(Qt::Key_Down);
        ASSERT_EQ(QApplication::focusWidget(), list);
        Key(Qt::Key_Down);
        chosen = list->currentItem()->text();
        Screenshot(chooser, QStringLiteral("keyboard-wybor-urzedu"));
        Key(Qt::Key_Return);
    };
    Activate();
    ASSERT_NE(TabTo([this](QWidget* focus) {
                  auto* button = qobject_cast<QPushButton*>(focus);
                  return button && OnPage(button) && button->text() == QStringLiteral("Lista");
              }),
              nullptr);
    Key(Qt::Key_Space);
    Settle();
    ASSERT_FALSE(chosen.isEmpty());
    answers.handlers.erase(QStringLiteral("TForm5"));
    Activate();
    QLineEdit* office = nullptr;
    for (QLineEdit* edit : window.PageView()->Content()->findChildren<QLineEdit*>())
        if (KeyOf(edit) == QStringLiteral("US_WYBOR")) office = edit;
    ASSERT_NE(office, nullptr);
    EXPECT_FALSE(office->text().isEmpty());
    Next();

    ASSERT_EQ(Page(), "zrodla");
    auto* work = TabToField<QRadioButton>("P_PRACA");
    ASSERT_NE(work, nullptr);
    Key(Qt::Key_Space);
    EXPECT_TRUE(work->isChecked());
    Next();

    // The costs from the adding machine: F4 in the field, rows typed with Tab between
    // the cells, Enter on a cell takes it, Ctrl+Tab reaches OK and Enter confirms.
    ASSERT_EQ(Page(), "pit11");
    Fill("P_PRZYCH", QStringLiteral("15000"));
    ASSERT_NE(TabToField<QLineEdit>("P_KOSZTY"), nullptr);
    QString sum;
    QString rows;
    QWidget* okFocused = nullptr;
    answers.handlers[QStringLiteral("TForm7")] = [&](QWidget* machine) {
        Type(QStringLiteral("Dojazdy"));
        Key(Qt::Key_Tab);
        Type(QStringLiteral("1000"));
        Key(Qt::Key_Tab);
        Type(QStringLiteral("Drugi pracodawca"));
        Key(Qt::Key_Tab);
        Type(QStringLiteral("335"));
        Key(Qt::Key_Return);
        QTest::qWait(20);
        sum = machine->findChild<QLabel*>(QStringLiteral("Label1"))->text();
        auto* grid = machine->findChild<QTableWidget*>(QStringLiteral("StringGrid1"));
        rows = grid->item(0, 0)->text() + QLatin1Char('|') + grid->item(1, 0)->text();
        Screenshot(machine, QStringLiteral("keyboard-sumator"));
        Key(Qt::Key_Tab, Qt::ControlModifier);
        okFocused = QApplication::focusWidget();
        Key(Qt::Key_Return);
    };
    Key(Qt::Key_F4);
    Settle();
    EXPECT_EQ(sum, QStringLiteral("SUMA: 1335,00zł"));
    EXPECT_EQ(rows, QStringLiteral("Dojazdy|Drugi pracodawca"));
    EXPECT_EQ(okFocused ? okFocused->objectName() : QString(), QStringLiteral("OkButton"));
    QLineEdit* costs = nullptr;
    for (QLineEdit* edit : window.PageView()->Content()->findChildren<QLineEdit*>())
        if (KeyOf(edit) == QStringLiteral("P_KOSZTY")) costs = edit;
    ASSERT_NE(costs, nullptr);
    EXPECT_EQ(costs->text(), QStringLiteral("1 335,00"));

    // Its "+" is reached by Tab; Space opens the machine, and Esc (typed in a cell)
    // cancels without touching what the field holds.
    answers.handlers[QStringLiteral("TForm7")] = [](QWidget*) {
        Type(QStringLiteral("99"));
        Key(Qt::Key_Escape);
    };
    Activate();
    QWidget* plus = TabTo([this](QWidget* focus) {
        return qobject_cast<QPushButton*>(focus) && OnPage(focus) && KeyOf(focus) == QStringLiteral("P_KOSZTY");
    });
    ASSERT_NE(plus, nullptr);
    Key(Qt::Key_Space);
    Settle();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(costs->text(), QStringLiteral("1 335,00"));
    answers.handlers.erase(QStringLiteral("TForm7"));
    Fill("P_ZALICZKA", QStringLiteral("1500"));
    Fill("P_SPOL", QStringLiteral("1500,5"));
    Fill("P_ZDROW", QStringLiteral("1000"));
    Screenshot(&window, QStringLiteral("keyboard-pit11"));
    Next();

    // On to the last page, which saves through the save dialog: the name typed, Enter.
    zeznik::test::TempFolder folder;
    const QString path = QString::fromStdString((folder.Path() / "kowalski.dpit").string());
    answers.handlers[QStringLiteral("QFileDialog")] = [&path](QWidget* dialog) {
        ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
        Key(Qt::Key_A, Qt::ControlModifier);
        Type(path);
        Key(Qt::Key_Return);
        if (dialog->isVisible()) Key(Qt::Key_Escape);
    };
    for (int guard = 0; guard < 12 && window.Wizard().NextEnabled() && Page() != "koniec"; ++guard)
        Next();
    ASSERT_EQ(Page(), "koniec");
    shown = answers.Take();
    EXPECT_TRUE(shown.empty()) << shown.front().toStdString();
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
    EXPECT_EQ(saved["P_SPOL"], "1500,5");
}

// The result page is read with Tab alone: its summary is among what the focus reaches.
TEST_F(Keyboard, TheResultIsReadByTab) {
    Start(QStringLiteral(ZEZNIK_DEMO_SOURCE "/examples/02-dwoch-pracodawcow.dpit"));
    ASSERT_EQ(Page(), "koniec");
    // The page has the focus after opening; Tab goes past Wstecz, Podgląd and Dalej to the step
    // list, and up the list to the result's step.
    Activate();
    for (int guard = 0; guard < 60 && !qobject_cast<QListWidget*>(QApplication::focusWidget()); ++guard)
        Key(Qt::Key_Tab);
    ASSERT_NE(qobject_cast<QListWidget*>(QApplication::focusWidget()), nullptr);
    for (int guard = 0; guard < 8 && Page() != "wynik"; ++guard) {
        const std::string before = Page();
        Key(Qt::Key_Up);
        // A list that only moves its selection opens the step with Enter.
        if (!QTest::qWaitFor([&] { return Page() != before; }, 500)) Key(Qt::Key_Return);
        Settle();
        Activate();
    }
    ASSERT_EQ(Page(), "wynik");
    Activate();
    QStringList heard;
    for (int i = 0; i < 60; ++i) {
        QWidget* focus = QApplication::focusWidget();
        if (focus && OnPage(focus)) {
            QString text = focus->accessibleName() + QLatin1Char(' ') + focus->accessibleDescription();
            if (const auto* label = qobject_cast<QLabel*>(focus)) text += QLatin1Char(' ') + label->text();
            if (const auto* edit = qobject_cast<QLineEdit*>(focus)) text += QLatin1Char(' ') + edit->text();
            if (const auto* box = qobject_cast<QTextEdit*>(focus)) text += QLatin1Char(' ') + box->toPlainText();
            heard << text;
        }
        Key(Qt::Key_Tab);
    }
    const QString all = heard.join(QLatin1Char('|'));
    EXPECT_TRUE(all.contains(QStringLiteral("Nadpłata")) || all.contains(QStringLiteral("Do zapłaty")))
        << all.toStdString();
}

// Presses the key where the keyboard is in the shown window, then runs the window; a
// window the key does not close is closed by a guard after two seconds ("no answer").
template <typename Run>
QString AnswerByKey(QWidget& window, Qt::Key key, Run run) {
    bool guarded = false;
    QTimer::singleShot(80, &window, [&window, key] {
        QApplication::setActiveWindow(&window);
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target && target->window() == &window ? target : &window, key);
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &window, [&] {
        guarded = true;
        window.close();
    });
    guard.start(2000);
    const QString answer = run();
    return guarded ? QStringLiteral("no answer") : answer;
}

// Every window answers Enter with its default button and Esc with cancel.
TEST(WindowKeys, EnterPressesTheDefaultAndEscCancels) {
    QWidget owner;
    const auto leave = [](TForm9& window) {
        switch (window.Ask(LeaveKind::CloseProgram)) {
            case LeaveAnswer::Save:
                return QStringLiteral("save");
            case LeaveAnswer::Discard:
                return QStringLiteral("discard");
            default:
                return QStringLiteral("cancel");
        }
    };
    const auto message = [](TForm2& window, bool question) {
        switch (window.Ask("Informacja", "Tekst", question)) {
            case pages::PageHost::Answer::Ok:
                return QStringLiteral("ok");
            case pages::PageHost::Answer::Yes:
                return QStringLiteral("yes");
            case pages::PageHost::Answer::No:
                return QStringLiteral("no");
            default:
                return QStringLiteral("closed");
        }
    };
    const auto closed = [](QDialog& window) {
        window.exec();
        return QStringLiteral("closed");
    };
    struct Case {
        const char* window;
        Qt::Key key;
        const char* answer;
    };
    const Case cases[] = {
        {"question before leaving", Qt::Key_Return, "save"},
        {"question before leaving", Qt::Key_Escape, "cancel"},
        {"message", Qt::Key_Return, "ok"},
        {"message", Qt::Key_Escape, "closed"},
        {"question", Qt::Key_Return, "yes"},
        {"question", Qt::Key_Escape, "closed"},
        {"information", Qt::Key_Return, "closed"},
        {"information", Qt::Key_Escape, "closed"},
        {"about", Qt::Key_Return, "closed"},
        {"about", Qt::Key_Escape, "closed"},
        {"opinion", Qt::Key_Return, "closed"},
        {"opinion", Qt::Key_Escape, "closed"},
        {"instructions", Qt::Key_Return, "closed"},
        {"instructions", Qt::Key_Escape, "closed"},
    };
    for (const Case& c : cases) {
        const std::string name = c.window;
        QString answer;
        if (name == "question before leaving") {
            TForm9 window(&owner);
            answer = AnswerByKey(window, c.key, [&] { return leave(window); });
        } else if (name == "message" || name == "question") {
            TForm2 window(&owner);
            answer = AnswerByKey(window, c.key, [&] { return message(window, name == "question"); });
        } else if (name == "information") {
            TForm3 window(&owner);
            window.SetTitle(QStringLiteral("Więcej informacji"));
            answer = AnswerByKey(window, c.key, [&] { return closed(window); });
        } else if (name == "about") {
            TForm11 window(&owner);
            answer = AnswerByKey(window, c.key, [&] { return closed(window); });
        } else if (name == "opinion") {
            TForm12 window(&owner);
            answer = AnswerByKey(window, c.key, [&] { return closed(window); });
        } else {
            TForm19 window(&owner, kDemo);
            answer = AnswerByKey(window, c.key, [&] { return closed(window); });
        }
        EXPECT_EQ(answer.toStdString(), c.answer) << c.window << " " << (c.key == Qt::Key_Return ? "Enter" : "Esc");
    }
}

// Alt with a menu's letter opens the menu also from a field, and types nothing into it.
TEST_F(Keyboard, AltLettersOpenTheMenusInsteadOfTyping) {
    Start();
    for (int step = 0; step < 3; ++step)
        Next();
    ASSERT_EQ(Page(), "identyfikator");
    auto* pesel = TabToField<QLineEdit>("PIT36_1P");
    ASSERT_NE(pesel, nullptr);
    Key(Qt::Key_P, Qt::AltModifier);
    Settle(2);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title().remove(QLatin1Char('&')), QStringLiteral("Plik"));
    EXPECT_TRUE(pesel->text().remove(QLatin1Char(' ')).remove(QLatin1Char('_')).isEmpty())
        << pesel->text().toStdString();
    Key(Qt::Key_Escape);
    Key(Qt::Key_Escape);
    Settle(2);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

}  // namespace
}  // namespace zeznik::wizard::ui
