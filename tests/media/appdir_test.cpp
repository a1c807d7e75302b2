/*
 * Checks AppDir by running the built probe program (path from MEDIA_PROBE) as a child process and
 * comparing its output with the canonical folder, and checks FolderOf directly on sample paths.
 */
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "M_FunctionTesting.h"

namespace {

namespace fs = std::filesystem;
namespace Testing = M_Function::Testing;

// A timeout after 10 s or a nonzero exit yields a marker text that matches no folder, so the test
// fails instead of hanging.
std::string RunAppDir(const fs::path& program)
{
    QProcess probe;
    probe.start(QString::fromStdString(program.string()), {"appdir"});
    if (!probe.waitForFinished(10000) || probe.exitCode() != 0) {
        return "(probe failed)";
    }
    return probe.readAllStandardOutput().toStdString();
}

// fs::canonical resolves every symlink; the slash and newline match what the probe prints.
std::string FolderText(const fs::path& folder) { return fs::canonical(folder).string() + "/\n"; }

// The program's folder is where the executable file really is, whatever
// symlinks (to the file or to a folder) it was started through, and names
// with spaces and Japanese come back intact.
TEST(AppDir, IsTheRealFolderOfTheExecutable)
{
    QTemporaryDir temp(QDir::tempPath() + "/trevanta appdir-XXXXXX");
    ASSERT_TRUE(temp.isValid());
    const fs::path root = temp.path().toStdString();
    const fs::path built = MEDIA_PROBE;

    const fs::path link = root / "リンク to probe";
    fs::create_symlink(built, link);
    EXPECT_EQ(RunAppDir(link), FolderText(built.parent_path()));

    const fs::path folder = root / "ゲーム フォルダ";
    fs::create_directories(folder);
    // A real copy, so its own folder is expected, not the build folder.
    fs::copy_file(built, folder / "trevanta");
    EXPECT_EQ(RunAppDir(folder / "trevanta"), FolderText(folder));

    const fs::path folderLink = root / "近道";
    fs::create_directory_symlink(folder, folderLink);
    // Through a folder symlink the answer is still the real folder, not the link.
    EXPECT_EQ(RunAppDir(folderLink / "trevanta"), FolderText(folder));
}

TEST(AppDir, FolderOfAPathEndsInOneSeparator)
{
    EXPECT_EQ(Testing::FolderOf("/usr/games/trevanta"), "/usr/games/");
    EXPECT_EQ(Testing::FolderOf("/trevanta"), "/");
    EXPECT_EQ(Testing::FolderOf("/home/ユーザー/my games/trevanta"), "/home/ユーザー/my games/");
}

} // namespace
