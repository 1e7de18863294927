// The whole update against a local server: messages in order, what is installed and
// what is refused, and the HTTP client's rules.
#include <gtest/gtest.h>

#include "LauncherTestSupport.h"
#include "PackArchive.h"
#include "TextFile.h"

namespace zeznik::launcher {
namespace {

const QString kChecking = QStringLiteral("Sprawdzanie dostępnych wersji...");
const QString kUpToDate = QStringLiteral("Posiadasz najnowszą wersję programu.");
const QString kFinished = QStringLiteral("Aktualizacja zakończona.");
const QString kListFailed = QStringLiteral("Błąd aktualizacji!");
const QString kDownloadFailed = QStringLiteral("Błąd ściągania aktualizacji!");
const QString kTryAgain = QStringLiteral("Spróbuj jeszcze raz.");
const QString kWriteFailed = QStringLiteral("Błąd zapisu na dysk twardy!");

QString Updating(const char* name) { return QStringLiteral("Aktualizacja ") + QString::fromUtf8(name); }

class UpdateRun : public ::testing::Test {
protected:
    UpdateRun() {
        LauncherSettings settings;
        settings.updateServer = server.Address() + "/";
        splash = std::make_unique<TSplash>(host, http, ping, folder.Path(), settings, key.publicKey);
        // The buttons stay disabled for as long as the update runs.
        host.onMessage = [this](const QString&) {
            if (splash->Updating()) buttonsOffWhileRunning &= !host.updateButton && !host.startButtons;
        };
        folder.Write("scripts.pak", BuildPack(11, {{"a.pit", "old"}}));
        folder.Write("patterns.pak", BuildPack(5, {}));
    }

    QStringList Run() {
        splash->RunUpdate();
        EXPECT_TRUE(host.updateButton && host.startButtons) << "buttons enabled again";
        return host.messages;
    }

    void List(std::string_view text) const { server.Put("update/zeznik_update.txt", text); }

