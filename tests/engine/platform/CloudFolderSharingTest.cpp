// Several installs sharing one cloud folder: saved games written by other processes at the same
// time, crash leftovers, and leaderboards and achievements kept per install.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/FileSystem.h"
#include "engine/platform/FolderSavedGames.h"
#include "engine/platform/HeadlessPresenters.h"
#include "engine/platform/LocalGameService.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "tests/support/TestWorld.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

// Several writers work on one folder, and a separate reader then checks what they left. Device
// turns the callback-based FolderSavedGames into blocking calls by waiting for its worker and then
// running the queued answers on the calling thread. Payload gives contents that can be recognised
// as whole, and fork provides real processes, each with a Device of its own. The tests after that
// arrange the folder by hand: leftovers, a link, no folder at all. SharedGameService applies the
// same idea to LocalGameService, with one service per install id over a common folder and
// dispatcher.
constexpr int kWriters = 3; // processes besides this one
// A writer replaces two saved games per round, so with the parent there are 4 * 15 * 2 = 120 calls
// to Replace.
constexpr int kRounds = 15;

// A device's blocking view of the folder store.
class Device {
public:
    Device(const fs::path& cloud, std::string name)
        : store_(dispatcher_, {cloud, name, {}}, nullptr) {}

    // Callbacks passed to the store write to the caller's locals by reference, so they must have
    // run before this returns. Four turns cover an answer that starts further work; a longer chain
    // would need more.
    template <class Call> void Settle(Call call) {
        call();
        for (int i = 0; i < 4; ++i) { // a call answered by a call answered by a call
            // Waiting comes first so that the worker has queued its answer by the time the
            // dispatcher runs. The other way round, the last turn could leave an answer waiting.
            store_.WaitForWorker();
            dispatcher_.RunPending();
        }
    }
    SavedGameOpenResult Open(const std::string& name) {
        SavedGameOpenResult result;
        Settle([&] { store_.Open(name, [&](SavedGameOpenResult r) { result = std::move(r); }); });
        return result;
    }
    // Opens `name` (keeping the first version of a conflict) and commits `data` over it. Under
    // contention a conflict may stay or the opened version may be replaced meanwhile; only a
    // store that reads or writes badly answers false.
    bool Replace(const std::string& name, const std::string& data) {
        SavedGameOpenResult opened = Open(name);
        // Another writer can cause a new conflict while this one is being resolved, so the answer
        // goes back into opened and is tested again, at most five times.
        for (int i = 0; i < 5 && opened.status == SavedGameStatus::Conflict; ++i)
            Settle([&] {
                store_.ResolveConflict(*opened.conflict, 0,
                                       [&](SavedGameOpenResult r) { opened = std::move(r); });
            });
        // A conflict that outlasts the tries also ends here and counts as fine although nothing
        // was committed. A true answer therefore does not prove that data was stored.
        if (opened.status != SavedGameStatus::Success)
            return Fine(opened.status);
        // Starts as a failure, so a commit that is never answered makes Replace return false.
        SavedGameStatus status = SavedGameStatus::Unreadable;
        Settle([&] {
            store_.Commit(opened.game, data, {}, [&](SavedGameStatus s, SavedGame) { status = s; });
        });
        return Fine(status);
    }
    // Conflict and NotFound are ordinary outcomes of a race between writers. Unreadable and
    // WriteFailed are not in the list and so count as failures.
    static bool Fine(SavedGameStatus status) {
        return status == SavedGameStatus::Success || status == SavedGameStatus::Conflict ||
               status == SavedGameStatus::NotFound;
    }
    // The status is dropped, so a failed read shows up only as data that differs from what the
    // caller expects.
    std::string Read(const SavedGame& game) {
        std::string data;
        Settle([&] {
            store_.Read(game, [&](SavedGameStatus, std::string d) { data = std::move(d); });
        });
        return data;
    }
    std::vector<SavedGameMetadata> List() {
        std::vector<SavedGameMetadata> list;
        Settle([&] { store_.List([&](SavedGameStatus, auto l) { list = std::move(l); }); });
        return list;
    }

private:
    // Declared before store_, which is constructed with it; the store is then also destroyed
    // first, while the dispatcher still exists.
    MainThreadDispatcher dispatcher_;
    FolderSavedGames store_;
};

