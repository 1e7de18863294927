// The update's pieces without a server: the list, archive names, where files go,
// local versions, signatures and ZIP entries.
#include <gtest/gtest.h>

#include <optional>

#include "engine/PackArchive.h"
#include "launcher/core/LocalVersion.h"
#include "launcher/core/UpdateArchive.h"
#include "launcher/core/UpdateList.h"
#include "tests/launcher/LauncherTestSupport.h"

namespace zeznik::launcher {
namespace {

using test::TempFolder;

// ParseUpdateList keeps, in their order, only the lines with at least three tab-separated fields.
// It accepts both CRLF and LF endings and drops blank lines, two-field lines and lines without
// tabs, so three of these seven inputs survive.
TEST(UpdateList, KeepsLinesWithThreeFieldsInOrder) {
    const auto lines = ParseUpdateList(
        "scripts.pak\tv\t12\r\n"
        "only\ttwo\r\n"
        "\r\n"
        "Dane\\us.pit\tc\t1A2B3C4D\textra\n"
        "no tabs at all\n"
        "empty.txt\tc\t\r\n"
        "\r\n");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].path, "scripts.pak");
    EXPECT_EQ(lines[0].kind, "v");
    EXPECT_EQ(lines[0].expected, "12");
    // The fourth field "extra" is ignored: expected takes only the third field, and the backslash
    // in the path is kept as it is.
    EXPECT_EQ(lines[1].path, "Dane\\us.pit");
    EXPECT_EQ(lines[1].expected, "1A2B3C4D");
    // An empty third field still makes a line, and its expected text is then the empty string.
    EXPECT_EQ(lines[2].path, "empty.txt");
    EXPECT_EQ(lines[2].expected, "");
}

// A serial is accepted only from a lower-case "#serial" line with exactly two fields, appearing
// once, anywhere in the list, with or without a line end. Leading zeros are read through, so the
// 18-character "000000000000000042" gives 42. An absent, repeated, empty, signed, letter-tailed or
// upper-case serial gives nullopt, and so does the 19-digit value.
TEST(UpdateList, TheSerialTravelsOnItsOwnTwoFieldLine) {
    const std::pair<std::string, std::optional<std::uint64_t>> cases[] = {
        {"#serial\t2017031501\r\nscripts.pak\tv\t12\r\n", 2017031501},
        {"scripts.pak\tv\t12\n#serial\t7\n", 7},
        {"#serial\t000000000000000042", 42},
        {"scripts.pak\tv\t12\r\n", std::nullopt},
        {"#serial\t1\r\n#serial\t2\r\n", std::nullopt},
        {"#serial\t\r\n", std::nullopt},
        {"#serial\t-1\r\n", std::nullopt},
        {"#serial\t12a\r\n", std::nullopt},
        {"#serial\t1234567890123456789\r\n", std::nullopt},
        {"#SERIAL\t5\r\n", std::nullopt},
    };
    for (const auto& [list, serial] : cases)
        EXPECT_EQ(ListSerial(list), serial) << list;
    // A serial line with a third field would be a file line: it is not the serial.
    EXPECT_EQ(ListSerial("#serial\t5\tx\r\n"), std::nullopt);
    // The serial line has only two fields, so ParseUpdateList drops it and only the scripts.pak
    // line remains.
    EXPECT_EQ(ParseUpdateList("#serial\t5\r\nscripts.pak\tv\t12\r\n").size(), 1u);
}

// ArchiveName drops any folder part before a slash or backslash and puts ".zip" in place of the
// extension; "zeznik" has no dot and stays as it is. The table also pins "a.pak.pak" to
// "a.zip.zip" while "gz.gz" and "x.tar.gz" change only their last extension.
TEST(UpdateList, ArchiveNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"scripts.pak", "scripts.zip"}, {"Dane\\us.pit", "us.zip"}, {"Dane/opp.pit", "opp.zip"},
        {"zeznik.exe", "zeznik.zip"},   {"zeznik", "zeznik"},       {"a.pak.pak", "a.zip.zip"},
        {"x.tar.gz", "x.tar.zip"},      {"gz.gz", "gz.zip"},
    };
    for (const auto& [path, archive] : cases)
        EXPECT_EQ(ArchiveName(path), archive) << path;
}

