// The filings window driven as a person does: keys to move in the list, clicks on its
// buttons; a receipt fetched through a scripted transport (no network) and saved as PDF.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "efiling/core/FilingRecords.h"
#include "efiling/core/GatewayStatus.h"
#include "efiling/ui/FilingsWindow.h"
#include "tests/support/TestSupport.h"

namespace zeznik::efiling {
namespace {

// Answers requestUPO from a script; counts the questions.
class ReceiptTransport : public GatewayTransport {
public:
    int questions = 0;
    std::string Post(const std::string&, const SoapRequest& request) override {
        ++questions;
        EXPECT_EQ(request.action, "urn:requestUPO");
        return "<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body>"
               "<b:requestUPOResponse xmlns:b=\"https://bramka.e-deklaracje.mf.gov.pl/xsd\">"
               "<b:upo>&lt;Potwierdzenie&gt;&lt;NumerReferencyjny&gt;r-2&lt;/NumerReferencyjny&gt;"
               "&lt;DataWplyniecia&gt;2017-03-02T09:00:00&lt;/DataWplyniecia&gt;&lt;/Potwierdzenie&gt;</b:upo>"
               "<b:status>200</b:status><b:statusOpis>ok</b:statusOpis></b:requestUPOResponse></e:Body></e:Envelope>";
    }
    void Pause(std::chrono::milliseconds) override {}
};

void Screenshot(QWidget& widget, const QString& name) {
    QDir().mkpath(QStringLiteral(ZEZNIK_SCREENSHOT_DIR));
    widget.grab().save(QStringLiteral(ZEZNIK_SCREENSHOT_DIR) + '/' + name + QStringLiteral(".png"));
}

std::string Cell(const QTableWidget& table, int row, int column) {
    return table.item(row, column) ? table.item(row, column)->text().toStdString() : std::string();
}

TEST(FilingsWindow, ListsTheFilingsFetchesAMissingReceiptAndSavesItAsPdf) {
    const zeznik::test::TempFolder folder;
    const std::filesystem::path declaration = folder.Path() / "zeznanie.dpit";
    const char* document =
        "<Deklaracja><Naglowek><KodFormularza>PIT-37</KodFormularza>"
        "<CelZlozenia poz=\"P_10\">1</CelZlozenia></Naglowek></Deklaracja>";
    const FilingStore store(declaration, [] { return std::string("2017-03-01T10:15:00.000Z"); });
    FilingRecord accepted = store.Create("https://127.0.0.1/", document);
    accepted.referenceNumber = "r-1";
    store.AddStatus(accepted, 301, "w toku");
    store.AddStatus(accepted, 200, "ok");
    store.StoreUpo(accepted, "<Potwierdzenie><NumerReferencyjny>r-1</NumerReferencyjny></Potwierdzenie>");
    FilingRecord pending = store.Create("https://127.0.0.1/", document);
    pending.referenceNumber = "r-2";
    store.AddStatus(pending, 301, "w toku");

    ReceiptTransport transport;
    GatewaySettings settings;
    ui::FilingsWindow window(nullptr, declaration, settings, &transport);
    const std::filesystem::path pdf = folder.Path() / "upo.pdf";
    QString suggested;
    window.SetPathQuestion([&](QWidget*, const QString& proposal) {
        suggested = proposal;
        return QString::fromStdString(pdf.string());
    });
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTableWidget& table = *window.Table();
    ASSERT_EQ(table.rowCount(), 2);
    EXPECT_EQ(Cell(table, 0, 1), "PIT-37");
    EXPECT_EQ(Cell(table, 0, 2), "r-1");
    EXPECT_EQ(Cell(table, 0, 3), "200: " + StatusMeaning(200));
    EXPECT_EQ(Cell(table, 1, 3), "301: " + StatusMeaning(301));
    EXPECT_EQ(Cell(table, 1, 4), "brak");
    // The newest filing is selected: its receipt can be fetched, not yet saved.
    EXPECT_TRUE(window.FetchButton()->isEnabled());
    EXPECT_FALSE(window.PdfButton()->isEnabled());
    Screenshot(window, QStringLiteral("filings-window"));

    QTest::keyClick(&table, Qt::Key_Up);
    EXPECT_FALSE(window.FetchButton()->isEnabled());
    ASSERT_TRUE(window.PdfButton()->isEnabled());
    QTest::mouseClick(window.PdfButton(), Qt::LeftButton);
    EXPECT_TRUE(suggested.endsWith(QStringLiteral("UPO-r-1.pdf"))) << suggested.toStdString();
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const zeznik::test::ProgramRun text = zeznik::test::RunProgram("pdftotext", {pdf.string(), "-"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("Urzędowe poświadczenie odbioru (UPO)"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("NumerReferencyjny"), std::string::npos) << text.out;

    QTest::keyClick(&table, Qt::Key_Down);
    ASSERT_TRUE(window.FetchButton()->isEnabled());
    QTest::mouseClick(window.FetchButton(), Qt::LeftButton);
    EXPECT_EQ(transport.questions, 1);
    EXPECT_EQ(Cell(table, 1, 3), "200: " + StatusMeaning(200));
    EXPECT_EQ(Cell(table, 1, 4), "jest");
    EXPECT_NE(window.StatusLine()->text().toStdString().find("Zeznanie przyjęte"), std::string::npos);
    EXPECT_TRUE(store.Find(pending.id)->hasUpo);
    EXPECT_TRUE(window.PdfButton()->isEnabled());
    Screenshot(window, QStringLiteral("filings-window-fetched"));

    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

// Answers the modal windows as they come: the production question with the given
// button (by a click), a message with OK (by a click), the filings window with Escape.
class ModalAnswerer {
public:
    explicit ModalAnswerer(QMessageBox::StandardButton production) : production_(production) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
        timer_.start(50);
    }
    std::vector<std::string> seen;  // window title: text

private:
    void Answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal == last_) return;
        last_ = modal;
        // No window manager activates the new window here.
        QApplication::setActiveWindow(modal);
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen.push_back(box->windowTitle().toStdString() + ": " + box->text().toStdString());
            const bool question = box->button(QMessageBox::Yes) != nullptr;
            if (question) Screenshot(*box, QStringLiteral("filing-production-question"));
            QTest::mouseClick(box->button(question ? production_ : QMessageBox::Ok), Qt::LeftButton);
        } else if (auto* window = qobject_cast<ui::FilingsWindow*>(modal)) {
            seen.push_back("filings " + std::to_string(window->Table()->rowCount()));
            QTest::keyClick(window, Qt::Key_Escape);
        }
    }
    QMessageBox::StandardButton production_;
    QTimer timer_;
    QWidget* last_ = nullptr;
};

// Answers sendUnsignDocument and requestUPO; counts the requests.
class AcceptingTransport : public GatewayTransport {
public:
    int requests = 0;
    std::string Post(const std::string&, const SoapRequest& request) override {
        ++requests;
        const bool send = request.action == "urn:sendUnsignDocument";
        const std::string operation = send ? "sendUnsignDocument" : "requestUPO";
        const std::string content = send ? "<b:refId>r-9</b:refId><b:status>301</b:status>"
                                         : "<b:upo>&lt;Potwierdzenie/&gt;</b:upo><b:status>200</b:status>";
        return "<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body><b:" + operation +
               "Response xmlns:b=\"https://bramka.e-deklaracje.mf.gov.pl/xsd\">" + content +
               "<b:statusOpis>ok</b:statusOpis></b:" + operation + "Response></e:Body></e:Envelope>";
    }
    void Pause(std::chrono::milliseconds) override {}
};

TEST(FilingsWindow, TheWizardsFilingAsksBeforeProductionAndShowsTheOutcome) {
    const zeznik::test::TempFolder folder;
    const std::filesystem::path declaration = folder.Path() / "zeznanie.dpit";
    const std::string xml =
        "<data>\r\n<Deklaracja><Naglowek><KodFormularza>PIT-37</KodFormularza></Naglowek>\r\n</Deklaracja>\r\n"
        "</data>\r\n";
    const AuthorisationData authorisation{"44051401359", "Jan", "Kowalski", "1944-05-14", "100.00"};
    GatewaySettings settings;
    settings.address = std::string(kProductionGateway);

    {
        AcceptingTransport transport;
        const ModalAnswerer answerer(QMessageBox::No);
        const FilingOutcome outcome =
            ui::FileWithGateway(nullptr, declaration, xml, authorisation, settings, transport);
        EXPECT_EQ(outcome.result, FilingOutcome::Result::NotSent);
        EXPECT_EQ(transport.requests, 0);
        ASSERT_EQ(answerer.seen.size(), 2u);
        EXPECT_NE(answerer.seen[0].find("bramka.e-deklaracje.mf.gov.pl"), std::string::npos) << answerer.seen[0];
        EXPECT_EQ(answerer.seen[1].rfind("Uwaga: Nie wysłano", 0), 0u) << answerer.seen[1];
    }
    {
        AcceptingTransport transport;
        const ModalAnswerer answerer(QMessageBox::Yes);
        const FilingOutcome outcome =
            ui::FileWithGateway(nullptr, declaration, xml, authorisation, settings, transport);
        EXPECT_EQ(outcome.result, FilingOutcome::Result::Accepted) << outcome.message;
        EXPECT_EQ(transport.requests, 2);
        ASSERT_EQ(answerer.seen.size(), 3u);
        EXPECT_EQ(answerer.seen[1].rfind("Informacja: Zeznanie przyjęte", 0), 0u) << answerer.seen[1];
        EXPECT_EQ(answerer.seen[2], "filings 1");
    }
}

}  // namespace
}  // namespace zeznik::efiling