// Large enough that two writers' files overlap in time.
std::string Payload(const std::string& writer, int round) {
    // A payload starts like "child1/14/" and goes on with 256 KiB of filler. Comparing the whole
    // string exposes both a cut-off file and one writer's start under another's length.
    return writer + "/" + std::to_string(round) + "/" + std::string(256 * 1024, 'x');
}

// Runs in the parent and in every child, with a Device made after the fork. One game is fought
// over by all writers, the other has this writer alone.
bool Write(const fs::path& cloud, const std::string& writer) {
    Device device(cloud, writer);
    bool ok = true;
    for (int round = 0; round < kRounds; ++round) {
        // Replace stands to the left of && so that it runs even after an earlier failure; the
        // other order would skip the remaining writes.
        ok = device.Replace("DefaultSave", Payload(writer, round)) && ok;
        ok = device.Replace("own-" + writer, Payload(writer, round)) && ok;
    }
    return ok;
}

TEST(CloudFolderSharing, ProcessesWritingAtOnceLeaveOnlyWholeSavedGames) {
    TestWorld tw;
    const fs::path cloud = tw.persistentFolder() / "cloud";
    fs::create_directories(cloud);
    std::vector<pid_t> children;
    for (int i = 0; i < kWriters; ++i) {
        // The parent makes its own Device after this loop. A fork carries over only the calling
        // thread, so a store with a running worker would reach the child without it.
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child leaves through _exit, which skips destructors and the rest of the test.
        // Otherwise it would clean up the parent's world and go on forking. Its result travels in
        // the exit code, 0 for success.
        if (pid == 0)
            ::_exit(Write(cloud, "child" + std::to_string(i)) ? 0 : 1);
        children.push_back(pid);
    }
    // The parent writes before it waits, so its commits compete with the children's.
    EXPECT_TRUE(Write(cloud, "parent"));
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // WIFEXITED is checked first because a child killed by a signal has no exit status to
        // read.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    std::set<std::string> expected;
    // The list has to match kWriters: three children are child0 to child2. With 15 rounds each,
    // the set holds 60 payloads.
    for (const std::string writer : {"parent", "child0", "child1", "child2"})
        for (int round = 0; round < kRounds; ++round)
            expected.insert(Payload(writer, round));
    Device reader(cloud, "reader");
    const auto list = reader.List();
    std::set<std::string> names;
    for (const auto& m : list)
        names.insert(m.name);
    EXPECT_EQ(names, (std::set<std::string>{"DefaultSave", "own-parent", "own-child0", "own-child1",
                                            "own-child2"}));
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        const SavedGameOpenResult opened = reader.Open(name);
        std::vector<SavedGameVersion> versions;
        // A conflict already carries the data of its versions, whereas a successful open gives
        // just the game, whose data has to be read separately.
        if (opened.status == SavedGameStatus::Conflict)
            versions = opened.conflict->versions;
        else if (opened.status == SavedGameStatus::Success)
            versions.push_back({opened.game, reader.Read(opened.game)});
        ASSERT_FALSE(versions.empty()) << EnumName(opened.status);
        // Which round wins the shared game depends on timing, so the test asks only that a version
        // equals some complete payload. The message is cut to 40 characters, enough for writer and
        // round.
        for (const auto& v : versions)
            EXPECT_TRUE(expected.contains(v.data)) << v.data.substr(0, 40);
    }
    // Each install's own saved game ends with its last round.
    EXPECT_EQ(reader.Read(reader.Open("own-child1").game), Payload("child1", kRounds - 1));
    // No temporary file is left behind.
    for (const auto& e : fs::recursive_directory_iterator(cloud))
        EXPECT_NE(e.path().extension(), ".tmp") << e.path();
}

