// The message window, the adding machine, the information window with its codes and
// rich text, the loading window, the pictures and the fonts.
#include "tests/pages_ui/WindowsTest.h"

#include <QFontInfo>
#include <QLabel>
#include <QProgressBar>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextDocument>

#include "pages/ui/Pictures.h"
#include "pages/ui/QtBridge.h"
#include "pages/ui/RtfDocument.h"
#include "pages/ui/waitsplash.h"
#include "platform/PictureResources.h"
#include "tests/pages_ui/UiTestSupport.h"
#include "wizard/ui/HintForm.h"

namespace zeznik::ui_test {

namespace {

// Builds the QString from UTF-8 bytes, so the expected texts with Polish letters compare as
// characters and not as Latin-1 bytes.
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// The character format in the middle of the document's nth block.
QTextCharFormat FormatOfBlock(const QTextDocument& document, int n) {
    // QTextCursor::charFormat gives the format of the character before the position, so a cursor
    // left at the block's start would read the end of the previous block. The length counts the
    // block separator, so "Tytuł" (length 6) is read at offset 3.
    const QTextBlock block = document.findBlockByNumber(n);
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + std::max(1, block.length() / 2));
    return cursor.charFormat();
}

}  // namespace

void WindowsTest::fontsResolveToInstalledFamilies() {
    struct Case {
        const char* face;
        const char* family;
    };
    for (const Case& c : {Case{"Calibri", "Carlito"}, Case{"Arial", "Liberation Sans"}, Case{"Tahoma", "DejaVu Sans"},
                          Case{"MS Sans Serif", "Liberation Sans"}}) {
        // QFontInfo reports the family that was actually matched, so this checks the substitutes
        // installed in main and not just the requested name.
        QCOMPARE(QFontInfo(QFont(QString::fromLatin1(c.face))).family(), QString::fromLatin1(c.family));
    }
    // Point sizes of the pages become the pixel sizes of a 96-dpi screen, 9 points at
    // least; a larger desktop font grows the texts below its size to it.
    QCOMPARE(pages::ui::ToQFont(pages::Font{}).pixelSize(), 12);
    // Points turn into pixels at 96/72: 12 points give 16 pixels, and the default Font above gives
    // 12 pixels, the 9-point floor.
    QCOMPARE(pages::ui::ToQFont(pages::Font{"Arial", 12}).pixelSize(), 16);
    // The application font is global, so it is kept here and put back at the end; otherwise the
    // larger font would leak into every later test.
    const QFont desktop = QApplication::font();
    QFont larger = desktop;
    larger.setPointSizeF(13.5);
    QApplication::setFont(larger);
    // 13.5 points are 18 pixels, which lifts the default and the 12-point font to 18, while 18
    // points (24 pixels) are already above it and stay.
    QCOMPARE(pages::ui::ToQFont(pages::Font{}).pixelSize(), 18);
    QCOMPARE(pages::ui::ToQFont(pages::Font{"Arial", 12}).pixelSize(), 18);
    QCOMPARE(pages::ui::ToQFont(pages::Font{"Arial", 18}).pixelSize(), 24);
    QApplication::setFont(desktop);
}

