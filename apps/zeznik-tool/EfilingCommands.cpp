// zeznik-tool subcommands over the e-filing core: xml, send (the hand-off to the
// desktop application) and file (straight to the gateway).
#include <QCoreApplication>
#include <algorithm>
#include <fstream>
#include <iostream>
#include <optional>

#include "apps/zeznik-tool/Replay.h"
#include "apps/zeznik-tool/ToolSupport.h"
#include "efiling/core/DeclarationXml.h"
#include "efiling/core/DesktopHandoff.h"
#include "efiling/core/GatewayFiling.h"
#include "efiling/core/GatewayStatus.h"
#include "efiling/core/HouseholdReturns.h"
#include "efiling/net/GatewayTransport.h"
#include "engine/AuthorisationValues.h"
#include "engine/CodePage.h"
#include "platform/Folders.h"
#include "wizard/outputs/DeclarationOutputs.h"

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
        // Each "--no-replay" is removed wherever it stands, and every other argument is passed on
        // in its order to the replay argument parser.
        std::vector<std::string> rest;
        bool replay = true;
        for (const std::string& arg : args) {
            if (arg == "--no-replay") {
                replay = false;
            } else {
                rest.push_back(arg);
            }
        }
        // extra counts the command's own positionals after the declaration (xml passes 1 for FORM,
        // send and file pass 0), and usage is the text of any UsageError raised here.
        arguments_ = ParseReplayArguments(rest, extra, usage);
        if (replay) {
            // With a replay, the parser lives inside the session and parser_ stays null, so
            // exactly one of the two pointers is ever set.
            session_ = ReplayWizard(arguments_, outputs);
            return;
        }
        // The saved table is loaded before ApplyValues, so the values given on the command line
        // land over it and are not replaced by it; an empty Path means --steps was given and the
        // table starts empty.
        parser_ = std::make_unique<TParser>(EngineText(arguments_.folder));
        if (!arguments_.declaration.empty()) LoadDeclarationValues(*parser_, arguments_.declaration);
        ApplyValues(arguments_.rest, *parser_);
    }

    // Uses the session's parser when a replay ran, otherwise the standalone one; the reference is
    // valid only while this Declaration lives.
    TParser& Parser() { return session_ ? session_->Wizard().Parser() : *parser_; }
    // The replayed wizard; nothing with --no-replay.
    wizard::HeadlessWizard* Session() { return session_.get(); }
    // The command's own arguments after FOLDER and FILE.dpit.
    const std::vector<std::string>& Positional() const { return arguments_.rest.positional; }
    // The declaration file as given (UTF-8), empty with --steps.
    const std::string& Path() const { return arguments_.declaration; }

private:
    ReplayArguments arguments_;
    // Only one of these two owners is filled, as chosen by --no-replay in the constructor.
    std::unique_ptr<wizard::HeadlessWizard> session_;
    std::unique_ptr<TParser> parser_;
};

// This usage text is shown when the declaration arguments of file fail to parse.
constexpr const char* kFileUsage =
    "file FOLDER FILE.dpit --gateway URL [--auth FILE] [--auth-spouse FILE] [--ca PEM] [--production] "
    "[--resend] [--test-double] [--timeout MS] [--pause MS] [values] [--no-replay]";

// Options shared by file and receipt. Arguments that are not recognised are kept in rest, in their
// order, and are parsed later as the declaration arguments.
struct FileOptions {
    std::string gateway;
    std::string authFile;
    std::string spouseAuthFile;
    bool testDouble = false;
    std::string caFile;
    bool production = false;
    bool resend = false;  // files again a return whose earlier filing has an unknown fate
    // timeoutMs goes to the gateway transport and pauseMs to the first pause of the gateway
    // settings; both can be overridden by --timeout and --pause.
    int timeoutMs = 60000;
    int pauseMs = 5000;
    std::vector<std::string> rest;
};

// Accepts only a whole, non-negative number that fills the text: "250" gives 250, while "250ms"
// stops after three of five characters and "-1" fails the range check. A value too large for int
// makes stoi throw, and it ends in the same UsageError.
int Milliseconds(const std::string& text) {
    try {
        std::size_t used = 0;
        const int value = std::stoi(text, &used);
        if (used == text.size() && value >= 0) return value;
    } catch (const std::exception&) {
    }
    throw UsageError("'" + text + "' is no number of milliseconds");
}

