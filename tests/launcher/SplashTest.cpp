// The launcher's start without a window: version text, connection check, offline
// mode, the usage ping and its installation id, the settings, starting the wizard.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTcpServer>
#include <fstream>

#include "engine/PackArchive.h"
#include "engine/TextFile.h"
#include "tests/launcher/LauncherTestSupport.h"

namespace zeznik::launcher {
namespace {

// A program folder with a wizard of version 13.7 and the archives 5 and 12.
struct Installation {
    // The wizard and both packs are written, so ReadLauncherVersion finds all three parts of the
    // version.
    Installation() {
        folder.Write(WizardProgram({}).string(), test::VersionBlockBytes(13, 7, "Zeznik 2016"));
        folder.Write("patterns.pak", BuildPack(5, {}));
        folder.Write("scripts.pak", BuildPack(12, {}));
    }
    test::TempFolder folder;
};

// A listening socket that counts the connections made to it.
struct CheckTarget {
    // Listening with no port given lets the system pick a free one.
    CheckTarget() { server.listen(QHostAddress::LocalHost); }
    QString Address() const { return QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort()); }
    // Waits 50 ms with events running (the predicate is never true) so pending connections reach
    // the server, then accepts and counts each; the sockets are deleted later by the event loop.
    int Connections() {
        int count = 0;
        test::WaitUntil([&] { return false; }, 50);
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            ++count;
            socket->deleteLater();
        }
        return count;
    }
    QTcpServer server;
};

// Takes a free port by listening and closes it at once, giving an address where nothing is
// expected to listen; unlike CheckTarget::Address it has no scheme.
QString ClosedAddress() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("127.0.0.1:%1").arg(port);
}

// The default update server is port 1, where nothing is expected to answer; the 2 s timeout bounds
// each connection try.
LauncherSettings SettingsFor(const QStringList& addresses,
                             const QString& server = QStringLiteral("http://127.0.0.1:1")) {
    LauncherSettings settings;
    settings.updateServer = server;
    settings.connectionAddresses = addresses;
    settings.connectionTimeoutMs = 2000;
    return settings;
}

TEST(LauncherVersion, WizardVersionWithBothArchives) {
    Installation installation;
    const LauncherVersion version = ReadLauncherVersion(installation.folder.Path());
    // The text joins wizard 13.7 with pattern pack 5 and script pack 12, giving 13.7.5.12.
    EXPECT_EQ(version.text, "13.7.5.12");
    EXPECT_EQ(version.description, "Zeznik 2016");
}

TEST(LauncherVersion, ComputedOnceAndKept) {
    Installation installation;
    test::RecordingHost host;
    test::RecordingPing ping;
    platform::QtHttpClient http;
    test::MemorySerialStore serials;
    TSplash splash(host, http, ping, installation.folder.Path(), SettingsFor({ClosedAddress()}), serials);
    ASSERT_TRUE(splash.FormShow({QStringLiteral("-noupdate")}));
    // The scripts pack rises to 13 between two starts, yet the caption keeps 12, so one TSplash
    // reads the version only once.
    installation.folder.Write("scripts.pak", BuildPack(13, {}));
    ASSERT_TRUE(splash.FormShow({QStringLiteral("-noupdate")}));
    EXPECT_EQ(host.caption, QStringLiteral("Zeznik 2016 ver 13.7.5.12 Offline"));
}

TEST(LauncherVersion, MissingArchiveStopsTheStart) {
    Installation installation;
    std::filesystem::remove(installation.folder.Path() / "scripts.pak");
    test::RecordingHost host;
    test::RecordingPing ping;
    platform::QtHttpClient http;
    test::MemorySerialStore serials;
    TSplash splash(host, http, ping, installation.folder.Path(), SettingsFor({ClosedAddress()}), serials);
    // Without scripts.pak, FormShow fails before any caption, ping or timer, and its one error
    // names the missing file.
    EXPECT_FALSE(splash.FormShow({}));
    ASSERT_EQ(host.errors.size(), 1);
    EXPECT_TRUE(host.errors[0].contains(QStringLiteral("scripts.pak"))) << host.errors[0].toStdString();
    EXPECT_TRUE(host.caption.isEmpty());
    EXPECT_TRUE(ping.sent.empty());
    EXPECT_EQ(host.timerStarts, 0);
}

