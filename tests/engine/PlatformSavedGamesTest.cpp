// The folder-backed saved games: round trip, listing, conflicts between devices, deletion, and
// files or names that must fail cleanly.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/FileSystem.h"
#include "engine/platform/FolderSavedGames.h"
#include "engine/platform/HeadlessPresenters.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "tests/support/TestWorld.h"

namespace engine::test {

namespace {

namespace fs = std::filesystem;

// Runs one or two stores over a shared cloud folder through their asynchronous calls and checks
// both the answers and the files left on disk. Each fixture helper starts a request with a
// completion and then settles the store, so the completion has filled the helper's local result
// before it returns. Commit and Read take the saved game that an earlier open or commit answered,
// so the tests pass these handles from call to call. The devices share one dispatcher and one
// clock, which lets a test decide the age of a commit by storing a number instead of waiting.
std::vector<fs::path> FilesUnder(const fs::path& root) {
    std::vector<fs::path> files;
    // The iterator's constructor throws when root does not exist, so something must have been
    // saved before this is called. The order of the entries is unspecified, so callers may count
    // or check files but not rely on their positions.
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file())
            files.push_back(e.path());
    return files;
}

class PlatformSavedGames : public ::testing::Test {
protected:
    // One device of the shared cloud folder; each has its own worker.
    struct Device {
        // The clock is captured by reference: storing a new value changes the time that later
        // commits record, for every device built on it, and the clock must outlive the store. The
        // presenter is fixed to the newest choice, so the selection screen answers without a user.
        Device(MainThreadDispatcher& d, const fs::path& folder, std::string name,
               std::atomic<std::int64_t>& clock)
            : store(d, {folder, std::move(name), [&clock] { return clock.load(); }},
                    std::make_unique<HeadlessSavedGamePresenter>(
                        HeadlessSavedGamePresenter::Choice::Newest)) {}
        FolderSavedGames store;
    };

    // One level below the persistent folder, so a file written one level too high still lands
    // where HostileNamesStayInsideTheStore looks for it.
    fs::path cloud() const { return tw_.persistentFolder() / "cloud"; }

    // Lets the worker finish and hands its answers over, as a frame would.
    void Settle(FolderSavedGames& store) {
        // The wait must come first. Running the dispatcher while the worker is still busy could
        // find no answer to deliver, and the caller would keep the initial value of its result.
        store.WaitForWorker();
        dispatcher_.RunPending();
    }
    SavedGameOpenResult Open(FolderSavedGames& store, const std::string& name) {
        SavedGameOpenResult result;
        // The completion writes to a local by reference, which works only because Settle delivers
        // it before this function returns. A later delivery would write to a dead stack variable.
        // The other helpers rest on the same rule.
        store.Open(name, [&](SavedGameOpenResult r) { result = std::move(r); });
        Settle(store);
        return result;
    }
    std::pair<SavedGameStatus, SavedGame> Commit(FolderSavedGames& store, const SavedGame& game,
                                                 std::string data, SavedGameChange change = {}) {
        // Starts from a failure status, so a completion that never runs cannot pass for a
        // successful commit.
        std::pair<SavedGameStatus, SavedGame> result{SavedGameStatus::Unreadable, {}};
        store.Commit(game, std::move(data), change, [&](SavedGameStatus s, SavedGame g) {
            result = {s, std::move(g)};
        });
        Settle(store);
        return result;
    }
    std::pair<SavedGameStatus, std::string> Read(FolderSavedGames& store, const SavedGame& game) {
        std::pair<SavedGameStatus, std::string> result{SavedGameStatus::Canceled, "<none>"};
        store.Read(game, [&](SavedGameStatus s, std::string d) { result = {s, std::move(d)}; });
        Settle(store);
        return result;
    }
    std::vector<SavedGameMetadata> List(FolderSavedGames& store) {
        std::vector<SavedGameMetadata> list;
        // The status is dropped, so a test that uses this helper judges the listing by its entries
        // alone.
        store.List([&](SavedGameStatus, std::vector<SavedGameMetadata> l) { list = std::move(l); });
        Settle(store);
        return list;
    }
    SavedGameStatus Delete(FolderSavedGames& store, const std::string& name) {
        SavedGameStatus status = SavedGameStatus::Canceled;
        store.Delete(name, [&](SavedGameStatus s) { status = s; });
        Settle(store);
        return status;
    }
    // Opens (creating) and commits `data`; the committed saved game.
    SavedGame Save(FolderSavedGames& store, const std::string& name, const std::string& data) {
        const SavedGameOpenResult opened = Open(store, name);
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns one. After a failure the test goes on, and the message says which
        // name was involved.
        EXPECT_EQ(opened.status, SavedGameStatus::Success) << name;
        const auto [status, game] = Commit(store, opened.game, data);
        EXPECT_EQ(status, SavedGameStatus::Success) << name;
        return game;
    }

