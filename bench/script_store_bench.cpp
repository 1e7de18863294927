// Measures start-up script loading: filling the script store from a 500-entry,
// ~5 MB scripts.pak (half of the entries scrambled) and reading every entry back
// as lines, against two baselines: reading the archive's bytes from disk in one go
// (a bare copy), and reading the same 500 script files as lines from Dane/ without
// an archive (the work the store replaces). Goal: the store stays under 3 times the
// baseline; both ratios are printed after the figures.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "bench/BenchFolder.h"
#include "engine/Engine.h"

namespace {

constexpr int kEntryCount = 500;
constexpr std::size_t kEntryBytes = 10'000;  // 500 entries of about 10 kB: about 5 MB
constexpr const char* kStoreBenchmark = "BM_LoadScriptStore";
constexpr const char* kDiskBenchmark = "BM_ReadArchiveFromDisk";
constexpr const char* kDaneBenchmark = "BM_ReadScriptsFromDane";

// One script line of 40 to 80 characters, in the shapes the shipped scripts use.
std::string ScriptLine(std::mt19937& random) {
    static constexpr const char* kFiller[] = {"kwota",     "przychodu", "podatku",  "dochodu", "koszty",
                                              "uzyskania", "zaliczki",  "pobranej", "przez",   "platnika"};
    const auto number = [&random](int below) { return std::to_string(random() % static_cast<unsigned>(below)); };
    std::string line;
    switch (random() % 6) {
        case 0:
            line =
                "P_" + number(200) + " = P_" + number(200) + " + P_" + number(200) + " - (P_" + number(200) + " / 12)";
            break;
        case 1:
            line = "IF|(P_" + number(200) + " > 0) & (P_" + number(200) + " = 1)|krok_" + number(40);
            break;
        case 2:
            line = "PAGE|PIT37_" + number(9) + "|Przychody ze stosunku pracy|" + number(30);
            break;
        case 3:
            line = "EDIT|P_" + number(200) + "|" + number(600) + "|" + number(800) + "|120|21|kwota";
            break;
        case 4:
            line = "LABEL|" + number(600) + "|" + number(800) + "|Koszty uzyskania przychodu wykazane";
            break;
        default:
            line = "SCRIPT|oblicz_" + number(50) + "|Obliczenie podatku naleznego";
            break;
    }
    const std::size_t length = 40 + random() % 41;
    while (line.size() < length) {
        line.push_back(' ');
        line.append(kFiller[random() % std::size(kFiller)]);
    }
    line.resize(length);
    return line;
}

// The plain lines of one script of about kEntryBytes as it lies in Dane/.
zeznik::StringArray ScriptLines(std::mt19937& random, bool scrambled) {
    zeznik::StringArray lines;
    std::size_t bytes = 0;
    while (bytes < kEntryBytes) {
        lines.push_back(ScriptLine(random));
        bytes += (scrambled ? 2 : 1) * lines.back().size() + 2;
    }
    return lines;
}

// The file: plain, or the marker line followed by the scrambled form of every line.
std::string ScriptFile(const zeznik::StringArray& lines, bool scrambled) {
    if (!scrambled) return zeznik::JoinLines(lines);
    zeznik::StringArray fileLines{std::string(zeznik::kScrambleMarker)};
    for (const std::string& line : lines)
        fileLines.push_back(zeznik::ScrambleText(zeznik::kScramblerKey, line));
    return zeznik::JoinLines(fileLines);
}

struct ProgramFolder {
    std::string folder;             // engine text, as TParser takes it
    std::string daneOnlyFolder;     // the same scripts as files in Dane/, no archive
    std::filesystem::path archive;  // scripts.pak
    std::uint64_t archiveBytes = 0;
    std::vector<std::string> scripts;  // names without .pit
};

ProgramFolder WriteProgramFolder(const std::filesystem::path& path) {
    std::mt19937 random(2016);
    ProgramFolder result;
    result.folder = path.generic_string() + "/";
    result.archive = path / "scripts.pak";
    std::vector<zeznik::StringArray> plain;
    std::vector<std::pair<std::string, std::string>> files;
    for (int i = 0; i < kEntryCount; ++i) {
        const bool scrambled = i % 2 == 1;
        plain.push_back(ScriptLines(random, scrambled));
        result.scripts.push_back("skrypt_" + std::to_string(i));
        files.emplace_back(result.scripts.back() + ".pit", ScriptFile(plain.back(), scrambled));
    }
    const std::filesystem::path daneOnly = path / "bez-archiwum";
    std::filesystem::create_directories(daneOnly / "Dane");
    result.daneOnlyFolder = daneOnly.generic_string() + "/";
    for (const auto& [name, bytes] : files)
        zeznik::WriteWholeFile(daneOnly / "Dane" / name, bytes);
    const std::string archive = zeznik::BuildPack(2016, files);
    zeznik::WriteWholeFile(result.archive, archive);
    result.archiveBytes = archive.size();

    // The measured path must give every script back as written.
    zeznik::TParser parser(result.folder);
    parser.LoadScriptStore();
    if (parser.ScriptStore().Count() != files.size()) throw std::runtime_error("the store misses entries");
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (parser.ReadScriptLines(parser.ScriptPath(result.scripts[i])) != plain[i]) {
            throw std::runtime_error("the store does not give back " + files[i].first);
        }
    }
    return result;
}

