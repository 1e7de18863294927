// The page view on a fixture page with every element: geometry as the model lays it
// out, and every field kind driven with keys and the mouse through to the model.
#include "tests/pages_ui/PageViewTest.h"

#include <QAccessible>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextBrowser>
#include <algorithm>
#include <deque>

#include "pages/core/FieldRules.h"
#include "pages/ui/FrameDef_widgets.h"
#include "pages/ui/QtBridge.h"
#include "tests/pages_ui/UiTestSupport.h"
#include "wizard/core/RecordedOutputs.h"
#include "wizard/core/glowna.h"
#include "wizard/core/glowna_host.h"

namespace zeznik::ui_test {

using pages::ControlKind;

namespace {

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// Clicks into a field as a person does; an amount field selects its whole text once
// the click is over.
void ClickInto(QWidget* field) {
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(3, field->height() / 2));
    QTest::qWait(10);
}

// Moves the focus away from the widget with a click elsewhere, so that its leaving
// handlers run.
void Leave(ShownPage& shown) {
    // A modal window that closed may leave the page's window inactive.
    QApplication::setActiveWindow(shown.view.get());
    // IMIE is a plain text field on the fixture page, so the click moves the focus away from any
    // other field. When the field under test is IMIE itself, the focus does not move.
    ClickInto(shown.Widget(ControlKind::Edit, "IMIE"));
    // Runs the events that the click queued, so the left field's focus-out handlers finish before
    // the caller checks its text.
    QCoreApplication::processEvents();
}

// A main window's part in a page's life: a view for every page the wizard shows,
// deleted before the wizard stores and frees the page.
class ViewingHost final : public wizard::WizardHost {
public:
    // The message windows get no parent widget and read from the fixture folder, which is the same
    // one the wizard uses.
    explicit ViewingHost(const std::string& folder) : windows(nullptr, folder) {}
    // Commands are only queued here. RunQueue hands them to the wizard later, so a command never
    // runs inside the wizard call that posted it.
    void PostWizardCommand(int code, std::int64_t argument) override { queue.emplace_back(code, argument); }
    const pages::TextMeasurer& Measurer() const override { return measurer; }
    // Messages go through the real windows, so a test can answer them with WhenShown.
    Answer ShowMessage(std::string_view caption, std::string_view text, bool question) override {
        return windows.ShowMessage(caption, text, question);
    }
    // Each shown page gets a fresh view. PageClosing has already destroyed the previous view, so
    // at most one view exists at a time.
    void PageShown(pages::TFrame1& page, std::string_view name, bool) override {
        // `wizard` must be set before the first page is shown, because the view is built with the
        // wizard's parser.
        view = std::make_unique<pages::ui::TFrame1View>(page, wizard->Parser());
        windows.WireView(*view);
        view->show();
        // Makes the new view the active window, so key clicks sent later reach its widgets.
        QApplication::setActiveWindow(view.get());
        // Page names are recorded in the order they were shown; the tests compare them.
        shownPages.emplace_back(name);
    }
    // The view is destroyed here, before the wizard stores and frees the page, so no widget is
    // left pointing at a freed page.
    void PageClosing(pages::TFrame1&) override { view.reset(); }
    // Always discarding means that leaving a page never waits for an answer.
    wizard::LeaveAnswer AskBeforeLeaving(wizard::LeaveKind) override { return wizard::LeaveAnswer::Discard; }
    // A null result plays the part of a cancelled file dialog; the next two methods do the same.
    std::optional<std::string> ChooseSaveFile(std::string_view) override { return std::nullopt; }
    std::optional<std::string> ChooseOpenFile() override { return std::nullopt; }
    std::optional<std::string> ChoosePdfFolder() override { return std::nullopt; }
    // Runs the posted commands one at a time, as the main window's event handler does.
    void RunQueue() {
        // The queue is checked on each pass, so commands that the wizard posts while handling one
        // are also run, in the order they were posted.
        while (!queue.empty()) {
            // The entry is copied out before pop_front, which destroys it.
            const auto [code, argument] = queue.front();
            queue.pop_front();
            wizard->HandleCommand(code, argument);
        }
    }

    // Stays null until the test sets it, which must happen before Start.
    wizard::TWizard* wizard = nullptr;
    pages::ui::QtTextMeasurer measurer;
    wizard::ui::PageWindows windows;
    // A first-in, first-out queue of code and argument pairs, filled by PostWizardCommand and
    // drained by RunQueue.
    std::deque<std::pair<int, std::int64_t>> queue;
    // Owns the view of the page on show; it is null between PageClosing and the next PageShown.
    std::unique_ptr<pages::ui::TFrame1View> view;
    std::vector<std::string> shownPages;
};

}  // namespace

void PageViewTest::wizardPagesComeAndGoWithTheirViews() {
    // The test works on a copy of the fixture folder, and the host and the wizard both read from
    // that copy.
    FixtureCopy copy("wizard-steps");
    ViewingHost host(copy.Folder());
    wizard::RecordedOutputs outputs;
    wizard::TWizard wizard(host, outputs, copy.Folder(), "0.0.0.0");
    // Must come before Start, because showing the first page calls back into the wizard.
    host.wizard = &wizard;
    // Start only posts commands; the first page appears once RunQueue has run them.
    wizard.Start();
    host.RunQueue();
    QCOMPARE(host.shownPages, std::vector<std::string>{"powitanie"});
    wizard.PressNext();
    host.RunQueue();
    QCOMPARE(host.shownPages.back(), std::string("dochody"));
    QVERIFY(host.view != nullptr);
    QCOMPARE(&host.view->Page(), wizard.ShownPage());
    // The view is looked up by control index, so the index of the DOCHOD amount is found by
    // searching the page's control list.
    auto* income = qobject_cast<QLineEdit*>(host.view->WidgetOf(static_cast<int>(
        std::find_if(wizard.ShownPage()->Controls().begin(), wizard.ShownPage()->Controls().end(),
                     [](const pages::Control& c) { return c.kind == ControlKind::Amount && c.key == "DOCHOD"; }) -
        wizard.ShownPage()->Controls().begin())));
    QVERIFY(income != nullptr);
    // Tab focus gives the field the keyboard without a click.
    income->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(income, QStringLiteral("1234.5"));
    // Next stores what the page shows (the view is gone first) and shows the next page.
    wizard.PressNext();
    host.RunQueue();
    // The point typed in "1234.5" is read as a decimal separator, and the value reaches the parser
    // when the page is left.
    QCOMPARE(wizard.Parser().GetValue("DOCHOD").ToDouble(), 1234.5);
    // Only a lower bound is checked: the page after "dochody" is shown, whichever page that is.
    QVERIFY(host.shownPages.size() >= 3);
    QVERIFY(host.view != nullptr);
    QCOMPARE(&host.view->Page(), wizard.ShownPage());
}

