// Measures a statement block as the step runner runs it: RunScriptFile of a
// 2 000-line block of typical SET, IF and SUMS lines against a table of 500 named
// values, read from Dane/ through the script store. Goal: under 20 ms a run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "bench/BenchFolder.h"
#include "engine/Engine.h"

namespace {

constexpr int kNames = 500;
constexpr int kLines = 2000;

std::string Name(unsigned long i) { return "P_" + std::to_string(i % kNames); }

// A block in the shapes the shipped scripts use: sums of fields, rounding, tax
// thresholds under IF, text joins into separate text values.
std::string Block() {
    std::mt19937 random(2016);
    const auto any = [&random] { return Name(random()); };
    std::string text;
    int lines = 0;
    while (lines < kLines) {
        switch (random() % 5) {
            case 0:
                text += "SET " + any() + " = " + any() + " + " + any() + " - " + any() + "\r\n";
                ++lines;
                break;
            case 1:
                text += "SET " + any() + " = ROUND[" + any() + " * 18% - 556.02,0]\r\n";
                ++lines;
                break;
            case 2:
                text += "IF (" + any() + " > 85528) & (" + any() + " = 1)\r\nSET " + any() + " = " + any() +
                        " * 32%\r\nELSE\r\nSET " + any() + " = " + any() + " * 18%\r\nENDIF\r\n";
                lines += 5;
                break;
            case 3:
                text += "SUMS T_" + std::to_string(random() % 50) + " " + any() + " + \"_\" + " + any() + "\r\n";
                ++lines;
                break;
            default:
                text += "# " + any() + " przeniesione z poprzedniej strony\r\n";
                ++lines;
                break;
        }
    }
    return text;
}

// state.range(0): 1 with the kept lines (as the program runs), 0 with every line read
// afresh on every run, which is what the kept lines save.
void RunStatementBlock(benchmark::State& state) {
    const zeznik::bench::TempProgramFolder program("zeznik-statements-bench-");
    const std::filesystem::path& folder = program.Path();
    zeznik::WriteWholeFile(folder / "Dane" / "oblicz.pit", Block());

    zeznik::TParser parser(folder.generic_string());
    if (state.range(0) == 0) parser.SetScriptCacheBudget(0);
    parser.LoadScriptStore();
    for (unsigned i = 0; i < kNames; ++i) {
        parser.SetValue(Name(i), zeznik::Value::Text(std::to_string(1000 + i * 37) + ",5"));
    }
    const std::string path = parser.ScriptPath("oblicz");
    for (auto _ : state) {
        parser.RunScriptFile(path);
        benchmark::DoNotOptimize(parser.Variables().Count());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(RunStatementBlock)->ArgName("kept")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