    // Members are built in this order and destroyed in reverse, so the device goes first, while
    // the dispatcher, the clock its lambda reads and the world that supplies the folder still
    // exist.
    TestWorld tw_;
    MainThreadDispatcher dispatcher_;
    // A fixed start in milliseconds keeps the recorded times independent of the real date. It is
    // atomic, so the lambda may read it from whichever thread the store calls it on.
    std::atomic<std::int64_t> clock_{1'709'669'232'500};
    Device alpha_{dispatcher_, cloud(), "alpha", clock_};
};

TEST_F(PlatformSavedGames, OpenCreatesCommitReplacesAndReadGivesTheDataBack) {
    const SavedGameOpenResult created = Open(alpha_.store, "DefaultSave");
    ASSERT_EQ(created.status, SavedGameStatus::Success);
    EXPECT_EQ(created.game.metadata.name, "DefaultSave");
    EXPECT_EQ(created.game.metadata.size, 0);
    // A new saved game has no data yet, but reading it is a success with an empty string, not
    // NotFound.
    EXPECT_EQ(Read(alpha_.store, created.game), std::pair(SavedGameStatus::Success, std::string()));
    ASSERT_EQ(List(alpha_.store).size(), 1u) << "opening created it";

    // Moves on by 67,500 ms, so the modifiedMs check below can tell the time of the commit from
    // the time of creation.
    clock_ = 1'709'669'300'000;
    // Twelve bytes of text, a zero byte and six more bytes starting with 0xff make 19. Handling
    // the data as a C string would keep only 12, and insisting on valid UTF-8 would refuse it.
    const std::string data = std::string("{\"gold\":12}\n") + '\0' + "\xff tail";
    const auto [status, committed] =
        Commit(alpha_.store, created.game, data, {"first save", 3'600'000});
    ASSERT_EQ(status, SavedGameStatus::Success);
    const SavedGameMetadata& m = committed.metadata;
    EXPECT_EQ(m.description, "first save");
    EXPECT_EQ(m.deviceName, "alpha");
    EXPECT_EQ(m.modifiedMs, 1'709'669'300'000);
    EXPECT_EQ(m.playedTimeMs, 3'600'000);
    EXPECT_EQ(m.size, static_cast<std::int64_t>(data.size()));
    EXPECT_EQ(Read(alpha_.store, committed), std::pair(SavedGameStatus::Success, data));

    // A later commit through the answered saved game replaces the version: one data file and
    // one metadata file stay, and a fresh open sees the newest data.
    const auto [again, second] = Commit(alpha_.store, committed, "second", {});
    ASSERT_EQ(again, SavedGameStatus::Success);
    EXPECT_EQ(second.metadata.description, "first save") << "an unset change keeps the value";
    EXPECT_EQ(FilesUnder(cloud()).size(), 2u);
    const SavedGameOpenResult reopened = Open(alpha_.store, "DefaultSave");
    ASSERT_EQ(reopened.status, SavedGameStatus::Success);
    EXPECT_EQ(Read(alpha_.store, reopened.game).second, "second");
}

TEST_F(PlatformSavedGames, ListingShowsEveryNameNewestFirstWithDeviceAndDate) {
    Device beta{dispatcher_, cloud(), "beta", clock_};
    // The times run 1000, 3000, 2000, so newest first matches neither the order of saving nor the
    // alphabetical order, which would put game_save_data1000 before game_save_data2000.
    clock_ = 1000;
    Save(alpha_.store, "game_save_data1000", "a");
    clock_ = 3000;
    Save(beta.store, "DefaultSave", "bb");
    clock_ = 2000;
    Save(alpha_.store, "game_save_data2000", "ccc");
    // A folder whose metadata does not read is left out, not fatal.
    fs::create_directories(cloud() / "broken");
    // The .json ending makes this a candidate for metadata, so the store has to try it and log the
    // warning that is checked below.
    WriteFileAtomic(cloud() / "broken" / "0123456789abcdef.json", "{ not json");

    const auto list = List(alpha_.store);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].name, "DefaultSave");
    EXPECT_EQ(list[0].deviceName, "beta");
    EXPECT_EQ(list[0].modifiedMs, 3000);
    EXPECT_EQ(list[0].size, 2);
    EXPECT_EQ(list[1].name, "game_save_data2000");
    EXPECT_EQ(list[2].name, "game_save_data1000");
    EXPECT_EQ(list[2].deviceName, "alpha");
    EXPECT_TRUE(tw_.log().Contains(LogLevel::Warning, "broken"));

    // The selection screen gets the list (limited), and this presenter picks the newest.
    std::optional<SavedGameMetadata> chosen;
    SavedGameStatus status = SavedGameStatus::Unreadable;
    // Three saved games exist but the limit is 2, which is the count the log line shows. The
    // presenter then takes DefaultSave, modified at 3000.
    alpha_.store.ShowSelectUI("Select saved game", 2, false, true, [&](auto s, auto c) {
        status = s;
        chosen = c;
    });
    Settle(alpha_.store);
    ASSERT_EQ(status, SavedGameStatus::Success);
    EXPECT_EQ(chosen->name, "DefaultSave");
    EXPECT_TRUE(tw_.log().Contains("[cloud] Select saved game: 2 saved games"));
}