TEST(LauncherStart, NoUpdateGoesStraightToOfflineButStillPings) {
    Installation installation;
    CheckTarget target;
    test::RecordingHost host;
    test::RecordingPing ping;
    platform::QtHttpClient http;
    test::MemorySerialStore serials;
    TSplash splash(host, http, ping, installation.folder.Path(), SettingsFor({target.Address()}), serials);
    // The extra argument "x" after -noupdate does not cancel it.
    ASSERT_TRUE(splash.FormShow({QStringLiteral("-noupdate"), QStringLiteral("x")}));
    EXPECT_TRUE(splash.NoUpdate());
    EXPECT_EQ(host.caption, QStringLiteral("Zeznik 2016 ver 13.7.5.12 Offline"));
    EXPECT_TRUE(host.picturesLoaded);
    ASSERT_EQ(ping.sent.size(), 1u);
    EXPECT_EQ(ping.sent[0].kind, PingKind::LauncherStart);
    EXPECT_EQ(ping.sent[0].version, "13.7.5.12");
    // The start buttons stay off until the timer fires.
    EXPECT_FALSE(host.startButtons);
    EXPECT_EQ(host.timerStarts, 1);

    // Calls the timer handler directly instead of waiting for a real timer.
    splash.Timer1Timer();
    // The user chose to skip the update; the network is not blamed for it.
    EXPECT_EQ(host.messages,
              QStringList{QStringLiteral("Aktualizacja pominięta (program uruchomiono z opcją -noupdate).")});
    EXPECT_FALSE(host.updateButton);
    EXPECT_TRUE(host.startButtons);
    // With -noupdate no connection check reaches the target.
    EXPECT_EQ(target.Connections(), 0);
}

TEST(LauncherStart, OnlyTheFirstArgumentCountsAsNoUpdate) {
    Installation installation;
    test::RecordingHost host;
    test::RecordingPing ping;
    platform::QtHttpClient http;
    test::MemorySerialStore serials;
    TSplash splash(host, http, ping, installation.folder.Path(), SettingsFor({ClosedAddress()}), serials);
    // -noupdate in second place is ignored, so the timer runs the check, finds only a closed
    // address and reports no Internet.
    ASSERT_TRUE(splash.FormShow({QStringLiteral("x"), QStringLiteral("-noupdate")}));
    EXPECT_FALSE(splash.NoUpdate());
    splash.Timer1Timer();
    EXPECT_EQ(host.messages, QStringList{QStringLiteral("Brak połączenia z siecią Internet")});
}

TEST(CheckConnection, TriesAddressesInOrderAndRemembersSuccess) {
    Installation installation;
    auto target = std::make_unique<CheckTarget>();
    test::RecordingHost host;
    test::RecordingPing ping;
    platform::QtHttpClient http;
    test::MemorySerialStore serials;
    TSplash splash(
        host, http, ping, installation.folder.Path(),
        SettingsFor({ClosedAddress(), QStringLiteral("nowhere.invalid"), target->Address(), ClosedAddress()}), serials);
    // The addresses are a closed port, an unresolvable name, the listening target and another
    // closed port; the target answers and receives exactly one connection.
    EXPECT_TRUE(splash.CheckConnection());
    EXPECT_EQ(target->Connections(), 1);
    target.reset();  // the address is gone, the success is remembered
    EXPECT_TRUE(splash.CheckConnection());
}

TEST(CheckConnection, NoAddressAnswersMeansOffline) {
    Installation installation;
    test::RecordingHost host;
    test::RecordingPing ping;
    platform::QtHttpClient http;
    test::MemorySerialStore serials;
    TSplash splash(
        host, http, ping, installation.folder.Path(),
        SettingsFor({ClosedAddress(), QString(), QStringLiteral("http://"), QStringLiteral("nowhere.invalid")}),
        serials);
    // Every entry fails: a closed port, an empty string, a scheme with no host and a name under
    // .invalid, which never resolves.
    EXPECT_FALSE(splash.CheckConnection());
    // A failed check leaves Online() false.
    EXPECT_FALSE(splash.Online());
}