void PageViewTest::widgetsSitWhereTheModelPlacesThem() {
    ShownPage shown("page-ui", "wszystko");
    const auto& controls = shown.page.Controls();
    // The fixture page holds every kind of element, more than 40 controls in all, so the loop
    // below covers each kind.
    QVERIFY(controls.size() > 40);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const pages::Control& control = controls[i];
        QWidget* widget = shown.view->WidgetOf(static_cast<int>(i));
        QVERIFY2(widget != nullptr, qPrintable(QString::number(i)));
        // The model's coordinates are relative to the control's container, and so is the widget's
        // geometry.
        QCOMPARE(widget->geometry(), QRect(control.x, control.y, control.width, control.height));
        // A negative container index means the control sits directly on the scrolled content
        // widget.
        QWidget* container = control.container < 0 ? shown.view->Content() : shown.view->WidgetOf(control.container);
        QCOMPARE(widget->parentWidget(), container);
        // A widget inside a disabled container is disabled as well, even when its own control is
        // enabled.
        QCOMPARE(widget->isEnabled(), control.enabled && container->isEnabled());
        // A wrapped text gets the height its label needs in the real font.
        if (auto* label = qobject_cast<QLabel*>(widget); label && label->wordWrap()) {
            // Allows one pixel of rounding between the model's measurement and the label's own.
            QVERIFY2(label->heightForWidth(control.width) <= control.height + 1, qPrintable(label->text()));
        }
    }
    // Field labels are as wide as their text in the real font.
    const QLabel* label = qobject_cast<QLabel*>(shown.view->WidgetOf(shown.Index(ControlKind::Amount, "KWOTA") - 1));
    QVERIFY(label != nullptr);
    QCOMPARE(label->width(), label->fontMetrics().horizontalAdvance(Q("Kwota:")));
    // The page is taller than its area, so it scrolls; its content holds every element.
    QVERIFY(shown.view->Content()->height() > shown.view->viewport()->height());
    // The image is saved and its path is logged so the layout can be inspected by eye.
    const QString path = Screenshot(shown.view->Content(), QStringLiteral("page_wszystko"));
    qInfo("screenshot: %s", qPrintable(path));
}

void PageViewTest::amountFieldTakesBothSeparatorsAndClamps() {
    ShownPage shown("page-ui", "wszystko");
    auto* amount = static_cast<QLineEdit*>(shown.Widget(ControlKind::Amount, "KWOTA"));
    const pages::Control& model = shown.Model(ControlKind::Amount, "KWOTA");
    // Amount fields are right-aligned.
    QCOMPARE(amount->alignment() & Qt::AlignRight, Qt::AlignRight);

    struct Case {
        const char* typed;
        double value;
        const char* shownAfter;
    };
    // Traced cases: a point is read as a comma; 1234567,5 is shown with space thousand separators
    // and two decimals; letters are dropped, giving 7,25; a third decimal is cut off rather than
    // rounded, so 3,456 gives 3,45; and -5 clamps to 0, which is shown as a bare "0".
    for (const Case& c : {Case{"12.5", 12.5, "12,50"}, Case{"1234567,5", 1234567.5, "1 234 567,50"},
                          Case{"7a,x25", 7.25, "7,25"}, Case{"3,456", 3.45, "3,45"}, Case{"-5", 0, "0"}}) {
        ClickInto(amount);
        // Entering selects the whole text, so typing replaces it.
        QCOMPARE(amount->selectedText(), amount->text());
        QTest::keyClicks(amount, QString::fromLatin1(c.typed));
        // KWOTA has no FORCE_NEGATIVE, so the model holds max(0, value) even while the typed text
        // is negative.
        QCOMPARE(model.amount, std::max(0.0, c.value));  // the model follows every key
        Leave(shown);
        QCOMPARE(amount->text(), Q(c.shownAfter));
    }
    // A refresh from elsewhere while typing leaves the typed text alone.
    ClickInto(amount);
    QTest::keyClicks(amount, QStringLiteral("-4,"));
    // Sync pulls values from the model into the widgets, but the field with the focus keeps its
    // partial text.
    shown.view->Sync();
    QCOMPARE(amount->text(), QStringLiteral("-4,"));
    Leave(shown);
    // Only leaving the field reformats it; -4 clamps to 0.
    QCOMPARE(amount->text(), QStringLiteral("0"));
    // With FORCE_NEGATIVE a negative amount stays.
    auto* loss = static_cast<QLineEdit*>(shown.Widget(ControlKind::Amount, "STRATA"));
    ClickInto(loss);
    QTest::keyClicks(loss, QStringLiteral("-5"));
    Leave(shown);
    QCOMPARE(loss->text(), Q("-5,00"));
    // StoreValues writes the model's values into the parser, and both amounts are checked there.
    shown.view->StoreValues();
    QCOMPARE(shown.parser.GetValue("STRATA").ToDouble(), -5.0);
    QCOMPARE(shown.parser.GetValue("KWOTA").ToDouble(), 0.0);
}

