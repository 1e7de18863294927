// Composing one A4 form page with 150 fields: into a screen image at zoom 1 and
// into a PDF page, as the preview and the PDF export do.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <string>

#include "bench/BenchFolder.h"
#include "engine/TextFile.h"
#include "printing/core/PrintManager.h"
#include "tools/PatternCompiler.h"

namespace {

using namespace zeznik;

// Reports a fixed 96 dots per inch and an empty list of font families to the print manager.
class Screen final : public printing::PrintScreen {
public:
    double DotsPerInch() const override { return 96; }
    std::vector<QString> FontFamilies() const override { return {}; }
};

// A form page: a frame of boxes and lines, and 150 fields (names, amounts, character boxes).
std::string FormDescription() {
    std::string text = "page 210 297\ntext 20 10 14 \"PIT-37 ZEZNANIE O WYSOKOSCI OSIAGNIETEGO DOCHODU\" bold\n";
    // Fifty rows, 5.3 mm apart from y = 20, each with three fields (T, K, B), give the 150 fields.
    // The last row lies at 20 + 49 × 5.3 = 279.7, inside the 297 mm page.
    for (int row = 0; row < 50; ++row) {
        const double y = 20 + row * 5.3;
        const std::string ys = std::to_string(y);
        text += "line 10 " + ys + " 200 " + ys + "\n";
        text += "text 11 " + ys + " 6 \"Poz. " + std::to_string(row + 1) + "\"\n";
        text += "field T" + std::to_string(row) + " 25 " + ys + " 9\n";
        text += "field K" + std::to_string(row) + " 130 " + ys + " 9 amount right\n";
        text += "boxes 140 " + ys + " 4 5 11\n";
        text += "field B" + std::to_string(row) + " 140.5 " + ys + " 9 pitch 4\n";
    }
    return text;
}

// A4 without margins at 1200 dpi, as the PDF export writes.
void SetUpPdf(QPdfWriter& writer) {
    // Zero margins, so page coordinates start at the paper's corner.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    writer.setResolution(1200);
}

struct Fixture {
    // The parser's initializer reads folder.Path(), so folder must stay declared before parser.
    // Likewise manager must stay after folder and screen.
    Fixture() : folder("zeznik-print-bench-"), parser(EngineName(folder.Path()) + "/") {
        const tools::CompiledPattern compiled = tools::CompilePattern(FormDescription());
        // TempProgramFolder makes only Dane/, so Wzorce/ is created here before the compiled
        // pattern's two files are written into it.
        std::filesystem::create_directories(folder.Path() / "Wzorce");
        WriteWholeFile(folder.Path() / "Wzorce" / "P.wmf", compiled.wmf);
        WriteWholeFile(folder.Path() / "Wzorce" / "P.fff", compiled.fff);
        // Each row gets a text for T, a number for K (1 234 567.89 + row) and an 11-character text
        // for B, matching the 11 boxes drawn at x = 140.
        for (int row = 0; row < 50; ++row) {
            parser.SetValue("T" + std::to_string(row), Value::Text("Kowalski Jan, ul. Polna 12"));
            parser.SetValue("K" + std::to_string(row), Value::Double(1234567.89 + row));
            parser.SetValue("B" + std::to_string(row), Value::Text("85010112345"));
        }
        // Pages are looked up by the pattern's path without extension, after P.wmf and P.fff
        // exist.
        manager.FindPages(parser.ProgramFolder() + "Wzorce/P");
    }
    bench::TempProgramFolder folder;
    TParser parser;
    Screen screen;
    printing::TPrintManage manager{screen, platform::UserSettings::InFile(folder.Path() / "settings.ini")};
};

void BM_ComposePreviewZoom1(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        // Zoom 1 composes the preview image at the screen's 96 dpi scale.
        const QImage image = f.manager.ComposePreview(f.parser, 1);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_ComposePreviewZoom1)->Unit(benchmark::kMillisecond);

// One more page of an open PDF per iteration.
void BM_ComposePdfPage(benchmark::State& state) {
    Fixture f;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    SetUpPdf(writer);
    QPainter painter(&writer);
    bool first = true;
    for (auto _ : state) {
        // Every iteration but the first starts a new page, so after n iterations the PDF holds n
        // pages.
        if (!first) writer.newPage();
        first = false;
        f.manager.ComposePrintPage(f.parser, painter);
    }
    // Ending the painter finishes the PDF into the buffer, so its size is complete. For example,
    // 300 000 bytes after 3 iterations gives 100 000 bytes per page.
    painter.end();
    state.counters["bytes_per_page"] = static_cast<double>(buffer.size()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ComposePdfPage)->Unit(benchmark::kMillisecond);

// A whole one-page PDF file, fonts embedded, written to memory.
void BM_WholeOnePagePdf(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        // A new buffer, writer and painter each iteration, so every run pays for a whole file,
        // ending included.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        SetUpPdf(writer);
        QPainter painter(&writer);
        f.manager.ComposePrintPage(f.parser, painter);
        painter.end();
        benchmark::DoNotOptimize(buffer.size());
    }
}
BENCHMARK(BM_WholeOnePagePdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Falls back to the offscreen platform only when none is set, so the benchmark runs without a
    // display. QGuiApplication is made before any benchmark composes pages.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