TEST(CloudFolderSharing, WhatACrashedWriterLeftIsNeverReadAsASave) {
    TestWorld tw;
    const fs::path cloud = tw.persistentFolder() / "cloud";
    Device device(cloud, "this");
    // The complete version has to exist before the leftovers are added, so that there is something
    // right to find among them.
    ASSERT_TRUE(device.Replace("DefaultSave", "whole"));
    const fs::path dir = cloud / "DefaultSave";
    // A data file still being written, a data file without its metadata, and half a metadata
    // file, as a writer killed at each step leaves them.
    WriteFileAtomic(dir / "0123456789abcdef.dat.tmp", "torn");
    WriteFileAtomic(dir / "fedcba9876543210.dat", "no metadata yet");
    WriteFileAtomic(dir / "aaaaaaaaaaaaaaaa.json.tmp", "{\"name\": \"Default");
    const SavedGameOpenResult opened = device.Open("DefaultSave");
    // Success and not Conflict: the leftovers must not count as a second version of the game.
    ASSERT_EQ(opened.status, SavedGameStatus::Success);
    EXPECT_EQ(device.Read(opened.game), "whole");
    EXPECT_EQ(device.List().size(), 1u);
}

TEST(CloudFolderSharing, ASavedGameFolderThatIsALinkIsNeitherReadNorWritten) {
    TestWorld tw;
    const fs::path cloud = tw.persistentFolder() / "cloud";
    const fs::path outside = tw.persistentFolder() / "outside";
    Device device(cloud, "this");
    ASSERT_TRUE(device.Replace("Elsewhere", "inside"));
    // Moving a real saved game out gives the link a target that would open normally, so the
    // refusal comes from the link and not from bad contents.
    fs::rename(cloud / "Elsewhere", outside);
    fs::create_directory_symlink(outside, cloud / "DefaultSave");
    EXPECT_EQ(device.Open("DefaultSave").status, SavedGameStatus::Unreadable);
    // Replace stops at the Unreadable status from Open, before any commit is tried.
    EXPECT_FALSE(device.Replace("DefaultSave", "written"));
    std::size_t files = 0;
    for (const auto& e : fs::directory_iterator(outside))
        files += e.is_regular_file() ? 1 : 0;
    // A version is two files, its data and its metadata; a third would mean that something was
    // written through the link.
    EXPECT_EQ(files, 2u); // the one version moved there, untouched
}

TEST(CloudFolderSharing, AStoreThatMayNotMakeItsFolderFailsOnceTheFolderIsGone) {
    TestWorld tw;
    const fs::path cloud = tw.persistentFolder() / "cloud";
    MainThreadDispatcher dispatcher;
    // The last option is what forbids creating the folder. The tests above leave it out, and their
    // stores make the missing cloud folder themselves.
    FolderSavedGames store(dispatcher, {cloud, "this", {}, false}, nullptr);
    SavedGameOpenResult opened;
    store.Open("DefaultSave", [&](SavedGameOpenResult r) { opened = std::move(r); });
    store.WaitForWorker();
    dispatcher.RunPending();
    EXPECT_EQ(opened.status, SavedGameStatus::WriteFailed);
    EXPECT_FALSE(fs::exists(cloud));
}

// ---- Leaderboards and achievements -------------------------------------------------------------

