/*
 * Runs the file helpers against a real temporary directory: atomic writes, whole-file reads,
 * copies and the persistent data folder. WriteFileAtomic writes to a neighbour named after the
 * target plus .tmp and then renames it, so the tests block each stage in turn and check that the
 * old content survives and no temporary file remains. Failures are reported through a false or
 * empty result and an optional error string that names the path. The last test also changes HOME
 * and XDG_DATA_HOME, which belong to the whole process, and restores them itself.
 */
#include "engine/core/FileSystem.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using engine::ReadFileText;
using engine::WriteFileAtomic;

// A fresh directory per test, removed afterwards.
class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and root_
        // can be set only after the call.
        std::string pattern = (fs::temp_directory_path() / "vexa-fs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override {
        // Gives the owner write access again in case a test stopped while the folder was
        // read-only. Otherwise remove_all could not delete its contents.
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root_);
    }
    static std::string Read(const fs::path& path) { return ReadFileText(path).value_or("<none>"); }

    fs::path root_;
};

TEST_F(FileSystemTest, WritesAndReplacesWithoutLeavingTheTemporary) {
    const fs::path path = root_ / "Game.dat";
    std::string error;
    ASSERT_TRUE(WriteFileAtomic(path, "first", &error)) << error;
    EXPECT_EQ(Read(path), "first");
    // Longer than one read buffer, with bytes that text handling might mangle.
    std::string big(100'000, 'x');
    big[10] = '\0';
    big[20] = '\r';
    ASSERT_TRUE(WriteFileAtomic(path, big, &error)) << error;
    EXPECT_EQ(Read(path), big);
    // The error argument may be left out. Empty content still has to produce a file, which the
    // next check tells from a missing one.
    ASSERT_TRUE(WriteFileAtomic(path, ""));
    EXPECT_EQ(Read(path), "");
    EXPECT_FALSE(fs::exists(root_ / "Game.dat.tmp"));
}

TEST_F(FileSystemTest, FailedWritesLeaveTheOldFile) {
    std::string error;

    // The parent folder does not exist, and the write must fail rather than create it.
    const fs::path missing = root_ / "no-such-dir" / "Game.dat";
    EXPECT_FALSE(WriteFileAtomic(missing, "data", &error));
    EXPECT_NE(error.find(missing.string()), std::string::npos) << error;
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(missing.parent_path()));

    // The temporary name is taken by a directory: the file cannot even be started.
    const fs::path blocked = root_ / "Game.cfg";
    ASSERT_TRUE(WriteFileAtomic(blocked, "old"));
    fs::create_directory(root_ / "Game.cfg.tmp");
    EXPECT_FALSE(WriteFileAtomic(blocked, "new", &error));
    EXPECT_NE(error.find(blocked.string()), std::string::npos) << error;
    EXPECT_EQ(Read(blocked), "old");

    // The target is a directory with contents: the rename fails after the temporary was written.
    const fs::path folder = root_ / "Saves";
    // The entry inside keeps the folder from being empty, and it shows afterwards that the failed
    // rename touched nothing.
    fs::create_directories(folder / "inside");
    EXPECT_FALSE(WriteFileAtomic(folder, "data", &error));
    EXPECT_NE(error.find(folder.string()), std::string::npos) << error;
    // Once the rename has failed, the temporary file has to be cleaned up.
    EXPECT_FALSE(fs::exists(root_ / "Saves.tmp"));
    EXPECT_TRUE(fs::is_directory(folder / "inside"));
}

TEST_F(FileSystemTest, ReadOnlyFolderKeepsTheOldFile) {
    // Root can write into a read-only folder, so the failure expected below would not happen.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not bind root";
    }
    const fs::path path = root_ / "Game.dat";
    ASSERT_TRUE(WriteFileAtomic(path, "old"));
    // Without write permission no entry can be created or renamed in the folder. Game.dat itself
    // stays writable, so overwriting it directly would succeed: the failure comes from going
    // through a temporary file.
    fs::permissions(root_, fs::perms::owner_read | fs::perms::owner_exec);
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(path, "new", &error));
    EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
    fs::permissions(root_, fs::perms::owner_all);
    EXPECT_EQ(Read(path), "old");
    EXPECT_FALSE(fs::exists(root_ / "Game.dat.tmp"));
}

TEST_F(FileSystemTest, ReadAndCopyReportMissingFiles) {
    std::string error;
    const fs::path missing = root_ / "absent.txt";
    EXPECT_EQ(ReadFileText(missing, &error), std::nullopt);
    EXPECT_NE(error.find(missing.string()), std::string::npos) << error;

    const fs::path source = root_ / "Game.dat";
    const fs::path copy = root_ / "Game.dat.corrupt";
    ASSERT_TRUE(WriteFileAtomic(source, "unreadable save"));
    ASSERT_TRUE(engine::CopyFile(source, copy, &error)) << error;
    EXPECT_EQ(Read(copy), "unreadable save");
    // The destination already exists here. The missing source must be noticed before the old copy
    // is emptied, as the last check confirms.
    EXPECT_FALSE(engine::CopyFile(missing, copy, &error));
    EXPECT_NE(error.find(missing.string()), std::string::npos) << error;
    EXPECT_EQ(Read(copy), "unreadable save");
}

TEST_F(FileSystemTest, PersistentFolderLocationAndCreation) {
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    // Copied before the setenv calls, which may invalidate the pointer. An empty optional records
    // that the variable was not set.
    const std::optional<std::string> xdg =
        savedXdg ? std::optional<std::string>(savedXdg) : std::nullopt;
    const char* savedHome = std::getenv("HOME");
    const std::optional<std::string> home =
        savedHome ? std::optional<std::string>(savedHome) : std::nullopt;
    setenv("HOME", "/home/pilot", 1);
    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(engine::PersistentFolder::DefaultPath(), fs::path("/data/xdg/vexa"));
    // A relative XDG_DATA_HOME is ignored, and the path falls back to .local/share under HOME,
    // just as when the variable is unset.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(engine::PersistentFolder::DefaultPath(), fs::path("/home/pilot/.local/share/vexa"));
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(engine::PersistentFolder().path(), fs::path("/home/pilot/.local/share/vexa"));
    // The checks above are EXPECTs, so a failure there still reaches these two lines. An ASSERT
    // would leave the altered variables to later tests.
    xdg ? setenv("XDG_DATA_HOME", xdg->c_str(), 1) : unsetenv("XDG_DATA_HOME");
    home ? setenv("HOME", home->c_str(), 1) : unsetenv("HOME");

    // Neither level exists yet, so Ensure has to create the parent as well.
    engine::PersistentFolder folder(root_ / "a" / "b");
    std::string error;
    ASSERT_TRUE(folder.Ensure(&error)) << error;
    EXPECT_TRUE(fs::is_directory(root_ / "a" / "b"));
    EXPECT_TRUE(folder.Ensure()); // already there
    EXPECT_EQ(folder.File("Game.dat"), root_ / "a" / "b" / "Game.dat");

    ASSERT_TRUE(WriteFileAtomic(root_ / "plain", "x"));
    // A plain file occupies the path, so Ensure must fail instead of accepting that something
    // exists there.
    folder.SetPath(root_ / "plain");
    EXPECT_FALSE(folder.Ensure(&error));
    EXPECT_NE(error.find((root_ / "plain").string()), std::string::npos) << error;
}

} // namespace
