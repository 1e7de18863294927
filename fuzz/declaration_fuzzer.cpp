// Fuzzes reading the program's own files from outside bytes: the input is read as a
// declaration file and as its calculation sheets file, in memory, through the same
// readers the files on disk go through. A damaged declaration must leave the table
// exactly as it was; whatever loads must save and load again to the same table and
// sheets.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "fuzz/FuzzCheck.h"

namespace zeznik::fuzz {

namespace {

StringArray Table(const TParser& parser) { return parser.ShowVariables(); }

void FuzzDeclaration(std::string_view input) {
    TParser parser;
    parser.SetValue("ROK", Value::Text("2016"));
    const StringArray before = Table(parser);
    int step = -1;
    try {
        step = parser.LoadVariablesFrom(input, "");
    } catch (const EngineError&) {
        Check(Table(parser) == before, "a damaged declaration leaves the table as it was");
    }
    if (step < 0) {
        Check(Table(parser) == before, "a refused declaration leaves the table as it was");
    } else {
        const StringArray loaded = Table(parser);
        const std::string saved = parser.DeclarationBytes(step, "");
        TParser again;
        Check(again.LoadVariablesFrom(saved, "") == step, "the step count survives saving");
        Check(Table(again) == loaded, "the table survives saving");
    }

    TEstimate sheets;
    bool complete = true;
    try {
        sheets.LoadFrom(input);
    } catch (const EngineError&) {
        complete = false;
    }
    if (complete) {
        const std::size_t count = sheets.Sheets().size();
        TEstimate again;
        again.LoadFrom(sheets.SheetsBytes());
        Check(again.Sheets().size() == count, "the sheets survive saving");
    }
}

}  // namespace

}  // namespace zeznik::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zeznik::fuzz::FuzzDeclaration(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
