// Filing a household's returns with the gateway from the main window, as a person does:
// the "Plik" menu item and the page's button, against the local mock gateway over TLS.
// The signers' data are typed into the window that asks for them; the wait for a
// receipt is left to run or cancelled with a click.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "efiling/net/GatewayTransport.h"
#include "efiling/ui/FilingsWindow.h"
#include "engine/CodePage.h"
#include "pages/ui/FrameDef_view.h"
#include "pages/ui/Pictures.h"
#include "pages/ui/QtMeasurer.h"
#include "tests/efiling/EfilingTestSupport.h"
#include "tests/support/TestSupport.h"
#include "wizard/ui/FilingDialogs.h"
#include "wizard/ui/ProgramOutputs.h"
#include "wizard/ui/glowna_window.h"

namespace zeznik::wizard::ui {
namespace {

using efiling::test::MockGateway;

const std::string kDemo = ZEZNIK_DEMO_FOLDER "/";
const char* const kHousehold = ZEZNIK_DEMO_SOURCE "/examples/11-rodzina-akcje-dziecko-od-czerwca.dpit";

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

// Clicks into a field, selects what it holds and types the text over it.
void Retype(QLineEdit* edit, const QString& text) {
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(3, edit->height() / 2));
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

// Answers the modal windows of a filing as they come: message windows with their OK,
// the authorisation window with the next signer's data, the receipt wait as told, the
// filings window with a look and Escape.
class FilingAnswerer {
public:
    explicit FilingAnswerer(std::vector<std::vector<QString>> signers, int cancelWaitAt = 0)
        : signers_(std::move(signers)), cancelWaitAt_(cancelWaitAt) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start(20);
    }
    std::vector<QString> messages;
    std::vector<QString> prompts;  // the first line of each authorisation window
    int waits = 0;
    int filingsRows = -1;

private:
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (busy_ || !modal || !modal->isVisible()) return;
        busy_ = true;
        QApplication::setActiveWindow(modal);
        if (auto* dialog = qobject_cast<AuthorisationDialog*>(modal)) {
            prompts.push_back(dialog->findChild<QLabel*>()->text());
            const std::vector<QString> data = signers_.at(prompts.size() - 1);
            const QList<QLineEdit*> edits = dialog->findChildren<QLineEdit*>();
            for (int i = 0; i < edits.size() && i < static_cast<int>(data.size()); ++i)
                Retype(edits[i], data[static_cast<std::size_t>(i)]);
            if (prompts.size() == 1) Screenshot(dialog, QStringLiteral("filing-authorisation"));
            QTest::keyClick(edits.back(), Qt::Key_Return);
        } else if (auto* wait = qobject_cast<QProgressDialog*>(modal)) {
            // A new wait may live where the last one did: it is told apart by a mark.
            if (!wait->property("seen").toBool()) {
                wait->setProperty("seen", true);
                ++waits;
                if (waits == 1) Screenshot(wait, QStringLiteral("filing-receipt-wait"));
                if (waits == cancelWaitAt_) QTest::mouseClick(wait->findChild<QPushButton*>(), Qt::LeftButton);
            }
        } else if (auto* filings = qobject_cast<efiling::ui::FilingsWindow*>(modal)) {
            filingsRows = filings->Table()->rowCount();
            Screenshot(filings, QStringLiteral("filing-household-records"));
            QTest::keyClick(filings, Qt::Key_Escape);
        } else if (modal->objectName() == QStringLiteral("TForm2")) {
            messages.push_back(modal->windowTitle() + QStringLiteral(": ") +
                               modal->findChild<QLabel*>(QStringLiteral("Label1"))->text());
            auto* ok = modal->findChild<QWidget*>(QStringLiteral("sBitBtn1"));
            QTest::mouseClick(ok->isVisible() ? ok : modal->findChild<QWidget*>(QStringLiteral("sBitBtn3")),
                              Qt::LeftButton);
        } else {
            ADD_FAILURE() << "unexpected window " << modal->metaObject()->className();
            if (auto* other = qobject_cast<QDialog*>(modal)) other->reject();
        }
        busy_ = false;
    }
    std::vector<std::vector<QString>> signers_;
    int cancelWaitAt_;
    QTimer timer_;
    bool busy_ = false;
};

const std::vector<QString> kTaxpayer = {QStringLiteral("44051401359"), QStringLiteral("Jan"), QStringLiteral("Nowak"),
                                        QStringLiteral("14-05-1944"), QStringLiteral("52345,67")};
const std::vector<QString> kSpouse = {QStringLiteral("12345678903"), QStringLiteral("Anna"), QStringLiteral("Nowak"),
                                      QStringLiteral("03-05-1912"), QStringLiteral("1000")};