FileOptions ParseFileOptions(const std::vector<std::string>& args) {
    FileOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // next consumes the following argument by advancing i, so the loop does not see it again;
        // at the end of the list it throws, naming the option that needs the value.
        const auto next = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
            return args[++i];
        };
        if (arg == "--gateway") {
            options.gateway = next();
        } else if (arg == "--auth") {
            options.authFile = next();
        } else if (arg == "--auth-spouse") {
            options.spouseAuthFile = next();
        } else if (arg == "--test-double") {
            options.testDouble = true;
        } else if (arg == "--ca") {
            options.caFile = next();
        } else if (arg == "--production") {
            options.production = true;
        } else if (arg == "--resend") {
            options.resend = true;
        } else if (arg == "--timeout") {
            options.timeoutMs = Milliseconds(next());
        } else if (arg == "--pause") {
            options.pauseMs = Milliseconds(next());
        } else {
            // Values, positionals and --no-replay all end up here for Declaration to parse.
            options.rest.push_back(arg);
        }
    }
    // Checked after the loop, so --gateway may stand anywhere; receipt shares this rule because it
    // uses the same parser.
    if (options.gateway.empty()) throw UsageError("--gateway URL is required");
    return options;
}

// An authorisation file: "name=value" lines (UTF-8) with the names identyfikator,
// imie, nazwisko, data_urodzenia and przychod; stored as the page stores them, under
// the signer's names.
void LoadAuthorisation(const std::string& path, const AuthorisationNames& signer, TParser& parser) {
    // Opened in binary mode, so Windows line ends keep their '\r', which is stripped for each line
    // below.
    std::ifstream file(path, std::ios::binary);
    if (!file) throw FileError("Cannot read file \"" + path + "\"");
    // Maps each key of the file to the variable name the signer's authorisation uses on the page.
    const std::vector<std::pair<std::string, std::string_view>> names = {{"identyfikator", signer.identifier},
                                                                         {"imie", signer.firstName},
                                                                         {"nazwisko", signer.surname},
                                                                         {"data_urodzenia", signer.birthDate},
                                                                         {"przychod", signer.revenue}};
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t equals = line.find('=');
        // Empty lines, lines starting with '#' and lines without '=' are skipped. The value is
        // everything after the first '=', so "imie=A=B" stores "A=B". Unknown keys are ignored,
        // and a repeated key is stored again each time, in file order.
        if (line.empty() || line[0] == '#' || equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals);
        for (const auto& [name, value] : names)
            if (key == name) parser.Variables().SetValue(value, Value::Text(Utf8ToCp1250(line.substr(equals + 1))));
    }
}

}  // namespace

// positional[0] is the FORM; the XML is written to standard output as UTF-8.
int XmlCommand(const std::vector<std::string>& args) {
    Declaration declaration(args, 1, "xml FOLDER (FILE.dpit | --steps N) FORM [values] [--no-replay]");
    std::cout << efiling::DeclarationXmlUtf8(declaration.Parser(), EngineText(declaration.Positional()[0]));
    return kExitOk;
}