    test::UpdateServer server;
    test::TempFolder folder;
    test::TestKey key;
    test::RecordingHost host;
    test::RecordingPing ping;
    QtHttpClient http{5000};
    std::unique_ptr<TSplash> splash;
    bool buttonsOffWhileRunning = true;
};

TEST_F(UpdateRun, EverythingUpToDate) {
    folder.Write("Dane/us.pit", "123456789");
    List("scripts.pak\tv\t11\r\npatterns.pak\tv\t5\r\nDane\\us.pit\tc\tCBF43926\r\n");
    EXPECT_EQ(Run(), (QStringList{kChecking, kUpToDate}));
    EXPECT_EQ(splash->UpdateCount(), 0);
    EXPECT_TRUE(buttonsOffWhileRunning);
    EXPECT_EQ(server.Requests(), QStringList{"/update/zeznik_update.txt"});
    EXPECT_EQ(host.gaugeLabels.back(), QStringLiteral("Postęp aktualizacji 100%"));
}

TEST_F(UpdateRun, NewerArchiveIsDownloadedVerifiedAndInstalled) {
    const std::string newPak = BuildPack(12, {{"a.pit", "new"}});
    const auto permissions = std::filesystem::perms::owner_all | std::filesystem::perms::group_read;
    std::filesystem::permissions(folder.Path() / "scripts.pak", permissions);
    test::PublishUpdate(server, key, "scripts.zip", newPak);
    List("scripts.pak\tv\t12\n");
    EXPECT_EQ(Run(), (QStringList{kChecking, Updating("scripts.pak"), kFinished}));
    EXPECT_EQ(folder.Read("scripts.pak"), newPak);
    EXPECT_EQ(std::filesystem::status(folder.Path() / "scripts.pak").permissions(), permissions);  // still runnable
    EXPECT_EQ(splash->UpdateCount(), 1);
    EXPECT_TRUE(buttonsOffWhileRunning);
    EXPECT_TRUE(server.Requests().contains("/update/scripts.zip"));
    EXPECT_TRUE(server.Requests().contains("/update/scripts.zip.sig"));
    // Nothing but the new file is left behind (no temporary files).
    EXPECT_EQ(folder.FileNames(), (std::vector<std::string>{"patterns.pak", "scripts.pak"}));

    // The next run finds it up to date.
    EXPECT_EQ(Run(), (QStringList{kChecking, kUpToDate}));
}

TEST_F(UpdateRun, FilesThatNeverMatchAreDownloadedEveryRun) {
    folder.Write("dane.txt", "123456789");
    folder.Write("DATA.PAK", BuildPack(3, {}));
    test::PublishUpdate(server, key, "dane.zip", "123456789");
    test::PublishUpdate(server, key, "DATA.zip", BuildPack(3, {}));
    // A lower-case checksum and an upper-case extension never match; an empty
    // expected text matches the upper-case extension's empty version.
    List("dane.txt\tc\tcbf43926\r\nDATA.PAK\tv\t3\r\nDATA.PAK\tv\t\r\n");
    const QStringList expected{kChecking, Updating("dane.txt"), Updating("DATA.PAK"), kFinished};
    EXPECT_EQ(Run(), expected);
    EXPECT_EQ(Run(), expected);
    EXPECT_EQ(folder.Read("dane.txt"), "123456789");
}

TEST_F(UpdateRun, MissingFilesAreInstalledIntoNewFolders) {
    test::PublishUpdate(server, key, "opp.zip", "lista");
    List("Dane\\nowe\\opp.pit\tc\t00000000\r\nbrak.txt\tc\t\r\n");
    EXPECT_EQ(Run(), (QStringList{kChecking, Updating("opp.pit"), kFinished}));
    EXPECT_EQ(folder.Read("Dane/nowe/opp.pit"), "lista");
}

TEST_F(UpdateRun, ListAnsweredWithNotFoundIsReadAsTheList) {
    // No list on the server: its error page has no line with two TABs.
    EXPECT_EQ(Run(), (QStringList{kChecking, kUpToDate}));
}

TEST_F(UpdateRun, ListThatCannotBeFetched) {
    LauncherSettings settings;
    settings.updateServer = server.Address() + "/status/500";
    TSplash failing(host, http, ping, folder.Path(), settings, key.publicKey);
    failing.RunUpdate();
    EXPECT_EQ(host.messages, (QStringList{kChecking, kListFailed}));
    EXPECT_TRUE(host.updateButton && host.startButtons);
}

TEST_F(UpdateRun, FailedSecondDownloadKeepsTheFirstFile) {
    const std::string newPak = BuildPack(12, {});
    test::PublishUpdate(server, key, "scripts.zip", newPak);
    List("scripts.pak\tv\t12\r\npatterns.pak\tv\t6\r\nlast.txt\tc\t0\r\n");
    EXPECT_EQ(Run(),
              (QStringList{kChecking, Updating("scripts.pak"), Updating("patterns.pak"), kDownloadFailed, kTryAgain}));
    EXPECT_EQ(folder.Read("scripts.pak"), newPak);
    EXPECT_EQ(ReadPackVersion(folder.Path() / "patterns.pak"), 5);
    EXPECT_FALSE(server.Requests().contains("/update/last.zip"));
}

TEST_F(UpdateRun, ArchivesWithoutTheMakersSignatureAreRefused) {
    const std::string before = folder.Read("scripts.pak");
    const std::string archive = test::ZipArchive({{"scripts.pak", BuildPack(12, {})}});
    const test::TestKey stranger;
    struct Case {
        const char* name;
        std::string archive;
        std::optional<std::string> signature;
    };
    std::string tampered = archive;
    tampered[40] ^= 0x20;
    const Case cases[] = {
        {"tampered", tampered, key.Sign(archive)},
        {"no signature", archive, std::nullopt},
        {"someone else's key", archive, stranger.Sign(archive)},
        {"empty signature", archive, std::string()},
    };
    List("scripts.pak\tv\t12\r\n");
    for (const Case& c : cases) {
        server.Put("update/scripts.zip", c.archive);
        if (c.signature) {
            server.Put("update/scripts.zip.sig", *c.signature);
        } else {
            server.Remove("update/scripts.zip.sig");
        }
        EXPECT_EQ(Run(), (QStringList{kChecking, Updating("scripts.pak"), kDownloadFailed, kTryAgain})) << c.name;
        EXPECT_EQ(folder.Read("scripts.pak"), before) << c.name;
    }
}

TEST_F(UpdateRun, SignedButUnusableArchiveIsAWriteError) {
    const std::string notZip = "signed, but no ZIP archive";
    server.Put("update/scripts.zip", notZip);
    server.Put("update/scripts.zip.sig", key.Sign(notZip));
    List("scripts.pak\tv\t12\r\n");
    const std::string before = folder.Read("scripts.pak");
    EXPECT_EQ(Run(), (QStringList{kChecking, Updating("scripts.pak"), kWriteFailed}));
    EXPECT_EQ(folder.Read("scripts.pak"), before);
}

TEST_F(UpdateRun, PathsOutsideTheProgramFolderAreNeverWritten) {
    test::TempFolder outside;
    outside.Write("victim.txt", "keep");
    std::filesystem::create_directory_symlink(outside.Path(), folder.Path() / "link");
    test::PublishUpdate(server, key, "victim.zip", "overwritten");
    const std::string relative = "../" + outside.Path().filename().string() + "/victim.txt";
    for (const std::string& path :
         {relative, (outside.Path() / "victim.txt").string(), std::string("link/victim.txt")}) {
        List(path + "\tc\t0\r\n");
        EXPECT_EQ(Run(), (QStringList{kChecking, Updating("victim.txt"), kWriteFailed})) << path;
        EXPECT_EQ(outside.Read("victim.txt"), "keep") << path;
    }
    EXPECT_FALSE(server.Requests().contains("/update/victim.zip"));
}

TEST_F(UpdateRun, TheUpdateEventCannotStartASecondRunWhileOneRuns) {
    test::PublishUpdate(server, key, "scripts.zip", BuildPack(12, {}));
    List("scripts.pak\tv\t12\r\n");
    int nested = 0;
    host.onMessage = [&](const QString&) {
        if (splash->Updating()) {
            splash->RunUpdate();  // as a posted update event handled while waiting would
            ++nested;
        }
    };
    EXPECT_EQ(Run(), (QStringList{kChecking, Updating("scripts.pak"), kFinished}));
    EXPECT_GT(nested, 0);
}

TEST_F(UpdateRun, CancelledUpdateWritesNothingMore) {
    test::PublishUpdate(server, key, "scripts.zip", BuildPack(12, {}));
    List("scripts.pak\tv\t12\r\n");
    const std::string before = folder.Read("scripts.pak");
    // The window is closed while the archive is on its way.
    host.onMessage = [&](const QString& line) {
        if (line.startsWith(QStringLiteral("Aktualizacja "))) splash->CancelUpdate();
    };
    splash->RunUpdate();
    EXPECT_EQ(folder.Read("scripts.pak"), before);
    EXPECT_FALSE(host.messages.contains(kFinished));
    EXPECT_FALSE(splash->Updating());
}

TEST_F(UpdateRun, ProgressFollowsContentLengthAndReceivedBytes) {
    const std::string big(300000, 'd');
    server.Put("big.bin", big);
    struct Recorder final : HttpProgress {
        std::vector<std::string> events;
        void HeaderEnd(std::int64_t n) override { events.push_back("header " + std::to_string(n)); }
        void DocData(std::int64_t n) override { events.push_back("data " + std::to_string(n)); }
        void DocEnd(std::int64_t n) override { events.push_back("end " + std::to_string(n)); }
    } progress;
    const auto body = http.Get(QUrl(server.Address() + "/big.bin"), &progress);
    ASSERT_TRUE(body.has_value());
    EXPECT_EQ(*body, big);
    ASSERT_GE(progress.events.size(), 3u);
    EXPECT_EQ(progress.events.front(), "header 300000");
    EXPECT_EQ(progress.events[progress.events.size() - 2], "data 300000");
    EXPECT_EQ(progress.events.back(), "end 300000");
}

TEST_F(UpdateRun, HttpStatusesRedirectsAndBrokenLengths) {
    server.Put("doc.txt", "document");
    const auto get = [&](const QString& path) { return http.Get(QUrl(server.Address() + path), nullptr); };
    EXPECT_EQ(get("/doc.txt"), "document");
    for (const char* documentStatus : {"/status/401", "/status/404", "/status/407"}) {
        const auto body = get(documentStatus);
        ASSERT_TRUE(body.has_value()) << documentStatus;
        EXPECT_NE(body->find("status"), std::string::npos);
    }
    for (const char* failing : {"/status/400", "/status/403", "/status/500", "/badlength", "/redirect/6/doc.txt"})
        EXPECT_FALSE(get(failing).has_value()) << failing;
    EXPECT_EQ(get("/redirect/5/doc.txt"), "document");
    EXPECT_FALSE(http.Get(QUrl("http://127.0.0.1:1/closed"), nullptr).has_value());
}

TEST(Gauge, PercentAndClamping) {
    TGauge gauge;
    EXPECT_EQ(gauge.LabelText(), QStringLiteral("Postęp aktualizacji 0%"));
    gauge.SetMax(300);
    gauge.SetPosition(299);
    EXPECT_EQ(gauge.Percent(), 99);
    gauge.SetPosition(1000);
    EXPECT_EQ(gauge.Position(), 300);
    gauge.SetMax(0);
    EXPECT_EQ(gauge.Position(), 0);
    EXPECT_EQ(gauge.LabelText(), QStringLiteral("Postęp aktualizacji 0%"));
}

}  // namespace
}  // namespace zeznik::launcher
