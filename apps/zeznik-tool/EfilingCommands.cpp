// zeznik-tool subcommands over the e-filing core: xml and send.
#include <iostream>

#include "CodePage.h"
#include "DeclarationXml.h"
#include "DesktopHandoff.h"
#include "Folders.h"
#include "Replay.h"
#include "ToolSupport.h"

namespace zeznik::tool {

namespace {

// The declaration a command writes from: the wizard with the declaration's steps
// replayed (the default), or with --no-replay the declaration's table as saved (none
// for a new declaration) with --values, --set and --num over it.
class Declaration {
public:
    Declaration(const std::vector<std::string>& args, std::size_t extra, const std::string& usage) {
        std::vector<std::string> rest;
        bool replay = true;
        for (const std::string& arg : args) {
            if (arg == "--no-replay") {
                replay = false;
            } else {
                rest.push_back(arg);
            }
        }
        arguments_ = ParseReplayArguments(rest, extra, usage);
        if (replay) {
            session_ = ReplayWizard(arguments_);
            return;
        }
        parser_ = std::make_unique<TParser>(EngineText(arguments_.folder));
        if (!arguments_.declaration.empty()) LoadDeclarationValues(*parser_, arguments_.declaration);
        ApplyValues(arguments_.rest, *parser_);
    }

    TParser& Parser() { return session_ ? session_->Wizard().Parser() : *parser_; }
    // The command's own arguments after FOLDER and FILE.dpit.
    const std::vector<std::string>& Positional() const { return arguments_.rest.positional; }

private:
    ReplayArguments arguments_;
    std::unique_ptr<wizard::HeadlessWizard> session_;
    std::unique_ptr<TParser> parser_;
};

// Prints what the hand-off does: drafts on standard output, messages on standard error.
class ConsoleHost : public efiling::HandoffHost {
public:
    void ShowMessage(const std::string& caption, const std::string& text) override {
        std::cerr << ConsoleText(caption) << ": " << ConsoleText(text) << '\n';
    }
    void DraftWritten(const efiling::DraftRecord& draft) override {
        if (draft.profileCreated) std::cout << "profile created\n";
        std::cout << "draft " << draft.formCode << ' ' << draft.formId << ' '
                  << efiling::FormatXmlNumber(draft.timestamp) << '\n';
    }
    void ShowInstructions() override { std::cout << "instructions\n"; }
};

}  // namespace

int XmlCommand(const std::vector<std::string>& args) {
    Declaration declaration(args, 1, "xml FOLDER (FILE.dpit | --steps N) FORM [values] [--no-replay]");
    std::cout << efiling::DeclarationXmlUtf8(declaration.Parser(), EngineText(declaration.Positional()[0]));
    return kExitOk;
}

int SendCommand(const std::vector<std::string>& args) {
    Declaration declaration(args, 0, "send FOLDER (FILE.dpit | --steps N) [values] [--no-replay]");
    TParser& parser = declaration.Parser();
    const std::filesystem::path appData = platform::ApplicationDataFolder();
    if (const auto database = efiling::FindDesktopDatabase(appData)) {
        const auto utf8 = database->u8string();
        std::cout << "database " << std::string(utf8.begin(), utf8.end()) << '\n';
    }
    ConsoleHost host;
    efiling::UsagePing noPing;
    efiling::TDesktopHandoff handoff(parser, host, noPing);
    return handoff.Wylijinternetem1Click(appData) == efiling::TDesktopHandoff::Outcome::Sent ? kExitOk : kExitFailed;
}

}  // namespace zeznik::tool
