// Fuzzes field list files: every whole record is read and survives writing, and a
// page with those fields composes (hostile sizes, pitches and positions included).
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzGui.h"
#include "printing/core/PrintManager.h"

namespace zeznik::fuzz {

namespace {

class Screen final : public printing::PrintScreen {
public:
    double DotsPerInch() const override { return 96; }
    std::vector<QString> FontFamilies() const override { return {}; }
};

void FuzzFields(std::string_view bytes) {
    const std::vector<printing::PatternField> fields = printing::ReadPatternFields(bytes);
    Check(fields.size() == bytes.size() / printing::kPatternFieldSize, "one field per whole record");
    Check(printing::ReadPatternFields(printing::WritePatternFields(fields)) == fields, "fields survive writing");
    if (fields.size() > 40) return;  // composing is checked on small lists; reading above on all

    EnsureGuiApplication();
    TParser parser;
    for (const printing::PatternField& field : fields) {
        // Every kind of value under every name the file uses.
        switch (field.name.size() % 3) {
            case 0:
                parser.SetValue(field.name, Value::Double(-1234567.891));
                break;
            case 1:
                parser.SetValue(field.name, Value::Text(field.name));
                break;
            default:
                parser.SetValue(field.name, Value::Int(1));
                break;
        }
    }
    const std::string archive = BuildPack(1, {{"F.fff", std::string(bytes)}});
    const Screen screen;
    printing::TPrintManage manager(screen, platform::UserSettings::InFile("/nonexistent/zeznik-fuzz.ini"));
    manager.SetPatternsArchive(&archive);
    manager.FindPages("F");
    Check(manager.PageCount() == 0, "a pattern without backgrounds has no pages");
    manager.SelectPage(1);
    const std::string pageArchive = BuildPack(1, {{"F.wmf", ""}, {"F.fff", std::string(bytes)}});
    manager.SetPatternsArchive(&pageArchive);
    manager.FindPages("F");
    Check(manager.Fields() == fields, "the page's fields are the file's");
    const QImage image = manager.ComposePreview(parser, 0.05);
    Check(!image.isNull(), "a page always composes");
}

}  // namespace

}  // namespace zeznik::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zeznik::fuzz::FuzzFields(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
