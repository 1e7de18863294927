// zeznik-tool subcommands over the e-filing core: xml and send.
#include <algorithm>
#include <iostream>

#include "CodePage.h"
#include "DeclarationOutputs.h"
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
    // outputs: the declaration's outputs the replayed wizard uses.
    Declaration(const std::vector<std::string>& args, std::size_t extra, const std::string& usage,
                wizard::Outputs* outputs = nullptr) {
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
            session_ = ReplayWizard(arguments_, outputs);
            return;
        }
        parser_ = std::make_unique<TParser>(EngineText(arguments_.folder));
        if (!arguments_.declaration.empty()) LoadDeclarationValues(*parser_, arguments_.declaration);
        ApplyValues(arguments_.rest, *parser_);
    }

    TParser& Parser() { return session_ ? session_->Wizard().Parser() : *parser_; }
    // The replayed wizard; nothing with --no-replay.
    wizard::HeadlessWizard* Session() { return session_.get(); }
    // The command's own arguments after FOLDER and FILE.dpit.
    const std::vector<std::string>& Positional() const { return arguments_.rest.positional; }

private:
    ReplayArguments arguments_;
    std::unique_ptr<wizard::HeadlessWizard> session_;
    std::unique_ptr<TParser> parser_;
};

}  // namespace

int XmlCommand(const std::vector<std::string>& args) {
    Declaration declaration(args, 1, "xml FOLDER (FILE.dpit | --steps N) FORM [values] [--no-replay]");
    std::cout << efiling::DeclarationXmlUtf8(declaration.Parser(), EngineText(declaration.Positional()[0]));
    return kExitOk;
}

int SendCommand(const std::vector<std::string>& args) {
    const printing::SystemScreen screen;
    SilentPing ping;
    wizard::DeclarationOutputs outputs(nullptr, screen, ping, {});
    Declaration declaration(args, 0, "send FOLDER (FILE.dpit | --steps N) [values] [--no-replay]", &outputs);
    const std::filesystem::path appData = platform::ApplicationDataFolder();
    if (const auto database = efiling::FindDesktopDatabase(appData)) {
        const auto utf8 = database->u8string();
        std::cout << "database " << std::string(utf8.begin(), utf8.end()) << '\n';
    }
    // The replayed wizard sends as the window does; without a replay there is only the
    // table, handed off with a host of its own.
    wizard::HeadlessHost ownHost;
    wizard::HeadlessHost& host = declaration.Session() ? declaration.Session()->Host() : ownHost;
    const std::size_t messagesBefore = host.Messages().size();
    if (declaration.Session()) {
        declaration.Session()->Wizard().HandleCommand(pages::kCommandSend, 0);
    } else {
        outputs.HandOff(host, declaration.Parser());
    }
    for (std::size_t i = messagesBefore; i < host.Messages().size(); ++i)
        std::cerr << ConsoleText(host.Messages()[i]) << '\n';
    for (const efiling::DraftRecord& draft : outputs.Drafts()) {
        if (draft.profileCreated) std::cout << "profile created\n";
        std::cout << "draft " << draft.formCode << ' ' << draft.formId << ' '
                  << efiling::FormatXmlNumber(draft.timestamp) << '\n';
    }
    const auto& trace = host.Trace();
    if (std::find(trace.begin(), trace.end(), "instructions") != trace.end()) std::cout << "instructions\n";
    return outputs.HandoffOutcome() == efiling::TDesktopHandoff::Outcome::Sent ? kExitOk : kExitFailed;
}

}  // namespace zeznik::tool