TEST(LauncherStart, OnlineStartRunsTheUpdate) {
    Installation installation;
    CheckTarget target;
    test::UpdateServer server;
    const test::TestKey key;
    // The list names scripts.pak at version 12, the version already installed, so nothing needs
    // downloading.
    test::PublishList(server, key, 1, "scripts.pak\tv\t12\r\n");
    test::RecordingHost host;
    test::RecordingPing ping;
    platform::QtHttpClient http;
    test::MemorySerialStore serials;
    // The test key is passed, so the list signature is accepted.
    TSplash splash(host, http, ping, installation.folder.Path(), SettingsFor({target.Address()}, server.Address()),
                   serials, key.publicKey);
    ASSERT_TRUE(splash.FormShow({}));
    // Online in the caption follows from the connection check reaching the target.
    EXPECT_EQ(host.caption, QStringLiteral("Zeznik 2016 ver 13.7.5.12 Online"));
    splash.Timer1Timer();
    EXPECT_EQ(host.messages, (QStringList{QStringLiteral("Sprawdzanie dostępnych wersji..."),
                                          QStringLiteral("Posiadasz najnowszą wersję programu.")}));
    EXPECT_TRUE(host.updateButton && host.startButtons);
}

// The start kind has no leading flag, the other two put program=1 or online=1 before guid; the
// version is trimmed of spaces.
TEST(UsagePing, QueriesOfTheThreeKinds) {
    const QString id = QStringLiteral("{0F8FAD5B-D9CB-469F-A165-70867728950E}");
    EXPECT_EQ(PingQuery(PingKind::LauncherStart, id, " 13.7.5.12 "),
              QStringLiteral("guid={0F8FAD5B-D9CB-469F-A165-70867728950E}&ver=13.7.5.12"));
    EXPECT_EQ(PingQuery(PingKind::ProgramStart, id, "13.7.5.12"),
              QStringLiteral("program=1&guid={0F8FAD5B-D9CB-469F-A165-70867728950E}&ver=13.7.5.12"));
    EXPECT_EQ(PingQuery(PingKind::Online, id, "13.7.5.12"),
              QStringLiteral("online=1&guid={0F8FAD5B-D9CB-469F-A165-70867728950E}&ver=13.7.5.12"));
    // The ping goes to /zeznik.php on the configured server's host, with PingQuery's text as the
    // decoded query.
    const QUrl address = PingAddress(QStringLiteral("http://serwer.example.invalid/"), PingKind::Online, id, "1.2.3.4");
    EXPECT_EQ(address.host(), QStringLiteral("serwer.example.invalid"));
    EXPECT_EQ(address.path(), QStringLiteral("/zeznik.php"));
    EXPECT_EQ(address.query(QUrl::FullyDecoded), PingQuery(PingKind::Online, id, "1.2.3.4"));
}

TEST(UsagePing, InstallationIdIsMadeOnceWhenMissingOrEmpty) {
    test::TempFolder folder;
    QSettings store(QString::fromStdString((folder.Path() / "install.ini").string()), QSettings::IniFormat);
    // An empty stored GUID counts as missing.
    store.setValue(QStringLiteral("GUID"), QString());
    const QString id = InstallationId(store);
    // A new id is uppercase hex in groups of 8, 4, 4, 4 and 12 inside braces.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}$")).match(id).hasMatch())
        << id.toStdString();
    EXPECT_EQ(store.value(QStringLiteral("GUID")).toString(), id);
    // A second call returns the stored id and makes no new one.
    EXPECT_EQ(InstallationId(store), id);
    // A separate QSettings on the same file sees the id, so it was written to the file.
    QSettings reread(QString::fromStdString((folder.Path() / "install.ini").string()), QSettings::IniFormat);
    EXPECT_EQ(reread.value(QStringLiteral("GUID")).toString(), id);

    reread.setValue(QStringLiteral("GUID"), QStringLiteral("{KEPT}"));
    // A stored non-empty value is returned as it is, even one not shaped like a GUID.
    EXPECT_EQ(InstallationId(reread), QStringLiteral("{KEPT}"));
}