// InstallTarget answers with a path under the canonical program folder, turning backslashes into
// folders and dropping a leading "./".
TEST(InstallTarget, StaysInsideTheProgramFolder) {
    TempFolder folder;
    TempFolder outside;
    const auto root = std::filesystem::canonical(folder.Path());
    EXPECT_EQ(InstallTarget(folder.Path(), "scripts.pak"), root / "scripts.pak");
    EXPECT_EQ(InstallTarget(folder.Path(), "Dane\\us.pit"), root / "Dane" / "us.pit");
    EXPECT_EQ(InstallTarget(folder.Path(), "./nowy/plik.txt"), root / "nowy" / "plik.txt");
    // Every one of these is refused: the empty path, absolute paths in both styles, drive-letter
    // paths with and without a backslash, climbs above the folder, and paths that name the folder
    // itself or end in a separator.
    for (const char* escaping : {"", "/etc/passwd", "\\Windows\\x.dll", "C:\\x.exe", "C:x.exe", "..\\x.pak",
                                 "Dane/../../x.pak", "Dane/..", ".", "Dane/"}) {
        EXPECT_FALSE(InstallTarget(folder.Path(), escaping).has_value()) << escaping;
    }

    // Links: a folder link leading outside, a file link (wherever it leads), a link
    // that stays inside.
    std::filesystem::create_directory_symlink(outside.Path(), folder.Path() / "out");
    folder.Write("inner/a.txt", "a");
    std::filesystem::create_directory_symlink(folder.Path() / "inner", folder.Path() / "in");
    std::filesystem::create_symlink(folder.Path() / "inner" / "a.txt", folder.Path() / "link.txt");
    // A folder link that leads outside is refused even though the path's own text stays inside.
    EXPECT_FALSE(InstallTarget(folder.Path(), "out/scripts.pak").has_value());
    // A file link is refused even though it points inside the folder.
    EXPECT_FALSE(InstallTarget(folder.Path(), "link.txt").has_value());
    // A link that stays inside is followed, so the answer is the resolved folder inner, not the
    // link's name in.
    EXPECT_EQ(InstallTarget(folder.Path(), "in/b.txt"), root / "inner" / "b.txt");
}

// Kind "c" gives the CRC-32 of the bytes as eight upper-case hex digits. Kind "v" reads the
// version of a .pak file or the version block of a program, and any file that cannot be read that
// way gives "".
TEST(LocalVersion, ByChecksumOrByExtension) {
    TempFolder folder;
    folder.Write("dane.txt", "123456789");
    folder.Write("scripts.pak", BuildPack(11, {{"a.pit", "x"}}));
    folder.Write("SCRIPTS.PAK", BuildPack(11, {}));
    folder.Write("zeznik.exe", test::VersionBlockBytes(13, 7, "Zeznik 2016"));
    // A pack too short for its header gives "" rather than an exception.
    folder.Write("broken.pak", "\x03PA");
    folder.Write("plain.exe", "no block here");
    const auto version = [&](const char* name, const char* kind) { return LocalVersion(folder.Path() / name, kind); };

    EXPECT_EQ(version("dane.txt", "c"), "CBF43926");  // the CRC-32 check value
    EXPECT_EQ(version("dane.txt", "v"), "");
    EXPECT_EQ(version("scripts.pak", "v"), "11");
    EXPECT_EQ(version("scripts.pak", "C"), "11");  // only "c" means a checksum
    EXPECT_EQ(version("SCRIPTS.PAK", "v"), "");    // extensions match exactly
    // VersionBlockBytes(13, 7, …) reads back with four parts, the last two being 0.
    EXPECT_EQ(version("zeznik.exe", "v"), "13.7.0.0");
    EXPECT_EQ(version("plain.exe", "v"), "");
    EXPECT_EQ(version("broken.pak", "v"), "");
    EXPECT_EQ(version("absent.pak", "v"), "");
    EXPECT_EQ(version("absent.txt", "c"), "");
    // The checksum is zero-padded to eight digits even when its value is zero.
    EXPECT_EQ(Crc32Text(""), "00000000");
#if !defined(_WIN32)
    folder.Write("zeznik", test::VersionBlockBytes(2, 1, "Zeznik 2016"));
    EXPECT_EQ(version("zeznik", "v"), "2.1.0.0");  // programs here carry no extension
#endif
}

// Verification holds only for the exact bytes under the key that signed them. Another key,
// CompiledInUpdateKey(), one flipped bit, a signature missing its first character, an empty
// signature or an HTML page all fail.
TEST(UpdateSignature, OnlyTheKeysOwnSignatureOfTheSameBytes) {
    const test::TestKey key;
    const test::TestKey other;
    const std::string archive = test::ZipArchive({{"scripts.pak", "new content"}});
    const std::string signature = key.Sign(archive);
    EXPECT_TRUE(VerifyUpdateSignature(archive, signature, key.publicKey));
    EXPECT_FALSE(VerifyUpdateSignature(archive, signature, other.publicKey));
    EXPECT_FALSE(VerifyUpdateSignature(archive, signature, CompiledInUpdateKey()));
    std::string tampered = archive;
    tampered[tampered.size() / 2] ^= 1;
    EXPECT_FALSE(VerifyUpdateSignature(tampered, signature, key.publicKey));
    EXPECT_FALSE(VerifyUpdateSignature(archive, signature.substr(1), key.publicKey));
    EXPECT_FALSE(VerifyUpdateSignature(archive, "", key.publicKey));
    EXPECT_FALSE(VerifyUpdateSignature(archive, "<html>404</html>", key.publicKey));
}

