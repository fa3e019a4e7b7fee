/*
 * Runs the engine's file helpers against real files: atomic writes, whole-file and size-limited
 * reads, copies, keeping a file aside under a free name, removal, and the persistent folder's
 * location. The fixture gives a test its own directory under the system's temporary path, and the
 * test plants files, links, folders or odd file kinds there before calling a helper. Failures are
 * checked from two sides: the error text has to name the path or the system's reason, and what was
 * on disk before has to be still there. Several tests build on the name the atomic writer uses for
 * its temporary, the target name plus ".tmp".
 */
#include "engine/core/FileSystem.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/DataFolderGuard.h"
#include "tests/support/UnusableFiles.h"

namespace {

namespace fs = std::filesystem;
using engine::FileReadProblem;
using engine::ReadFileText;
using engine::WriteFileAtomic;
using engine::test::UnusableFile;

// A fresh directory per test, removed afterwards.
class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six trailing X characters inside the buffer it is given, so the
        // pattern has to be a writable string, and root_ is taken from it after the call.
        std::string pattern = (fs::temp_directory_path() / "vexa-fs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override {
        // Deleting entries needs write and search permission on the directory, so the owner's bits
        // are put back first in case a test stopped while they were taken away. The add option
        // leaves the other bits alone.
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
    // A zero byte would cut the data short if it passed through a C string, and a carriage return
    // could be lost to newline translation. The string comparison below covers length as well as
    // content.
    big[10] = '\0';
    big[20] = '\r';
    ASSERT_TRUE(WriteFileAtomic(path, big, &error)) << error;
    EXPECT_EQ(Read(path), big);
    ASSERT_TRUE(WriteFileAtomic(path, ""));
    EXPECT_EQ(Read(path), "");
    EXPECT_FALSE(fs::exists(root_ / "Game.dat.tmp"));
}

TEST_F(FileSystemTest, FailedWritesLeaveTheOldFile) {
    std::string error;

    // The writer does not create parent folders: it fails, reports the target path with the
    // system's reason, and leaves the folder absent.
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
    // A file cannot be renamed over a directory, so this failure comes at the last step, when the
    // temporary already exists and has to be cleaned up again.
    fs::create_directories(folder / "inside");
    EXPECT_FALSE(WriteFileAtomic(folder, "data", &error));
    EXPECT_NE(error.find(folder.string()), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(root_ / "Saves.tmp"));
    EXPECT_TRUE(fs::is_directory(folder / "inside"));
}

TEST_F(FileSystemTest, ReadOnlyFolderKeepsTheOldFile) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not bind root";
    }
    const fs::path path = root_ / "Game.dat";
    ASSERT_TRUE(WriteFileAtomic(path, "old"));
    // The folder can still be listed and entered, but no entry can be created or renamed in it,
    // which stops an atomic write before the old file is touched.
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
    // The destination still holds the earlier copy, which shows that a missing source is noticed
    // before the destination is emptied.
    EXPECT_FALSE(engine::CopyFile(missing, copy, &error));
    EXPECT_NE(error.find(missing.string()), std::string::npos) << error;
    EXPECT_EQ(Read(copy), "unreadable save");
}

TEST_F(FileSystemTest, OnlyRegularFilesWithinTheLimitAreRead) {
    constexpr std::size_t kCap = std::size_t{16} << 20;
    ASSERT_TRUE(WriteFileAtomic(root_ / "five", "12345"));
    fs::create_symlink(root_ / "five", root_ / "link-to-five");
    // The limit is inclusive: five bytes pass with a limit of 5 and are refused with 4. A link to
    // a regular file counts as that file.
    const struct {
        const char* name;
        std::size_t maxBytes;
        FileReadProblem problem;
    } regular[] = {
        {"five", 5, FileReadProblem::none},
        {"link-to-five", 5, FileReadProblem::none},
        {"five", 4, FileReadProblem::tooLarge},
        {"absent", kCap, FileReadProblem::missing},
    };
    for (const auto& c : regular) {
        SCOPED_TRACE(std::string(c.name) + " within " + std::to_string(c.maxBytes));
        const engine::FileText file = engine::ReadRegularFile(root_ / c.name, c.maxBytes);
        EXPECT_EQ(file.problem, c.problem);
        EXPECT_EQ(file.text.has_value(), c.problem == FileReadProblem::none);
        if (file.text) {
            EXPECT_EQ(*file.text, "12345");
        } else {
            EXPECT_NE(file.error.find((root_ / c.name).string()), std::string::npos) << file.error;
        }
    }
    // Refused before they are read: none of these returns from a plain read in time or at all.
    for (const auto& c : engine::test::kUnusableFiles) {
        SCOPED_TRACE(c.name);
        const fs::path path = root_ / (std::string("odd-") + std::to_string(int(c.kind)));
        engine::test::PlantUnusableFile(path, c.kind);
        const engine::FileText file = engine::ReadRegularFile(path, kCap);
        EXPECT_FALSE(file.text);
        // The oversized kind is refused for its size, the other kinds for not being regular files,
        // even though the cap is the same for them.
        EXPECT_EQ(file.problem, c.kind == UnusableFile::oversized ? FileReadProblem::tooLarge
                                                                  : FileReadProblem::notRegular);
        EXPECT_NE(file.error.find(path.string()), std::string::npos) << file.error;
    }
}

