// Fuzzes the expression evaluator: Evaluate, EvaluateCondition, EvaluateRounded and
// SpaceOperators over one input, with named values of every kind in the table.
// Engine errors are expected answers; crashes, hangs and undefined behaviour are not.
//
// Input: an expression. When it holds a line break, the text before the first one
// is stored as the text value of V and the rest is the expression, so that values
// typed by the user (which the evaluator substitutes as text) are fuzzed as well.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "fuzz/FuzzCheck.h"

namespace zeznik::fuzz {

namespace {

void FillTable(TParser& parser) {
    parser.SetValue("A", Value::Double(1));
    parser.SetValue("B", Value::Double(2));
    parser.SetValue("C", Value::FromCurrency(Currency{125000}));
    parser.SetValue("I", Value::Int(1));
    parser.SetValue("T", Value::Text("abc"));
    parser.SetValue("N", Value::Text("12,5"));
    parser.SetValue("M", Value::Text("-5"));
    parser.SetValue("E", Value::Text(""));
    parser.SetValue("U", Value());
}

void FuzzEvaluate(std::string_view input) {
    TParser parser;
    FillTable(parser);
    std::string_view expression = input;
    if (const std::size_t lineBreak = input.find('\n'); lineBreak != std::string_view::npos) {
        parser.SetValue("V", Value::Text(std::string(input.substr(0, lineBreak))));
        expression = input.substr(lineBreak + 1);
    }

    try {
        (void)parser.Evaluate(expression).ToText();
    } catch (const EngineError&) {
    }
    try {
        const int result = parser.EvaluateCondition(expression);
        Check(result == 1 || result == 2, "a condition is 1 or 2");
    } catch (const EngineError&) {
    }
    try {
        (void)parser.EvaluateRounded(expression);
    } catch (const EngineError&) {
    }

    // A statement line is spaced before its parts are evaluated.
    std::string spaced(expression);
    SpaceOperators(spaced);
    Check(spaced.find("  ") == std::string::npos, "spacing leaves no double space");
    try {
        (void)parser.Evaluate(spaced).ToText();
    } catch (const EngineError&) {
    }
}

}  // namespace

}  // namespace zeznik::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zeznik::fuzz::FuzzEvaluate(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