void WindowsTest::messageWindowForms() {
    // One window is reused for every Ask below, so each answer must also leave it ready for the
    // next call.
    wizard::ui::TForm2 window;
    QCOMPARE(window.size(), QSize(305, 177));
    for (const bool question : {false, true}) {
        for (const char* button : question ? std::initializer_list<const char*>{"sBitBtn2", "sBitBtn3"}
                                           : std::initializer_list<const char*>{"sBitBtn1"}) {
            // Ask returns only once the window is answered, so the checks and the click are set up
            // beforehand and run while the window is shown.
            WhenShown(QStringLiteral("TForm2"), [&](QWidget* shown) {
                QCOMPARE(window.sBitBtn1()->isVisible(), !question);
                QCOMPARE(window.sBitBtn2()->isVisible(), question);
                QCOMPARE(window.sBitBtn3()->isVisible(), question);
                // The text passed in is "Pierwsza\n\rDruga", so the label shows the carriage
                // return dropped.
                QCOMPARE(window.Label1()->text(), Q("Pierwsza\nDruga"));
                Click(shown, button);
            });
            const auto answer = window.Ask(Cp("Informacja"), "Pierwsza\n\rDruga", question);
            // Without a question only OK exists; with one, sBitBtn2 answers Yes and sBitBtn3
            // answers No.
            const auto expected = !question                                ? pages::PageHost::Answer::Ok
                                  : std::string_view(button) == "sBitBtn2" ? pages::PageHost::Answer::Yes
                                                                           : pages::PageHost::Answer::No;
            QCOMPARE(answer, expected);
            QCOMPARE(window.windowTitle(), Q("Informacja"));
        }
    }
    // Esc closes it without an answer.
    WhenShown(QStringLiteral("TForm2"), [](QWidget* shown) { QTest::keyClick(shown, Qt::Key_Escape); });
    // Esc gives Closed, which is distinct from No, so a caller can tell a dismissal from a
    // refusal.
    QCOMPARE(window.Ask("Uwaga", "x", true), pages::PageHost::Answer::Closed);
    // Enter answers with the button that has the focus: OK, Yes, or No after a Tab.
    struct KeyCase {
        bool question;
        bool tab;
        Qt::Key key;
        pages::PageHost::Answer answer;
    };
    // Focus starts on OK or Yes; one Tab moves it from Yes to No.
    for (const KeyCase& c : {KeyCase{false, false, Qt::Key_Return, pages::PageHost::Answer::Ok},
                             KeyCase{false, false, Qt::Key_Enter, pages::PageHost::Answer::Ok},
                             KeyCase{true, false, Qt::Key_Return, pages::PageHost::Answer::Yes},
                             KeyCase{true, true, Qt::Key_Return, pages::PageHost::Answer::No}}) {
        // The callback holds c by reference, which is fine because it runs during the Ask on the
        // next line, inside the same loop pass.
        WhenShown(QStringLiteral("TForm2"), [&c](QWidget*) {
            if (c.tab) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTest::keyClick(QApplication::focusWidget(), c.key);
        });
        QCOMPARE(window.Ask("Uwaga", "x", c.question), c.answer);
    }
}

void WindowsTest::messageWindowGrowsForLongTexts() {
    wizard::ui::TForm2 window;
    // The replace question of "Zapisz jako PDF" with a long folder and three files.
    const std::string text =
        Cp("W katalogu /home/uzytkownik/Dokumenty/Zeznania podatkowe/2016/Kowalscy są już pliki:\n"
           "Kowalski_Jan_PIT-37.pdf\nKowalski_Jan_PIT-O.pdf\nKowalska_Anna_PIT-38.pdf\nCzy chcesz je zastąpić?");
    // The geometries are read inside the callback, while the window is laid out for this text, and
    // are checked only after Ask returns.
    QRect label;
    QRect needed;
    QRect yes;
    WhenShown(QStringLiteral("TForm2"), [&](QWidget* shown) {
        label = window.Label1()->geometry();
        // The text is measured at the label's own width and an unbounded height, with the label's
        // flags, so the result is the height the wrapped text really needs.
        needed = QFontMetrics(window.Label1()->font())
                     .boundingRect(QRect(0, 0, label.width(), 10000), Qt::AlignCenter | Qt::TextWordWrap,
                                   window.Label1()->text());
        yes = window.sBitBtn2()->geometry();
        Screenshot(shown, QStringLiteral("window_TForm2_long"));
        // Return goes to the focused Yes button, which is why the answer below is Yes.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    QCOMPARE(window.Ask("Uwaga", text, true), pages::PageHost::Answer::Yes);
    QVERIFY2(needed.height() <= label.height(),
             qPrintable(QStringLiteral("%1 > %2").arg(needed.height()).arg(label.height())));
    QVERIFY(needed.width() <= label.width());
    QVERIFY(yes.top() >= label.bottom());
    QVERIFY(yes.bottom() < window.height());
    // A short text keeps the window's own size.
    WhenShown(QStringLiteral("TForm2"), [](QWidget*) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); });
    // Ask runs again with a short text to show that the growth is not kept from the long question.
    window.Ask("Uwaga", "Krótko.", false);
    QCOMPARE(window.size(), QSize(305, 177));
}

