// Pattern files: the archive or the disk, page enumeration, field lists, paging.
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <filesystem>

#include "engine/Biblioteka.h"
#include "engine/CodePage.h"
#include "engine/Errors.h"
#include "engine/PackArchive.h"
#include "engine/TextFile.h"
#include "printing/core/PrintManager.h"

namespace zeznik::printing {

namespace {

// Returns the index just past the last '/' or '\', or 0 when there is none; for example,
// "Wzorce/PIT37" gives 7, so the name part is "PIT37".
std::size_t NameStart(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? 0 : slash + 1;
}

// The archive's directory; std::nullopt when it is damaged (a wrong magic included).
std::optional<PackDirectory> ArchiveDirectory(const MemorySource& source) {
    try {
        return ReadPackDirectory(source);
    } catch (const EngineError&) {
        return std::nullopt;
    }
}

}  // namespace

// Without a primary screen, 96 is returned, so the default coefficients become 1.
double SystemScreen::DotsPerInch() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->logicalDotsPerInchX() : 96.0;
}

std::vector<QString> SystemScreen::FontFamilies() const {
    const QStringList families = QFontDatabase::families();
    return {families.begin(), families.end()};
}

TPrintManage::TPrintManage(const PrintScreen& screen, platform::UserSettings settings)
    : screen_(screen), settings_(std::move(settings)) {
    // Both coefficients start at the screen's pixels per inch divided by 96; for example, 144 dpi
    // gives 1.5. ReadCoefficients later replaces them with the stored Coeff_X and Coeff_Y when
    // those exist.
    coeffX_ = static_cast<float>(screen_.DotsPerInch() / 96.0);
    coeffY_ = coeffX_;
}

std::optional<std::string> TPrintManage::OpenPatternFile(std::string_view path) const {
    // In the archive, only the file name is compared, exactly and with case. The folder part of
    // the path is dropped, so "Wzorce/PIT37.fff" matches the entry "PIT37.fff".
    const std::string_view name = path.substr(NameStart(path));
    if (archive_ != nullptr) {
        // With an archive the disk is never consulted, even for what the archive lacks.
        const MemorySource source(*archive_);
        const std::optional<PackDirectory> directory = ArchiveDirectory(source);
        // A damaged archive makes every pattern file absent, so the pattern has no pages and no
        // fields.
        if (!directory) return std::nullopt;
        for (const PackEntry& entry : directory->entries) {
            if (entry.name != name) continue;
            // The first entry with the name decides. If it cannot be read, the file counts as
            // absent, and any later entry with the same name is not tried.
            try {
                return ReadPackEntry(source, entry);
            } catch (const EngineError&) {
                return std::nullopt;
            }
        }
        return std::nullopt;
    }
    const std::optional<std::filesystem::path> located = LocateFile(path);
    if (!located) return std::nullopt;
    // Only a FileError counts as absent; any other exception reaches the caller.
    try {
        return ReadNativeFile(*located);
    } catch (const FileError&) {
        return std::nullopt;
    }
}