int SendCommand(const std::vector<std::string>& args) {
    // The outputs exist before the Declaration, so the replayed wizard hands off and records
    // drafts through them.
    const printing::SystemScreen screen;
    SilentPing ping;
    wizard::DeclarationOutputs outputs(nullptr, screen, ping, {});
    Declaration declaration(args, 0, "send FOLDER (FILE.dpit | --steps N) [values] [--no-replay]", &outputs);
    const std::filesystem::path appData = platform::ApplicationDataFolder();
    // The database path is only reported; if none is found, the hand-off still goes ahead.
    if (const auto database = efiling::FindDesktopDatabase(appData)) {
        const auto utf8 = database->u8string();
        std::cout << "database " << std::string(utf8.begin(), utf8.end()) << '\n';
    }
    // The replayed wizard sends as the window does; without a replay there is only the
    // table, handed off with a host of its own.
    wizard::HeadlessHost ownHost;
    wizard::HeadlessHost& host = declaration.Session() ? declaration.Session()->Host() : ownHost;
    // The replay may already have left messages, so only those added by this send are echoed
    // below.
    const std::size_t messagesBefore = host.Messages().size();
    if (declaration.Session()) {
        // Sends through the wizard's own send command, as the window's button does.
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
    // Prints "instructions" when the host's trace holds that entry.
    if (std::find(trace.begin(), trace.end(), "instructions") != trace.end()) std::cout << "instructions\n";
    // Any hand-off outcome other than Sent gives kExitFailed.
    return outputs.HandoffOutcome() == efiling::TDesktopHandoff::Outcome::Sent ? kExitOk : kExitFailed;
}

int FileCommand(const std::vector<std::string>& args) {
    const FileOptions options = ParseFileOptions(args);
    // The network needs an application object for its event loop.
    std::optional<QCoreApplication> application;
    // Static, because the application object keeps argc and argv for its whole life. It is created
    // only when none exists, and the optional destroys it when the command returns.
    static int argc = 1;
    static char name[] = "zeznik-tool";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) application.emplace(argc, argv);

    efiling::QtGatewayTransport transport{std::chrono::milliseconds(options.timeoutMs)};
    // An empty --ca keeps the transport's default authorities; a file that adds none is an error.
    if (!options.caFile.empty() && !transport.AddTrustedAuthorities(options.caFile))
        throw FileError("No certificate in \"" + options.caFile + "\"");
    // The window's filing, with a host that answers from the options: one rule for both.
    const printing::SystemScreen screen;
    SilentPing ping;
    // The gateway address, test-double flag and first pause go to the outputs in the same way the
    // window's settings would.
    wizard::OutputsSettings settings;
    settings.gatewayAddress = options.gateway;
    settings.gatewayTestDouble = options.testDouble;
    settings.gatewayFirstPause = std::chrono::milliseconds(options.pauseMs);
    wizard::DeclarationOutputs outputs(nullptr, screen, ping, settings);
    // The outputs borrow the transport. It is declared before the outputs, so it is destroyed
    // after them.
    outputs.SetGatewayTransport(&transport);

    Declaration declaration(options.rest, 0, kFileUsage);
    // Filing needs the saved file, whose path is passed to FileWithGateway; --steps leaves Path
    // empty.
    if (declaration.Path().empty()) throw UsageError("file needs a saved declaration (FILE.dpit)");
    TParser& parser = declaration.Parser();
    // Authorisations are loaded after the declaration's values, so they overwrite the same
    // variables. The spouse file is loaded last.
    if (!options.authFile.empty()) LoadAuthorisation(options.authFile, kTaxpayerAuthorisation, parser);
    if (!options.spouseAuthFile.empty()) LoadAuthorisation(options.spouseAuthFile, kSpouseAuthorisation, parser);
    // Without any household return there is nothing to file, so the command fails before any
    // network call.
    if (efiling::HouseholdReturns(parser).empty()) {
        std::cerr << "zeznik-tool file: the declaration produces no form\n";
        return kExitFailed;
    }

    wizard::HeadlessHost host;
    host.SetProgressSink([](std::string_view line) { std::cerr << ConsoleText(std::string(line)) << '\n'; });
    // The questions a person would answer: the production gateway (--production), filing
    // again a return whose earlier filing has an unknown fate (--resend), and a
    // revenue of 0, which counts as stated when it was given in an authorisation file.
    const bool revenueGiven = !options.authFile.empty() || !options.spouseAuthFile.empty();
    // Every question text is echoed to stderr. Captions are compared after conversion to code page
    // 1250, because the page's captions are engine text; any other caption is answered from
    // revenueGiven.
    host.SetQuestionRule([&](std::string_view caption, std::string_view text) {
        std::cerr << ConsoleText(std::string(text)) << '\n';
        if (caption == Utf8ToCp1250("Bramka produkcyjna")) {
            if (!options.production) std::cerr << "(--production answers yes)\n";
            return options.production ? pages::PageHost::Answer::Yes : pages::PageHost::Answer::No;
        }
        if (caption == Utf8ToCp1250("Wysyłka bez wyniku")) {
            if (!options.resend) std::cerr << "(--resend answers yes)\n";
            return options.resend ? pages::PageHost::Answer::Yes : pages::PageHost::Answer::No;
        }
        return revenueGiven ? pages::PageHost::Answer::Yes : pages::PageHost::Answer::No;
    });
    // Files each household return through the transport, asking the host its questions and
    // reporting progress through the sink.
    outputs.FileWithGateway(host, parser, EngineText(declaration.Path()));
    for (const std::string& message : host.Messages())
        std::cerr << ConsoleText(message) << '\n';

    const auto& returns = outputs.FiledReturns();
    const auto& filings = outputs.Filings();
    // Success needs one filing per household return: with two returns and only one filing, the
    // exit is kExitFailed even if that filing was accepted.
    int exit = filings.size() == efiling::HouseholdReturns(parser).size() ? kExitOk : kExitFailed;
    // filings[i] is reported with returns[i], so the two lists are read as parallel.
    for (std::size_t i = 0; i < filings.size(); ++i) {
        const efiling::FilingOutcome& outcome = filings[i];
        std::cout << "form " << returns[i].code << '\n';
        if (outcome.record) {
            std::cout << "reference " << outcome.record->referenceNumber << '\n';
            std::cout << "status " << outcome.status << ' ' << efiling::StatusMeaning(outcome.status) << '\n';
            std::cout << "record " << outcome.record->id << '\n';
        }
        if (!outcome.firstRecord.empty()) std::cout << "first " << outcome.firstRecord << '\n';
        if (!outcome.upoPath.empty()) std::cout << "upo " << outcome.upoPath.string() << '\n';
        // A return filed before counts as done once its first filing's receipt is kept.
        const bool stands = outcome.result == efiling::FilingOutcome::Result::Accepted ||
                            (outcome.result == efiling::FilingOutcome::Result::Duplicate && !outcome.upoPath.empty());
        // A refused filing, or a duplicate without a kept receipt, makes the run fail but does not
        // stop the report of the rest.
        if (!stands) exit = kExitFailed;
    }
    return exit;
}

