// Measures the expression evaluator on a typical page-field formula and a combined
// condition, with the named values held as numbers (computed by scripts) and as
// texts (loaded from a declaration file). Goal: at least 300 000 evaluations of
// the formula per second on one core (the items_per_second column).
#include <benchmark/benchmark.h>

#include <string_view>

#include "engine/Engine.h"

namespace {

constexpr std::string_view kFormula = "A + B * 3 - (C / 7) + 12,5";
constexpr std::string_view kFormulaValue = "22,5";
constexpr std::string_view kCondition = "(A = 1) & (B > 2)";

// state.range(0): 0 holds the values as numbers, 1 as texts.
void SetValues(benchmark::State& state, zeznik::TParser& parser) {
    const bool asText = state.range(0) != 0;
    state.SetLabel(asText ? "values as text" : "values as numbers");
    const auto value = [asText](double number, const char* text) {
        return asText ? zeznik::Value::Text(text) : zeznik::Value::Double(number);
    };
    parser.SetValue("A", value(1, "1"));
    parser.SetValue("B", value(3, "3"));
    parser.SetValue("C", value(14, "14"));
}

void BM_Evaluate(benchmark::State& state) {
    zeznik::TParser parser;
    SetValues(state, parser);
    if (parser.Evaluate(kFormula).ToText() != kFormulaValue) {
        state.SkipWithError("the formula does not evaluate to 22,5");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(parser.Evaluate(kFormula));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Evaluate)->Arg(0)->Arg(1);

void BM_EvaluateCondition(benchmark::State& state) {
    zeznik::TParser parser;
    SetValues(state, parser);
    if (parser.EvaluateCondition(kCondition) != 1) {
        state.SkipWithError("the condition does not hold");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(parser.EvaluateCondition(kCondition));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EvaluateCondition)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