class SharedGameService : public ::testing::Test {
protected:
    // Returns a service that is already signed in. The id keeps its files apart from those of
    // other installs in the same folder, as in leaderboards.install-c.json, and seed names a
    // folder of older records to take over.
    std::unique_ptr<LocalGameService> Install(const std::string& id, fs::path seed = {}) {
        LocalGameServiceOptions options;
        options.folder = tw_.persistentFolder() / "cloud" / ".gameservice";
        options.installId = id;
        options.seedFolder = std::move(seed);
        options.userName = "player " + id;
        auto service = std::make_unique<LocalGameService>(
            dispatcher_, std::move(options), std::make_unique<LogGameServicePresenter>());
        bool ok = false;
        service->SignIn([&](bool signedIn) { ok = signedIn; });
        // The sign-in answer writes to the local ok, so it has to arrive before this function
        // returns.
        Settle(*service);
        EXPECT_TRUE(ok);
        return service;
    }
    // The dispatcher is shared by all services of a test, so this also runs answers that other
    // services have already queued.
    void Settle(LocalGameService& service) {
        service.WaitForWorker();
        dispatcher_.RunPending();
    }
    // Keeps the order in which the service returns the scores, so tests check the ranking along
    // with the values. A failed load gives an empty list.
    std::vector<std::int64_t> Scores(LocalGameService& service) {
        std::vector<std::int64_t> values;
        service.LoadTopScores("lb", 10, [&](bool, std::vector<LeaderboardScore> scores) {
            for (const auto& s : scores)
                values.push_back(s.value);
        });
        Settle(service);
        return values;
    }

    TestWorld tw_;
    MainThreadDispatcher dispatcher_;
};

TEST_F(SharedGameService, InstallsWritingAtOnceKeepEveryScoreAndUnlock) {
    auto a = Install("install-a");
    auto b = Install("install-b");
    EXPECT_EQ(a->localPlayer().id, b->localPlayer().id); // one profile, made once
    // Interleaved: each writes its own file, so neither overwrites the other.
    a->ReportScore("lb", 100);
    b->ReportScore("lb", 200);
    a->UnlockAchievement("first_win");
    b->ReportScore("lb", 150);
    // Both services must have finished writing before the third install is made, because its
    // answers depend on their files.
    Settle(*a);
    Settle(*b);
    auto c = Install("install-c");
    // The ranking mixes both files: 200 and 150 come from install-b, 100 from install-a.
    EXPECT_EQ(Scores(*c), (std::vector<std::int64_t>{200, 150, 100}));
    bool unlocked = false;
    c->LoadAchievements([&](bool, std::vector<AchievementState> list) {
        for (const auto& s : list)
            unlocked = unlocked || (s.id == "first_win" && s.unlocked);
    });
    Settle(*c);
    EXPECT_TRUE(unlocked);
    // The third install has only read, and reading must not create a leaderboard file for it.
    EXPECT_FALSE(fs::exists(tw_.persistentFolder() / "cloud" / ".gameservice" /
                            "leaderboards.install-c.json"));
}

TEST_F(SharedGameService, AProfileThatDoesNotReadIsKeptAsideAndMadeAfresh) {
    const fs::path folder = tw_.persistentFolder() / "cloud" / ".gameservice";
    fs::create_directories(folder);
    WriteFileAtomic(folder / "profile.json", "{ torn");
    auto a = Install("install-a");
    EXPECT_FALSE(a->localPlayer().id.empty());
    // A missing file turns into an empty string here, which fails the comparison instead of
    // throwing.
    EXPECT_EQ(ReadFileText(folder / "profile.json.corrupt").value_or(""), "{ torn");
    // The second install can only get the same id from the shared folder, so the new profile was
    // saved there and not just held in memory.
    EXPECT_EQ(Install("install-b")->localPlayer().id, a->localPlayer().id);
}

TEST_F(SharedGameService, AnInstallBringsItsEarlierLocalRecordsAlong) {
    const fs::path old = tw_.persistentFolder() / "gameservice";
    fs::create_directories(old);
    WriteFileAtomic(
        old / "leaderboards.json",
        R"({"boards": {"lb": [{"player": "p", "name": "P", "score": 77, "date": 1}]}})");
    auto a = Install("install-a", old);
    EXPECT_EQ(Scores(*a), (std::vector<std::int64_t>{77}));
    // A score below the old 77 shows that new results join the records taken over and do not
    // replace them.
    a->ReportScore("lb", 5);
    Settle(*a);
    // This install is given no seed folder, so the 77 it reports must have been copied into the
    // shared one.
    EXPECT_EQ(Scores(*Install("install-b")), (std::vector<std::int64_t>{77, 5}));
}

} // namespace
} // namespace engine::test
