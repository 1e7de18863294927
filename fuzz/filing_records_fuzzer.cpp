// Fuzzes the filing record files kept beside a declaration (NAME.wysylki/ID/
// wysylka.json): a damaged record is skipped, a read one keeps its folder's id and
// its statuses in order, and listing never fails.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string_view>

#include "efiling/core/FilingRecords.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/TempFolder.h"

namespace zeznik::fuzz {

namespace {

constexpr const char* kId = "20170301-101500-123";

void FuzzFilingRecord(std::string_view bytes) {
    static const ProcessFolder folder("zeznik-filing-records-fuzz-");
    static const efiling::FilingStore store(folder.Path() / "zeznanie.dpit", [] { return std::string("now"); });
    static const bool made = std::filesystem::create_directories(store.Folder() / kId);
    static_cast<void>(made);
    {
        std::ofstream out(store.RecordPath(kId), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    const std::vector<efiling::FilingRecord> records = store.List();
    Check(records.size() <= 1, "one folder, at most one record");
    for (const efiling::FilingRecord& record : records) {
        Check(record.id == kId, "a record is named by its folder");
        record.LastCode();
        const std::optional<efiling::FilingRecord> found = store.Find(record.id);
        Check(found && found->statuses.size() == record.statuses.size(), "found as listed");
    }
}

}  // namespace

}  // namespace zeznik::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zeznik::fuzz::FuzzFilingRecord(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
