// What a screen reader finds on the pages of the demonstration installation, read through
// Qt's own accessibility interfaces as an assistive technology reads them: every control
// that can take the focus has a name, and a field the name of its own label; radio buttons
// are radio buttons and say the question they answer; the heading is a heading; the
// result's texts are reached by the Tab. A table of each page's controls (role, name,
// question, description) goes to build/screenshots/accessibility/ for review.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextStream>
#include <map>
#include <memory>

#include "engine/CodePage.h"
#include "engine/Parser.h"
#include "pages/core/FrameDef.h"
#include "pages/ui/FrameDef_view.h"
#include "pages/ui/Pictures.h"
#include "pages/ui/QtMeasurer.h"
#include "tests/content/DemoContent.h"
#include "tests/wizard_ui/WindowTestSupport.h"
#include "wizard/ui/ProgramOutputs.h"
#include "wizard/ui/Wiadomosc.h"
#include "wizard/ui/glowna_steplist.h"
#include "wizard/ui/glowna_window.h"

namespace zeznik {
namespace {

using pages::Control;

const std::string kDemo = ZEZNIK_DEMO_FOLDER "/";
const QString kTables = QStringLiteral(ZEZNIK_SCREENSHOT_DIR "/accessibility");

class SilentHost final : public pages::PageHost {
public:
    Answer ShowMessage(std::string_view, std::string_view, bool) override { return Answer::Ok; }
};

// A page of the installation built with the values of a state ("nowe": a new declaration,
// else a sample) and shown in a view.
struct ReadPage {
    ReadPage(const std::string& state, const char* name,
             const std::vector<std::pair<const char*, const char*>>& answers = {})
        : parser(kDemo), page(measurer, host) {
        parser.LoadScriptStore();
        if (state == "nowe") {
            for (const char* script : {"start", "ident", "oblicz", "kapital", "kapital_zamiana", "kapital",
                                       "kapital_zamiana", "odliczenia", "podatek", "dzieci_miesiace", "przelew"})
                parser.RunScriptFile(parser.ScriptPath(script));
        } else {
            static_cast<void>(parser.LoadVariables(ZEZNIK_DEMO_SOURCE "/examples/" + state + ".dpit", ""));
        }
        for (const auto& [key, utf8] : answers)
            parser.SetValue(key, Value::Text(Utf8ToCp1250(utf8)));
        page.BuildPage(parser.ScriptPath(name), parser);
        view = std::make_unique<pages::ui::TFrame1View>(page, parser);
        view->resize(pages::kPageWidth, pages::kPageHeight);
        view->show();
    }
    SilentHost host;
    TParser parser;
    pages::ui::QtTextMeasurer measurer;
    pages::TFrame1 page;
    std::unique_ptr<pages::ui::TFrame1View> view;
};

// One object of the accessibility tree as an assistive technology meets it.
struct Heard {
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QString description;
    QString question;  // the name of the nearest named group around it
    bool focusable = false;
    QObject* object = nullptr;
    std::string key;  // the binding key of the page control behind it, if any
};

QString RoleName(QAccessible::Role role) {
    static const std::map<QAccessible::Role, QString> names = {
        {QAccessible::EditableText, QStringLiteral("edit")}, {QAccessible::ComboBox, QStringLiteral("combo")},
        {QAccessible::RadioButton, QStringLiteral("radio")}, {QAccessible::CheckBox, QStringLiteral("check")},
        {QAccessible::Button, QStringLiteral("button")},     {QAccessible::StaticText, QStringLiteral("text")},
        {QAccessible::Heading, QStringLiteral("heading")},   {QAccessible::Grouping, QStringLiteral("group")},
        {QAccessible::SpinBox, QStringLiteral("spin")},      {QAccessible::Link, QStringLiteral("link")},
        {QAccessible::Document, QStringLiteral("document")}, {QAccessible::List, QStringLiteral("list")},
        {QAccessible::ListItem, QStringLiteral("item")},     {QAccessible::AlertMessage, QStringLiteral("alert")},
    };
    const auto found = names.find(role);
    return found != names.end() ? found->second : QStringLiteral("role %1").arg(static_cast<int>(role));
}

void Walk(QAccessibleInterface* parent, const QString& question, const std::map<QObject*, std::string>& keys,
          std::vector<Heard>& heard) {
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface* child = parent->child(i);
        if (child == nullptr || child->state().invisible) continue;
        Heard one;
        one.role = child->role();
        one.name = child->text(QAccessible::Name);
        one.description = child->text(QAccessible::Description);
        one.question = question;
        one.focusable = static_cast<bool>(child->state().focusable);
        one.object = child->object();
        if (const auto key = keys.find(one.object); key != keys.end()) one.key = key->second;
        heard.push_back(one);
        const bool namedGroup = one.role == QAccessible::Grouping && !one.name.isEmpty();
        Walk(child, namedGroup ? one.name : question, keys, heard);
    }
}

std::vector<Heard> Tree(const ReadPage& shown) {
    std::map<QObject*, std::string> keys;
    for (std::size_t i = 0; i < shown.page.Controls().size(); ++i) {
        if (QWidget* widget = shown.view->WidgetOf(static_cast<int>(i)))
            keys[widget] = Cp1250ToUtf8(shown.page.Controls()[i].key);
    }
    std::vector<Heard> heard;
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(shown.view->Content());
    if (root) Walk(root, QString(), keys, heard);
    return heard;
}

QString Line(const Heard& one) {
    return QStringLiteral("%1\t%2\t%3\t%4\t%5")
        .arg(RoleName(one.role), one.name, one.question, one.description, QString::fromStdString(one.key));
}

// What a person who cannot see the page would miss on it.
QStringList Faults(const std::vector<Heard>& heard) {
    QStringList faults;
    for (const Heard& one : heard) {
        if (one.focusable && one.name.trimmed().isEmpty()) faults << QStringLiteral("no name: ") + Line(one);
        if (qobject_cast<QRadioButton*>(one.object) && one.role != QAccessible::RadioButton)
            faults << QStringLiteral("a radio button not heard as one: ") + Line(one);
        if (one.role == QAccessible::RadioButton && one.question.isEmpty() && one.description.isEmpty())
            faults << QStringLiteral("a radio button without its question: ") + Line(one);
    }
    return faults;
}

void WriteTable(const std::vector<Heard>& heard, const QString& name) {
    QDir().mkpath(kTables);
    QFile file(kTables + QLatin1Char('/') + name + QStringLiteral(".txt"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    QTextStream out(&file);
    out << "role\tname\tquestion\tdescription\tkey\n";
    for (const Heard& one : heard) {
        if (one.focusable || one.role == QAccessible::Heading) out << Line(one) << '\n';
    }
}

const Heard* Find(const std::vector<Heard>& heard, const std::string& key) {
    for (const Heard& one : heard) {
        if (one.key == key && one.role != QAccessible::StaticText) return &one;
    }
    return nullptr;
}

const Heard* Heading(const std::vector<Heard>& heard) {
    for (const Heard& one : heard) {
        if (one.role == QAccessible::Heading) return &one;
    }
    return nullptr;
}

TEST(PagesHeard, EveryPageOfANewDeclarationNamesWhatTheTabReaches) {
    for (const char* name : test::kDemoPages) {
        SCOPED_TRACE(name);
        const ReadPage shown("nowe", name);
        const std::vector<Heard> heard = Tree(shown);
        WriteTable(heard, QString::fromLatin1(name));
        EXPECT_EQ(Faults(heard).join(QLatin1Char('\n')).toStdString(), "");
        // Every page opens with a heading that is heard as one, by its text.
        const Heard* heading = Heading(heard);
        ASSERT_NE(heading, nullptr);
        EXPECT_FALSE(heading->name.trimmed().isEmpty());
    }
}

// Fields are heard by their own labels, not by their values nor their box's caption.
TEST(PagesHeard, FieldsSayTheirOwnLabels) {
    struct Case {
        const char* page;
        const char* key;
        QAccessible::Role role;
        const char* name;
        const char* question;  // the named group around it
    };
    const Case cases[] = {
        {"identyfikator", "PIT36_1P", QAccessible::EditableText, "PESEL:", ""},
        {"identyfikator", "PIT36_1N", QAccessible::EditableText, "NIP:", ""},
        {"osoba", "PIT36_13", QAccessible::EditableText, "Data urodzenia:", ""},
        {"adres", "PIT36_15", QAccessible::ComboBox, "Województwo:", ""},
        {"pit11", "P_PRZYCH", QAccessible::EditableText, "Przychód:", "Kwoty z PIT-11"},
        {"pit11", "P_ZALICZKA", QAccessible::EditableText, "Zaliczka pobrana przez płatnika:", "Kwoty z PIT-11"},
        {"pit11", "P_KOSZT_1", QAccessible::RadioButton, "jeden stosunek pracy: 1 335,00 zł",
         "Koszty uzyskania przychodu w zeznaniu"},
        {"sposob", "S_MALZ_CALY", QAccessible::RadioButton, "tak",
         "Czy przez cały rok 2016 pozostawałeś w związku małżeńskim?"},
        {"sposob", "S_MALZ_CALYno", QAccessible::RadioButton, "nie",
         "Czy przez cały rok 2016 pozostawałeś w związku małżeńskim?"},
        {"zrodla", "P_RENTA", QAccessible::RadioButton, "tak",
         "Czy otrzymałeś roczne obliczenie podatku PIT-40A (emerytura, renta z ZUS lub KRUS)?"},
        {"urzad", "US_WYBOR", QAccessible::EditableText, "Urząd skarbowy:", ""},
        {"rehab", "R_RODZAJ", QAccessible::ComboBox, "Rodzaj wydatku:", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " " + c.key);
        const ReadPage shown("nowe", c.page);
        const std::vector<Heard> heard = Tree(shown);
        const Heard* field = Find(heard, c.key);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->role, c.role);
        EXPECT_EQ(field->name.toStdString(), c.name);
        EXPECT_EQ(field->question.toStdString(), c.question);
    }
}

// Radio buttons that stand on the page with no box around them carry the question of the
// text above them, and the amount's "+" and the chooser's buttons say which field they serve.
TEST(PagesHeard, ButtonsOutsideABoxSayWhatTheyServe) {
    const ReadPage identifier("nowe", "identyfikator");
    const std::vector<Heard> heard = Tree(identifier);
    const Heard* pesel = Find(heard, "PIT36_1_P");
    ASSERT_NE(pesel, nullptr);
    EXPECT_EQ(pesel->role, QAccessible::RadioButton);
    EXPECT_EQ(pesel->name.toStdString(), "Podaję numer PESEL");
    EXPECT_TRUE(pesel->description.startsWith(QStringLiteral("Osoby nieprowadzące działalności")))
        << pesel->description.toStdString();

    const ReadPage office("nowe", "urzad");
    const std::vector<Heard> officeHeard = Tree(office);
    int chooserButtons = 0;
    for (const Heard& one : officeHeard) {
        if (one.role != QAccessible::Button || one.key != "Wybór urzędu skarbowego|us") continue;
        ++chooserButtons;
        EXPECT_EQ(one.description.toStdString(), "Urząd skarbowy:") << one.name.toStdString();
    }
    EXPECT_EQ(chooserButtons, 2);  // "Lista" and "Wyczyść"
}

// The result is read by the Tab: each text of the summary is a stop with its words, and
// the first one is where the page starts; the bank account field is heard by its label.
TEST(PagesHeard, TheResultIsReachedByTheTab) {
    for (const char* sample : test::kDemoSamples) {
        SCOPED_TRACE(sample);
        const ReadPage shown(sample, "wynik");
        const std::vector<Heard> heard = Tree(shown);
        EXPECT_EQ(Faults(heard).join(QLatin1Char('\n')).toStdString(), "");
        WriteTable(heard, QStringLiteral("wynik-%1").arg(QString::fromLatin1(sample)));
        int texts = 0;
        int amounts = 0;
        for (const Heard& one : heard) {
            if (one.role == QAccessible::StaticText && one.focusable) {
                ++texts;
                EXPECT_FALSE(one.name.trimmed().isEmpty());
                if (one.name.contains(QStringLiteral(" zł"))) ++amounts;
            }
        }
        EXPECT_GE(texts, 2);
        EXPECT_GE(amounts, 1);
        QWidget* first = shown.view->FocusFirst();
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(qobject_cast<QLabel*>(first)) << first->objectName().toStdString();
    }
    const ReadPage toPay("nowe", "wynik", {{"DO_ZAPLATY", "1"}});
    const std::vector<Heard> heard = Tree(toPay);
    const Heard* account = Find(heard, "US_RACHUNEK");
    ASSERT_NE(account, nullptr);
    EXPECT_TRUE(account->focusable);
    EXPECT_EQ(account->name.toStdString(), "Rachunek urzędu skarbowego:");
}

// The check itself finds a control the Tab reaches without a name, and a radio button
// heard as a check box.
TEST(PagesHeard, TheCheckFindsTheFaults) {
    QRadioButton radio;
    radio.setAutoExclusive(false);
    QWidget unnamed;
    unnamed.setFocusPolicy(Qt::TabFocus);
    std::vector<Heard> heard;
    for (QObject* object : {static_cast<QObject*>(&radio), static_cast<QObject*>(&unnamed)}) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
        ASSERT_NE(iface, nullptr);
        heard.push_back({iface->role(), iface->text(QAccessible::Name), QString(), QString(),
                         static_cast<bool>(iface->state().focusable), object, ""});
    }
    const QStringList faults = Faults(heard);
    ASSERT_EQ(faults.size(), 3) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(faults[0].startsWith(QStringLiteral("no name")));
    EXPECT_TRUE(faults[1].startsWith(QStringLiteral("a radio button not heard")));
    EXPECT_TRUE(faults[2].startsWith(QStringLiteral("no name")));
}

// A message is an alert, heard with its caption and text, and its answer has the focus.
TEST(PagesHeard, AMessageIsAnAlertWithTheFocusOnItsAnswer) {
    wizard::ui::TForm2 message;
    QString heard;
    QWidget* focused = nullptr;
    wizard::ui::AnswerNext<wizard::ui::TForm2>([&](wizard::ui::TForm2& shown) {
        QApplication::setActiveWindow(&shown);
        QTest::qWait(20);
        QAccessibleInterface* alert = QAccessible::queryAccessibleInterface(&shown);
        heard =
            QStringLiteral("%1|%2|%3")
                .arg(RoleName(alert->role()), alert->text(QAccessible::Name), alert->text(QAccessible::Description));
        focused = QApplication::focusWidget();
        QTest::keyClick(&shown, Qt::Key_Return);
    });
    const auto answer = message.Ask(Utf8ToCp1250("Uwaga"), Utf8ToCp1250("Numer PESEL jest niepoprawny."), false);
    EXPECT_EQ(answer, pages::PageHost::Answer::Ok);
    EXPECT_EQ(heard.toStdString(), "alert|Uwaga|Numer PESEL jest niepoprawny.");
    EXPECT_EQ(focused, message.sBitBtn1());
}

// ---- the keyboard in the main window ----

class SilentPing final : public launcher::UsagePingSender {
public:
    void SendUsagePing(launcher::PingKind, std::string_view) override {}
};

void Settle(int rounds = 8) {
    for (int i = 0; i < rounds; ++i)
        QTest::qWait(15);
}

QWidget* Focus() { return QApplication::focusWidget(); }

std::string Described(const QWidget* widget) {
    if (widget == nullptr) return "none";
    return widget->metaObject()->className() + std::string(" ") + widget->objectName().toStdString() + " " +
           widget->accessibleName().toStdString();
}

class KeyboardWindow : public ::testing::Test {
protected:
    KeyboardWindow()
        : outputs(std::make_unique<SilentPing>(), {.versionText = "1.0.1.1"}),
          window(kDemo, "1.0.1.1", measurer, &outputs) {
        window.resize(1280, 800);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        window.Start(QString());
        Settle();
        // The loading window that went away leaves none active; a window manager would
        // activate the main window again.
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = Focus();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key, modifiers);
        Settle();
    }
    std::string Page() {
        const pages::TFrame1* page = window.Wizard().ShownPage();
        if (!page) return "-";
        const std::string& path = page->DefinitionName();
        const std::string file = path.substr(path.find_last_of('/') + 1);
        return file.substr(0, file.find('.'));
    }
    // The page shown once the posted commands have run and the step list has caught up.
    std::string PageWhenSettled(const std::string& expected) {
        static_cast<void>(QTest::qWaitFor(
            [&] { return Page() == expected && window.StepList()->currentRow() == window.Wizard().Selection(); },
            5000));
        Settle();
        return Page();
    }
    bool OnPage(const QWidget* widget) const {
        return widget && window.PageView() && window.PageView()->isAncestorOf(widget);
    }
    pages::ui::QtTextMeasurer measurer;
    wizard::ui::ProgramOutputs outputs;
    wizard::ui::TForm1 window;
};

