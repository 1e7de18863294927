// The version block in program files and the version text built from it and the
// pack archives' versions.
#include <gtest/gtest.h>

#include "engine/Errors.h"
#include "engine/PackArchive.h"
#include "tests/support/TestSupport.h"
#include "version/VersionBlock.h"
#include "version/VersionText.h"

namespace zeznik {
namespace {

std::string BlockBytes(const version::VersionInfo& info) {
    const auto block = version::MakeVersionBlock(info);
    return std::string(block.begin(), block.end());
}

TEST(VersionBlock, FoundAmongOtherBytesAndOnlyWhenWhole) {
    test::TempFolder folder;
    const version::VersionInfo info{{13, 7, 0, 300}, "Zeznik 2016"};
    const std::string block = BlockBytes(info);
    // A torn copy (begin mark only) before the real block is passed over.
    folder.Write("program", std::string(100, '\x7f') + block.substr(0, 20) + "xyz" + block + std::string(50, '\0'));
    const auto read = version::ReadVersionBlock(folder.Path() / "program");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->numbers, info.numbers);
    EXPECT_EQ(read->description, "Zeznik 2016");

    folder.Write("torn", block.substr(0, block.size() - 1));
    EXPECT_FALSE(version::ReadVersionBlock(folder.Path() / "torn").has_value());
    EXPECT_FALSE(version::ReadVersionBlock(folder.Path() / "absent").has_value());
}

// Program files are read a piece at a time: a block is found wherever it lies,
// across a piece's end too, and a torn one there is passed over.
TEST(VersionBlock, FoundAcrossTheReadersPieces) {
    test::TempFolder folder;
    const version::VersionInfo info{{2, 16, 0, 5}, "Zeznik 2016"};
    const std::string block = BlockBytes(info);
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    for (const std::size_t offset : {kMiB - block.size(), kMiB - 50, kMiB - 1, kMiB, 2 * kMiB - 10, 3 * kMiB}) {
        SCOPED_TRACE(offset);
        folder.Write("program", std::string(offset, '\x7f') + block);
        const auto read = version::ReadVersionBlock(folder.Path() / "program");
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->numbers, info.numbers);
    }
    folder.Write("program", std::string(kMiB - 30, '\x7f') + block.substr(0, 60) + std::string(kMiB, '\x7f') + block);
    const auto read = version::ReadVersionBlock(folder.Path() / "program");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->description, "Zeznik 2016");
    folder.Write("torn", std::string(kMiB - 30, '\x7f') + block.substr(0, 60));
    EXPECT_FALSE(version::ReadVersionBlock(folder.Path() / "torn").has_value());
}

TEST(VersionBlock, OurProgramsCarryOne) {
    const auto read = version::ReadVersionBlock(ZEZNIK_TOOL_PATH);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->description, "Zeznik 2016 zeznik-tool");
}

TEST(VersionText, ArchiveVersionsTakeTheLastTwoPlaces) {
    test::ProgramFolder folder;
    folder.Write("zeznik", BlockBytes({{13, 7, 0, 0}, "Zeznik 2016"}));
    const std::string program = (folder.Path() / "zeznik").string();
    EXPECT_EQ(version::VersionText(program, folder.EnginePath()), "13.7.0.0");

    folder.Write("patterns.pak", BuildPack(12, {}));
    EXPECT_EQ(version::VersionText(program, folder.EnginePath()), "13.7.12.0");
    folder.Write("SCRIPTS.PAK", BuildPack(-3, {{"a.pit", "x"}}));  // found whatever its letter case
    EXPECT_EQ(version::VersionText(program, folder.EnginePath()), "13.7.12.-3");

    // An archive without its header cannot give a version.
    folder.Write("patterns.pak", std::string("\x03PAK\x01", 5));
    EXPECT_THROW(version::VersionText(program, folder.EnginePath()), FileError);
}

}  // namespace
}  // namespace zeznik
