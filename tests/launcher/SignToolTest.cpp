// zeznik-tool sign: a new key, signatures the launcher's check accepts, and a key
// file that is never the public key's text.
#include <gtest/gtest.h>

#include <regex>

#include "LauncherTestSupport.h"
#include "UpdateArchive.h"

namespace zeznik::launcher {
namespace {

TEST(SignTool, SignaturesMadeWithANewKeyVerify) {
    test::TempFolder folder;
    const std::string keyFile = (folder.Path() / "secret.key").string();
    const test::ProgramRun keygen = test::RunProgram(ZEZNIK_TOOL_PATH, {"sign", "--keygen", keyFile});
    ASSERT_EQ(keygen.status, 0) << keygen.err;
    std::smatch match;
    ASSERT_TRUE(std::regex_search(keygen.out, match, std::regex("public key ([0-9a-f]{64})")));
    const auto publicKey = FromHex<kUpdateKeySize>(match[1].str());
    ASSERT_TRUE(publicKey.has_value());
    EXPECT_EQ(test::RunProgram(ZEZNIK_TOOL_PATH, {"sign", "--keygen", keyFile}).status, 1) << "never overwritten";
    EXPECT_EQ(folder.Read("secret.key").find(match[1].str()), std::string::npos);

    const std::string archive = test::ZipArchive({{"scripts.pak", "content"}});
    folder.Write("scripts.zip", archive);
    const std::string archivePath = (folder.Path() / "scripts.zip").string();
    const test::ProgramRun sign = test::RunProgram(ZEZNIK_TOOL_PATH, {"sign", keyFile, archivePath});
    ASSERT_EQ(sign.status, 0) << sign.err;
    EXPECT_TRUE(VerifyUpdateSignature(archive, folder.Read("scripts.zip.sig"), *publicKey));
    // The launcher's own key did not make it.
    EXPECT_EQ(test::RunProgram(ZEZNIK_TOOL_PATH, {"sign", "--check", archivePath}).status, 1);

    folder.Write("bad.key", "not a key");
    EXPECT_EQ(test::RunProgram(ZEZNIK_TOOL_PATH, {"sign", (folder.Path() / "bad.key").string(), archivePath}).status,
              1);
    EXPECT_EQ(test::RunProgram(ZEZNIK_TOOL_PATH, {"sign", keyFile}).status, 2);
}

}  // namespace
}  // namespace zeznik::launcher