// After Next (Alt+Right here) the new page has the focus at its first stop: a text with
// a figure, a radio button; the Tab then goes through the page, then Wstecz and Dalej,
// then the step list and the tabs, and comes round to the page again.
TEST_F(KeyboardWindow, ANewPageTakesTheFocusAndTheTabFollowsTheEye) {
    ASSERT_EQ(PageWhenSettled("powitanie"), "powitanie");
    EXPECT_TRUE(OnPage(Focus())) << Described(Focus());

    Press(Qt::Key_Right, Qt::AltModifier);
    ASSERT_EQ(PageWhenSettled("rok"), "rok");
    auto* figure = qobject_cast<QLabel*>(Focus());
    ASSERT_NE(figure, nullptr) << Described(Focus());
    EXPECT_TRUE(figure->text().startsWith(QStringLiteral("Zeznanie dotyczy roku podatkowego 2016")));

    Press(Qt::Key_Right, Qt::AltModifier);
    ASSERT_EQ(PageWhenSettled("sposob"), "sposob");
    QWidget* first = Focus();
    ASSERT_TRUE(OnPage(first)) << Described(first);
    EXPECT_EQ(first->property("bindingKey").toString(), QStringLiteral("PIT37_6_1"));

    std::vector<QWidget*> round;
    for (int i = 0; i < 60; ++i) {
        Press(Qt::Key_Tab);
        if (Focus() == first) break;
        round.push_back(Focus());
    }
    ASSERT_EQ(Focus(), first) << "the Tab never came back to the page's first field";
    const auto at = [&](const QWidget* widget) {
        return static_cast<int>(std::find(round.begin(), round.end(), widget) - round.begin());
    };
    const int back = at(window.BackButton());
    const int next = at(window.NextButton());
    const int steps = at(window.StepList());
    const int tabs = at(window.Pages()->tabBar());
    ASSERT_LT(next, static_cast<int>(round.size()));
    EXPECT_LT(back, next);
    EXPECT_EQ(steps, next + 1);
    EXPECT_EQ(tabs, steps + 1);
    EXPECT_EQ(static_cast<int>(round.size()), tabs + 1);  // then the page again
    for (int i = 0; i < back; ++i)
        EXPECT_TRUE(OnPage(round[static_cast<std::size_t>(i)])) << i << " " << Described(round[i]);
    // The three ways of the first group, then the yes/no pair.
    QStringList keys;
    for (int i = 0; i < back; ++i)
        keys << round[static_cast<std::size_t>(i)]->property("bindingKey").toString();
    EXPECT_TRUE(keys.contains(QStringLiteral("S_MALZ_CALY")) || keys.contains(QStringLiteral("S_MALZ_CALYno")))
        << keys.join(QLatin1Char(' ')).toStdString();
}

