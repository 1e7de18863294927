// The filings window driven as a person does: keys to move in the list, clicks on its
// buttons, which ask the outputs to fetch a receipt or save it as PDF.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "efiling/core/FilingRecords.h"
#include "efiling/core/GatewayFiling.h"
#include "efiling/core/GatewayStatus.h"
#include "efiling/ui/FilingsWindow.h"
#include "tests/support/TestSupport.h"

namespace zeznik::efiling {
namespace {

// Answers requestUPO from a script; counts the questions.
class ReceiptTransport : public GatewayTransport {
public:
    // Counts every Post call; the test expects exactly one after the fetch click, so a repeated
    // request would show up.
    int questions = 0;
    // Every call must be requestUPO. It answers status 200 with an escaped receipt for reference
    // r-2, which is the pending filing's reference, so the fetch completes that filing.
    std::string Post(const std::string&, const SoapRequest& request) override {
        ++questions;
        EXPECT_EQ(request.action, "urn:requestUPO");
        return "<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body>"
               "<b:requestUPOResponse xmlns:b=\"https://bramka.e-deklaracje.mf.gov.pl/xsd\">"
               "<b:upo>&lt;Potwierdzenie&gt;&lt;NumerReferencyjny&gt;r-2&lt;/NumerReferencyjny&gt;"
               "&lt;DataWplyniecia&gt;2017-03-02T09:00:00&lt;/DataWplyniecia&gt;&lt;/Potwierdzenie&gt;</b:upo>"
               "<b:status>200</b:status><b:statusOpis>ok</b:statusOpis></b:requestUPOResponse></e:Body></e:Envelope>";
    }
    // Does nothing, so any wait between questions costs the test no time.
    void Pause(std::chrono::milliseconds) override {}
};

// Creates the screenshot folder if it is missing, then saves the widget's current image as
// name.png.
void Screenshot(QWidget& widget, const QString& name) {
    QDir().mkpath(QStringLiteral(ZEZNIK_SCREENSHOT_DIR));
    widget.grab().save(QStringLiteral(ZEZNIK_SCREENSHOT_DIR) + '/' + name + QStringLiteral(".png"));
}

// Returns an empty string for a cell with no item, so a missing cell fails the comparison instead
// of dereferencing null.
std::string Cell(const QTableWidget& table, int row, int column) {
    return table.item(row, column) ? table.item(row, column)->text().toStdString() : std::string();
}

TEST(FilingsWindow, ListsTheFilingsAndAsksTheOutputsToAct) {
    const zeznik::test::TempFolder folder;
    const std::filesystem::path declaration = folder.Path() / "zeznanie.dpit";
    const ReturnDocument pit37{"PIT-37", 1, "<Deklaracja>\r\n"};
    const ReturnDocument pit38m{"PIT-38M", 1, "<Deklaracja>\r\n"};
    // The clock is fixed, so every status and record gets the same time and the table is the same
    // on every run.
    const FilingStore store(declaration, [] { return std::string("2017-03-01T10:15:00.000Z"); });
    // The accepted filing ends at 200 with a stored receipt, while the pending one stays at 301
    // without one. These are the two states whose buttons differ.
    FilingRecord accepted = store.Create("https://127.0.0.1/", pit37, Signer::Taxpayer);
    accepted.referenceNumber = "r-1";
    store.AddStatus(accepted, 301, "w toku");
    store.AddStatus(accepted, 200, "ok");
    store.StoreUpo(accepted, "<Potwierdzenie><NumerReferencyjny>r-1</NumerReferencyjny></Potwierdzenie>");
    FilingRecord pending = store.Create("https://127.0.0.1/", pit38m, Signer::Spouse);
    pending.referenceNumber = "r-2";
    store.AddStatus(pending, 301, "w toku");

    // The outputs' part, played here by the core itself: the window only asks.
    ReceiptTransport transport;
    std::vector<std::string> fetched, saved;
    // Null until the window exists; the fetch action reads it only on a click, which comes after
    // the window's address is set below.
    ui::FilingsWindow* shown = nullptr;
    ui::FilingActions actions;
    actions.fetchReceipt = [&](const std::string& id) {
        fetched.push_back(id);
        // Fetches through the scripted transport, then shows the outcome's message on the window's
        // status line.
        shown->ShowStatus(QString::fromStdString(FetchReceipt(store, id, GatewaySettings{}, transport).message));
    };
    actions.saveReceiptPdf = [&](const std::string& id) { saved.push_back(id); };
    ui::FilingsWindow window(nullptr, declaration, actions);
    shown = &window;
    window.show();
    // Key clicks reach the table only once the window is active, so the test stops here if it
    // never becomes active.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTableWidget& table = *window.Table();
    // Rows follow creation order: row 0 is the older PIT-37 and row 1 the newer PIT-38M.
    ASSERT_EQ(table.rowCount(), 2);
    EXPECT_EQ(Cell(table, 0, 1), "PIT-37");
    EXPECT_EQ(Cell(table, 1, 1), "PIT-38M, małżonek");  // the spouse's own return, told apart
    EXPECT_EQ(Cell(table, 0, 2), "r-1");
    EXPECT_EQ(Cell(table, 0, 3), "200: " + StatusMeaning(200));
    EXPECT_EQ(Cell(table, 1, 3), "301: " + StatusMeaning(301));
    EXPECT_EQ(Cell(table, 1, 4), "brak");
    // The newest filing is selected: its receipt can be fetched, not yet saved.
    EXPECT_TRUE(window.FetchButton()->isEnabled());
    EXPECT_FALSE(window.PdfButton()->isEnabled());
    Screenshot(window, QStringLiteral("filings-window"));

    // Up selects row 0, the accepted filing that already holds a receipt, so fetching is disabled
    // and saving as PDF is enabled.
    QTest::keyClick(&table, Qt::Key_Up);
    EXPECT_FALSE(window.FetchButton()->isEnabled());
    ASSERT_TRUE(window.PdfButton()->isEnabled());
    QTest::mouseClick(window.PdfButton(), Qt::LeftButton);
    EXPECT_EQ(saved, std::vector<std::string>{accepted.id});

    // Down returns to row 1, the pending filing.
    QTest::keyClick(&table, Qt::Key_Down);
    ASSERT_TRUE(window.FetchButton()->isEnabled());
    QTest::mouseClick(window.FetchButton(), Qt::LeftButton);
    EXPECT_EQ(fetched, std::vector<std::string>{pending.id});
    EXPECT_EQ(transport.questions, 1);
    // After the fetch the table is reread from the store: row 1 now shows 200, and its receipt
    // column changes.
    EXPECT_EQ(Cell(table, 1, 3), "200: " + StatusMeaning(200));
    EXPECT_EQ(Cell(table, 1, 4), "jest");
    EXPECT_NE(window.StatusLine()->text().toStdString().find("Zeznanie przyjęte"), std::string::npos);
    EXPECT_TRUE(window.PdfButton()->isEnabled());
    Screenshot(window, QStringLiteral("filings-window-fetched"));

    // Escape on the window hides it.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace zeznik::efiling
