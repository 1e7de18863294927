// The headless wizard prints, saves PDFs and hands off through DeclarationOutputs,
// the outputs the window uses; the online ping follows a hand-off.
#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include "engine/CodePage.h"
#include "tests/efiling/EfilingTestSupport.h"
#include "tests/printing/PrintingTestSupport.h"
#include "tests/support/TestSupport.h"
#include "wizard/core/HeadlessHost.h"
#include "wizard/outputs/DeclarationOutputs.h"

namespace zeznik::wizard {
namespace {

const std::string kDemo = ZEZNIK_DEMO_FOLDER "/";
const std::string kSample = ZEZNIK_DEMO_SOURCE "/examples/02-dwoch-pracodawcow.dpit";

// A printer that is one PDF file; its set-up dialog says yes.
class PdfFilePrinter final : public printing::PrintHost {
public:
    explicit PdfFilePrinter(const std::filesystem::path& file) : writer_(QString::fromStdString(file.string())) {
        writer_.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        writer_.setResolution(600);
    }
    std::optional<printing::PrintChoice> AskPages(int) override { return printing::PrintChoice{}; }
    QPagedPaintDevice& Printer() override { return writer_; }
    bool SetUpPrinter() override { return true; }
    bool WritesToFile() const override { return true; }

private:
    QPdfWriter writer_;
};

class RecordingPing final : public launcher::UsagePingSender {
public:
    void SendUsagePing(launcher::PingKind kind, std::string_view version) override {
        sent.emplace_back(kind, std::string(version));
    }
    std::vector<std::pair<launcher::PingKind, std::string>> sent;
};

struct Session {
    // appData: where the desktop application is looked for; the fixture installation's
    // folder when not given.
    explicit Session(std::optional<std::filesystem::path> appData = std::nullopt)
        : printer(folder.Path() / "wydruk.pdf"),
          outputs(&printer, screen, ping,
                  {.versionText = "1.2.3.4",
                   .applicationData = appData.value_or(installation.appData.Path()),
                   .printSettings = platform::UserSettings::InFile(folder.Path() / "druk.ini")}),
          wizard(kDemo, "1.2.3.4", &outputs) {
        wizard.Start();
        EXPECT_TRUE(wizard.Open(kSample));
    }
    zeznik::test::TempFolder folder;
    efiling::test::Installation installation;
    printing::SystemScreen screen;
    PdfFilePrinter printer;
    RecordingPing ping;
    DeclarationOutputs outputs;
    HeadlessWizard wizard;
};

TEST(DeclarationOutputs, TheHeadlessWizardPrintsAndSavesPdfsOfWhatItsPageHolds) {
    Session session;
    TWizard& wizard = session.wizard.Wizard();
    ASSERT_NE(wizard.ShownPage(), nullptr);
    session.wizard.Host().SetPdfFolder(session.folder.EnginePath() + "pdf");
    std::filesystem::create_directories(session.folder.Path() / "pdf");
    wizard.HandleCommand(pages::kCommandSavePdf, 0);
    ASSERT_EQ(session.outputs.WrittenPdfs().size(), 2u);
    EXPECT_EQ(session.folder.FileNames("pdf"), (std::vector<std::string>{"PIT-37.pdf", "Przelew.pdf"}));

    wizard.HandleCommand(pages::kCommandPrintAll, 0);
    int formPages = 0;
    for (const char* name : {"PIT-37.pdf", "Przelew.pdf"})
        formPages += zeznik::test::ReadPdfText(session.folder.Path() / "pdf" / name).pages;
    // The print job is one file (the printer writes to a file): every form in it.
    EXPECT_EQ(zeznik::test::ReadPdfText(session.folder.Path() / "wydruk.pdf").pages, formPages);

    // Cancelled folder choice: nothing written, nothing asked.
    session.wizard.Host().SetPdfFolder(std::nullopt);
    wizard.HandleCommand(pages::kCommandSavePdf, 0);
    EXPECT_TRUE(session.outputs.WrittenPdfs().empty());
    // Files there and the question answered no: nothing replaced.
    session.wizard.Host().SetPdfFolder(session.folder.EnginePath() + "pdf");
    const std::size_t asked = session.wizard.Host().Messages().size();
    wizard.HandleCommand(pages::kCommandSavePdf, 0);
    ASSERT_EQ(session.wizard.Host().Messages().size(), asked + 1);
    EXPECT_NE(Cp1250ToUtf8(session.wizard.Host().Messages().back()).find("PIT-37.pdf"), std::string::npos);
    EXPECT_TRUE(session.outputs.WrittenPdfs().empty());
}

TEST(DeclarationOutputs, TheHandOffWritesDraftsShowsTheInstructionsAndPingsOnline) {
    Session session;
    session.wizard.Wizard().Parser().SetValue("PIT_37", Value::Text("1"));
    session.wizard.Wizard().HandleCommand(pages::kCommandSend, 0);
    EXPECT_EQ(session.outputs.HandoffOutcome(), efiling::TDesktopHandoff::Outcome::Sent);
    ASSERT_FALSE(session.outputs.Drafts().empty());
    EXPECT_EQ(session.outputs.Drafts().front().formCode, "PIT-37");
    EXPECT_EQ(session.installation.Rows("SELECT status FROM EDK_DECLARATIONS"), std::vector<std::string>{"DRAFT"});
    const auto& trace = session.wizard.Host().Trace();
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "instructions"), 1);
    ASSERT_EQ(session.ping.sent.size(), 1u);
    EXPECT_EQ(session.ping.sent[0].first, launcher::PingKind::Online);
    EXPECT_EQ(session.ping.sent[0].second, "1.2.3.4");

    // No desktop application: the message, no ping, no instructions.
    const zeznik::test::TempFolder nothing;
    Session missing(nothing.Path());
    missing.wizard.Wizard().HandleCommand(pages::kCommandSend, 0);
    EXPECT_EQ(missing.outputs.HandoffOutcome(), efiling::TDesktopHandoff::Outcome::NotInstalled);
    EXPECT_TRUE(missing.ping.sent.empty());
    ASSERT_FALSE(missing.wizard.Host().Messages().empty());
    EXPECT_NE(Cp1250ToUtf8(missing.wizard.Host().Messages().back()).find("e-Deklaracje"), std::string::npos);
}

}  // namespace
}  // namespace zeznik::wizard