TEST_F(PlatformSavedGames, TwoDevicesWritingFromTheSameOpenConflictUntilOneIsChosen) {
    Device beta{dispatcher_, cloud(), "beta", clock_};
    clock_ = 1000;
    Save(alpha_.store, "DefaultSave", "base");

    // Written after the other device's commit was seen: no conflict.
    const SavedGameOpenResult betaSeen = Open(beta.store, "DefaultSave");
    ASSERT_EQ(betaSeen.status, SavedGameStatus::Success);
    EXPECT_EQ(Read(beta.store, betaSeen.game).second, "base");

    // Both open the same version, both commit.
    const SavedGame fromAlpha = Open(alpha_.store, "DefaultSave").game;
    // Both handles now stand for the version holding "base". Whichever device commits second does
    // so without having seen the other's commit, and that is what makes the clash.
    const SavedGame fromBeta = Open(beta.store, "DefaultSave").game;
    clock_ = 2000;
    ASSERT_EQ(Commit(alpha_.store, fromAlpha, "alpha's", {std::nullopt, 50}).first,
              SavedGameStatus::Success);
    clock_ = 3000;
    // Beta's commit still answers Success. The clash is not a failure of either commit; it is
    // reported by the next open.
    ASSERT_EQ(Commit(beta.store, fromBeta, "beta's", {std::nullopt, 90}).first,
              SavedGameStatus::Success);

    const SavedGameOpenResult clash = Open(alpha_.store, "DefaultSave");
    ASSERT_EQ(clash.status, SavedGameStatus::Conflict);
    // Has to stop the test on failure, because the next line dereferences the conflict.
    ASSERT_TRUE(clash.conflict);
    const auto& versions = clash.conflict->versions;
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_EQ(versions[0].game.metadata.deviceName, "beta"); // newest first
    EXPECT_EQ(versions[0].data, "beta's");
    EXPECT_EQ(versions[0].game.metadata.playedTimeMs, 90);
    EXPECT_EQ(versions[1].game.metadata.deviceName, "alpha");
    EXPECT_EQ(versions[1].data, "alpha's");
    EXPECT_EQ(List(beta.store).front().deviceName, "beta") << "the list shows the newest";

    // The caller keeps alpha's version; everyone then opens it without a conflict.
    SavedGameOpenResult resolved;
    // Index 1 is alpha's version, the older of the two, so the result proves that the chosen index
    // decides and not the newest time.
    alpha_.store.ResolveConflict(*clash.conflict, 1,
                                 [&](SavedGameOpenResult r) { resolved = std::move(r); });
    Settle(alpha_.store);
    ASSERT_EQ(resolved.status, SavedGameStatus::Success);
    EXPECT_EQ(Read(alpha_.store, resolved.game).second, "alpha's");
    // Opening through the other device shows that the decision reached the shared folder and is
    // not just remembered by alpha's store.
    const SavedGameOpenResult after = Open(beta.store, "DefaultSave");
    ASSERT_EQ(after.status, SavedGameStatus::Success);
    EXPECT_EQ(after.game.metadata.deviceName, "alpha");
}

TEST_F(PlatformSavedGames, DeleteRemovesEveryVersion) {
    const SavedGame game = Save(alpha_.store, "game_save_data1", "x");
    // A second saved game shows that deleting one name leaves the others in place.
    Save(alpha_.store, "keep", "y");
    EXPECT_EQ(Delete(alpha_.store, "game_save_data1"), SavedGameStatus::Success);
    // Gone, not damaged: another device may have replaced what was opened.
    EXPECT_EQ(Read(alpha_.store, game).first, SavedGameStatus::NotFound);
    const auto list = List(alpha_.store);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "keep");
    EXPECT_EQ(Delete(alpha_.store, "game_save_data1"), SavedGameStatus::NotFound);
    // Opening the deleted name starts it afresh.
    const SavedGameOpenResult reopened = Open(alpha_.store, "game_save_data1");
    ASSERT_EQ(reopened.status, SavedGameStatus::Success);
    EXPECT_EQ(reopened.game.metadata.size, 0);
}

