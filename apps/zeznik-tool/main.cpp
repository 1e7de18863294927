// zeznik-tool: runs the program's cores from the command line, for tests, content
// authors and batch use.
#include <exception>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "apps/zeznik-tool/ToolSupport.h"
#include "engine/Errors.h"

namespace {

// Printed to standard error for a missing or unknown subcommand or a usage error, and to standard
// output for help.
constexpr const char* kUsage =
    "usage: zeznik-tool SUBCOMMAND [ARGS]\n"
    "  values options: --set NAME=TEXT, --num NAME=NUMBER, --values FILE.dpit (loaded first)\n"
    "  eval [values] EXPR                                value of the expression and its kind\n"
    "  cond [values] COND                                1 (holds) or 2 (does not)\n"
    "  round [values] EXPR                               the expression rounded to 2 decimals\n"
    "  run FOLDER SCRIPT [values]                        run Dane/SCRIPT.pit, print name = value lines\n"
    "  words AMOUNT                                      the amount in words\n"
    "  values FILE.dpit                                  the step count, then name = value lines\n"
    "  prepare FOLDER                                    the prepared root script, one line per line\n"
    "  replay FOLDER (FILE.dpit | --steps N) [values] [--trace] [--save FILE.dpit]\n"
    "                                                    open the declaration and replay its steps (or press\n"
    "                                                    Next N times) headlessly; --trace prints the events\n"
    "  page FOLDER NAME [--layout] [--store] [--check ANSWERS] [values]\n"
    "                                                    build Dane/NAME.pit headlessly: its controls, the\n"
    "                                                    values it stores, its checks (answers yes,no,...)\n"
    "  xml FOLDER (FILE.dpit | --steps N) FORM [--no-replay] [values]\n"
    "                                                    the e-filing document of FORM (PIT-37, ..., PIT-38M), UTF-8\n"
    "  send FOLDER (FILE.dpit | --steps N) [--no-replay] [values]\n"
    "                                                    place the produced forms as drafts in the e-Deklaracje\n"
    "                                                    database (found under APPDATA), print what was written\n"
    "  file FOLDER FILE.dpit --gateway URL [--auth FILE] [--auth-spouse FILE] [--ca PEM] [--production]\n"
    "       [--test-double] [--timeout MS] [--pause MS]\n"
    "                                                    file the household's returns with the gateway, each\n"
    "                                                    signed by its signer (authorisation data from the FILEs\n"
    "                                                    or the declaration); print the reference number, the\n"
    "                                                    final status and the UPO's path of each; a return\n"
    "                                                    the gateway already took is not sent again\n"
    "  receipt FILE.dpit [--gateway URL] [--ca PEM] [--timeout MS] [--pause MS]\n"
    "                                                    fetch the missing UPOs of the kept filings (only those\n"
    "                                                    sent to URL, if given), printed as file prints them\n"
    "  pattern compile DESCRIPTION OUTBASE               compile a page description into OUTBASE.wmf and .fff\n"
    "  render FOLDER PATTERN PAGE OUT.png [--zoom Z] [--settings FILE.ini] [values]\n"
    "                                                    the page's preview with the values, as a PNG\n"
    "  pdf FOLDER (FILE.dpit | --steps N) OUTDIR [values]\n"
    "                                                    replay, then one PDF per print preview tab into OUTDIR\n"
    "  pak create OUT VERSION FILE...                    build a pack archive\n"
    "  pak list PAK                                      name, offset and size of each entry\n"
    "  pak extract PAK DIR                               unpack every entry into DIR\n"
    "  scramble | unscramble                             standard input to standard output, line by line\n"
    "  sign KEYFILE LIST                                 sign the update list (with its #serial line) and every\n"
    "                                                    archive it names beside it: LIST.sig, ARCHIVE.sig\n"
    "  sign --keygen KEYFILE                             make a new signing key (owner-only file); print its public "
    "key\n"
    "  sign --check LIST [--key HEX]                     check the list's and archives' signatures with the\n"
    "                                                    launcher's built-in key (or the public key HEX)\n"
    "  publish KEYFILE PROGRAMFOLDER OUTDIR SERIAL PATH...\n"
    "                                                    a complete signed update folder: an archive per PATH\n"
    "                                                    (relative to PROGRAMFOLDER), the list, the signatures\n";

}  // namespace

int main(int argc, char** argv) {
    using namespace zeznik::tool;
    // Every handler takes the arguments after the subcommand word and returns the exit status.
    const std::map<std::string, Command> commands = {
        {"eval", EvalCommand},       {"cond", CondCommand},         {"round", RoundCommand},
        {"pak", PakCommand},         {"scramble", ScrambleCommand}, {"unscramble", UnscrambleCommand},
        {"run", RunCommand},         {"words", WordsCommand},       {"values", ValuesCommand},
        {"page", PageCommand},       {"prepare", PrepareCommand},   {"replay", ReplayCommand},
        {"xml", XmlCommand},         {"send", SendCommand},         {"sign", SignCommand},
        {"pattern", PatternCommand}, {"render", RenderCommand},     {"pdf", PdfCommand},
        {"publish", PublishCommand}, {"file", FileCommand},         {"receipt", ReceiptCommand},
    };
    // With no subcommand at all, the usage text goes to standard error and the exit status is
    // kExitUsage.
    if (argc < 2) {
        std::cerr << kUsage;
        return kExitUsage;
    }
    const std::string name = argv[1];
    // Help is recognised only in the subcommand position; after a subcommand, "--help" reaches
    // that subcommand like any other argument.
    if (name == "--help" || name == "-h" || name == "help") {
        std::cout << kUsage;
        return kExitOk;
    }
    const auto command = commands.find(name);
    if (command == commands.end()) {
        std::cerr << "zeznik-tool: unknown subcommand '" << name << "'\n" << kUsage;
        return kExitUsage;
    }
    try {
        // argv[0] and the subcommand word are dropped; the handler sees the rest in order.
        return command->second(std::vector<std::string>(argv + 2, argv + argc));
    } catch (const UsageError& error) {
        std::cerr << "zeznik-tool " << name << ": " << error.what() << '\n' << kUsage;
        return kExitUsage;
    } catch (const zeznik::EngineError& error) {
        // The message of an EngineError is engine text, so it is converted with ConsoleText before
        // printing; any other exception's message is printed as it is.
        std::cerr << "zeznik-tool " << name << ": " << ConsoleText(error.what()) << '\n';
        return kExitFailed;
    } catch (const std::exception& error) {
        std::cerr << "zeznik-tool " << name << ": " << error.what() << '\n';
        return kExitFailed;
    }
}
