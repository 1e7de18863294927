// The launcher window on the program folder of an unpacked Debian package: the
// system's packages update that folder, so the launcher says so, starts as offline
// and "Uruchom program" starts the wizard from the same folder. check_package.sh runs
// it with the folder in ZEZNIK_PACKAGED_FOLDER.
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>
#include <csignal>
#include <filesystem>
#include <vector>

#include "launcher/ui/splash_form.h"
#include "tests/launcher/LauncherTestSupport.h"

namespace zeznik::launcher {

namespace {

// The processes running the program file, by their ids.
std::vector<int> ProcessesRunning(const std::filesystem::path& program) {
    std::vector<int> ids;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        if (std::filesystem::read_symlink(entry.path() / "exe", error) == program && !error)
            ids.push_back(std::stoi(name));
    }
    return ids;
}

}  // namespace

class PackageLaunchTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void startsTheWizardFromItsOwnFolder() {
        const QString given = qEnvironmentVariable("ZEZNIK_PACKAGED_FOLDER");
        QVERIFY2(!given.isEmpty(), "ZEZNIK_PACKAGED_FOLDER must name the unpacked program folder");
        const std::filesystem::path folder = std::filesystem::canonical(given.toStdString());
        const std::filesystem::path wizard = WizardProgram(folder);
        QVERIFY(ProcessesRunning(wizard).empty());

        LauncherSettings settings;
        settings.updateServer = QStringLiteral("http://127.0.0.1:1");
        settings.connectionAddresses = {QStringLiteral("127.0.0.1:1")};
        platform::QtHttpClient http;
        test::RecordingPing ping;
        QStringList errors;
        test::MemorySerialStore serials;
        TForm8 form(http, ping, folder, settings, serials, {});
        form.SetErrorReporter([&](const QString& text) { errors.push_back(text); });
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_COMPARE(form.MemoText(), QStringLiteral("Program jest aktualizowany razem z pakietami systemu."));
        QVERIFY2(form.windowTitle().startsWith(QStringLiteral("Zeznik 2016 ver ")), qPrintable(form.windowTitle()));
        QVERIFY(form.windowTitle().endsWith(QStringLiteral(" Offline")));
        QVERIFY(!form.Button(1)->isEnabled());
        QVERIFY(form.Button(2)->isEnabled());
        const QString shot = qEnvironmentVariable("ZEZNIK_SCREENSHOT_DIR");
        if (!shot.isEmpty()) QVERIFY(form.grab().save(shot + QStringLiteral("/package_launcher.png")));

        QTest::mouseClick(form.Button(2), Qt::LeftButton);
        QTRY_VERIFY(!form.isVisible());
        std::vector<int> started;
        QTRY_VERIFY_WITH_TIMEOUT(!(started = ProcessesRunning(wizard)).empty(), 10000);
        QCOMPARE(started.size(), std::size_t{1});
        const std::string proc = "/proc/" + std::to_string(started[0]);
        QCOMPARE(std::filesystem::read_symlink(proc + "/cwd"), folder);
        // Still running a moment later: it found its files and did not fall over.
        QTest::qWait(1500);
        QCOMPARE(ProcessesRunning(wizard), started);
        ::kill(started[0], SIGTERM);
        QTRY_VERIFY(ProcessesRunning(wizard).empty());
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    }
};

}  // namespace zeznik::launcher

QTEST_MAIN(zeznik::launcher::PackageLaunchTest)
#include "PackageLaunchTest.moc"
