// The whole update against a local server: messages in order, what is installed and
// what is refused (unsigned or replayed lists, archives for another line or of
// another version, servers that never finish), and the HTTP client's rules.
#include <gtest/gtest.h>

#include "engine/PackArchive.h"
#include "engine/TextFile.h"
#include "launcher/core/LocalVersion.h"
#include "tests/launcher/LauncherTestSupport.h"

namespace zeznik::launcher {
namespace {

// Runs are checked by comparing the host's message lines exactly, in order, against these texts.
const QString kChecking = QStringLiteral("Sprawdzanie dostępnych wersji...");
const QString kUpToDate = QStringLiteral("Posiadasz najnowszą wersję programu.");
const QString kFinished = QStringLiteral("Aktualizacja zakończona.");
const QString kListFailed = QStringLiteral("Błąd aktualizacji!");
const QString kDownloadFailed = QStringLiteral("Błąd ściągania aktualizacji!");
const QString kTryAgain = QStringLiteral("Spróbuj jeszcze raz.");
const QString kWriteFailed = QStringLiteral("Błąd zapisu na dysk twardy!");

// Tests pass the bare file name, for example "opp.pit" for "Dane\\nowe\\opp.pit", because the
// per-file message shows no folders.
QString Updating(const char* name) { return QStringLiteral("Aktualizacja ") + QString::fromUtf8(name); }

class UpdateRun : public ::testing::Test {
protected:
    UpdateRun() {
        // With the trailing slash the requests still read "/update/zeznik_update.txt", as
        // EverythingUpToDate checks.
        settings.updateServer = server.Address() + "/";
        // TSplash takes the settings when it is built, so tests that change settings call Restart
        // again before running.
        Restart();
        // The buttons stay disabled for as long as the update runs.
        host.onMessage = [this](const QString&) {
            // The &= makes a single message, seen during a run while either button is on, fail the
            // check for the rest of the test.
            if (splash->Updating()) buttonsOffWhileRunning &= !host.updateButton && !host.startButtons;
        };
        folder.Write("scripts.pak", BuildPack(11, {{"a.pit", "old"}}));
        folder.Write("patterns.pak", BuildPack(5, {}));
    }

    // A new core with the current settings (as the next start of the launcher).
    void Restart() {
        splash = std::make_unique<TSplash>(host, http, ping, folder.Path(), settings, serials, key.publicKey);
    }

    // host.messages holds only the current run's lines, as tests that run twice and expect two
    // lines show.
    QStringList Run() {
        splash->RunUpdate();
        // Checked after every run, failed ones included.
        EXPECT_TRUE(host.updateButton && host.startButtons) << "buttons enabled again";
        return host.messages;
    }

    // The signed list of the current serial.
    void List(std::string_view text) const { test::PublishList(server, key, serial, text); }
    // unixMode 0 leaves the entry without execute bits; NewProgramsAreRunnableNewDataIsNot passes
    // 0755 and 0644.
    void Publish(const std::string& path, std::string_view content, unsigned unixMode = 0) const {
        test::PublishUpdate(server, key, path, content, unixMode);
    }

