// Measures opening a declaration saved after 40 steps and replaying it headlessly:
// a root script of 40 steps, each a page of 30 fields and a statement block of
// 40 lines. Goal: under 150 ms for the whole open (start-up not counted).
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "bench/BenchFolder.h"
#include "wizard/core/HeadlessHost.h"

namespace {

constexpr int kSteps = 40;
constexpr int kFields = 30;
constexpr int kScriptLines = 40;

// Binary mode writes the "\r\n" line ends exactly as given.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// For example, Field(3, 7) gives "S3_7".
std::string Field(int step, int field) { return "S" + std::to_string(step) + "_" + std::to_string(field); }

// Steps with an entry, a statement block and a page of amount fields, text fields
// and yes/no pairs, as the shipped interview has them.
void WriteInstallation(const std::filesystem::path& folder) {
    std::string root = "SCRIPT|start\r\nHOTPOINT|x||Rozliczenie||ROOT\r\n";
    for (int step = 0; step < kSteps; ++step) {
        const std::string name = std::to_string(step);
        root += "HOTPOINT|x|||Krok $krok: strona " + name + "\r\n";
        root += "SCRIPT|s" + name + "\r\nFORM|p" + name + "\r\n";
        // Steps 9, 19, 29 and 39 add a PRINT line, so the root script names four forms.
        if (step % 10 == 9) root += "PRINT|T" + name + "||WZOR" + name + "|Formularz " + name + "\r\n";

        std::string page = "HEAD|Strona " + name + "\r\nTEXT|Krok $krok: wpisz kwoty.\r\n";
        for (int field = 0; field < kFields; ++field) {
            if (field % 10 == 0)
                page += "GROUP_BEGIN|Grupa " + std::to_string(field) + "|20|G" + std::to_string(field) + "|\r\n";
            // Fields with field % 3 == 2 become text fields. Of the rest, field % 5 == 4 gives
            // yes/no pairs (4, 14, 19, …), and the others are amount fields.
            if (field % 3 == 2) {
                page += "EDIT|" + Field(step, field) + "|200|Opis " + std::to_string(field) + ":\r\n";
            } else if (field % 5 == 4) {
                page += "YESNO|" + Field(step, field) + "|Czy tak?|\r\n";
            } else {
                page += "FLOAT|" + Field(step, field) + "|120|Kwota " + std::to_string(field) + ":\r\n";
            }
            if (field % 10 == 9) page += "GROUP_END\r\n";
        }
        // The one check tests field 0, which holds step × 100 at most, so it passes on every page.
        page += "TEST_BEGIN\r\nTEST|" + Field(step, 0) + " < 100000000|Za duża kwota\r\nTEST_END\r\n";
        WriteFile(folder / "Dane" / ("p" + name + ".pit"), page);

        std::string script;
        for (int line = 0; line < kScriptLines; ++line) {
            // Amount fields only: the text fields hold texts.
            const int field = (line % 2) * 3;
            script += "SET W" + name + "_" + std::to_string(line) + " = " + Field(step, field) + " * 2 + " +
                      Field(step, field + 1) + " - 1\r\n";
        }
        WriteFile(folder / "Dane" / ("s" + name + ".pit"), script);
    }
    WriteFile(folder / "Dane" / "root.pit", root);
    WriteFile(folder / "Dane" / "start.pit", "SET ROK = 2016\r\n");
}

void BM_OpenDeclarationAfter40Steps(benchmark::State& state) {
    const zeznik::bench::TempProgramFolder folder("zeznik-replay-bench-");
    WriteInstallation(folder.Path());
    const std::string programFolder = folder.Path().string() + "/";
    const std::string declaration = programFolder + "zeznanie.dpit";
    {
        zeznik::wizard::HeadlessWizard wizard(programFolder);
        wizard.Start();
        for (int step = 0; step < kSteps; ++step) {
            // Sets fields 0, 3, …, 27, ten per step.
            for (int field = 0; field < kFields; field += 3)
                wizard.Wizard().Parser().SetValue(Field(step, field), zeznik::Value::Double(step * 100.0 + field));
        }
        wizard.PressNext(kSteps);
        wizard.Host().SetSaveFile(declaration);
        wizard.Wizard().SaveAs();
        if (wizard.Wizard().StepCount() != kSteps) state.SkipWithError("the declaration does not hold 40 steps");
    }
    for (auto _ : state) {
        // Construction and Start are paused out, so only Open is timed.
        state.PauseTiming();
        zeznik::wizard::HeadlessWizard wizard(programFolder);
        wizard.Start();
        state.ResumeTiming();
        if (!wizard.Open(declaration)) state.SkipWithError("the declaration was refused");
        // Expects 41 entries: one for the ROOT hotpoint and one per step. On a shortfall the loop
        // stops instead of timing further failed opens.
        if (wizard.Wizard().Entries().size() != kSteps + 1) {
            state.SkipWithError("the replay did not reach step 40");
            break;
        }
    }
}
BENCHMARK(BM_OpenDeclarationAfter40Steps)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