// The step list is heard entry by entry with its state; the arrows only move in it, Enter
// opens the step, and its page takes the focus.
TEST_F(KeyboardWindow, TheStepListMovesWithArrowsAndOpensWithEnter) {
    Press(Qt::Key_Right, Qt::AltModifier);
    ASSERT_EQ(PageWhenSettled("rok"), "rok");
    Press(Qt::Key_Right, Qt::AltModifier);
    ASSERT_EQ(PageWhenSettled("sposob"), "sposob");
    wizard::ui::TBGListBox* list = window.StepList();
    QAccessibleInterface* entries = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(entries, nullptr);
    ASSERT_EQ(entries->childCount(), list->count());
    const int current = list->currentRow();
    QAccessibleInterface* entry = entries->child(current);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(QAccessible::Name).toStdString(), "Sposób rozliczenia");
    EXPECT_TRUE(entry->text(QAccessible::Description).contains(QStringLiteral("bieżący krok")));
    EXPECT_TRUE(entry->state().selected);
    EXPECT_EQ(entries->child(0)->text(QAccessible::Description).toStdString(), "sekcja");

    for (int i = 0; i < 60 && Focus() != list; ++i)
        Press(Qt::Key_Tab);
    ASSERT_EQ(Focus(), list);
    Press(Qt::Key_Up);
    EXPECT_EQ(list->currentRow(), current - 1);
    EXPECT_EQ(Page(), "sposob");  // moving is not choosing
    Press(Qt::Key_Return);
    EXPECT_EQ(PageWhenSettled("rok"), "rok");
    EXPECT_TRUE(OnPage(Focus())) << Described(Focus());
}

}  // namespace
}  // namespace zeznik