// SignArchive binds the signature to the line's path. Another path, the same path in other letter
// case, or the path with a trailing NUL byte all fail. Signatures also don't cross kinds: archive,
// list and bare Sign signatures each verify only as their own kind.
TEST(UpdateSignature, EachSignatureServesOnlyItsOwnPurpose) {
    const test::TestKey key;
    const std::string archive = test::ZipArchive({{"scripts.pak", "new content"}});
    const std::string forScripts = key.SignArchive("scripts.pak", archive);
    EXPECT_TRUE(VerifyArchiveSignature("scripts.pak", archive, forScripts, key.publicKey));
    EXPECT_FALSE(VerifyArchiveSignature("patterns.pak", archive, forScripts, key.publicKey));
    EXPECT_FALSE(VerifyArchiveSignature("Scripts.pak", archive, forScripts, key.publicKey));
    // The explicit length 12 keeps the NUL inside the string, so the path is compared by all of
    // its bytes and is not cut at the NUL.
    EXPECT_FALSE(VerifyArchiveSignature(std::string("scripts.pak\0", 12), archive, forScripts, key.publicKey));
    EXPECT_FALSE(VerifyListSignature(archive, forScripts, key.publicKey));
    EXPECT_FALSE(VerifyArchiveSignature("scripts.pak", archive, key.Sign(archive), key.publicKey));
    const std::string list = "#serial\t1\r\n";
    EXPECT_TRUE(VerifyListSignature(list, key.SignList(list), key.publicKey));
    EXPECT_FALSE(VerifyListSignature(list + " ", key.SignList(list), key.publicKey));
    EXPECT_FALSE(VerifyArchiveSignature("", list, key.SignList(list), key.publicKey));
}

// FromHex<32> trims surrounding blanks and needs exactly 64 hex digits. substr(2) leaves 62 and
// fails; "zz" restores the length but not the digits, and fails too.
TEST(UpdateSignature, HexKeysRoundTrip) {
    const test::TestKey key;
    const std::string hex = ToHex(key.seed.data(), key.seed.size());
    EXPECT_EQ(FromHex<32>(" " + hex + "\n"), key.seed);
    EXPECT_FALSE(FromHex<32>(hex.substr(2)).has_value());
    EXPECT_FALSE(FromHex<32>("zz" + hex.substr(2)).has_value());
}

// Only the first entry's content comes back, the 100000-byte one, both with ZipArchive's flag on
// and off.
TEST(FirstZipEntry, ReadsOnlyTheFirstEntry) {
    const std::string content(100000, 'x');
    EXPECT_EQ(FirstZipEntry(test::ZipArchive({{"scripts.pak", content}, {"other", "y"}}, true)).content, content);
    EXPECT_EQ(FirstZipEntry(test::ZipArchive({{"a", "stored"}}, false)).content, "stored");
    EXPECT_EQ(FirstZipEntry(test::ZipArchive({{"empty", ""}})).content, "");
}

// The program flag follows the Unix mode's execute bit: 0755 and 0700 set it, 0644 and 0 do not.
// ZipArchive's default entries are marked as made by MS-DOS and never count as programs.
TEST(FirstZipEntry, AProgramIsAnEntryWithAnExecuteBitFromAUnixSystem) {
    const std::string content(5000, 'p');
    const std::pair<unsigned, bool> cases[] = {{0755, true}, {0700, true}, {0644, false}, {0, false}};
    for (const auto& [mode, program] : cases) {
        const ZipEntry entry = FirstZipEntry(ZipOneEntry("zeznik", content, mode));
        EXPECT_EQ(entry.content, content) << mode;
        EXPECT_EQ(entry.program, program) << mode;
    }
    EXPECT_FALSE(FirstZipEntry(test::ZipArchive({{"zeznik", content}})).program) << "made by MS-DOS";
}

TEST(FirstZipEntry, RefusesWhatIsNoUsableEntry) {
    std::string damaged = test::ZipArchive({{"a", "stored content"}});
    // 30 is the fixed length of a ZIP local header and 1 the one-byte name "a", so offset 34 is
    // the fourth byte of "stored content".
    damaged[30 + 1 + 3] ^= 1;  // a byte of the stored data: the checksum no longer matches
    // The refused inputs are: empty, not ZIP, no entries, a folder as first entry, a checksum
    // mismatch, and a cut-off archive. Each throws UpdateArchiveError and returns no partial
    // content.
    const std::string cases[] = {
        "",
        "not a zip at all",
        test::ZipArchive({}),
        test::ZipArchive({{"Dane/", ""}, {"Dane/us.pit", "x"}}),
        damaged,
        test::ZipArchive({{"a", "x"}}).substr(0, 40),
    };
    for (const std::string& zip : cases)
        EXPECT_THROW(FirstZipEntry(zip), UpdateArchiveError) << zip.size();
    // The second argument caps the entry's size: 2000 bytes against a cap of 1000 throws.
    EXPECT_THROW(FirstZipEntry(test::ZipArchive({{"big", std::string(2000, 'b')}}, true), 1000), UpdateArchiveError);
}

}  // namespace
}  // namespace zeznik::launcher