void LoadScriptStore(benchmark::State& state, const ProgramFolder& program) {
    for (auto _ : state) {
        zeznik::TParser parser(program.folder);
        parser.LoadScriptStore();
        std::size_t lines = 0;
        for (const std::string& script : program.scripts) {
            lines += parser.ReadScriptLines(parser.ScriptPath(script)).size();
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(program.archiveBytes));
}

void ReadArchiveFromDisk(benchmark::State& state, const ProgramFolder& program) {
    for (auto _ : state) {
        std::ifstream in(program.archive, std::ios::binary | std::ios::ate);
        std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
        in.seekg(0);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(program.archiveBytes));
}

void ReadScriptsFromDane(benchmark::State& state, const ProgramFolder& program) {
    for (auto _ : state) {
        // No LoadScriptStore: every read goes to the file in Dane/.
        const zeznik::TParser parser(program.daneOnlyFolder);
        std::size_t lines = 0;
        for (const std::string& script : program.scripts) {
            lines += parser.ReadScriptLines(parser.ScriptPath(script)).size();
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(program.archiveBytes));
}

// The console output, plus the store's time as a multiple of the disk read's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_None) {}

    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0) continue;
            Mean& mean = seconds_[run.run_name.function_name];
            mean.total += run.real_accumulated_time / static_cast<double>(run.iterations);
            ++mean.count;
        }
    }

    void PrintRatio() const {
        const double store = Seconds(kStoreBenchmark);
        if (store <= 0) return;
        for (const char* baseline : {kDiskBenchmark, kDaneBenchmark}) {
            const double seconds = Seconds(baseline);
            if (seconds <= 0) continue;
            std::printf("script store: %.3f ms, %s: %.3f ms, ratio %.2f (goal: under 3)\n", store * 1e3, baseline,
                        seconds * 1e3, store / seconds);
        }
    }

private:
    double Seconds(const char* name) const {
        const auto found = seconds_.find(name);
        return found == seconds_.end() ? 0.0 : found->second.total / found->second.count;
    }
    struct Mean {
        double total = 0;
        int count = 0;
    };
    std::map<std::string, Mean> seconds_;
};

// Writes the program folders, runs the benchmarks on them and removes them.
int RunBenchmarks() {
    const zeznik::bench::TempProgramFolder folder("zeznik-store-bench-");
    const ProgramFolder program = WriteProgramFolder(folder.Path());
    benchmark::RegisterBenchmark(kStoreBenchmark, [&program](benchmark::State& state) {
        LoadScriptStore(state, program);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(kDiskBenchmark, [&program](benchmark::State& state) {
        ReadArchiveFromDisk(state, program);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(kDaneBenchmark, [&program](benchmark::State& state) {
        ReadScriptsFromDane(state, program);
    })->Unit(benchmark::kMillisecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    int status = 1;
    try {
        status = RunBenchmarks();
    } catch (const std::exception& error) {
        std::cerr << "script_store_bench: " << error.what() << '\n';
    }
    benchmark::Shutdown();
    return status;
}
