// "launcher --update" reaching a running launcher over the local socket, and what
// happens when none runs.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <fstream>

#include "launcher/core/UpdateRequest.h"
#include "tests/launcher/LauncherTestSupport.h"

namespace zeznik::launcher {
namespace {

TEST(UpdateRequest, ASecondLauncherAsksTheRunningOneToUpdate) {
    // This test plays the running launcher of the launcher program's own folder.
    const std::filesystem::path program = std::filesystem::canonical(ZEZNIK_LAUNCHER_PATH);
    int requests = 0;
    UpdateRequestServer running([&] { ++requests; });
    ASSERT_TRUE(running.Listen(UpdateRequestName(program.parent_path())));

    QProcess second;
    second.setProgram(QString::fromStdString(program.string()));
    second.setArguments({QStringLiteral("--update")});
    second.start();
    ASSERT_TRUE(second.waitForStarted(10000));
    // Events must run here for the request to be answered; a launcher that got no
    // answer would open its window and not end.
    const bool ended = test::WaitUntil([&] { return second.state() == QProcess::NotRunning; }, 20000);
    if (!ended) {
        second.kill();
        second.waitForFinished(5000);
    }
    ASSERT_TRUE(ended) << "the second launcher did not end";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(test::WaitUntil([&] { return requests == 1; }));
}

TEST(UpdateRequest, NobodyListeningMeansNoRequestAndOtherFoldersAreOthers) {
    const test::TempFolder folder;
    const test::TempFolder other;
    EXPECT_NE(UpdateRequestName(folder.Path()), UpdateRequestName(other.Path()));
    EXPECT_EQ(UpdateRequestName(folder.Path()), UpdateRequestName(folder.Path() / "."));
    EXPECT_FALSE(SendUpdateRequest(UpdateRequestName(folder.Path()), 500));

#if !defined(_WIN32)
    // The socket file a launcher that died left behind does not block the next one.
    const QString name = UpdateRequestName(other.Path());
    const std::filesystem::path stale = QDir::temp().filePath(name).toStdString();
    std::ofstream(stale) << "left behind";
    ASSERT_TRUE(std::filesystem::exists(stale));
    UpdateRequestServer next([] {});
    EXPECT_TRUE(next.Listen(name));
#endif
}

}  // namespace
}  // namespace zeznik::launcher