    test::UpdateServer server;
    test::TempFolder folder;
    test::TestKey key;
    LauncherSettings settings;
    test::MemorySerialStore serials;
    // List signs with this serial; tests raise it to publish a newer list.
    std::uint64_t serial = 2017031501;
    test::RecordingHost host;
    test::RecordingPing ping;
    platform::QtHttpClient http;
    // Declared last, so it is destroyed first, before host, http, ping, serials and folder, which
    // it was given.
    std::unique_ptr<TSplash> splash;
    bool buttonsOffWhileRunning = true;
};

TEST_F(UpdateRun, EverythingUpToDate) {
    // "123456789" has CRC-32 CBF43926, so all three lines match and no archive is requested.
    folder.Write("Dane/us.pit", "123456789");
    List("scripts.pak\tv\t11\r\npatterns.pak\tv\t5\r\nDane\\us.pit\tc\tCBF43926\r\n");
    EXPECT_EQ(Run(), (QStringList{kChecking, kUpToDate}));
    EXPECT_EQ(splash->UpdateCount(), 0);
    EXPECT_TRUE(buttonsOffWhileRunning);
    // Only the list and then its signature are fetched.
    EXPECT_EQ(server.Requests(), (QStringList{"/update/zeznik_update.txt", "/update/zeznik_update.txt.sig"}));
    EXPECT_EQ(host.gaugeLabels.back(), QStringLiteral("Postęp aktualizacji 100%"));
}

TEST_F(UpdateRun, NewerArchiveIsDownloadedVerifiedAndInstalled) {
    const std::string newPak = BuildPack(12, {{"a.pit", "new"}});
    // The mode set here survives the install, so the new file takes over the old file's
    // permissions.
    const auto permissions = std::filesystem::perms::owner_all | std::filesystem::perms::group_read;
    std::filesystem::permissions(folder.Path() / "scripts.pak", permissions);
    Publish("scripts.pak", newPak);
    List("scripts.pak\tv\t12\n");
    EXPECT_EQ(Run(), (QStringList{kChecking, Updating("scripts.pak"), kFinished}));
    EXPECT_EQ(folder.Read("scripts.pak"), newPak);
    EXPECT_EQ(std::filesystem::status(folder.Path() / "scripts.pak").permissions(), permissions);  // still runnable
    EXPECT_EQ(splash->UpdateCount(), 1);
    EXPECT_TRUE(buttonsOffWhileRunning);
    // The archive name comes from ArchiveName: scripts.pak is fetched as /update/scripts.zip
    // together with its .sig.
    EXPECT_TRUE(server.Requests().contains("/update/scripts.zip"));
    EXPECT_TRUE(server.Requests().contains("/update/scripts.zip.sig"));
    // Nothing but the new file is left behind (no temporary files).
    EXPECT_EQ(folder.FileNames(), (std::vector<std::string>{"patterns.pak", "scripts.pak"}));

    // The next run finds it up to date.
    EXPECT_EQ(Run(), (QStringList{kChecking, kUpToDate}));
}

// LocalVersion writes checksums in upper case and gives "" for kind "v" on an upper-case
// extension, so "cbf43926" and "3" never match. The downloaded file fails the same check and is
// dropped as a write error. The second Run repeats the download, since nothing is kept between
// runs.
TEST_F(UpdateRun, FilesThatNeverMatchAreDownloadedEveryRunAndNeverInstalled) {
    folder.Write("dane.txt", "old");
    folder.Write("DATA.PAK", BuildPack(3, {}));
    Publish("dane.txt", "123456789");
    Publish("DATA.PAK", BuildPack(3, {}));
    // A lower-case checksum and an upper-case extension never match the local file,
    // nor the downloaded one: the new file is thrown away as a write error.
    for (const char* line : {"dane.txt\tc\tcbf43926\r\n", "DATA.PAK\tv\t3\r\n"}) {
        List(line);
        const QStringList expected{kChecking, Updating(line[0] == 'd' ? "dane.txt" : "DATA.PAK"), kWriteFailed};
        EXPECT_EQ(Run(), expected) << line;
        EXPECT_EQ(Run(), expected) << line;
    }
    EXPECT_EQ(folder.Read("dane.txt"), "old");
    // An empty expected text matches the upper-case extension's empty version.
    List("DATA.PAK\tv\t\r\n");
    // "" equals the "" that LocalVersion gives DATA.PAK, so the line counts as up to date.
    EXPECT_EQ(Run(), (QStringList{kChecking, kUpToDate}));
}

TEST_F(UpdateRun, MissingFilesAreInstalledIntoNewFolders) {
    Publish("Dane\\nowe\\opp.pit", "lista");
    // brak.txt is absent and expects "", and an absent file's version is "", so it is never
    // fetched. Dane/nowe is created for opp.pit.
    List("Dane\\nowe\\opp.pit\tc\t" + Crc32Text("lista") + "\r\nbrak.txt\tc\t\r\n");
    EXPECT_EQ(Run(), (QStringList{kChecking, Updating("opp.pit"), kFinished}));
    EXPECT_EQ(folder.Read("Dane/nowe/opp.pit"), "lista");
}

TEST_F(UpdateRun, ListThatCannotBeFetched) {
    // Every document under this base answers 500, so the run stops at the list.
    settings.updateServer = server.Address() + "/status/500";
    Restart();
    EXPECT_EQ(Run(), (QStringList{kChecking, kListFailed}));
}

// Every list the maker did not sign as it stands, or older than one accepted
// before, is refused like a failed download: no archive is fetched, nothing written.
TEST_F(UpdateRun, UnsignedWrongOrOlderListsAreRefused) {
    folder.Write("dane.txt", "old");
    Publish("dane.txt", "new");
    const std::string line = "dane.txt\tc\t" + Crc32Text("new") + "\r\n";
    const test::TestKey stranger;
    const std::string current = "#serial\t" + std::to_string(serial) + "\r\n" + line;
    struct Case {
        const char* name;
        std::string list;
        std::optional<std::string> signature;
    };
    const std::string older = "#serial\t" + std::to_string(serial - 1) + "\r\n" + line;
    // Two "#serial" lines make ListSerial give nullopt, so this list has no usable serial even
    // though it is properly signed.
    const std::string twoSerials = current + "#serial\t" + std::to_string(serial + 1) + "\r\n";
    const Case cases[] = {
        {"no signature", current, std::nullopt},
        {"someone else's key", current, stranger.SignList(current)},
        {"signature of another list", current + "x\tc\t0\r\n", key.SignList(current)},
        {"a list signed as an archive", current, key.SignArchive("zeznik_update.txt", current)},
        {"the bare bytes signed", current, key.Sign(current)},
        {"the 404 page as the list", "", std::nullopt},
        {"no serial", line, key.SignList(line)},
        {"two serials", twoSerials, key.SignList(twoSerials)},
        {"an older serial", older, key.SignList(older)},
    };
    // The kept serial already equals the current one, so the older serial is refused while an
    // equal one is accepted below.
    serials.highest = serial;
    for (const Case& c : cases) {
        // Both files are removed before each case, so a case without a list gets the 404 page and
        // a case without a signature finds none.
        server.Remove("update/zeznik_update.txt");
        server.Remove("update/zeznik_update.txt.sig");
        if (!c.list.empty()) server.Put("update/zeznik_update.txt", c.list);
        if (c.signature) server.Put("update/zeznik_update.txt.sig", *c.signature);
        EXPECT_EQ(Run(), (QStringList{kChecking, kListFailed})) << c.name;
        EXPECT_EQ(folder.Read("dane.txt"), "old") << c.name;
        // Refused lists never move the kept serial.
        EXPECT_EQ(serials.highest, serial) << c.name;
    }
    EXPECT_FALSE(server.Requests().contains("/update/dane.zip"));

    // The same list again is fine, and a newer one raises the serial kept.
    List(line);
    // The same serial as the kept one is accepted, and dane.txt is installed.
    EXPECT_EQ(Run(), (QStringList{kChecking, Updating("dane.txt"), kFinished}));
    serial += 1;
    List(line);
    // dane.txt already holds "new", so the newer list finds nothing to do but still raises the
    // kept serial.
    EXPECT_EQ(Run(), (QStringList{kChecking, kUpToDate}));
    EXPECT_EQ(serials.highest, serial);
}

TEST(UpdateSerial, IsKeptInTheLaunchersSettings) {
    const test::TempFolder settingsFolder;
    QSettings store(QString::fromStdString((settingsFolder.Path() / "launcher.ini").string()), QSettings::IniFormat);
    {
        SettingsSerialStore kept(store);
        // A fresh settings file starts at 0; Raise keeps the larger value, so 7 after 2017031501
        // does not lower it.
        EXPECT_EQ(kept.Highest(), 0u);
        kept.Raise(2017031501);
        kept.Raise(7);
    }
    QSettings again(store.fileName(), QSettings::IniFormat);
    EXPECT_EQ(SettingsSerialStore(again).Highest(), 2017031501u);
}

TEST_F(UpdateRun, ASignedArchiveServedUnderAnotherLinesNameIsRefused) {
    const std::string before = folder.Read("scripts.pak");
    // The patterns archive, signed for its own line, served as the scripts archive.
    const std::string patterns = test::ZipArchive({{"patterns.pak", BuildPack(12, {})}});
    server.Put("update/scripts.zip", patterns);
    // The signature is genuine but bound to patterns.pak, so checking it for scripts.pak fails and
    // is reported as a download failure.
    server.Put("update/scripts.zip.sig", key.SignArchive("patterns.pak", patterns));
    List("scripts.pak\tv\t12\r\n");
    EXPECT_EQ(Run(), (QStringList{kChecking, Updating("scripts.pak"), kDownloadFailed, kTryAgain}));
    EXPECT_EQ(folder.Read("scripts.pak"), before);
}

TEST_F(UpdateRun, AnArchiveOfAnotherVersionThanItsLineIsThrownAway) {
    const std::string before = folder.Read("scripts.pak");
    // Last year's scripts, genuinely signed for scripts.pak, offered as version 12.
    Publish("scripts.pak", BuildPack(10, {{"a.pit", "old rules"}}));
    List("scripts.pak\tv\t12\r\n");
    // The signature holds, but the pack's version 10 is not the line's 12, so the file is dropped
    // as a write error and no temporary file is left.
    EXPECT_EQ(Run(), (QStringList{kChecking, Updating("scripts.pak"), kWriteFailed}));
    EXPECT_EQ(folder.Read("scripts.pak"), before);
    EXPECT_EQ(folder.FileNames(), (std::vector<std::string>{"patterns.pak", "scripts.pak"}));
}

TEST_F(UpdateRun, NewProgramsAreRunnableNewDataIsNot) {
    const std::string program = test::VersionBlockBytes(1, 2, "Pomocnik");
    Publish("bin/pomocnik", program, 0755);
    Publish("bin/dane.txt", "dane", 0644);
    List("bin/pomocnik\tc\t" + Crc32Text(program) + "\r\nbin/dane.txt\tc\t" + Crc32Text("dane") + "\r\n");
    // Both paths create the bin folder.
    EXPECT_EQ(Run(), (QStringList{kChecking, Updating("pomocnik"), Updating("dane.txt"), kFinished}));
    using std::filesystem::perms;
    const auto mode = [&](const char* name) { return std::filesystem::status(folder.Path() / name).permissions(); };
    // Mode 0755 in the archive gives the installed file owner execute.
    EXPECT_NE(mode("bin/pomocnik") & perms::owner_exec, perms::none);
    // Mode 0644 leaves every execute bit off.
    EXPECT_EQ(mode("bin/dane.txt") & (perms::owner_exec | perms::group_exec | perms::others_exec), perms::none);
}

// A server that sends a byte now and then never times out for silence; the deadlines
// end the run anyway, with the failure of the document on its way.
TEST_F(UpdateRun, DripFeedingServersEndByTheDeadline) {
    // documentTimeoutMs bounds the list's transfer from /drip; the run ends with the list failure.
    settings.documentTimeoutMs = 700;
    settings.updateServer = server.Address() + "/drip";
    Restart();
    EXPECT_EQ(Run(), (QStringList{kChecking, kListFailed}));

    settings.documentTimeoutMs = 120000;
    // The list's deadline is now out of the way, so updateTimeoutMs is the bound that ends this
    // run during drip.pak's download.
    settings.updateTimeoutMs = 1500;
    settings.updateServer = server.Address();
    Restart();
    List("drip.pak\tv\t1\r\n");
    EXPECT_EQ(Run(), (QStringList{kChecking, Updating("drip.pak"), kDownloadFailed, kTryAgain}));
    // The run is over once RunUpdate returns, even after a deadline.
    EXPECT_FALSE(splash->Updating());
}

TEST_F(UpdateRun, AnOversizedListIsRefused) {
    // The '#' bytes alone reach kMaxUpdateListSize, so the serial line pushes the list past it.
    const std::string list = "#serial\t" + std::to_string(serial) + "\r\n" + std::string(kMaxUpdateListSize, '#');
    server.Put("update/zeznik_update.txt", list);
    server.Put("update/zeznik_update.txt.sig", key.SignList(list));
    EXPECT_EQ(Run(), (QStringList{kChecking, kListFailed}));
    // The list is refused before its signature is even requested.
    EXPECT_FALSE(server.Requests().contains("/update/zeznik_update.txt.sig"));
}

TEST_F(UpdateRun, FailedSecondDownloadKeepsTheFirstFile) {
    const std::string newPak = BuildPack(12, {});
    Publish("scripts.pak", newPak);
    // patterns.pak version 6 is never published, so its download fails and the run stops. The
    // scripts.pak installed first stays, and last.txt is never fetched.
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
    // Every signature fault here gives kDownloadFailed and kTryAgain, unlike a valid signature
    // over unusable content, which gives kWriteFailed.
    const Case cases[] = {
        {"tampered", tampered, key.SignArchive("scripts.pak", archive)},
        {"no signature", archive, std::nullopt},
        {"someone else's key", archive, stranger.SignArchive("scripts.pak", archive)},
        {"empty signature", archive, std::string()},
        {"the bare bytes signed", archive, key.Sign(archive)},
    };
    List("scripts.pak\tv\t12\r\n");
    for (const Case& c : cases) {
        // Each case sets both files afresh, or removes the signature, so no case sees the previous
        // one's files.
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
    server.Put("update/scripts.zip.sig", key.SignArchive("scripts.pak", notZip));
    List("scripts.pak\tv\t12\r\n");
    const std::string before = folder.Read("scripts.pak");
    // The signature holds, so FirstZipEntry's refusal of the bytes is reported as a write error.
    EXPECT_EQ(Run(), (QStringList{kChecking, Updating("scripts.pak"), kWriteFailed}));
    EXPECT_EQ(folder.Read("scripts.pak"), before);
}

TEST_F(UpdateRun, PathsOutsideTheProgramFolderAreNeverWritten) {
    test::TempFolder outside;
    outside.Write("victim.txt", "keep");
    std::filesystem::create_directory_symlink(outside.Path(), folder.Path() / "link");
    // These are a climb out through "..", an absolute path, and a path through a link leading
    // outside.
    const std::string relative = "../" + outside.Path().filename().string() + "/victim.txt";
    for (const std::string& path :
         {relative, (outside.Path() / "victim.txt").string(), std::string("link/victim.txt")}) {
        Publish(path, "overwritten");
        List(path + "\tc\t" + Crc32Text("overwritten") + "\r\n");
        EXPECT_EQ(Run(), (QStringList{kChecking, Updating("victim.txt"), kWriteFailed})) << path;
        EXPECT_EQ(outside.Read("victim.txt"), "keep") << path;
    }
    // Every path maps to victim.zip and none was requested, so the target is checked before any
    // download.
    EXPECT_FALSE(server.Requests().contains("/update/victim.zip"));
}

TEST_F(UpdateRun, TheUpdateEventCannotStartASecondRunWhileOneRuns) {
    Publish("scripts.pak", BuildPack(12, {}));
    List("scripts.pak\tv\t12\r\n");
    int nested = 0;
    host.onMessage = [&](const QString&) {
        if (splash->Updating()) {
            // The nested call returns without a second run; the unchanged message list shows it
            // added nothing.
            splash->RunUpdate();  // as a posted update event handled while waiting would
            ++nested;
        }
    };
    EXPECT_EQ(Run(), (QStringList{kChecking, Updating("scripts.pak"), kFinished}));
    // Shows the nested call was made while the run was active.
    EXPECT_GT(nested, 0);
}

TEST_F(UpdateRun, CancelledUpdateWritesNothingMore) {
    Publish("scripts.pak", BuildPack(12, {}));
    List("scripts.pak\tv\t12\r\n");
    const std::string before = folder.Read("scripts.pak");
    // The window is closed while the archive is on its way.
    host.onMessage = [&](const QString& line) {
        // The first "Aktualizacja " line is the per-file one, so the cancel comes before the
        // archive is installed.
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
    struct Recorder final : platform::HttpProgress {
        std::vector<std::string> events;
        void HeaderEnd(std::int64_t n) override { events.push_back("header " + std::to_string(n)); }
        void DocData(std::int64_t n) override { events.push_back("data " + std::to_string(n)); }
        void DocEnd(std::int64_t n) override { events.push_back("end " + std::to_string(n)); }
    } progress;
    // The 300000-byte body fits the limit, so kMaxUpdateListSize is at least that large.
    const auto body = UpdateDocument(http.Send(UpdateTransfer(QUrl(server.Address() + "/big.bin"), kMaxUpdateListSize,
                                                              QDeadlineTimer(QDeadlineTimer::Forever), &progress)));
    ASSERT_TRUE(body.has_value());
    EXPECT_EQ(*body, big);
    ASSERT_GE(progress.events.size(), 3u);
    // HeaderEnd reports the Content-Length. DocData reports bytes received so far, so its last
    // call equals the total, as DocEnd does.
    EXPECT_EQ(progress.events.front(), "header 300000");
    EXPECT_EQ(progress.events[progress.events.size() - 2], "data 300000");
    EXPECT_EQ(progress.events.back(), "end 300000");
}

TEST_F(UpdateRun, HttpStatusesRedirectsAndBrokenLengths) {
    server.Put("doc.txt", "document");
    const auto get = [&](const QString& address) {
        return UpdateDocument(http.Send(
            UpdateTransfer(QUrl(address), kMaxUpdateListSize, QDeadlineTimer(QDeadlineTimer::Forever), nullptr)));
    };
    const auto path = [&](const char* path) { return server.Address() + path; };
    EXPECT_EQ(get(path("/doc.txt")), "document");
    // These statuses count as documents, and their body page is returned.
    for (const char* documentStatus : {"/status/401", "/status/404", "/status/407"}) {
        const auto body = get(path(documentStatus));
        ASSERT_TRUE(body.has_value()) << documentStatus;
        EXPECT_NE(body->find("status"), std::string::npos);
    }
    // These fail: the other statuses, a broken Content-Length, a body shorter than announced, six
    // redirects, and a closed port. Five redirects still arrive.
    for (const char* failing :
         {"/status/400", "/status/403", "/status/500", "/badlength", "/redirect/6/doc.txt", "/short"})
        EXPECT_FALSE(get(path(failing)).has_value()) << failing;
    EXPECT_EQ(get(path("/redirect/5/doc.txt")), "document");
    EXPECT_FALSE(get("http://127.0.0.1:1/closed").has_value());
}

TEST_F(UpdateRun, SizeLimitsStopATransferAtItsHeader) {
    server.Put("doc.txt", std::string(1000, 'd'));
    struct Recorder final : platform::HttpProgress {
        int events = 0;
        void HeaderEnd(std::int64_t) override { ++events; }
        void DocData(std::int64_t) override { ++events; }
        void DocEnd(std::int64_t) override { ++events; }
    } progress;
    const QUrl url(server.Address() + "/doc.txt");
    const auto get = [&](std::size_t maxSize, QDeadlineTimer deadline, platform::HttpProgress* events) {
        return UpdateDocument(http.Send(UpdateTransfer(url, maxSize, deadline, events)));
    };
    // 999 against a 1000-byte Content-Length is refused at the header, before any progress event.
    EXPECT_FALSE(get(999, QDeadlineTimer(QDeadlineTimer::Forever), &progress).has_value());
    EXPECT_EQ(progress.events, 0) << "refused before any byte of the body is taken";
    // The limit is inclusive: exactly 1000 bytes pass.
    EXPECT_EQ(get(1000, QDeadlineTimer(QDeadlineTimer::Forever), nullptr)->size(), 1000u);
    // A deadline of 0 has already passed, so even a small document fails.
    EXPECT_FALSE(get(1000, QDeadlineTimer(0), nullptr).has_value()) << "past its deadline";
}

TEST(Gauge, PercentAndClamping) {
    TGauge gauge;
    EXPECT_EQ(gauge.LabelText(), QStringLiteral("Postęp aktualizacji 0%"));
    gauge.SetMax(300);
    // 299 of 300 is 99.67% and shows as 99, truncated rather than rounded.
    gauge.SetPosition(299);
    EXPECT_EQ(gauge.Percent(), 99);
    // The position is clamped to the maximum.
    gauge.SetPosition(1000);
    EXPECT_EQ(gauge.Position(), 300);
    // A maximum of 0 pulls the position to 0, and the label shows 0%.
    gauge.SetMax(0);
    EXPECT_EQ(gauge.Position(), 0);
    EXPECT_EQ(gauge.LabelText(), QStringLiteral("Postęp aktualizacji 0%"));
}

}  // namespace
}  // namespace zeznik::launcher
