// Per-user settings: values round-trip through the native store and an INI file,
// and what is absent or unreadable reads as absent.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QStandardPaths>

#include "tests/printing/PrintingTestSupport.h"

namespace zeznik::test {
namespace {

TEST(UserSettings, ValuesRoundTripAndAbsentReadsAsNothing) {
    ASSERT_TRUE(QStandardPaths::isTestModeEnabled()) << "the user's own settings must stay untouched";
    const TempFolder folder;
    const std::string key = "Zeznik2004-test-" + std::to_string(::getpid());
    for (const platform::UserSettings& settings : {TestSettings(folder), platform::UserSettings::ForKey(key)}) {
        EXPECT_FALSE(settings.ReadDouble("Coeff_X"));
        ASSERT_TRUE(settings.WriteDouble("Coeff_X", 1.25));
        ASSERT_TRUE(settings.WriteInteger("AlternativePrint", 1));
        EXPECT_EQ(settings.ReadDouble("Coeff_X"), 1.25);
        EXPECT_EQ(settings.ReadInteger("AlternativePrint"), 1);
        ASSERT_TRUE(settings.Remove("Coeff_X"));
        ASSERT_TRUE(settings.Remove("AlternativePrint"));
        EXPECT_FALSE(settings.ReadDouble("Coeff_X"));
        EXPECT_FALSE(settings.ReadInteger("AlternativePrint"));
    }
    // The test store's file (in the test-mode configuration folder) goes too.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    std::filesystem::remove(std::filesystem::path(config.toStdString()) / (key + ".conf"));
}

TEST(UserSettings, TextThatIsNoNumberReadsAsAbsent) {
    const TempFolder folder;
    folder.Write("settings.ini", "[General]\nCoeff_X=wide\nAlternativePrint=yes\n");
    EXPECT_FALSE(TestSettings(folder).ReadDouble("Coeff_X"));
    EXPECT_FALSE(TestSettings(folder).ReadInteger("AlternativePrint"));
}

}  // namespace
}  // namespace zeznik::test