TEST(UsagePing, SentToTheConfiguredServerWithoutWaiting) {
    test::UpdateServer server;
    test::TempFolder folder;
    QSettings store(QString::fromStdString((folder.Path() / "install.ini").string()), QSettings::IniFormat);
    store.setValue(QStringLiteral("GUID"), QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
    // The fixed id makes the expected request exact.
    TUsagePing ping(store, server.Address());
    ping.SendUsagePing(PingKind::ProgramStart, "13.7.5.12");
    // SendUsagePing does not wait for the reply, so the test waits on the server log instead.
    ASSERT_TRUE(server.WaitForRequest(QStringLiteral("/zeznik.php")));
    const QString request = server.Requests().constFirst();
    // The log holds the path as requested, percent-encoded, so it is decoded before comparing.
    EXPECT_EQ(QUrl::fromPercentEncoding(request.toUtf8()),
              QStringLiteral("/zeznik.php?program=1&guid={11111111-2222-3333-4444-555555555555}&ver=13.7.5.12"));

    // A server that is not there: nothing happens, nothing waits.
    TUsagePing nowhere(store, QStringLiteral("http://127.0.0.1:1"));
    // This case passes if the call returns without hanging or throwing.
    nowhere.SendUsagePing(PingKind::LauncherStart, "1.0.0.0");
}

TEST(LauncherSettings, DefaultsPointNowhereAndStoredValuesWin) {
    test::TempFolder folder;
    QSettings store(QString::fromStdString((folder.Path() / "launcher.ini").string()), QSettings::IniFormat);
    // An empty store yields the defaults.
    const LauncherSettings defaults = ReadLauncherSettings(store);
    // Default hosts end in .invalid, a name that never resolves.
    EXPECT_TRUE(QUrl(defaults.updateServer).host().endsWith(QStringLiteral(".invalid")));
    ASSERT_EQ(defaults.connectionAddresses.size(), 4);
    for (const QString& address : defaults.connectionAddresses)
        EXPECT_TRUE(QUrl(address).host().endsWith(QStringLiteral(".invalid"))) << address.toStdString();

    store.setValue(QStringLiteral("UpdateServer"), QStringLiteral("https://aktualizacje.example.com"));
    // ConnectionCheck2 replaces the second address only, so the key numbers count from 1; the
    // first keeps its default.
    store.setValue(QStringLiteral("ConnectionCheck2"), QStringLiteral("example.org:443"));
    store.setValue(QStringLiteral("ConnectionTimeoutMs"), 500);
    const LauncherSettings read = ReadLauncherSettings(store);
    EXPECT_EQ(read.updateServer, QStringLiteral("https://aktualizacje.example.com"));
    EXPECT_EQ(read.connectionAddresses[0], defaults.connectionAddresses[0]);
    EXPECT_EQ(read.connectionAddresses[1], QStringLiteral("example.org:443"));
    EXPECT_EQ(read.connectionTimeoutMs, 500);
}

#if !defined(_WIN32)
TEST(StartWizard, FromTheProgramFolderPlainOrWithLoadfile) {
    Installation installation;
    const auto program = installation.folder.Path() / "zeznik";
    const auto record = installation.folder.Path() / "started.txt";
    // A stand-in wizard that writes down its arguments and folder.
    installation.folder.Write(
        "zeznik", "#!/bin/sh\necho \"[$*] $(pwd)\" >> '" + record.string() + "'\n" + std::string(64, '#') + "\n");
    // owner_all includes execute, so the script can be run as the wizard.
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    test::RecordingHost host;
    test::RecordingPing ping;
    platform::QtHttpClient http;
    test::MemorySerialStore serials;
    TSplash splash(host, http, ping, installation.folder.Path(), SettingsFor({}), serials);
    // StartWizard(false) passes no arguments and true passes loadfile; both must start.
    ASSERT_TRUE(splash.StartWizard(false));
    ASSERT_TRUE(splash.StartWizard(true));
    // The two wizards run on their own, so the test waits until both have written their line.
    ASSERT_TRUE(test::WaitUntil([&] {
        return std::filesystem::exists(record) && SplitLines(installation.folder.Read("started.txt")).size() == 2;
    }));
    const auto lines = SplitLines(installation.folder.Read("started.txt"));
    // Compared with the canonical folder path, as the script records the working directory its
    // shell reports.
    const std::string where = std::filesystem::canonical(installation.folder.Path()).string();
    // Either order is accepted because the two processes may write in any order.
    EXPECT_TRUE((lines == std::vector<std::string>{"[] " + where, "[loadfile] " + where}) ||
                (lines == std::vector<std::string>{"[loadfile] " + where, "[] " + where}));
    EXPECT_TRUE(host.errors.empty());
}
#endif

TEST(StartWizard, MissingWizardIsReportedInPolish) {
    test::TempFolder folder;
    test::RecordingHost host;
    test::RecordingPing ping;
    platform::QtHttpClient http;
    test::MemorySerialStore serials;
    // An empty folder holds no wizard, so starting fails with one error that begins with the
    // Polish message.
    TSplash splash(host, http, ping, folder.Path(), SettingsFor({}), serials);
    EXPECT_FALSE(splash.StartWizard(false));
    ASSERT_EQ(host.errors.size(), 1);
    EXPECT_TRUE(host.errors[0].startsWith(QStringLiteral("Nie można uruchomić programu Zeznik 2016")));
}

}  // namespace
}  // namespace zeznik::launcher
