// Measures writing the e-filing document of a fully filled PIT-36 with every
// attachment (about 1 500 lines), with the values held as texts the way a loaded
// declaration holds them. Goal: a document well under 10 ms, so that sending a
// return with several forms never makes the window wait noticeably.
#include <benchmark/benchmark.h>

#include <string>

#include "efiling/core/DeclarationXml.h"
#include "engine/Engine.h"

namespace {

void Fill(zeznik::TParser& parser, const std::string& prefix, int last) {
    for (int n = 1; n <= last; ++n)
        parser.SetValue(prefix + "_" + std::to_string(n), zeznik::Value::Text(std::to_string(n) + ",5"));
}

void BM_WriteDeclarationXml(benchmark::State& state) {
    zeznik::TParser parser;
    Fill(parser, "PIT36", 400);
    for (const char* prefix :
         {"PITO", "PITD", "PIT2K", "PITM", "PITMM", "PITB", "PITBM", "PITZG", "PITZG2", "PITZG3", "PITZG4", "PITZG5"})
        Fill(parser, prefix, 60);
    for (const char* flag : {"PIT37_6_2", "PIT_B", "PIT_BM", "PIT_D", "PIT_2K", "PIT_M", "PIT_MM", "PIT_O"})
        parser.SetValue(flag, zeznik::Value::Text("1"));
    parser.SetValue("PITZG_IL", zeznik::Value::Text("5"));
    parser.SetValue("O40_VAL", zeznik::Value::Text("6"));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string document = zeznik::efiling::DeclarationXmlUtf8(parser, "PIT-36");
        bytes += document.size();
        benchmark::DoNotOptimize(document.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_WriteDeclarationXml)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
