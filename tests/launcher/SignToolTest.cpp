// zeznik-tool sign and publish: a new key in an owner-only file, a complete signed
// update folder the launcher installs from, and checks that catch a changed file.
#include <gtest/gtest.h>

#include <regex>

#include "engine/PackArchive.h"
#include "launcher/core/LocalVersion.h"
#include "launcher/core/UpdateArchive.h"
#include "tests/launcher/LauncherTestSupport.h"

namespace zeznik::launcher {
namespace {

// Runs the tool's keygen into a fresh folder and takes the public key from the 64 hex digits it
// prints; publicHex stays empty if no such line appears, which the tests' size check catches.
struct NewKey {
    test::TempFolder folder;
    std::string file = (folder.Path() / "secret.key").string();
    std::string publicHex;

    NewKey() {
        const test::ProgramRun keygen = test::RunProgram(ZEZNIK_TOOL_PATH, {"sign", "--keygen", file});
        EXPECT_EQ(keygen.status, 0) << keygen.err;
        std::smatch match;
        if (std::regex_search(keygen.out, match, std::regex("public key ([0-9a-f]{64})"))) publicHex = match[1].str();
    }
    UpdatePublicKey PublicKey() const { return FromHex<kUpdateKeySize>(publicHex).value(); }
};

TEST(SignTool, TheSecretKeyIsTheOwnersOnlyAndNeverOverwritten) {
    const NewKey key;
    ASSERT_EQ(key.publicHex.size(), 64u);
    // The secret file must not hold the printed public key as text.
    EXPECT_EQ(key.folder.Read("secret.key").find(key.publicHex), std::string::npos);
#if !defined(_WIN32)
    using std::filesystem::perms;
    // Once all permission bits are masked in, only owner read and write remain.
    EXPECT_EQ(std::filesystem::status(key.file).permissions() & perms::all, perms::owner_read | perms::owner_write);
#endif
    // A second keygen onto an existing key file must exit with status 1.
    EXPECT_EQ(test::RunProgram(ZEZNIK_TOOL_PATH, {"sign", "--keygen", key.file}).status, 1) << "never overwritten";
    key.folder.Write("bad.key", "not a key");
    key.folder.Write("zeznik_update.txt", "#serial\t1\r\n");
    const std::string list = (key.folder.Path() / "zeznik_update.txt").string();
    // A file that is not a key makes signing a list fail with 1, while a sign call with a key but
    // no list gives 2.
    EXPECT_EQ(test::RunProgram(ZEZNIK_TOOL_PATH, {"sign", (key.folder.Path() / "bad.key").string(), list}).status, 1);
    EXPECT_EQ(test::RunProgram(ZEZNIK_TOOL_PATH, {"sign", key.file}).status, 2);
}

// The maker's whole procedure: publish a folder from the program folder, check it,
// put it on the server; a launcher with the key installs every file from it.
TEST(SignTool, APublishedFolderIsWhatTheLauncherInstalls) {
    const NewKey key;
    test::TempFolder program;
    const std::string wizard = test::VersionBlockBytes(13, 8, "Zeznik 2016");
    program.Write("scripts.pak", BuildPack(12, {{"a.pit", "new"}}));
    program.Write("zeznik", wizard);
    std::filesystem::permissions(program.Path() / "zeznik", std::filesystem::perms(0755));
    program.Write("Dane/us.pit", "123456789");
    const test::TempFolder out;
    // Arguments: the key, the source folder, the output folder, the list serial, then the files in
    // the order the list should name them.
    const test::ProgramRun publish =
        test::RunProgram(ZEZNIK_TOOL_PATH, {"publish", key.file, program.Path().string(), out.Path().string(),
                                            "2017031501", "scripts.pak", "zeznik", "Dane/us.pit"});
    ASSERT_EQ(publish.status, 0) << publish.err;
    EXPECT_EQ(out.Read("zeznik_update.txt"),
              "#serial\t2017031501\r\nscripts.pak\tv\t12\r\nzeznik\tv\t13.8.0.0\r\nDane/us.pit\tc\tCBF43926\r\n");
    // Archive names drop the folder and the extension: scripts.pak gives scripts.zip, Dane/us.pit
    // gives us.zip, and zeznik, having no extension, keeps its name; each has a .sig beside it.
    EXPECT_EQ(out.FileNames(),
              (std::vector<std::string>{"scripts.zip", "scripts.zip.sig", "us.zip", "us.zip.sig", "zeznik",
                                        "zeznik.sig", "zeznik_update.txt", "zeznik_update.txt.sig"}));
    const std::string list = (out.Path() / "zeznik_update.txt").string();
    EXPECT_EQ(test::RunProgram(ZEZNIK_TOOL_PATH, {"sign", "--check", list, "--key", key.publicHex}).status, 0);
    // Without --key the check uses the built-in key, which did not sign this folder.
    EXPECT_EQ(test::RunProgram(ZEZNIK_TOOL_PATH, {"sign", "--check", list}).status, 1) << "not the built-in key";

    test::UpdateServer server;
    for (const std::string& name : out.FileNames())
        server.Put("update/" + name, out.Read(name));
    test::TempFolder installed;
    // Pack version 11 is installed, so the list's 12 makes the launcher replace it.
    installed.Write("scripts.pak", BuildPack(11, {{"a.pit", "old"}}));
    installed.Write("patterns.pak", BuildPack(5, {}));
    test::RecordingHost host;
    test::RecordingPing ping;
    test::MemorySerialStore serials;
    platform::QtHttpClient http;
    LauncherSettings settings;
    settings.updateServer = server.Address();
    // The launcher gets the test key, so it accepts this folder's signatures.
    TSplash splash(host, http, ping, installed.Path(), settings, serials, key.PublicKey());
    splash.RunUpdate();
    EXPECT_EQ(host.messages.back(), QStringLiteral("Aktualizacja zakończona."))
        << host.messages.join("|").toStdString();
    EXPECT_EQ(installed.Read("scripts.pak"), program.Read("scripts.pak"));
    EXPECT_EQ(installed.Read("zeznik"), wizard);
    EXPECT_EQ(installed.Read("Dane/us.pit"), "123456789");
    // The executable bit set on the source file before publishing must come back on the installed
    // copy.
    EXPECT_NE(std::filesystem::status(installed.Path() / "zeznik").permissions() & std::filesystem::perms::owner_exec,
              std::filesystem::perms::none);
    // The accepted list serial is stored as the highest seen.
    EXPECT_EQ(serials.highest, 2017031501u);

    // A file changed after signing fails the check.
    out.Write("us.zip", test::ZipArchive({{"us.pit", "inne"}}));
    const test::ProgramRun check =
        test::RunProgram(ZEZNIK_TOOL_PATH, {"sign", "--check", list, "--key", key.publicHex});
    EXPECT_EQ(check.status, 1);
    // The report names the changed archive's path after BAD.
    EXPECT_NE(check.out.find("BAD " + (out.Path() / "us.zip").string()), std::string::npos) << check.out;
}

}  // namespace
}  // namespace zeznik::launcher
