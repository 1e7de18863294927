// Measures a page as the step runner uses it: BuildPage of a 300-line definition with
// 80 fields of every common kind, then RunChecks of its check block, with the fixed
// measurer and a host that answers every question "no". Goal: under 5 ms a run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/BenchFolder.h"
#include "engine/Engine.h"
#include "pages/core/FrameDef.h"

namespace {

constexpr int kFields = 80;
constexpr int kLines = 300;

class NoHost final : public zeznik::pages::PageHost {
public:
    Answer ShowMessage(std::string_view, std::string_view, bool question) override {
        return question ? Answer::No : Answer::Ok;
    }
};

std::string Name(int i) { return "P_" + std::to_string(i); }

// A page in the shapes the shipped definitions use: headings and texts, groups of
// amount fields with labels and descriptions, text fields, lists, yes/no pairs and
// boxes with dependents, then a check block of tests over the fields.
std::string Definition() {
    std::string text;
    int lines = 0;
    const auto add = [&](const std::string& line) {
        text += line + "\r\n";
        ++lines;
    };
    add("HEAD|Dochody z pracy (krok $krok)");
    for (int i = 0; i < kFields; ++i) {
        if (i % 10 == 0) {
            add("GROUP_BEGIN|{B}Grupa " + std::to_string(i / 10) + "|20|G" + std::to_string(i) + "|");
            add("TEXT|Wpisz kwoty z informacji od płatnika, w złotych i groszach.|8||L");
        }
        switch (i % 5) {
            case 0:
            case 1:
                add("FLOAT|" + Name(i) + "|120|Kwota " + std::to_string(i) + ":|Opis pola " + std::to_string(i) +
                    "|P_0<100000000");
                break;
            case 2:
                add("EDIT|" + Name(i) + "|200|Nazwa:||||||NIP");
                break;
            case 3:
                add("YESNO|" + Name(i) + "|Czy dotyczy?||");
                break;
            default:
                add("CHOICE|CHECK|" + Name(i) + "|DEFAULT|Zaznacz|Opis wyboru||" + Name(i - 1) + ";not " + Name(i - 2));
                break;
        }
        if (i % 10 == 9) add("GROUP_END");
    }
    add("TEXTVAR|Razem: {P_0 + P_1 + P_5} zł");
    add("PRINTALL");
    add("TEST_BEGIN");
    int field = 0;
    while (lines < kLines - 1) {
        const std::string a = Name(field % kFields);
        const std::string b = Name((field + 5) % kFields);
        switch (field % 4) {
            case 0:
                add("TEST|(" + a + "<100000000)&(" + b + "<100000000)|Kwota za duża");
                break;
            case 1:
                add("SET|S_" + std::to_string(field) + "|" + a + " + " + b);
                break;
            case 2:
                add("QUESTION|" + a + "<100000000|Czy kwota jest poprawna?|NO");
                break;
            default:
                add("NOTIF|" + a + "<100000000|Informacja {" + a + "}");
                break;
        }
        ++field;
    }
    add("TEST_END");
    return text;
}

void BuildAndCheckPage(benchmark::State& state) {
    const zeznik::bench::TempProgramFolder program("zeznik-page-bench-");
    zeznik::WriteWholeFile(program.Path() / "Dane" / "strona.pit", zeznik::Utf8ToCp1250(Definition()));
    zeznik::TParser parser(program.Path().generic_string());
    parser.LoadScriptStore();
    for (int i = 0; i < kFields; ++i)
        parser.SetValue(Name(i), zeznik::Value::Text(std::to_string(1000 + i * 37) + ",5"));
    const std::string path = parser.ScriptPath("strona");
    const zeznik::pages::FixedMeasurer measurer;
    NoHost host;
    for (auto _ : state) {
        zeznik::pages::TFrame1 page(measurer, host);
        page.BuildPage(path, parser);
        // Every rule holds, so the whole block runs.
        if (!page.RunChecks(parser)) state.SkipWithError("a check failed");
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BuildAndCheckPage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
