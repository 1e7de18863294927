// zeznik-tool pattern and render: the pattern compiler and the page preview, for
// the authors of print patterns.
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <iostream>
#include <memory>

#include "apps/zeznik-tool/Replay.h"
#include "apps/zeznik-tool/ToolSupport.h"
#include "engine/Biblioteka.h"
#include "engine/CodePage.h"
#include "engine/Errors.h"
#include "engine/TextFile.h"
#include "printing/core/PrintManager.h"
#include "tools/PatternCompiler.h"
#include "wizard/outputs/DeclarationOutputs.h"

namespace zeznik::tool {

namespace {

// Painting needs a QGuiApplication; without a display it runs on the offscreen platform.
std::unique_ptr<QGuiApplication> StartGui() {
    // The offscreen platform is chosen only when none of the three variables is set, so a given
    // QT_QPA_PLATFORM or display is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Static, because the application object keeps argc and argv while it lives.
    static int argc = 1;
    static char name[] = "zeznik-tool";
    static char* argv[] = {name, nullptr};
    // Callers hold the result for as long as they paint; destroying it ends the GUI application.
    return std::make_unique<QGuiApplication>(argc, argv);
}

// The bytes are taken as UTF-8, so the path works for non-ASCII names on each platform.
std::filesystem::path Utf8Path(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace

int PatternCommand(const std::vector<std::string>& args) {
    if (args.size() != 3 || args[0] != "compile") throw UsageError("pattern compile DESCRIPTION OUTBASE");
    const std::string description = ReadNativeFile(Utf8Path(args[1]));
    const tools::CompiledPattern compiled = tools::CompilePattern(description);
    // OUTBASE "out/x" gives out/x.wmf and then out/x.fff, and each path is printed once it is
    // written.
    for (const auto& [extension, bytes] : {std::pair{".wmf", &compiled.wmf}, std::pair{".fff", &compiled.fff}}) {
        const std::string path = args[2] + extension;
        WriteFileAtomically(EngineText(path), *bytes);
        std::cout << path << '\n';
    }
    return kExitOk;
}

int RenderCommand(const std::vector<std::string>& args) {
    std::vector<std::string> rest;
    double zoom = 1;
    std::string settingsFile;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--zoom" || args[i] == "--settings") {
            if (i + 1 >= args.size()) throw UsageError(args[i] + " needs a value");
            if (args[i] == "--settings") {
                settingsFile = args[++i];
                continue;
            }
            // A dot is turned into a comma before ParseNumber, so "1.5" and "1,5" give the same
            // zoom. Values must be above 0 and at most 8.
            const auto number = ParseNumber(ReplaceAll(args[++i], ".", ","));
            if (!number || *number <= 0 || *number > 8) throw UsageError("--zoom expects a number above 0, at most 8");
            zoom = *number;
        } else {
            rest.push_back(args[i]);
        }
    }
    const Arguments arguments = ParseArguments(rest, true);
    if (arguments.positional.size() != 4)
        throw UsageError("render FOLDER PATTERN PAGE OUT.png [--zoom Z] [--settings FILE.ini] [values]");
    const auto page = ParseNumber(arguments.positional[2]);
    // PAGE must be a whole number from 1: "2.5" and "0" are rejected.
    if (!page || *page < 1 || *page != static_cast<int>(*page)) throw UsageError("PAGE is a page number from 1");

    // The GUI application is started before the parser and the print manager, and it lives until
    // the command returns.
    const auto gui = StartGui();
    TParser parser(EngineText(arguments.positional[0]));
    parser.LoadPatterns();
    ApplyValues(arguments, parser);
    const printing::SystemScreen screen;
    // Print settings come from the given ini file, or from the per-user key when --settings is
    // absent.
    const platform::UserSettings settings = settingsFile.empty()
                                                ? platform::UserSettings::ForKey(printing::kPrintSettingsKey)
                                                : platform::UserSettings::InFile(Utf8Path(settingsFile));
    printing::TPrintManage manager(screen, settings);
    // Passes the patterns archive when the folder has one, otherwise null.
    manager.SetPatternsArchive(parser.Patterns() ? &*parser.Patterns() : nullptr);
    manager.FindPages(parser.ProgramFolder() + "Wzorce/" + EngineText(arguments.positional[1]));
    // The bound is at least 1, so page 1 is accepted even when no pages were found. For a pattern
    // with 3 pages, asking for page 4 fails.
    if (static_cast<int>(*page) > std::max(manager.PageCount(), 1)) {
        throw EngineError("pattern " + EngineText(arguments.positional[1]) + " has " +
                          std::to_string(manager.PageCount()) + " pages");
    }
    manager.SelectPage(static_cast<int>(*page));
    const QImage image = manager.ComposePreview(parser, zoom);
    const std::string& out = arguments.positional[3];
    // Written as PNG; the width and height of the preview are printed on success.
    if (!image.save(QString::fromStdString(out), "PNG"))
        throw FileError("Cannot write file \"" + EngineText(out) + "\"");
    std::cout << image.width() << 'x' << image.height() << '\n';
    return kExitOk;
}

int PdfCommand(const std::vector<std::string>& args) {
    const ReplayArguments arguments =
        ParseReplayArguments(args, 1, "pdf FOLDER (FILE.dpit | --steps N) OUTDIR [values]");
    const auto gui = StartGui();
    const printing::SystemScreen screen;
    SilentPing ping;
    wizard::DeclarationOutputs outputs(nullptr, screen, ping, {});
    const auto session = ReplayWizard(arguments, &outputs);
    // "Zapisz jako PDF" into the folder given, replacing files there as a batch run must.
    session->Host().SetPdfFolder(EngineText(arguments.rest.positional[0]));
    // Every question is answered yes, so no question waits for a person.
    session->Host().SetQuestionAnswer(pages::PageHost::Answer::Yes);
    session->Wizard().HandleCommand(pages::kCommandSavePdf, 0);
    // Each PDF written by the command is listed on its own line.
    for (const std::string& written : outputs.WrittenPdfs())
        std::cout << ConsoleText(written) << '\n';
    return kExitOk;
}

}  // namespace zeznik::tool