void WindowsTest::pageTextKeepsAmountsTogether() {
    // Spaces inside an amount and before "zł" become no-break spaces, so a wrapped line cannot
    // split "1 990,86 zł", while "2 osoby" and the space after the colon stay ordinary.
    QCOMPARE(pages::ui::PageDisplayText(Cp("Do zwrotu: 1 990,86 zł, 2 osoby, 12 345 678,00 zł")),
             Q("Do zwrotu: 1\u00A0990,86\u00A0zł, 2 osoby, 12\u00A0345\u00A0678,00\u00A0zł"));
}

void WindowsTest::addingMachineRewritesCells_data() {
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("ticks");
    // Ticks are ten-thousandths: 0,12 is 1200 and 12 is 120000. The two ties show half-to-even
    // rounding at the second decimal: 0,125 goes down to 0,12 and 0,375 goes up to 0,38.
    QTest::newRow("tie down to even") << "0,125"
                                      << "0,12" << qint64{1200};
    QTest::newRow("tie up to even") << "0,375"
                                    << "0,38" << qint64{3800};
    // Only the comma separates decimals; a full stop or a second comma turns the whole cell into
    // zero and does not keep part of it.
    QTest::newRow("full stop does not read") << "1.5"
                                             << "0,00" << qint64{0};
    QTest::newRow("whole number") << "12"
                                  << "12,00" << qint64{120000};
    QTest::newRow("garbage") << "1,2,3"
                             << "0,00" << qint64{0};
    QTest::newRow("negative") << "-0,5"
                              << "-0,50" << qint64{-5000};
}

void WindowsTest::addingMachineRewritesCells() {
    QFETCH(QString, cell);
    QFETCH(QString, text);
    QFETCH(qint64, ticks);
    // A single rewrite gives both the shown text and the amount, so the two cannot disagree.
    const wizard::ui::SheetCell rewritten = wizard::ui::RewriteSheetCell(pages::ui::FromQt(cell));
    QCOMPARE(QString::fromStdString(rewritten.text), text);
    QCOMPARE(rewritten.amount.ticks, ticks);
}

void WindowsTest::addingMachineShowsTheSheet() {
    wizard::ui::TForm7 machine;
    machine.Sheet.key = "K";
    // Row 0 holds a number and row 3 holds text with a decimal comma; both count in the sum, 2,50
    // + 1,25 = 3,75.
    machine.Sheet.rows[0] = TEstRow{Value::Double(2.5), Cp("Odsetki")};
    machine.Sheet.rows[3] = TEstRow{Value::Text("1,25"), "Inne"};
    WhenShown(QStringLiteral("TForm7"), [&](QWidget* shown) {
        QTableWidget* grid = machine.StringGrid1();
        QCOMPARE(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Opis"));
        QCOMPARE(grid->horizontalHeaderItem(1)->text(), Q("Wartość"));
        QCOMPARE(grid->item(0, 0)->text(), Q("Odsetki"));
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("2,50"));
        // A row that is never set shows as 0,00 and not as an empty cell.
        QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("0,00"));
        QCOMPARE(machine.Label1()->text(), Q("SUMA: 3,75zł"));
        QCOMPARE(grid->currentRow(), 0);
        QCOMPARE(grid->currentColumn(), 0);
        // Typing into a value cell takes digits and separators only; Tab recomputes.
        grid->setCurrentCell(1, 1);
        QTest::keyClick(grid, Qt::Key_F2);
        // The cell editor may be focused inside the viewport or on the grid itself, so both places
        // are tried.
        QWidget* editor = grid->viewport()->focusWidget() ? grid->viewport()->focusWidget() : grid->focusWidget();
        QVERIFY(editor != nullptr);
        // The x is refused, so the cell gets "10,5", which shows as 10,50; the sum becomes 2,50 +
        // 10,50 + 1,25 = 14,25.
        QTest::keyClicks(editor, QStringLiteral("1x0,5"));
        QTest::keyClick(editor, Qt::Key_Tab);
        QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("10,50"));
        QCOMPARE(machine.Label1()->text(), Q("SUMA: 14,25zł"));
        Click(shown, "OkButton");
    });
    // Edit returns true after OK and writes the grid back into Sheet: the edited row, the
    // untouched text row read as 1.25, and the names.
    QVERIFY(machine.Edit());
    QCOMPARE(machine.Sheet.rows[1].value.ToDouble(), 10.5);
    QCOMPARE(machine.Sheet.rows[3].value.ToDouble(), 1.25);
    QCOMPARE(machine.Sheet.rows[0].name, Cp("Odsetki"));
}

