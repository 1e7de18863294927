// The pack archive layout: header, 272-byte directory records with scrambled names, raw data.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/Biblioteka.h"
#include "engine/Errors.h"
#include "engine/PackArchive.h"

namespace zeznik {
namespace {

// Builds an unsigned integer from `size` bytes starting at `at`, least significant byte first. For
// example, bytes 07 00 00 00 give 7. Each char is cast to unsigned char before widening, so a byte
// such as 0xB3 adds 0xB3 and is not sign-extended into the upper bits. `bytes.at` throws
// std::out_of_range if the range runs past the end of the string.
std::uint64_t LittleEndian(const std::string& bytes, std::size_t at, std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes.at(at + i))) << (8 * i);
    }
    return value;
}

// Checks the layout byte by byte. There is a 12-byte header (4-byte magic, 4-byte version, 4-byte
// record count), then one 272-byte record per entry, then the raw data. With two entries the data
// starts at 12 + 544 = 556, and the pack is 558 bytes because only "ab" carries data.
TEST(PackArchive, BuildPackWritesTheDocumentedLayout) {
    const std::string pack = BuildPack(7, {{"root.pit", "ab"}, {"x.pit", ""}});
    const std::size_t dataStart = 12 + 2 * 272;
    ASSERT_EQ(pack.size(), dataStart + 2);
    EXPECT_EQ(pack.substr(0, 4), std::string("\x03PAK"));
    EXPECT_EQ(LittleEndian(pack, 4, 4), 7u);
    EXPECT_EQ(LittleEndian(pack, 8, 4), 2u);

    // Each record holds a length byte, 255 name bytes padded with zeros, an 8-byte data offset at
    // +256 and an 8-byte size at +264. The name is stored scrambled, so the length byte counts the
    // scrambled bytes.
    const std::string name0 = ScrambleText(kScramblerKey, "root.pit");
    EXPECT_EQ(static_cast<unsigned char>(pack[12]), name0.size());
    EXPECT_EQ(pack.substr(13, name0.size()), name0);
    EXPECT_EQ(pack.substr(13 + name0.size(), 255 - name0.size()), std::string(255 - name0.size(), '\0'));
    EXPECT_EQ(LittleEndian(pack, 12 + 256, 8), dataStart);
    EXPECT_EQ(LittleEndian(pack, 12 + 264, 8), 2u);

    const std::size_t record1 = 12 + 272;
    // The scrambled form of the 5-character "x.pit" takes 10 bytes, and the length byte holds that
    // 10.
    EXPECT_EQ(static_cast<unsigned char>(pack[record1]), 10u);
    EXPECT_EQ(pack.substr(record1 + 1, 10), ScrambleText(kScramblerKey, "x.pit"));
    // The empty entry's data offset follows the first entry's 2 bytes, and its size is 0.
    EXPECT_EQ(LittleEndian(pack, record1 + 256, 8), dataStart + 2);
    EXPECT_EQ(LittleEndian(pack, record1 + 264, 8), 0u);
    EXPECT_EQ(pack.substr(dataStart), "ab");
}

// Round-trips names with bytes above 0x7F, a 127-character name (the refusal test shows 128 is too
// long), data with CR LF and all 256 byte values, and an empty entry. The version -3 comes back as
// -3, so it is read as a signed value.
TEST(PackArchive, DirectoryAndEntriesReadBack) {
    const std::string longName(127, 'n');
    const std::string polishName =
        "\xB3\xF3"
        "d\x9F.pit";
    std::string binary;
    for (int b = 0; b < 256; ++b)
        binary.push_back(static_cast<char>(b));
    const std::string pack = BuildPack(-3, {{polishName, "x\r\ny"}, {longName, binary}, {"empty.pit", ""}});

    const MemorySource source(pack);
    const auto directory = ReadPackDirectory(source);
    ASSERT_TRUE(directory.has_value());
    EXPECT_EQ(directory->version, -3);
    ASSERT_EQ(directory->entries.size(), 3u);
    EXPECT_EQ(directory->entries[0].name, polishName);
    EXPECT_EQ(directory->entries[1].name, longName);
    EXPECT_EQ(directory->entries[2].name, "empty.pit");
    EXPECT_EQ(ReadPackEntry(source, directory->entries[0]), "x\r\ny");
    EXPECT_EQ(ReadPackEntry(source, directory->entries[1]), binary);
    EXPECT_EQ(ReadPackEntry(source, directory->entries[2]), "");
}

// A 4-byte magic that differs from "\x03PAK" yields no directory rather than an error. A source
// too short to hold the magic itself throws FileError.
TEST(PackArchive, WrongMagicIsNoArchive) {
    for (const std::string& magic : {std::string("\x03PAX"), std::string("PAK\x03"), std::string("\x04PAK")}) {
        SCOPED_TRACE(testing::PrintToString(magic));
        std::string pack = BuildPack(1, {{"a.pit", "x"}});
        pack.replace(0, 4, magic);
        EXPECT_FALSE(ReadPackDirectory(MemorySource(pack)).has_value());
    }
    EXPECT_THROW(ReadPackDirectory(MemorySource("\x03P")), FileError);
}

// A source of 12 + 272 + 100 = 384 bytes ends inside the second record. A 10-byte source ends
// inside the 12-byte header.
TEST(PackArchive, DataMissingFromTheSourceIsAReadError) {
    const std::string pack = BuildPack(1, {{"a.pit", "abc"}, {"b.pit", "def"}});
    // The directory promises two records but the source ends inside the second.
    EXPECT_THROW(ReadPackDirectory(MemorySource(pack.substr(0, 12 + 272 + 100))), FileError);
    EXPECT_THROW(ReadPackDirectory(MemorySource(pack.substr(0, 10))), FileError);

    // The last entry reaches one byte past the end.
    const std::string cut = pack.substr(0, pack.size() - 1);
    // The directory still reads because only data bytes are missing. The first entry's three bytes
    // are all present, so only the second entry's read fails.
    const MemorySource source(cut);
    const auto directory = ReadPackDirectory(source);
    ASSERT_TRUE(directory.has_value());
    EXPECT_EQ(ReadPackEntry(source, directory->entries[0]), "abc");
    EXPECT_THROW(ReadPackEntry(source, directory->entries[1]), FileError);
}

// A 128-character name is refused with EngineError, not silently cut to fit the 255 name bytes.
TEST(PackArchive, BuildPackRefusesNamesThatDoNotFitTheRecord) {
    EXPECT_THROW(BuildPack(1, {{std::string(128, 'n'), "x"}}), EngineError);
}

}  // namespace
}  // namespace zeznik
