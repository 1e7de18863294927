// The output commands (print all, PDF, send) reach the wizard's outputs once each,
// after the shown page's values are stored: an amount typed and not yet left is
// what goes out.
#include <gtest/gtest.h>
#include "tests/support/TestSupport.h"

#include <filesystem>

#include "wizard/core/HeadlessHost.h"

namespace zeznik::wizard {
namespace {

// Notes the command and the value of DOCHOD at the moment the output starts.
class CapturingOutputs final : public Outputs {
public:
    // Each override notes its command code, DOCHOD at the moment of the call and the number of
    // print tabs. HandOff and gateway filing get no tabs and note 0.
    void PrintAll(WizardHost&, const TParser& parser, const std::vector<PrintTab>& tabs) override {
        Note(pages::kCommandPrintAll, parser, tabs.size());
    }
    void SavePdfs(WizardHost&, const TParser& parser, const std::vector<PrintTab>& tabs) override {
        Note(pages::kCommandSavePdf, parser, tabs.size());
    }
    void HandOff(WizardHost&, const TParser& parser) override { Note(pages::kCommandSend, parser, 0); }
    void FileWithGateway(WizardHost&, const TParser& parser, const std::string& path) override {
        Note(pages::kCommandFileWithGateway, parser, 0);
        // Kept so the test can compare it with the declaration path.
        filedBeside = path;
    }
    void FetchReceipt(WizardHost&, const std::string&, const std::string&) override {}
    void SaveReceiptPdf(WizardHost&, const std::string&, const std::string&) override {}
    std::string filedBeside;

    // One entry per output call, in the order of the calls.
    struct Call {
        int code;
        std::string income;
        std::size_t tabs;
    };
    std::vector<Call> calls;

private:
    // DOCHOD is read from the parser handed to the output, so it shows whether the typed value was
    // stored before the call.
    void Note(int code, const TParser& parser, std::size_t tabs) {
        calls.push_back({code, parser.GetValueOrEmpty("DOCHOD").ToText(), tabs});
    }
};

std::string Fixture() { return (zeznik::test::TestsFolder() / "fixtures" / "wizard-steps").string() + "/"; }

TEST(OutputCommands, StoreTheShownPageOnceThenCallTheOutputs) {
    CapturingOutputs outputs;
    HeadlessWizard session(Fixture(), "0.0.0.0", &outputs);
    session.Start();
    session.PressNext();
    pages::TFrame1* page = session.Wizard().ShownPage();
    ASSERT_NE(page, nullptr);
    int income = -1;
    // Finds the index of the amount control bound to DOCHOD. If there is none, income stays -1 and
    // the ASSERT stops the test.
    for (int i = 0; i < static_cast<int>(page->Controls().size()); ++i)
        if (page->Controls()[i].key == "DOCHOD" && page->Controls()[i].kind == pages::ControlKind::Amount) income = i;
    ASSERT_GE(income, 0);
    // EnterField followed by SetAmount leaves 61000 typed in a field that is still being edited
    // and not yet stored.
    page->EnterField(income);
    page->SetAmount(income, 61000);

    for (const int code : {pages::kCommandPrintAll, pages::kCommandSavePdf, pages::kCommandSend})
        session.Wizard().HandleCommand(code, 0);
    ASSERT_EQ(outputs.calls.size(), 3u);
    // All three calls see 61000, so the value was stored before the first output and held for the
    // rest.
    for (const auto& call : outputs.calls)
        EXPECT_EQ(call.income, "61000") << "command " << call.code;
    EXPECT_EQ(outputs.calls[0].code, pages::kCommandPrintAll);
    EXPECT_EQ(outputs.calls[1].code, pages::kCommandSavePdf);
    EXPECT_EQ(outputs.calls[2].code, pages::kCommandSend);
    EXPECT_FALSE(page->IsBeingEdited(income)) << "the field was finished before the output";
}

TEST(OutputCommands, GatewayFilingNeedsASavedDeclarationAndFilesBesideIt) {
    CapturingOutputs outputs;
    HeadlessWizard session(Fixture(), "0.0.0.0", &outputs);
    session.Start();
    session.PressNext();
    // Not saved and the save dialog cancelled: a message, nothing filed.
    session.Wizard().HandleCommand(pages::kCommandFileWithGateway, 0);
    EXPECT_TRUE(outputs.calls.empty());
    ASSERT_FALSE(session.Host().Messages().empty());
    EXPECT_NE(session.Host().Messages().back().find("Zapisz zeznanie"), std::string::npos);
    ASSERT_EQ(session.Host().ProposedSaveNames().size(), 1u) << "the save dialog was offered first";

    // Saved through the dialog: filed beside that file.
    const auto folder = std::filesystem::temp_directory_path() / "zeznik-gateway-command";
    std::filesystem::create_directories(folder);
    const std::string path = folder.string() + "/zeznanie.dpit";
    session.Host().SetSaveFile(path);
    session.Wizard().HandleCommand(pages::kCommandFileWithGateway, 0);
    ASSERT_EQ(outputs.calls.size(), 1u);
    EXPECT_EQ(outputs.calls[0].code, pages::kCommandFileWithGateway);
    // The outputs receive the path under which the declaration was just saved.
    EXPECT_EQ(outputs.filedBeside, session.Wizard().DeclarationPath());
    EXPECT_TRUE(std::filesystem::exists(path));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zeznik::wizard