// Every way of changing an amount reaches the model, and what the field shows when it
// is left is what it holds: Backspace, Delete, cut, paste, undo, redo and a drop.
void PageViewTest::amountFieldKeepsEveryWayOfEditing_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>(
        "keys");  // B Backspace, D Delete, H Home, A select all, X cut, V paste, Z undo, Y redo, P drop
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shownAfter");
    // "15000" with Backspace drops the last digit and leaves 1500.
    QTest::newRow("backspace") << "15000"
                               << ""
                               << "B" << 1500.0 << "1 500,00";
    // Home and then Delete remove the leading 1, which leaves 5000.
    QTest::newRow("delete") << "15000"
                            << ""
                            << "HD" << 5000.0 << "5 000,00";
    // Select all and cut leave an empty field; it reads as 0 and is shown as "0".
    QTest::newRow("cut") << "15000"
                         << ""
                         << "AX" << 0.0 << "0";
    // The field's own display format, with spaces and a comma, pastes back as 1234,5.
    QTest::newRow("paste own display format") << "7"
                                              << "1 234,50"
                                              << "AV" << 1234.5 << "1 234,50";
    // The surrounding space and the newline are ignored, and the point is read as a decimal
    // separator.
    QTest::newRow("paste with a point") << "7"
                                        << " 99.5\n"
                                        << "AV" << 99.5 << "99,50";
    // A paste that is not an amount is refused, and 700 stays.
    QTest::newRow("paste that is no amount") << "700"
                                             << "sto"
                                             << "AV" << 700.0 << "700,00";
    // Unlike typing, which cuts "3,456" to 3,45, a paste with three decimals is refused as a
    // whole.
    QTest::newRow("paste of too many decimals") << "700"
                                                << "1,234"
                                                << "AV" << 700.0 << "700,00";
    // Undo and redo go as far as the line edit's history goes; the model follows the text.
    QTest::newRow("undo") << "15000"
                          << ""
                          << "BZ" << -1.0 << "";
    QTest::newRow("redo") << "15000"
                          << ""
                          << "BZY" << -1.0 << "";
    // The clipboard text "3" is dropped after "12", which gives 123.
    QTest::newRow("drop") << "12"
                          << "3"
                          << "P" << 123.0 << "123,00";
}