// The household's declaration (PIT-37, PIT-38 and the spouse's PIT-38) opened in the
// main window, whose outputs file with the mock gateway.
class GatewayWindow : public ::testing::Test {
protected:
    void Open(const MockGateway& gateway) {
        transport.AddTrustedAuthorities(gateway.Authority());
        outputs = std::make_unique<ProgramOutputs>(
            std::make_unique<SilentPing>(), OutputsSettings{.versionText = "1.0.1.1",
                                                            .gatewayAddress = gateway.Address(),
                                                            .gatewayTestDouble = true,
                                                            .gatewayFirstPause = std::chrono::milliseconds(300)});
        outputs->Declaration().SetGatewayTransport(&transport);
        window = std::make_unique<TForm1>(kDemo, "1.0.1.1", measurer, outputs.get());
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        std::filesystem::copy_file(kHousehold, declaration);
        window->Start(QString::fromStdString(declaration.string()));
        Settle();
    }
    void Activate() {
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    const std::vector<efiling::FilingOutcome>& Filings() { return outputs->Declaration().Filings(); }

    zeznik::test::TempFolder folder;
    std::filesystem::path declaration = folder.Path() / "rodzina.dpit";
    pages::ui::QtTextMeasurer measurer;
    efiling::QtGatewayTransport transport;
    std::unique_ptr<ProgramOutputs> outputs;
    std::unique_ptr<TForm1> window;
};

TEST_F(GatewayWindow, ThePlikMenuFilesEveryReturnWithItsOwnSignersData) {
    const MockGateway gateway("accepted");
    Open(gateway);
    FilingAnswerer answers({kTaxpayer, kSpouse});
    Activate();
    QMenuBar* bar = window->menuBar();
    QAction* plik = bar->actions().front();
    ASSERT_EQ(plik->text(), QStringLiteral("&Plik"));
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(plik).center());
    Settle(2);
    QMenu* menu = plik->menu();
    QAction* file = nullptr;
    for (QAction* action : menu->actions())
        if (action->text().remove(QLatin1Char('&')) == QStringLiteral("Wyślij przez bramkę e-Deklaracji"))
            file = action;
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(file).center());
    for (int i = 0; i < 400 && answers.filingsRows < 0; ++i)
        QTest::qWait(25);

    // Asked once per signer, the taxpayer first; the data were not in the file.
    ASSERT_EQ(answers.prompts.size(), 2u);
    EXPECT_TRUE(answers.prompts[0].contains(QStringLiteral("podatnika")));
    EXPECT_TRUE(answers.prompts[1].contains(QStringLiteral("małżonka")));
    ASSERT_EQ(Filings().size(), 3u);
    for (const efiling::FilingOutcome& outcome : Filings())
        EXPECT_EQ(outcome.result, efiling::FilingOutcome::Result::Accepted) << outcome.message;
    EXPECT_EQ(answers.filingsRows, 3);
    // PIT-37: three waits (301, 302, then 200); the other two are ready at the first.
    EXPECT_EQ(answers.waits, 5);
    // Each document carries its signer's data: the spouse's PIT-38 hers.
    for (int n = 1; n <= 3; ++n) {
        const std::string sent = gateway.SentText(n);
        EXPECT_EQ(sent.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << n;
        const std::string pesel = n == 3 ? "12345678903" : "44051401359";
        EXPECT_NE(sent.find("<podp:PESEL>" + pesel + "</podp:PESEL>"), std::string::npos) << n;
        EXPECT_NE(sent.find(n == 3 ? "<podp:Kwota>1000.00</podp:Kwota>" : "<podp:Kwota>52345.67</podp:Kwota>"),
                  std::string::npos)
            << n;
    }
    // What was typed never reached the declaration's values.
    EXPECT_EQ(Cp1250ToUtf8(window->Wizard().Parser().GetValueOrEmpty("DA_M_KWOTA").ToText()), "");
}

TEST_F(GatewayWindow, ThePagesButtonGoesOnAfterARefusalAndACancelledWaitStops) {
    {
        const MockGateway gateway("authdata");
        Open(gateway);
        // From the end of the interview to the gateway's page; the box stays unticked.
        Activate();
        QTest::mouseClick(window->NextButton(), Qt::LeftButton);
        Settle();
        QPushButton* send = nullptr;
        for (QPushButton* button : window->PageView()->Content()->findChildren<QPushButton*>())
            if (button->text().contains(QStringLiteral("Wyślij przez bramkę"))) send = button;
        ASSERT_NE(send, nullptr);
        Screenshot(window.get(), QStringLiteral("filing-household-page"));
        FilingAnswerer answers({kTaxpayer, kSpouse});
        Activate();
        QTest::mouseClick(send, Qt::LeftButton);
        for (int i = 0; i < 400 && answers.filingsRows < 0; ++i)
            QTest::qWait(25);
        // The unticked box did not fail the filing: the data were asked for.
        EXPECT_EQ(answers.prompts.size(), 2u);
        // Every return refused (412), each on its own: all three were sent.
        ASSERT_EQ(Filings().size(), 3u);
        for (const efiling::FilingOutcome& outcome : Filings())
            EXPECT_EQ(outcome.status, 412);
        ASSERT_FALSE(answers.messages.empty());
        EXPECT_TRUE(answers.messages.front().contains(QStringLiteral("danymi osoby podpisującej")))
            << answers.messages.front().toStdString();
        EXPECT_EQ(answers.filingsRows, 3);
    }
    {
        // A second filing with the wait cancelled at the first receipt question: the
        // record stays, nothing more is sent.
        const MockGateway gateway("accepted");
        window.reset();
        std::filesystem::remove(declaration);
        std::filesystem::remove_all(efiling::FilingStore::FolderFor(declaration));
        Open(gateway);
        FilingAnswerer answers({kTaxpayer, kSpouse}, 1);
        Activate();
        QTest::mouseClick(window->NextButton(), Qt::LeftButton);
        Settle();
        QPushButton* send = nullptr;
        for (QPushButton* button : window->PageView()->Content()->findChildren<QPushButton*>())
            if (button->text().contains(QStringLiteral("Wyślij przez bramkę"))) send = button;
        ASSERT_NE(send, nullptr);
        Activate();
        QTest::mouseClick(send, Qt::LeftButton);
        for (int i = 0; i < 400 && answers.filingsRows < 0; ++i)
            QTest::qWait(25);
        ASSERT_EQ(Filings().size(), 1u);
        EXPECT_TRUE(Filings()[0].cancelled);
        EXPECT_EQ(gateway.Requests(), "sendUnsignDocument\n");
        EXPECT_EQ(answers.filingsRows, 1);
        EXPECT_EQ(efiling::FilingStore(declaration).List().size(), 1u);
    }
}

}  // namespace
}  // namespace zeznik::wizard::ui
