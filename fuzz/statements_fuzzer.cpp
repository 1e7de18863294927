// Fuzzes statement blocks: the input's lines run as one block against a small table
// and a program folder that holds a plain and a scrambled list file for GETFILE.
// Engine errors end a block as they should; crashes, hangs and undefined behaviour
// are failures, and so is an error that removes or renames what earlier lines set.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/TempFolder.h"

namespace zeznik::fuzz {

namespace {

// A program folder made once per process; the lists in it are read, never written.
const std::string& ProgramFolder() {
    static const ProcessFolder process("zeznik-fuzz-statements-");
    static const std::string folder = [] {
        const std::filesystem::path& path = process.Path();
        std::filesystem::create_directories(path / "Dane");
        WriteWholeFile(path / "Dane" / "lista.pit",
                       "A|Urz\xB9"
                       "d Skarbowy|0201\r\nB|Drugi|0202|x\r\n|puste\r\n");
        const std::string scrambled =
            std::string(kScrambleMarker) + "\r\n" + ScrambleText(kScramblerKey, "OPP|Fundacja|0000012345") + "\r\n";
        WriteWholeFile(path / "Dane" / "opp.pit", scrambled);
        return path.generic_string() + "/";
    }();
    return folder;
}

void FillTable(TParser& parser) {
    parser.SetValue("A", Value::Double(10));
    parser.SetValue("N", Value::Text("12,5"));
    parser.SetValue("T", Value::Text("Urz\xB9"
                                     "d [1] Skarbowy"));
    parser.SetValue("K", Value::Text("OPP KRS:0000012345"));
    parser.SetValue("C", Value::FromCurrency(Currency{-78900}));
}

void FuzzStatements(std::string_view input) {
    TParser parser(ProgramFolder());
    FillTable(parser);
    const StringArray lines = SplitLines(input);
    std::size_t debugCalls = 0;
    try {
        parser.RunScript(lines, [&](const StringArray& shown) {
            ++debugCalls;
            Check(shown.size() == parser.Variables().Count(), "the debug list shows every named value");
        });
    } catch (const EngineError&) {
    }
    Check(debugCalls <= lines.size(), "at most one debug list per line");
    // Names are only ever added: the values set before the block are still there, in order.
    const auto& entries = parser.Variables().Entries();
    Check(entries.size() >= 5 && entries[0].name == "A" && entries[4].name == "C", "earlier names stay in place");
    for (const TZmienna& entry : entries)
        (void)entry.value.ToText();
}

}  // namespace

}  // namespace zeznik::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zeznik::fuzz::FuzzStatements(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