void PageViewTest::amountFieldKeepsEveryWayOfEditing() {
    QFETCH(QString, typed);
    QFETCH(QString, clipboard);
    QFETCH(QString, keys);
    QFETCH(double, value);
    QFETCH(QString, shownAfter);
    ShownPage shown("page-ui", "wszystko");
    auto* amount = static_cast<QLineEdit*>(shown.Widget(ControlKind::Amount, "KWOTA"));
    const pages::Control& model = shown.Model(ControlKind::Amount, "KWOTA");
    // The clipboard text is used both by paste and as the dragged text of a drop.
    QApplication::clipboard()->setText(clipboard);
    // The click selects the field's text, so the typed value replaces it.
    ClickInto(amount);
    QTest::keyClicks(amount, typed);
    for (const QChar key : keys) {
        switch (key.toLatin1()) {
            case 'B':
                QTest::keyClick(amount, Qt::Key_Backspace);
                break;
            case 'D':
                QTest::keyClick(amount, Qt::Key_Delete);
                break;
            case 'H':
                QTest::keyClick(amount, Qt::Key_Home);
                break;
            case 'A':
                QTest::keyClick(amount, Qt::Key_A, Qt::ControlModifier);
                break;
            case 'X':
                QTest::keyClick(amount, Qt::Key_X, Qt::ControlModifier);
                break;
            case 'V':
                QTest::keyClick(amount, Qt::Key_V, Qt::ControlModifier);
                break;
            case 'Z':
                QTest::keyClick(amount, Qt::Key_Z, Qt::ControlModifier);
                break;
            case 'Y':
                // Redo is sent as Ctrl+Shift+Z.
                QTest::keyClick(amount, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
                break;
            case 'P': {
                // What the window system delivers when text is dragged in and dropped at the end.
                QMimeData data;
                data.setText(clipboard);
                const QPoint end(amount->width() - 3, amount->height() / 2);
                // The enter, move and drop events are sent in the order a drag delivers them, all
                // at the same point near the field's right end.
                QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(amount, &enter);
                QDragMoveEvent move(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(amount, &move);
                QDropEvent drop(QPointF(end), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(amount, &drop);
                break;
            }
            default:
                QFAIL("unknown key code");
        }
    }
    // For the undo and redo rows, the expected value and display are taken from whatever text the
    // edit history left. That text must still read as an amount.
    if (value < 0) {
        const std::optional<double> reads = pages::ReadAmountInput(pages::ui::FromQt(amount->text()));
        QVERIFY(reads.has_value());
        value = *reads;
        // The expected display uses the same formatter and format that the field applies when it
        // is left.
        shownAfter = pages::ui::ToQt(pages::FormatAmount(value, pages::kFloatDisplayFormat));
    }
    // The model is checked before leaving, the text after leaving, and the parser after storing.
    QCOMPARE(model.amount, value);
    Leave(shown);
    QCOMPARE(amount->text(), shownAfter);
    shown.view->StoreValues();
    QCOMPARE(shown.parser.GetValue("KWOTA").ToDouble(), value);
}

void PageViewTest::textFieldsMasksAndDates() {
    ShownPage shown("page-ui", "wszystko");
    auto* code = static_cast<QLineEdit*>(shown.Widget(ControlKind::Edit, "KOD"));
    // The empty mask shows its blanks as underscores.
    QCOMPARE(code->text(), Q("__-___"));
    code->setFocus(Qt::TabFocusReason);
    code->setCursorPosition(0);
    // The x is refused and the dash is skipped over, so "12x345" fills the mask as 12-345.
    QTest::keyClicks(code, QStringLiteral("12x345"));
    QCOMPARE(code->text(), Q("12-345"));
    // Backspace blanks the 5, then Home and Delete blank the 1, giving "_2-34_".
    QTest::keyClick(code, Qt::Key_Backspace);
    QTest::keyClick(code, Qt::Key_Home);
    QTest::keyClick(code, Qt::Key_Delete);
    QCOMPARE(code->text(), Q("_2-34_"));
    // The model keeps the mask text with its underscores, not just the digits.
    QCOMPARE(shown.Model(ControlKind::Edit, "KOD").text, Cp("_2-34_"));

    auto* date = static_cast<pages::ui::DateEdit*>(shown.Widget(ControlKind::Date, "DATA"));
    date->setFocus(Qt::TabFocusReason);
    date->setCursorPosition(0);
    // Eight digits fill the dd-mm-yyyy mask.
    QTest::keyClicks(date, QStringLiteral("01022016"));
    QCOMPARE(date->text(), Q("01-02-2016"));
    // The calendar button opens a calendar; a picked day is written dd-mm-yyyy.
    QTest::mouseClick(date->CalendarButton(), Qt::LeftButton);
    auto* calendar = date->findChild<QCalendarWidget*>(QStringLiteral("calendar"));
    QVERIFY(calendar != nullptr);
    // The calendar opens on the date already in the field, 1 February 2016.
    QCOMPARE(calendar->selectedDate(), QDate(2016, 2, 1));
    // 29 February is picked, a day that exists in 2016.
    emit calendar->clicked(QDate(2016, 2, 29));
    QCOMPARE(date->text(), Q("29-02-2016"));
    shown.view->StoreValues();
    // The stored text is converted with Cp1250ToUtf8 before comparing.
    QCOMPARE(QString::fromStdString(Cp1250ToUtf8(shown.parser.GetValue("DATA").ToText())), Q("29-02-2016"));

    auto* name = static_cast<QLineEdit*>(shown.Widget(ControlKind::Edit, "IMIE"));
    name->setFocus(Qt::TabFocusReason);
    // The name contains a letter outside Latin-1, so the stored text is compared against Cp of the
    // same name.
    Type(name, Q("Łucja"));
    shown.view->StoreValues();
    QCOMPARE(shown.parser.GetValue("IMIE").ToText(), Cp("Łucja"));
}

void PageViewTest::exitCheckWarnsAndKeepsTheText() {
    ShownPage shown("page-ui", "wszystko");
    auto* nip = static_cast<QLineEdit*>(shown.Widget(ControlKind::Edit, "NIP"));
    nip->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(nip, QStringLiteral("123-456-32-19"));
    QString warning;
    // The handler is registered before the action that opens the modal window, because that action
    // does not return until the window closes.
    WhenShown(QStringLiteral("TForm2"), [&](QWidget* window) {
        warning = window->findChild<QLabel*>(QStringLiteral("Label1"))->text();
        // Only sBitBtn1 is visible, so the warning offers a single button.
        QVERIFY(window->findChild<QWidget*>(QStringLiteral("sBitBtn1"))->isVisible());
        QVERIFY(!window->findChild<QWidget*>(QStringLiteral("sBitBtn2"))->isVisible());
        Screenshot(window, QStringLiteral("window_TForm2_info"));
        Click(window, "sBitBtn1");
    });
    Leave(shown);
    // Polls until the handler has run, because the window may appear only after Leave returns.
    QTRY_VERIFY(!warning.isEmpty());
    QVERIFY(warning.startsWith(Q("Wprowadzony numer NIP")));
    // The host records exactly one message, and it starts with "Uwaga: ".
    QCOMPARE(shown.host.messages.size(), std::size_t{1});
    QVERIFY(shown.host.messages[0].starts_with("Uwaga: "));
    // The failed check warns but keeps the typed number in the field.
    QCOMPARE(nip->text(), QStringLiteral("123-456-32-19"));
    // A valid number passes silently.
    nip->setFocus(Qt::TabFocusReason);
    nip->selectAll();
    QTest::keyClicks(nip, QStringLiteral("1234563218"));
    Leave(shown);
    // Gives any further warning time to appear before the message count is checked.
    QTest::qWait(50);
    QCOMPARE(shown.host.messages.size(), std::size_t{1});
}

void PageViewTest::boxSwitchesItsDependents() {
    ShownPage shown("page-ui", "wszystko");
    auto* box = static_cast<QCheckBox*>(shown.Widget(ControlKind::Check, "K1"));
    QWidget* children = shown.Widget(ControlKind::Edit, "DZIECI");
    QWidget* remarks = shown.Widget(ControlKind::Edit, "UWAGI");
    QVERIFY(!box->isChecked());
    // With K1 unticked, DZIECI starts disabled and UWAGI enabled; ticking the box swaps both.
    QVERIFY(!children->isEnabled());
    QVERIFY(remarks->isEnabled());
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(box->isChecked());
    // The click reaches the model as well as the widget.
    QVERIFY(shown.Model(ControlKind::Check, "K1").checked);
    QVERIFY(children->isEnabled());
    QVERIFY(!remarks->isEnabled());
    // Space on the box is a click too.
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_Space);
    QVERIFY(!box->isChecked());
    QVERIFY(!children->isEnabled());
    QVERIFY(remarks->isEnabled());
}

void PageViewTest::radioButtonsAreExclusiveInTheirGroup() {
    ShownPage shown("page-ui", "wszystko");
    auto* yes = static_cast<QRadioButton*>(shown.Widget(ControlKind::Radio, "P_ULGA"));
    auto* no = static_cast<QRadioButton*>(shown.Widget(ControlKind::Radio, "P_ULGAno"));
    auto* single = static_cast<QRadioButton*>(shown.Widget(ControlKind::Radio, "R1"));
    auto* joint = static_cast<QRadioButton*>(shown.Widget(ControlKind::Radio, "R2"));
    // R1 starts selected.
    QVERIFY(single->isChecked());
    // P_ULGA and P_ULGAno form one group, and R1 and R2 form another.
    QTest::mouseClick(yes, Qt::LeftButton);
    QTest::mouseClick(no, Qt::LeftButton);
    QVERIFY(no->isChecked());
    QVERIFY(!yes->isChecked());
    QTest::mouseClick(no, Qt::LeftButton);  // clicking the selected one keeps it
    QVERIFY(no->isChecked());
    QVERIFY(single->isChecked());  // another group is not touched
    QTest::mouseClick(joint, Qt::LeftButton);
    QVERIFY(joint->isChecked());
    QVERIFY(!single->isChecked());
    // The arrow keys go round the group without selecting; Space selects.
    QCOMPARE(QApplication::focusWidget(), joint);
    // Down from R2 wraps round to R1 and moves only the focus, so R2 stays selected until Space.
    QTest::keyClick(joint, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), single);
    QVERIFY(joint->isChecked());
    QTest::keyClick(single, Qt::Key_Space);
    QVERIFY(single->isChecked());
    QVERIFY(!joint->isChecked());
    QTest::keyClick(single, Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), joint);
    QTest::keyClick(joint, Qt::Key_Left);
    QCOMPARE(QApplication::focusWidget(), single);
    shown.view->StoreValues();
    // Each radio button is stored as its own value: 1 when selected, 0 when not.
    QCOMPARE(shown.parser.GetValue("P_ULGA").ToDouble(), 0.0);
    QCOMPARE(shown.parser.GetValue("P_ULGAno").ToDouble(), 1.0);
    QCOMPARE(shown.parser.GetValue("R1").ToDouble(), 1.0);
    QCOMPARE(shown.parser.GetValue("R2").ToDouble(), 0.0);
    // A disabled text field is greyed like the other disabled controls.
    auto* children = static_cast<QLineEdit*>(shown.Widget(ControlKind::Edit, "DZIECI"));
    QVERIFY(!children->isEnabled());
    // The disabled base colour is set explicitly to grey 240.
    QCOMPARE(children->palette().color(QPalette::Disabled, QPalette::Base), QColor(240, 240, 240));
}

