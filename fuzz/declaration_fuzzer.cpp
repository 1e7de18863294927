// Fuzzes reading the program's own files from outside bytes: the input is written as
// a declaration file and as its calculation sheets file, and both are loaded.
// A damaged declaration must leave the table exactly as it was; whatever loads
// must save and load again to the same table and sheets.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "Engine.h"
#include "FuzzCheck.h"
#include "TempFolder.h"

namespace zeznik::fuzz {

namespace {

// One folder per process for the files of the current input.
const std::filesystem::path& WorkFolder() {
    static const ProcessFolder folder("zeznik-fuzz-declaration-");
    return folder.Path();
}

StringArray Table(const TParser& parser) { return parser.ShowVariables(); }

void FuzzDeclaration(std::string_view input) {
    const std::string path = WorkFolder().generic_string() + "/fuzz.dpit";
    WriteWholeFile(WorkFolder() / "fuzz.dpit", input);
    WriteWholeFile(WorkFolder() / "fuzz.dpite", input);

    TParser parser;
    parser.SetValue("ROK", Value::Text("2016"));
    const StringArray before = Table(parser);
    int step = -1;
    try {
        step = parser.LoadVariables(path, "");
    } catch (const EngineError&) {
        Check(Table(parser) == before, "a damaged declaration leaves the table as it was");
    }
    if (step < 0) {
        Check(Table(parser) == before, "a refused declaration leaves the table as it was");
    } else {
        const StringArray loaded = Table(parser);
        parser.SaveVariables(path, step, "");
        TParser again;
        Check(again.LoadVariables(path, "") == step, "the step count survives saving");
        Check(Table(again) == loaded, "the table survives saving");
    }

    TEstimate sheets;
    bool complete = true;
    try {
        sheets.Load(path);
    } catch (const EngineError&) {
        complete = false;
    }
    if (complete) {
        const std::size_t count = sheets.Sheets().size();
        sheets.Save(path);
        TEstimate again;
        again.Load(path);
        Check(again.Sheets().size() == count, "the sheets survive saving");
    }
}

}  // namespace

}  // namespace zeznik::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zeznik::fuzz::FuzzDeclaration(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