TEST_F(PlatformSavedGames, CorruptFilesFailThroughTheCompletion) {
    const SavedGame game = Save(alpha_.store, "DefaultSave", "0123456789");
    const fs::path dir = cloud() / "DefaultSave";

    // Data cut short (its size no longer matches the metadata).
    WriteFileAtomic(dir / (game.version + ".dat"), "01234");
    // The metadata records 10 bytes and the file now holds 5. The read is refused as a whole
    // instead of answering with the half that is left.
    EXPECT_EQ(Read(alpha_.store, game).first, SavedGameStatus::Unreadable);

    // Metadata that is not JSON, or JSON of the wrong shape.
    for (const char* bad : {"{ \"name\": ", "[1, 2]", "{\"name\": \"DefaultSave\"}"}) {
        // The three cases fail at different stages: text that breaks off, valid JSON that is an
        // array, and an object that has a name but none of the other fields.
        WriteFileAtomic(dir / (game.version + ".json"), bad);
        // Damaged metadata must not count as an absent saved game, or the open would create a new
        // one and answer Success.
        EXPECT_EQ(Open(alpha_.store, "DefaultSave").status, SavedGameStatus::Unreadable) << bad;
    }
    EXPECT_TRUE(List(alpha_.store).empty());
    // Deleting clears the way for a fresh saved game.
    EXPECT_EQ(Delete(alpha_.store, "DefaultSave"), SavedGameStatus::Success);
    EXPECT_EQ(Open(alpha_.store, "DefaultSave").status, SavedGameStatus::Success);
}

TEST_F(PlatformSavedGames, DataAboveThreeMegabytesIsRefused) {
    const SavedGame game = Save(alpha_.store, "DefaultSave", "small");
    const std::string limit(kMaxSavedGameBytes, 'x');
    // Exactly the limit is accepted and one byte more is refused below, which pins the comparison
    // to "greater than".
    const auto [atLimit, committed] = Commit(alpha_.store, game, limit);
    ASSERT_EQ(atLimit, SavedGameStatus::Success);
    EXPECT_EQ(Read(alpha_.store, committed).second.size(), kMaxSavedGameBytes);

    EXPECT_EQ(Commit(alpha_.store, committed, limit + "x").first, SavedGameStatus::TooLarge);
    EXPECT_EQ(Read(alpha_.store, committed).second, limit) << "the refused commit wrote nothing";

    // A data file grown on disk (another writer, a damaged copy) is not read into memory.
    WriteFileAtomic(cloud() / "DefaultSave" / (committed.version + ".dat"), limit + "x");
    // This file also differs from the size in its metadata, yet the answer is TooLarge and not
    // Unreadable, so the limit takes precedence over the mismatch.
    EXPECT_EQ(Read(alpha_.store, committed).first, SavedGameStatus::TooLarge);
}

TEST_F(PlatformSavedGames, HostileNamesStayInsideTheStore) {
    const fs::path outside = tw_.persistentFolder();
    // The length 8 is passed for the name with a zero byte, because the constructor would
    // otherwise stop after "nul". "%2E%2E" is the percent-encoded spelling of "..", so the two
    // must not end up in the same folder.
    const std::vector<std::string> names = {"../escaped",   "../../escaped",
                                            "/tmp/escaped", "a/b\\c",
                                            "..",           ".",
                                            "%2E%2E",       std::string("nul\0byte", 8),
                                            "~user"};
    for (const auto& name : names) {
        const SavedGame game = Save(alpha_.store, name, "payload:" + name);
        EXPECT_EQ(Read(alpha_.store, game).second, "payload:" + name) << name;
    }
    // The grandparent must be the cloud folder, so each file sits exactly one folder below it. A
    // file at cloud/a/b/x would have cloud/a as its grandparent and fail.
    for (const auto& file : FilesUnder(outside))
        EXPECT_EQ(file.parent_path().parent_path(), cloud()) << file;
    const auto list = List(alpha_.store);
    // Nine names must give nine entries. Two names mapped to one folder would make the list
    // shorter.
    ASSERT_EQ(list.size(), names.size());
    for (const auto& name : names)
        EXPECT_TRUE(std::any_of(list.begin(), list.end(), [&](auto& m) { return m.name == name; }))
            << "listed by its own name: " << name;

    EXPECT_EQ(Open(alpha_.store, "").status, SavedGameStatus::InvalidName);
    // One character above the limit is the shortest name that is too long.
    EXPECT_EQ(Open(alpha_.store, std::string(kMaxSavedGameName + 1, 'n')).status,
              SavedGameStatus::InvalidName);
    EXPECT_EQ(Delete(alpha_.store, ""), SavedGameStatus::InvalidName);
}

} // namespace

} // namespace engine::test