void PageViewTest::pickingAListItemRefillsTheChain() {
    ShownPage shown("page-ui", "wszystko");
    auto* province = static_cast<QComboBox*>(shown.Widget(ControlKind::Combo, "WOJ"));
    auto* district = static_cast<QComboBox*>(shown.Widget(ControlKind::Combo, "POW"));
    auto* commune = static_cast<QComboBox*>(shown.Widget(ControlKind::Combo, "GMI"));
    // Lists show a pointing-hand cursor.
    QCOMPARE(province->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(province->count(), 3);
    province->setFocus(Qt::TabFocusReason);
    // With nothing selected, Down picks the first item.
    QTest::keyClick(province, Qt::Key_Down);  // the first item: mazowieckie
    QCOMPARE(province->currentText(), Q("mazowieckie"));
    QCOMPARE(district->count(), 2);
    QCOMPARE(district->itemText(1), Q("radomski"));
    QVERIFY(district->isEnabled());
    // A refilled list starts with no item selected.
    QCOMPARE(district->currentIndex(), -1);
    district->setFocus(Qt::TabFocusReason);
    QTest::keyClick(district, Qt::Key_Down);
    QCOMPARE(commune->count(), 2);
    QVERIFY(commune->isEnabled());
    // A province without districts empties and disables the lists below it.
    province->setFocus(Qt::TabFocusReason);
    // End picks the last province, opolskie, which has no districts.
    QTest::keyClick(province, Qt::Key_End);
    QCOMPARE(province->currentText(), Q("opolskie"));
    QCOMPARE(district->count(), 0);
    QVERIFY(!district->isEnabled());
    QCOMPARE(commune->count(), 0);
    QVERIFY(!commune->isEnabled());
}

void PageViewTest::addingMachineSetsTheAmount() {
    ShownPage shown("page-ui", "wszystko");
    auto* plus = static_cast<QPushButton*>(shown.Widget(ControlKind::Plus, "KWOTA"));
    // The "+" button has the same key as the amount it fills.
    QCOMPARE(plus->text(), QStringLiteral("+"));
    // The "+" is a stop of the Tab chain: the keyboard reaches the adding machine.
    QVERIFY(plus->focusPolicy() & Qt::TabFocus);
    QString sum;
    WhenShown(QStringLiteral("TForm7"), [&](QWidget* window) {
        auto* grid = window->findChild<QTableWidget*>(QStringLiteral("StringGrid1"));
        // Row 0 gets a name, and rows 0 to 2 get values. "1.5" is written with a point.
        grid->item(0, 0)->setText(Q("Pensja"));
        grid->item(0, 1)->setText(QStringLiteral("0,125"));
        grid->item(1, 1)->setText(QStringLiteral("0,375"));
        grid->item(2, 1)->setText(QStringLiteral("1.5"));
        sum = window->findChild<QLabel*>(QStringLiteral("Label1"))->text();
        Screenshot(window, QStringLiteral("window_TForm7"));
        Click(window, "OkButton");
    });
    QTest::mouseClick(plus, Qt::LeftButton);
    // The sum 0,50 is 0,125 plus 0,375. Row 2, written with a point, counts as 0, as its stored
    // value shows.
    QCOMPARE(sum, Q("SUMA: 0,50zł"));
    auto* amount = static_cast<QLineEdit*>(shown.Widget(ControlKind::Amount, "KWOTA"));
    QCOMPARE(amount->text(), QStringLiteral("0,50"));
    // The amount set by the machine is stored with the Currency kind.
    QCOMPARE(shown.parser.GetValue("KWOTA").kind(), Value::Kind::Currency);
    QCOMPARE(shown.parser.GetValue("KWOTA").ToDouble(), 0.5);
    const TEstPoz sheet = shown.host.sheets.Find("KWOTA");
    QCOMPARE(sheet.rows[0].name, std::string("Pensja"));
    // Stored row values keep two decimals, so 0,375 becomes 0.38.
    QCOMPARE(sheet.rows[1].value.ToDouble(), 0.38);
    QCOMPARE(sheet.rows[2].value.ToDouble(), 0.0);
    // Cancelling changes nothing.
    WhenShown(QStringLiteral("TForm7"), [](QWidget* window) { Click(window, "closeButton"); });
    QTest::mouseClick(plus, Qt::LeftButton);
    QCOMPARE(amount->text(), QStringLiteral("0,50"));
}

void PageViewTest::addingMachineKeepsWhatWasTyped_data() {
    QTest::addColumn<bool>("breakdown");    // a sheet 60 000 + 24 000 is stored first
    QTest::addColumn<QString>("typed");     // then this is typed in the field
    QTest::addColumn<bool>("ok");           // the machine is closed with OK, else Esc
    QTest::addColumn<QString>("firstRow");  // what its first value cell shows
    QTest::addColumn<QString>("field");     // the field afterwards
    QTest::addColumn<QString>("sheet");     // the stored sheet's values, "-" for none
    // With no stored sheet, the machine opens with the typed amount in its first row. OK stores
    // that single row; Esc stores nothing.
    QTest::newRow("no breakdown, OK") << false << "500" << true << "500,00"
                                      << "500,00"
                                      << "500";
    QTest::newRow("no breakdown, Esc") << false << "500" << false << "500,00"
                                       << "500,00"
                                       << "-";
    // 84 000 equals the stored rows' sum, 60 000 plus 24 000, so the machine shows the old rows
    // and both stay whichever way it is closed.
    QTest::newRow("breakdown, OK") << true << "84000" << true << "60000,00"
                                   << "84 000,00"
                                   << "60000 24000";
    QTest::newRow("breakdown, Esc") << true << "84000" << false << "60000,00"
                                    << "84 000,00"
                                    << "60000 24000";
    // The retyped amount wins; the old rows would bring 84 000 back.
    QTest::newRow("retyped, OK") << true << "90000" << true << "90000,00"
                                 << "90 000,00"
                                 << "90000";
    QTest::newRow("retyped, Esc") << true << "90000" << false << "90000,00"
                                  << "90 000,00"
                                  << "-";
}

void PageViewTest::addingMachineKeepsWhatWasTyped() {
    QFETCH(bool, breakdown);
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(QString, firstRow);
    QFETCH(QString, field);
    QFETCH(QString, sheet);
    ShownPage shown("page-ui", "wszystko");
    if (breakdown) {
        // The values are stored as texts with the names A and B, as a loaded file would give them.
        TEstPoz stored{"KWOTA", {}};
        stored.rows[0] = TEstRow{Value::Text("60000"), "A"};
        stored.rows[1] = TEstRow{Value::Text("24000"), "B"};
        shown.host.sheets.Store(stored);
    }
    auto* amount = static_cast<QLineEdit*>(shown.Widget(ControlKind::Amount, "KWOTA"));
    auto* plus = static_cast<QPushButton*>(shown.Widget(ControlKind::Plus, "KWOTA"));
    // The click, Ctrl+A and typing replace any text already in the field.
    QTest::mouseClick(amount, Qt::LeftButton);
    QTest::keyClick(amount, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(amount, typed);
    // Lists the nonzero row values of the KWOTA sheet as whole numbers separated by spaces, or "-"
    // when no sheet is stored.
    const auto sheetValues = [&shown] {
        if (shown.host.sheets.Sheets().empty()) return QStringLiteral("-");
        QStringList values;
        for (const TEstRow& row : shown.host.sheets.Find("KWOTA").rows) {
            // An empty text counts as 0, so empty rows are left out.
            if (const double v = row.value.ToText().empty() ? 0 : row.value.ToDouble(); v != 0) {
                values << QString::number(v, 'f', 0);
            }
        }
        return values.join(QLatin1Char(' '));
    };
    QString shownRow;
    WhenShown(QStringLiteral("TForm7"), [&](QWidget* window) {
        shownRow = window->findChild<QTableWidget*>(QStringLiteral("StringGrid1"))->item(0, 1)->text();
        if (ok) {
            Click(window, "OkButton");
        } else {
            QTest::keyClick(window, Qt::Key_Escape);
        }
    });
    QTest::mouseClick(plus, Qt::LeftButton);
    QCOMPARE(shownRow, firstRow);
    QCOMPARE(amount->text(), field);
    QCOMPARE(sheetValues(), sheet);
    // Saved and opened again (the values come back as texts), the machine shows what
    // the field holds and OK keeps it.
    const std::string bytes = shown.host.sheets.SheetsBytes();
    shown.host.sheets.LoadFrom(bytes);
    WhenShown(QStringLiteral("TForm7"), [&](QWidget* window) {
        shownRow = window->findChild<QTableWidget*>(QStringLiteral("StringGrid1"))->item(0, 1)->text();
        // Space on the focused-less OK button is the keyboard way of pressing it.
        QTest::keyClick(window->findChild<QWidget*>(QStringLiteral("OkButton")), Qt::Key_Space);
    });
    QTest::mouseClick(plus, Qt::LeftButton);
    // Only the kept 60 000 and 24 000 sheet reopens with its own first row; every other case shows
    // the field's value again.
    QCOMPARE(shownRow, sheet == QStringLiteral("60000 24000") ? QStringLiteral("60000,00") : firstRow);
    QCOMPARE(amount->text(), field);
}

void PageViewTest::chooserFillsTheFieldAndClearEmptiesIt() {
    ShownPage shown("page-ui", "wszystko");
    auto* office = static_cast<QLineEdit*>(shown.Widget(ControlKind::Edit, "US"));
    WhenShown(QStringLiteral("TForm5"), [&](QWidget* window) {
        auto& chooser = static_cast<pages::ui::TForm5&>(*window);
        // Widths of 438 and 645 are what the test expects for the tax office chooser and the
        // organisation chooser.
        QCOMPARE(chooser.width(), 438);  // tax office mode
        QCOMPARE(chooser.lbl1()->text(), Q("Wybór urzędu skarbowego"));
        QVERIFY(chooser.sBitBtn4()->isVisible());
        // Heard by their labels: the search field, the list by the window's title.
        QVERIFY(!QAccessible::queryAccessibleInterface(chooser.sEdit1())->text(QAccessible::Name).isEmpty());
        QCOMPARE(QAccessible::queryAccessibleInterface(chooser.sListBox1())->text(QAccessible::Name),
                 Q("Wybór urzędu skarbowego"));
        QCOMPARE(QAccessible::queryAccessibleInterface(chooser.sComboBox1())->text(QAccessible::Name),
                 Q("Województwo"));
        chooser.sComboBox1()->setFocus();
        const int index = chooser.sComboBox1()->findText(Q("małopolskie"));
        // Home selects item 0, then Down is pressed index times to reach małopolskie.
        QTest::keyClick(chooser.sComboBox1(), Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(chooser.sComboBox1(), Qt::Key_Down);
        // Filtering by province leaves one office in the list.
        QCOMPARE(chooser.sListBox1()->count(), 1);
        QTest::mouseClick(chooser.sListBox1()->viewport(), Qt::LeftButton, {},
                          chooser.sListBox1()->visualItemRect(chooser.sListBox1()->item(0)).center());
        // sBitBtn4 is enabled once an entry is selected; sBitBtn1 accepts the choice.
        QVERIFY(chooser.sBitBtn4()->isEnabled());
        Screenshot(window, QStringLiteral("window_TForm5_offices"));
        QTest::mouseClick(chooser.sBitBtn1(), Qt::LeftButton);
    });
    // The chooser and clear controls are found by the window caption and list name, separated by a
    // bar.
    QTest::mouseClick(shown.Widget(ControlKind::Chooser, "Wybór urzędu skarbowego|us"), Qt::LeftButton);
    QCOMPARE(office->text(), Q("US Kraków-Podgórze ul. Wadowicka 10"));
    // The clear control empties the field without opening a window.
    QTest::mouseClick(shown.Widget(ControlKind::Clear, "Wybór urzędu skarbowego|us"), Qt::LeftButton);
    QCOMPARE(office->text(), QString());

    // An organisation found by its full KRS number after the 250 ms search.
    auto* organisation = static_cast<QLineEdit*>(shown.Widget(ControlKind::Edit, "OPP"));
    WhenShown(QStringLiteral("TForm5"), [&](QWidget* window) {
        auto& chooser = static_cast<pages::ui::TForm5&>(*window);
        QCOMPARE(chooser.width(), 645);
        QVERIFY(chooser.sMemo1()->isVisible());
        // The full KRS number is typed into the search field.
        QTest::keyClicks(chooser.sEdit1(), QStringLiteral("0000067890"));
        // QTRY_COMPARE polls until the delayed search has made the matching organisation the
        // current row.
        QTRY_COMPARE(chooser.sListBox1()->currentRow() >= 0 ? chooser.sListBox1()->currentItem()->text() : QString(),
                     Q("Stowarzyszenie Przyjaciół Zwierząt"));
        QCOMPARE(chooser.sEdit3()->text(), QStringLiteral("0000067890"));
        Screenshot(window, QStringLiteral("window_TForm5_organisations"));
        QTest::mouseClick(chooser.sBitBtn1(), Qt::LeftButton);
    });
    QTest::mouseClick(shown.Widget(ControlKind::Chooser, "Wybór organizacji pożytku publicznego|opp"), Qt::LeftButton);
    // The field gets the organisation's name followed by "KRS:" and the number.
    QCOMPARE(organisation->text(), Q("Stowarzyszenie Przyjaciół Zwierząt KRS:0000067890"));
    // Closing with the close button leaves the field alone.
    WhenShown(QStringLiteral("TForm5"), [](QWidget* window) { Click(window, "PNGButton1"); });
    QTest::mouseClick(shown.Widget(ControlKind::Chooser, "Wybór organizacji pożytku publicznego|opp"), Qt::LeftButton);
    QCOMPARE(organisation->text(), Q("Stowarzyszenie Przyjaciół Zwierząt KRS:0000067890"));
}

void PageViewTest::taxOfficeEditorRefusesIncompleteData() {
    ShownPage shown("page-ui", "wszystko");
    QString refusal;
    // Three handlers are nested: the chooser opens the editor with sBitBtn4, and saving from the
    // editor may open the refusal box.
    WhenShown(QStringLiteral("TForm5"), [&](QWidget* window) {
        auto& chooser = static_cast<pages::ui::TForm5&>(*window);
        chooser.sListBox1()->setCurrentRow(0);
        const QString before = chooser.sListBox1()->currentItem()->text();
        QVERIFY(before.startsWith(QStringLiteral("US ")));
        WhenShown(QStringLiteral("TForm18"), [&](QWidget* editorWindow) {
            auto& editor = static_cast<pages::ui::TForm18&>(*editorWindow);
            // With the name cleared, saving is refused and the editor stays open.
            editor.Edit1()->clear();
            WhenShown(QStringLiteral("refusal"), [&](QWidget* box) {
                refusal = box->windowTitle() + QLatin1Char('|') + static_cast<QMessageBox*>(box)->text();
                static_cast<QMessageBox*>(box)->accept();
            });
            QTest::mouseClick(editor.PNGButton1(), Qt::LeftButton);
            QVERIFY(editor.isVisible());
            // The spaces around the name are trimmed, as the list entry shows.
            editor.Edit1()->setText(Q(" US Warszawa "));
            editor.Edit2()->setText(Q("ul. Długa 1"));
            Screenshot(editorWindow, QStringLiteral("window_TForm18"));
            QTest::mouseClick(editor.PNGButton1(), Qt::LeftButton);
        });
        QTest::mouseClick(chooser.sBitBtn4(), Qt::LeftButton);
        // The edited entry replaces the selected one in the list and becomes current, so sBitBtn1
        // puts it into the field.
        QCOMPARE(chooser.sListBox1()->currentItem()->text(), Q("US Warszawa ul. Długa 1"));
        QTest::mouseClick(chooser.sBitBtn1(), Qt::LeftButton);
    });
    QTest::mouseClick(shown.Widget(ControlKind::Chooser, "Wybór urzędu skarbowego|us"), Qt::LeftButton);
    QCOMPARE(refusal, Q("BŁĄD|Wypełnij wszystkie wymagane dane Urzędu Skarbowego."));
    QCOMPARE(static_cast<QLineEdit*>(shown.Widget(ControlKind::Edit, "US"))->text(), Q("US Warszawa ul. Długa 1"));
    // The office list is written to the copied fixture's Dane/us.pit as CP1250 text. It holds the
    // full entry and the street, separated by bars.
    const std::string list = Cp1250ToUtf8(ReadWholeFile(shown.copy.Folder() + "Dane/us.pit"));
    QVERIFY(list.find("US Warszawa ul. Długa 1|ul. Długa 1|") != std::string::npos);
}

void PageViewTest::failedTestKeepsThePageAndQuestionsGoBothWays() {
    ShownPage shown("page-ui", "wszystko");
    auto* amount = static_cast<QLineEdit*>(shown.Widget(ControlKind::Amount, "KWOTA"));
    amount->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(amount, QStringLiteral("1500"));
    // The only Button control on the page starts the page's checks before printing.
    auto* print = shown.Widget(ControlKind::Button);
    WhenShown(QStringLiteral("TForm2"), [](QWidget* window) { Click(window, "sBitBtn1"); });
    QTest::mouseClick(print, Qt::LeftButton);
    // The failed check shows its message, posts no command and keeps the page open.
    QCOMPARE(shown.host.messages.back(), std::string("Uwaga: Kwota za duża"));
    QVERIFY(shown.host.commands.empty());
    // The amount is reformatted even though the page stays.
    QCOMPARE(amount->text(), QStringLiteral("1 500,00"));

    Leave(shown);
    amount->setFocus(Qt::TabFocusReason);
    // Typing replaces the old "1 500,00", since the field then shows only 100.
    QTest::keyClicks(amount, QStringLiteral("100"));
    QCOMPARE(amount->text(), QStringLiteral("100"));
    // The question (K1 not ticked): Yes keeps the user on the page, No lets the page go.
    WhenShown(QStringLiteral("TForm2"), [](QWidget* window) {
        QVERIFY(window->findChild<QWidget*>(QStringLiteral("sBitBtn2"))->isVisible());
        Screenshot(window, QStringLiteral("window_TForm2_question"));
        // sBitBtn2 answers yes here, so no command is posted.
        Click(window, "sBitBtn2");
    });
    QTest::mouseClick(print, Qt::LeftButton);
    // On failure, the last message is shown.
    QVERIFY2(shown.host.commands.empty(), shown.host.messages.back().c_str());
    // sBitBtn3 answers no, so print-all is posted.
    WhenShown(QStringLiteral("TForm2"), [](QWidget* window) { Click(window, "sBitBtn3"); });
    QTest::mouseClick(print, Qt::LeftButton);
    // The command is posted only once every check has passed.
    QCOMPARE(shown.host.commands, std::vector<int>{pages::kCommandPrintAll});
    QCOMPARE(shown.host.messages.back(), std::string("Uwaga: Czy na pewno nie masz dzieci?"));
}

void PageViewTest::readOnlyPageOffersANewDeclaration() {
    ShownPage shown("page-ui", "wszystko");
    // MakeReadOnly disables the fields and adds the "Edytuj planszę" button as the last control.
    shown.view->MakeReadOnly();
    QVERIFY(!shown.Widget(ControlKind::Amount, "KWOTA")->isEnabled());
    QVERIFY(!shown.Widget(ControlKind::Radio, "R1")->isEnabled());
    const int last = static_cast<int>(shown.page.Controls().size()) - 1;
    auto* edit = qobject_cast<QPushButton*>(shown.view->WidgetOf(last));
    QVERIFY(edit != nullptr);
    QCOMPARE(edit->text(), Q("Edytuj planszę"));
    QCOMPARE(edit->cursor().shape(), Qt::PointingHandCursor);
    Screenshot(shown.view->Content(), QStringLiteral("page_wszystko_readonly"));
    // Declining with sBitBtn3 posts nothing; accepting with sBitBtn2 posts a new-declaration
    // command.
    WhenShown(QStringLiteral("TForm2"), [](QWidget* window) { Click(window, "sBitBtn3"); });
    QTest::mouseClick(edit, Qt::LeftButton);
    QVERIFY(shown.host.commands.empty());
    WhenShown(QStringLiteral("TForm2"), [](QWidget* window) { Click(window, "sBitBtn2"); });
    QTest::mouseClick(edit, Qt::LeftButton);
    QCOMPARE(shown.host.commands, std::vector<int>{pages::kCommandNewDeclaration});
}

void PageViewTest::linksAndHintsOpenTheirTargets() {
    ShownPage shown("page-ui", "wszystko");
    QStringList opened;
    std::vector<std::string> hints;
    // The test replaces the view's callbacks so it can record what links and hints would open.
    shown.view->onOpenLink = [&](const QString& target) { opened << target; };
    shown.view->onHint = [&](std::string_view text) { hints.emplace_back(text); };
    auto* link = shown.Widget(ControlKind::Link, "http://example.invalid/");
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(link, Qt::LeftButton);
    QCOMPARE(opened, QStringList{QStringLiteral("http://example.invalid/")});
    auto* hint = static_cast<QLabel*>(shown.Widget(ControlKind::Hint));
    QCOMPARE(hint->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    QVERIFY(hint->alignment() & Qt::AlignRight);
    QTest::mouseClick(hint, Qt::LeftButton);
    // The hint's text is handed over as written, with its {B} markup and a literal backslash-n.
    QCOMPARE(hints, std::vector<std::string>{Cp("{B}Tytuł\\nZwykły tekst")});
    // The HTML view shows its whole document without scroll bars.
    auto* html = qobject_cast<QTextBrowser*>(shown.Widget(ControlKind::Html));
    QVERIFY(html != nullptr);
    QVERIFY(html->height() > 20);
    // One pixel of rounding is allowed between the document's height and the widget's height.
    QVERIFY(html->document()->size().height() <= html->height() + 1);
    QVERIFY(html->toPlainText().contains(Q("łączem")));
    // The information panel keeps its colour; the group box shows its caption.
    QCOMPARE(shown.Widget(ControlKind::Panel)->palette().color(QPalette::Window), QColor(0xE0, 0xF0, 0xE0));
    QCOMPARE(static_cast<QGroupBox*>(shown.Widget(ControlKind::Group, "G1"))->title(), Q("Sposób rozliczenia"));
}

void PageViewTest::detachedViewNoLongerTouchesTheModel() {
    ShownPage shown("page-ui", "wszystko");
    auto* box = static_cast<QCheckBox*>(shown.Widget(ControlKind::Check, "K1"));
    // After Detach, the widgets stay on screen, but clicks no longer reach the page's controls.
    shown.view->Detach();
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(!shown.page.Controls()[static_cast<std::size_t>(shown.Index(ControlKind::Check, "K1"))].checked);
    // The page is stored and released while the detached view still exists; the view is destroyed
    // only afterwards.
    shown.page.StoreAndRelease(shown.parser);
    shown.view.reset();
}

}  // namespace zeznik::ui_test