void WindowsTest::addingMachineByKeyboard() {
    // Typed, then Tab through the cells: past the last one Tab reaches OK, and Enter
    // presses it.
    wizard::ui::TForm7 machine;
    machine.Sheet.key = "K";
    bool okFocused = false;
    WhenShown(QStringLiteral("TForm7"), [&](QWidget*) {
        // Focus starts on the first row's description, so one Tab reaches its value.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // the value of the first row
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12,5"));
        // The 19 Tabs depend on how many cells the grid has; a change in its rows or columns
        // changes the count needed to reach OK.
        for (int cell = 0; cell < 19; ++cell)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Focus is recorded while the window is open, because it moves once the window closes.
        okFocused = QApplication::focusWidget() == machine.OkButton();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    QVERIFY(machine.Edit());
    QVERIFY(okFocused);
    QCOMPARE(machine.Sheet.rows[0].value.ToDouble(), 12.5);
    QCOMPARE(machine.Label1()->text(), Q("SUMA: 12,50zł"));
}

void WindowsTest::infoTextCodes_data() {
    QTest::addColumn<QString>("text");
    // A line with no size code is 8 points.
    QTest::addColumn<QStringList>("lines");  // text|B|I|U|points
    // The escaped \n in the text (a backslash and an n) splits it, and the new line starts plain
    // again.
    QTest::newRow("bold title") << "{B}Title\\nplain" << QStringList{"Title|1|0|0|8", "plain|0|0|0|8"};
    QTest::newRow("size and italic") << "{14}{I}x" << QStringList{"x|0|1|0|14"};
    // A code that is not a number is dropped and changes nothing.
    QTest::newRow("not a size") << "{big}x" << QStringList{"x|0|0|0|8"};
    QTest::newRow("lower case code") << "{b}x" << QStringList{"x|1|0|0|8"};
    // A code anywhere sets the style of its whole line and is cut out, leaving both spaces around
    // it; a repeated code does not toggle the style off.
    QTest::newRow("repeated group") << "a {B} b {B} c" << QStringList{"a  b  c|1|0|0|8"};
    // The caret also splits a line, and formatting resets after it.
    QTest::newRow("caret splits") << "{U}a^b" << QStringList{"a|0|0|1|8", "b|0|0|0|8"};
    // An unclosed brace stays in the text as written.
    QTest::newRow("open brace only") << "{B}x {y" << QStringList{"x {y|1|0|0|8"};
}

void WindowsTest::infoTextCodes() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QStringList got;
    for (const wizard::ui::InfoLine& line : wizard::ui::ParseInfoText(pages::ui::FromQt(text))) {
        // Each line is flattened into the same pipe form as the data, so a mismatch shows as
        // readable strings; the flags print as 0 or 1.
        got << QStringLiteral("%1|%2|%3|%4|%5")
                   .arg(pages::ui::ToQt(line.text))
                   .arg(int{line.bold})
                   .arg(int{line.italic})
                   .arg(int{line.underline})
                   .arg(line.points);
    }
    QCOMPARE(got, lines);
}

void WindowsTest::infoWindowShowsTextAndRtf() {
    FixtureCopy copy("page-ui");
    wizard::ui::TForm3 window;
    QCOMPARE(window.size(), QSize(591, 426));
    window.ShowInfoText(Cp("{B}Tytuł\\nZwykły tekst"), copy.Folder());
    QTextDocument& document = *window.Box()->document();
    // The escaped \n yields two blocks, and only the first is bold.
    QCOMPARE(document.blockCount(), 2);
    QCOMPARE(document.findBlockByNumber(0).text(), Q("Tytuł"));
    QVERIFY(FormatOfBlock(document, 0).font().bold());
    QVERIFY(!FormatOfBlock(document, 1).font().bold());
    window.SetTitle(Q("Więcej informacji"));
    window.show();
    Screenshot(&window, QStringLiteral("window_TForm3_text"));
    window.hide();
    // A text naming an RTF file shows the file of the Dane folder.
    window.ShowInfoText("pomoc.rtf", copy.Folder());
    QCOMPARE(document.findBlockByNumber(0).text(), QStringLiteral("Pomoc"));
    // The centring comes from the RTF file itself.
    QCOMPARE(document.findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    window.show();
    Screenshot(&window, QStringLiteral("window_TForm3_rtf"));
    window.hide();
    // A missing file throws instead of showing an empty window.
    QVERIFY_THROWS_EXCEPTION(EngineError, window.ShowInfoText("brak.rtf", copy.Folder()));
    // The licence, from the program folder.
    WhenShown(QStringLiteral("TForm3"), [](QWidget* shown) {
        // The widget is cast to TForm3 because WhenShown matched that class name.
        auto& form = static_cast<wizard::ui::TForm3&>(*shown);
        QCOMPARE(form.lbl1()->text(), QStringLiteral("Umowa licencyjna"));
        QVERIFY(form.Box()->toPlainText().startsWith(QStringLiteral("Umowa licencyjna\n")));
        QVERIFY(form.Box()->toPlainText().contains(Q("Treść umowy.")));
        QTest::keyClick(shown, Qt::Key_Escape);
    });
    // ShowLicence returns only after the Esc in the callback closes the window.
    wizard::ui::ShowLicence(nullptr, copy.Folder());
}

void WindowsTest::rtfDocumentFormats() {
    QTextDocument document;
    pages::ui::FillRtfDocument(
        document, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\b Gruby\\b0\\par \\i\\fs32 Du\\'bfy kursyw\\u261?\\i0\\par}");
    QCOMPARE(document.blockCount(), 2);
    QCOMPARE(document.findBlockByNumber(0).text(), QStringLiteral("Gruby"));
    QCOMPARE(document.findBlockByNumber(1).text(), Q("Duży kursywą"));
    QVERIFY(FormatOfBlock(document, 0).font().bold());
    const QFont second = FormatOfBlock(document, 1).font();
    QVERIFY(second.italic());
    QVERIFY(!second.bold());
    QCOMPARE(second.pixelSize(), 21);  // 16 points at 96 dpi
}

void WindowsTest::loadingWindowAndPictures() {
    pages::ui::TForm17 wait;
    QCOMPARE(wait.size(), QSize(353, 89));
    // Start shows the window at once.
    wait.Start(200);
    QVERIFY(wait.isVisible());
    QVERIFY(wait.windowFlags() & Qt::WindowStaysOnTopHint);
    // Advance puts its first value into the bar: 100 of 200 shows as 100.
    wait.Advance(100, 200);
    QCOMPARE(wait.ProgressBar()->value(), 100);
    Screenshot(&wait, QStringLiteral("window_TForm17"));
    wait.hide();

    struct Case {
        const char* name;
        QSize size;
    };
    // Each background has the size of the window it fills: 305×177 is TForm2, 591×426 is TForm3
    // and 353×89 is TForm17.
    for (const Case& c : {Case{"LITTLE_INFO_BG", {305, 177}}, Case{"INFO_BG", {591, 426}}, Case{"SUMATOR", {249, 377}},
                          Case{"OPP_BG", {645, 500}}, Case{"EDIT_US_BG", {468, 344}}, Case{"LOADING", {353, 89}},
                          Case{"CLOSE_BTN", {34, 34}}}) {
        QCOMPARE(platform::PictureResource(QString::fromLatin1(c.name)).size(), c.size);
    }
    QLabel label;
    // The picture is found by name and type together; the same name with JPG below gives no
    // pixmap.
    pages::ui::LoadPictureResource(&label, QStringLiteral("LOADING"), QStringLiteral("PNG"));
    QCOMPARE(label.pixmap().size(), QSize(353, 89));
    // The dark left-panel colour is the backgrounds' colour.
    const QColor top = label.pixmap().toImage().pixelColor(100, 1);
    // Each channel may differ by one from 79, 79, 81.
    QVERIFY(qAbs(top.red() - 79) <= 1 && qAbs(top.green() - 79) <= 1 && qAbs(top.blue() - 81) <= 1);
    QLabel other;
    pages::ui::LoadPictureResource(&other, QStringLiteral("LOADING"), QStringLiteral("JPG"));
    QVERIFY(other.pixmap().isNull());
    // An unknown name gives a null picture rather than an error.
    QVERIFY(platform::PictureResource(QStringLiteral("NO_SUCH_PICTURE")).isNull());
}

}  // namespace zeznik::ui_test