void TPrintManage::FindPages(std::string basePath) {
    pages_.clear();
    // A background named exactly after the base path makes this a one-page pattern. Otherwise, the
    // pages are numbered files such as base_1.wmf.
    if (OpenPatternFile(basePath + ".wmf")) {
        pages_.push_back(basePath);
    } else {
        const std::string folder = basePath.substr(0, NameStart(basePath));
        // The name part is upper-cased so that the comparisons below ignore letter case.
        const std::string wanted = PolishUpper(std::string_view(basePath).substr(NameStart(basePath)));
        if (archive_ != nullptr) {
            const MemorySource source(*archive_);
            if (const std::optional<PackDirectory> directory = ArchiveDirectory(source)) {
                for (const PackEntry& entry : directory->entries) {
                    const std::string upper = PolishUpper(entry.name);
                    // Here an entry qualifies when its upper-cased name contains the wanted name
                    // followed by "_" or ".", and also contains ".WMF". Pages keep the archive's
                    // directory order, unsorted.
                    const bool ofPattern =
                        upper.find(wanted + "_") != std::string::npos || upper.find(wanted + ".") != std::string::npos;
                    if (!ofPattern || upper.find(".WMF") == std::string::npos) continue;
                    pages_.push_back(folder + ReplaceAll(entry.name, ".wmf", ""));
                }
            }
        } else {
            // base path + "_*.wmf", letter case ignored as the system's file search does,
            // in the order of its names.
            std::vector<std::string> found;
            std::error_code ec;
            // An empty folder part means the current directory.
            const std::filesystem::path native = NativePath(folder.empty() ? std::string(".") : folder);
            // Any error while listing stops the search quietly and keeps the names found so far.
            for (std::filesystem::directory_iterator it(native, ec), end; !ec && it != end; it.increment(ec)) {
                const std::string name = EngineName(it->path().filename());
                const std::string upper = PolishUpper(name);
                // The name must begin with the wanted name and "_", and be long enough for ".WMF"
                // after that. For wanted "PIT37", "PIT37_1.WMF" passes and "PIT37.WMF" does not.
                if (upper.size() < wanted.size() + 5 || upper.compare(0, wanted.size() + 1, wanted + "_") != 0)
                    continue;
                if (upper.compare(upper.size() - 4, 4, ".WMF") != 0) continue;
                found.push_back(name);
            }
            // Names are sorted as text, so "PIT37_10" comes before "PIT37_2".
            std::sort(found.begin(), found.end(),
                      [](const std::string& a, const std::string& b) { return PolishUpper(a) < PolishUpper(b); });
            for (const std::string& name : found)
                pages_.push_back(folder + ReplaceAll(name, ".wmf", ""));
        }
    }
    // Finding pages always restarts at page 1. Next becomes possible only with two or more pages.
    current_ = 1;
    previousPossible_ = false;
    nextPossible_ = pages_.size() > 1;
    LoadPageFields();
}

void TPrintManage::LoadPattern(std::string basePath, QImage* image, double zoom, const TParser& parser) {
    FindPages(std::move(basePath));
    image_ = image;
    RenderPreview(parser, zoom);
}

std::string TPrintManage::CurrentBasePath() const {
    // An out-of-range page, such as page 1 of a pattern with no pages, gives an empty path.
    // Callers then load no fields and a blank A4 background.
    if (current_ < 1 || current_ > PageCount()) return {};
    return pages_[static_cast<std::size_t>(current_ - 1)];
}

void TPrintManage::LoadPageFields() {
    fields_.clear();
    const std::string base = CurrentBasePath();
    if (base.empty()) return;
    // A page without a .fff file keeps an empty field list.
    if (const std::optional<std::string> bytes = OpenPatternFile(base + ".fff")) fields_ = ReadPatternFields(*bytes);
}

// The page is not range-checked, and the previous and next flags are not updated here.
void TPrintManage::SelectPage(int page) {
    current_ = page;
    LoadPageFields();
}

bool TPrintManage::ShowAdjacentPage(const TParser& parser, bool forward, double zoom) {
    // The move is clamped to the existing pages. For example, going forward from page 3 of 3 stays
    // on 3 and returns false; with no pages, page 1 is kept.
    const int next = std::clamp(current_ + (forward ? 1 : -1), 1, std::max(PageCount(), 1));
    SelectPage(next);
    RenderPreview(parser, zoom);
    previousPossible_ = current_ > 1;
    nextPossible_ = current_ < PageCount();
    return nextPossible_;
}

void TPrintManage::ReadCoefficients() {
    const double standard = screen_.DotsPerInch() / 96.0;
    // Stored values override the default, narrowed to float.
    coeffX_ = static_cast<float>(settings_.ReadDouble("Coeff_X").value_or(standard));
    coeffY_ = static_cast<float>(settings_.ReadDouble("Coeff_Y").value_or(standard));
}

PageBackground TPrintManage::LoadBackground() const {
    PageBackground background;
    const std::string base = CurrentBasePath();
    if (!base.empty()) {
        if (const std::optional<std::string> bytes = OpenPatternFile(base + ".wmf"))
            background.document = ReadWmf(*bytes);
    }
    if (background.document) {
        background.size = MetafileSize(background.document->header, screen_.DotsPerInch());
    } else {
        // No background: an empty A4 page.
        WmfHeader a4;
        // At 2540 units per inch, one unit is 0.01 mm, so these bounds give 210 × 297 mm, an A4
        // sheet.
        a4.bounds = {0, 0, 21000, 29700};
        a4.unitsPerInch = 2540;
        background.size = MetafileSize(a4, screen_.DotsPerInch());
    }
    return background;
}

}  // namespace zeznik::printing
