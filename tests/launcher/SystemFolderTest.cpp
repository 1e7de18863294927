// A program folder that the system's packages own: the launcher says so, starts as
// offline and writes nothing, whether the folder carries the package's mark or is
// simply not writable for the user.
#include <gtest/gtest.h>

#include <map>

#include "engine/PackArchive.h"
#include "platform/Folders.h"
#include "tests/launcher/LauncherTestSupport.h"

namespace zeznik::launcher {
namespace {

const QString kSystemUpdates = QStringLiteral("Program jest aktualizowany razem z pakietami systemu.");

// Every file below the folder with its bytes.
std::map<std::string, std::string> Snapshot(const test::TempFolder& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path())) {
        const std::string name = std::filesystem::relative(entry.path(), folder.Path()).generic_string();
        files[name] = entry.is_regular_file() ? folder.Read(name) : std::string("<folder>");
    }
    return files;
}

// An installation with an older scripts.pak, and a server offering a newer one: an
// update that ran would replace it.
class SystemFolder : public ::testing::Test {
protected:
    SystemFolder() {
        folder.Write(WizardProgram({}).string(), test::VersionBlockBytes(13, 7, "Zeznik 2016"));
        folder.Write("patterns.pak", BuildPack(5, {}));
        folder.Write("scripts.pak", BuildPack(11, {}));
        folder.Write("Dane/us.pit", "lista");
        test::PublishUpdate(server, key, "scripts.pak", BuildPack(12, {}));
        test::PublishList(server, key, 2017031501, "scripts.pak\tv\t12\r\n");
    }

    // The server also answers the connection check, so asking it would mean online.
    LauncherSettings Settings() const {
        LauncherSettings settings;
        settings.updateServer = server.Address();
        settings.connectionAddresses = {server.Address()};
        return settings;
    }

    test::UpdateServer server;
    test::TestKey key;
    test::MemorySerialStore serials;
    test::TempFolder folder;
};

TEST_F(SystemFolder, WritableFolderIsUpdatedAsUsual) {
    EXPECT_TRUE(platform::FolderWritable(folder.Path()));
    EXPECT_FALSE(UpdatedBySystem(folder.Path()));
    test::RecordingHost host;
    test::RecordingPing ping;
    platform::QtHttpClient http;
    TSplash splash(host, http, ping, folder.Path(), Settings(), serials, key.publicKey);
    ASSERT_TRUE(splash.FormShow({}));
    splash.Timer1Timer();
    EXPECT_EQ(host.messages.last(), QStringLiteral("Aktualizacja zakończona."));
    EXPECT_EQ(folder.Read("scripts.pak"), BuildPack(12, {}));
}

TEST_F(SystemFolder, PackageMarkKeepsTheLauncherOutEvenForRoot) {
    folder.Write(kSystemPackageMark, "pakiet");
    EXPECT_TRUE(UpdatedBySystem(folder.Path()));
    const auto before = Snapshot(folder);
    test::RecordingHost host;
    test::RecordingPing ping;
    platform::QtHttpClient http;
    TSplash splash(host, http, ping, folder.Path(), Settings(), serials, key.publicKey);
    ASSERT_TRUE(splash.FormShow({}));
    EXPECT_EQ(host.caption, QStringLiteral("Zeznik 2016 ver 13.7.5.11 Offline"));
    EXPECT_EQ(ping.sent.size(), 1u);

    splash.Timer1Timer();
    EXPECT_EQ(host.messages, QStringList{kSystemUpdates});
    EXPECT_FALSE(host.updateButton);
    EXPECT_TRUE(host.startButtons);

    // The update event (or a button enabled by mistake) changes nothing either.
    splash.RunUpdate();
    EXPECT_EQ(host.messages, QStringList{kSystemUpdates});
    EXPECT_TRUE(host.startButtons);
    EXPECT_EQ(splash.UpdateCount(), 0);

    EXPECT_TRUE(server.Requests().isEmpty());
    EXPECT_EQ(Snapshot(folder), before);
}

TEST_F(SystemFolder, ReadOnlyFolderSaysSoAndWritesNothing) {
    const auto before = Snapshot(folder);
    const auto readOnly = std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                          std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                          std::filesystem::perms::others_read | std::filesystem::perms::others_exec;
    std::filesystem::permissions(folder.Path(), readOnly);
    std::filesystem::permissions(folder.Path() / "Dane", readOnly);
    const LauncherSettings settings = Settings();
    // Each failed expectation has its own number, so a failure names itself.
    const int result = test::RunAsOrdinaryUser([&] {
        if (platform::FolderWritable(folder.Path())) return 1;
        if (!UpdatedBySystem(folder.Path())) return 2;
        test::RecordingHost host;
        test::RecordingPing ping;
        platform::QtHttpClient http;
        TSplash splash(host, http, ping, folder.Path(), settings, serials, key.publicKey);
        if (!splash.FormShow({})) return 3;
        if (!host.caption.endsWith(QStringLiteral(" Offline"))) return 4;
        splash.Timer1Timer();
        if (host.messages != QStringList{kSystemUpdates}) return 5;
        if (host.updateButton || !host.startButtons) return 6;
        splash.RunUpdate();
        if (host.messages != QStringList{kSystemUpdates} || !host.startButtons) return 7;
        return 0;
    });
    const auto writable = readOnly | std::filesystem::perms::owner_write;
    std::filesystem::permissions(folder.Path() / "Dane", writable);
    std::filesystem::permissions(folder.Path(), writable);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(server.Requests().isEmpty());
    EXPECT_EQ(Snapshot(folder), before);
}

}  // namespace
}  // namespace zeznik::launcher