TEST_F(FileSystemTest, KeptFilesNeverReplaceEarlierOnes) {
    const fs::path save = root_ / "Game.dat";
    ASSERT_TRUE(WriteFileAtomic(save, "current"));
    // A dangling link takes its name as much as a file does.
    fs::create_symlink(root_ / "nowhere", root_ / "Game.dat.corrupt.2");
    // The first kept file gets the bare suffix and later ones a counter. The link planted above
    // holds number 2, so the third text goes from .1 straight to .3.
    const std::string texts[] = {"first", "second", "third"};
    const char* expected[] = {"Game.dat.corrupt", "Game.dat.corrupt.1", "Game.dat.corrupt.3"};
    for (int i = 0; i < 3; ++i) {
        std::string error;
        // With a text given, that text is written under the free name and the save itself stays
        // where it is, as the check on "current" confirms.
        const auto kept = engine::KeepAside(save, ".corrupt", &texts[i], &error);
        ASSERT_TRUE(kept) << error;
        EXPECT_EQ(*kept, root_ / expected[i]);
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Read(root_ / expected[i]), texts[i]);
    EXPECT_EQ(Read(save), "current");
    EXPECT_TRUE(fs::is_symlink(root_ / "Game.dat.corrupt.2"));

    // Without contents the thing itself moves, whatever it is.
    fs::remove(save);
    engine::test::PlantUnusableFile(save, UnusableFile::fifo);
    std::string error;
    const auto moved = engine::KeepAside(save, ".corrupt", nullptr, &error);
    ASSERT_TRUE(moved) << error;
    // The bare name and numbers 1 to 3 are taken by now, the 2 by the link, so the next free name
    // ends in .4.
    EXPECT_EQ(*moved, root_ / "Game.dat.corrupt.4");
    EXPECT_TRUE(engine::test::IsUnusableFile(*moved, UnusableFile::fifo));
    EXPECT_FALSE(fs::exists(fs::symlink_status(save)));
    EXPECT_EQ(Read(root_ / "Game.dat.corrupt"), "first");

    // The save was moved away just above, so there is nothing left to move and the call fails with
    // the path in its error.
    EXPECT_FALSE(engine::KeepAside(save, ".corrupt", nullptr, &error));
    EXPECT_NE(error.find(save.string()), std::string::npos) << error;
}

TEST_F(FileSystemTest, RemovingAFileLeavesFoldersAndLinkTargets) {
    ASSERT_TRUE(WriteFileAtomic(root_ / "target", "kept"));
    ASSERT_TRUE(WriteFileAtomic(root_ / "Game.dat.tmp", "stale"));
    fs::create_symlink(root_ / "target", root_ / "Game.cfg.tmp");
    fs::create_directory(root_ / "Saves.tmp");
    // Success means that no file or link is left under the name, not that something was deleted:
    // the folder is left alone and the absent name is no error.
    for (const char* name : {"Game.dat.tmp", "Game.cfg.tmp", "Saves.tmp", "absent.tmp"}) {
        std::string error;
        EXPECT_TRUE(engine::RemoveFileIfPresent(root_ / name, &error)) << name << ": " << error;
    }
    // symlink_status looks at the entry itself. A plain exists follows links, so it would miss a
    // leftover link whose target had been deleted.
    EXPECT_FALSE(fs::exists(fs::symlink_status(root_ / "Game.dat.tmp")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(root_ / "Game.cfg.tmp")));
    EXPECT_EQ(Read(root_ / "target"), "kept");
    EXPECT_TRUE(fs::is_directory(root_ / "Saves.tmp"));
}

TEST_F(FileSystemTest, PersistentFolderLocationAndCreation) {
    // The rule itself, on made-up homes inside the test sandbox.
    const engine::test::DefaultFolderProbe probe;
    const fs::path sandbox = std::getenv("VEXA_TEST_SANDBOX");
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    // The values are copied because a later setenv may invalidate the pointers that getenv
    // returned.
    const std::optional<std::string> xdg =
        savedXdg ? std::optional<std::string>(savedXdg) : std::nullopt;
    const char* savedHome = std::getenv("HOME");
    const std::optional<std::string> home =
        savedHome ? std::optional<std::string>(savedHome) : std::nullopt;
    setenv("HOME", (sandbox / "pilot").c_str(), 1);
    setenv("XDG_DATA_HOME", (sandbox / "xdg").c_str(), 1);
    EXPECT_EQ(engine::PersistentFolder::DefaultPath(), sandbox / "xdg" / "vexa");
    // A relative XDG_DATA_HOME is ignored, and the path falls back to .local/share under HOME.
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(engine::PersistentFolder::DefaultPath(), sandbox / "pilot/.local/share/vexa");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(engine::PersistentFolder().path(), sandbox / "pilot/.local/share/vexa");
    // The environment belongs to the whole process, so it is put back for later tests, and a
    // variable that was unset becomes unset again rather than empty. The checks above are EXPECTs,
    // which let control reach this point after a mismatch.
    xdg ? setenv("XDG_DATA_HOME", xdg->c_str(), 1) : unsetenv("XDG_DATA_HOME");
    home ? setenv("HOME", home->c_str(), 1) : unsetenv("HOME");

    engine::PersistentFolder folder(root_ / "a" / "b");
    std::string error;
    ASSERT_TRUE(folder.Ensure(&error)) << error;
    EXPECT_TRUE(fs::is_directory(root_ / "a" / "b"));
    EXPECT_TRUE(folder.Ensure()); // already there
    EXPECT_EQ(folder.File("Game.dat"), root_ / "a" / "b" / "Game.dat");

    ASSERT_TRUE(WriteFileAtomic(root_ / "plain", "x"));
    // A regular file already has this name, so the folder cannot be created and Ensure must say so
    // instead of accepting whatever exists there.
    folder.SetPath(root_ / "plain");
    EXPECT_FALSE(folder.Ensure(&error));
    EXPECT_NE(error.find((root_ / "plain").string()), std::string::npos) << error;
}

} // namespace