int ReceiptCommand(const std::vector<std::string>& args) {
    // The same options as file, less those that only sending takes.
    const FileOptions options = ParseFileOptions(args);
    // Rejects the options that only matter when sending.
    if (!options.authFile.empty() || !options.spouseAuthFile.empty() || options.production || options.resend ||
        options.testDouble)
        throw UsageError("receipt takes only --gateway, --ca, --timeout and --pause");
    std::string declaration;
    // Exactly one non-option argument is allowed: "--gateway G a.dpit" gives "a.dpit", while a
    // second file or any leftover "--" argument is an error.
    for (const std::string& arg : options.rest) {
        if (!declaration.empty() || arg.starts_with("--")) throw UsageError("unexpected argument '" + arg + "'");
        declaration = arg;
    }
    const std::string& gateway = options.gateway;
    const std::string& caFile = options.caFile;
    const int timeoutMs = options.timeoutMs;
    const int pauseMs = options.pauseMs;
    if (declaration.empty()) throw UsageError("receipt needs a declaration (FILE.dpit)");
    std::optional<QCoreApplication> application;
    static int argc = 1;
    static char name[] = "zeznik-tool";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) application.emplace(argc, argv);
    efiling::QtGatewayTransport transport{std::chrono::milliseconds(timeoutMs)};
    if (!caFile.empty() && !transport.AddTrustedAuthorities(caFile))
        throw FileError("No certificate in \"" + caFile + "\"");

    // The store is opened on the declaration's path, and its records are the earlier filings of
    // that declaration.
    const efiling::FilingStore store{std::filesystem::path(declaration)};
    efiling::GatewaySettings settings;
    settings.firstPause = std::chrono::milliseconds(pauseMs);
    const auto progress = [](const std::string& line) { std::cerr << line << '\n'; };
    int exit = kExitOk;
    int asked = 0;
    // Skips records that already have a receipt, have no reference number, or whose last status is
    // refused or duplicate.
    for (const efiling::FilingRecord& record : store.List()) {
        const efiling::StatusKind kind = efiling::KindOfStatus(record.LastCode());
        if (record.hasUpo || record.referenceNumber.empty() || kind == efiling::StatusKind::Refused ||
            kind == efiling::StatusKind::Duplicate)
            continue;
        // The receipt is asked of the gateway that took the return; --gateway only picks.
        if (!gateway.empty() && efiling::NormalisedHost(gateway) != efiling::NormalisedHost(record.gateway)) continue;
        // asked counts only the records actually queried; when none was queried, the message below
        // is written and the exit stays kExitOk.
        ++asked;
        // Each receipt is fetched on its own; progress lines go to stderr and the summary to
        // stdout.
        const efiling::FilingOutcome outcome = efiling::FetchReceipt(store, record.id, settings, transport, progress);
        std::cerr << record.form << ": " << outcome.message << '\n';
        std::cout << "form " << record.form << '\n';
        std::cout << "reference " << record.referenceNumber << '\n';
        std::cout << "status " << outcome.status << ' ' << efiling::StatusMeaning(outcome.status) << '\n';
        std::cout << "record " << record.id << '\n';
        if (!outcome.upoPath.empty()) std::cout << "upo " << outcome.upoPath.string() << '\n';
        // A result other than Accepted marks the run as failed, and the loop carries on with the
        // other records.
        if (outcome.result != efiling::FilingOutcome::Result::Accepted) exit = kExitFailed;
    }
    if (asked == 0) std::cerr << "Żadna wysyłka tej deklaracji nie czeka na UPO.\n";
    return exit;
}

}  // namespace zeznik::tool
