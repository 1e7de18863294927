// The user's folders: the documents folder from the XDG user directories, created
// when missing, and whether a folder can be written.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

#include "platform/Folders.h"
#include "tests/support/TestSupport.h"

namespace zeznik::platform {
namespace {

// HOME and XDG_CONFIG_HOME pointed into a temporary folder for one test.
class FakeHome {
public:
    explicit FakeHome(const test::TempFolder& folder)
        : home_(qgetenv("HOME")),
          config_(qgetenv("XDG_CONFIG_HOME")),
          hadConfig_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")) {
        qputenv("HOME", QByteArray::fromStdString(folder.Path().string()));
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((folder.Path() / ".config").string()));
    }
    ~FakeHome() {
        qputenv("HOME", home_);
        if (hadConfig_) {
            qputenv("XDG_CONFIG_HOME", config_);
        } else {
            qunsetenv("XDG_CONFIG_HOME");
        }
    }

private:
    QByteArray home_;
    QByteArray config_;
    bool hadConfig_;
};

TEST(DocumentsFolder, TheUsersDocumentsFolderIsCreatedWhenMissing) {
    const test::TempFolder home;
    const FakeHome fake(home);
    home.Write(".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Moje dokumenty\"\n");
    const std::filesystem::path expected = home.Path() / "Moje dokumenty";
    ASSERT_FALSE(std::filesystem::exists(expected));
    EXPECT_EQ(DocumentsFolder(), expected);
    EXPECT_TRUE(std::filesystem::is_directory(expected));
    EXPECT_EQ(DocumentsFolder(), expected);  // found again, nothing else made
    EXPECT_EQ(home.FileNames(), (std::vector<std::string>{".config", "Moje dokumenty"}));
}

TEST(FolderWritable, OnlyAnExistingFolderThisUserMayWrite) {
    const test::TempFolder folder;
    folder.Write("plik.txt", "x");
    EXPECT_TRUE(FolderWritable(folder.Path()));
    EXPECT_FALSE(FolderWritable(folder.Path() / "brak"));
    EXPECT_FALSE(FolderWritable(folder.Path() / "plik.txt"));
    EXPECT_EQ(folder.FileNames(), std::vector<std::string>{"plik.txt"});  // finding out wrote nothing
}

}  // namespace
}  // namespace zeznik::platform
