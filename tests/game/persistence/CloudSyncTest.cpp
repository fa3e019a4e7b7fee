// The background synchronisation of the save record through a cloud folder.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/FileSystem.h"
#include "engine/core/Transform.h"
#include "engine/data/DataStore.h"
#include "engine/platform/HeadlessPresenters.h"
#include "engine/ui/Button.h"
#include "tests/game/persistence/CloudInstall.h"

namespace Vexa::test {
namespace {

namespace fs = std::filesystem;

// Runs cloud saves against a real folder, with each CloudInstall acting as one device. The
// synchronisation tests step frames until sign-in, merge and upload are through, then look at the
// log and the save file. The manual tests save and load on request, with an interval of a million
// seconds so that no repeated pass falls due meanwhile. Store puts a saved game into the folder
// before an install starts. Requests are answered in later frames, so a result may be checked only
// after Frames has run.
constexpr int kSettle = 12; // frames: sign-in, list, open, read, merge, open, commit, spare

// A null task leaves the level's progress untouched. The record is saved at once, so the score
// does not depend on a later save by the game.
void SetLevel(GameDataModel& data, const char* level, int score, const char* task) {
    LevelData& entry = (*data.levelDatas)[level];
    entry.locked = false;
    entry.highestScore = score;
    if (task)
        (*entry.progressDatas)[0].missions->Set(task, true);
    data.Save();
}

// A saved game written straight into the cloud folder, as another device would.
void Store(const fs::path& cloud, const std::string& name, const std::string& text) {
    // Only the RunPending calls below run this dispatcher, so the callbacks come on this thread
    // and at known points.
    engine::MainThreadDispatcher dispatcher;
    engine::FolderSavedGames store(dispatcher, {cloud, "other device", {}}, nullptr);
    // Two rounds of waiting and running are needed: the first delivers the opened game, whose
    // callback starts the commit, and the second finishes that commit and delivers its answer.
    store.Open(name, [&](engine::SavedGameOpenResult r) { store.Commit(r.game, text, {}, {}); });
    store.WaitForWorker();
    dispatcher.RunPending();
    store.WaitForWorker();
    dispatcher.RunPending();
}

// The cast would wrap a negative amount to a huge one, so callers pass zero or more.
std::string RecordText(int gold, const char* level, int score) {
    GameDataModel record;
    record.gold = static_cast<std::uint32_t>(gold);
    (*record.levelDatas)[level].highestScore = score;
    return record.SerializeForCloudStorage().value();
}

TEST(CloudSync, TwoInstallsShareTheirLevelsAndKeepTheirOwnGold) {
    TempFolder cloud;
    {
        // The block ends install A before B begins. CloudInstall reaches its managers through
        // process-wide instances, so two installs must not live at the same time.
        CloudInstall a(cloud.path());
        a.data().gold = 500;
        SetLevel(a.data(), "level1", 900, "ALL_ENEMY");
        a.Frames(kSettle);
        EXPECT_TRUE(a.log().Contains("Authentication successful"));
        // The cloud folder is still empty, so there is nothing to merge and the pass goes on to
        // the upload.
        EXPECT_TRUE(a.log().Contains("[cloud] no saved game found, upload now"));
        EXPECT_TRUE(a.log().Contains("[cloud] game saved as : DefaultSave"));
    }
    {
        CloudInstall b(cloud.path());
        b.data().gold = 50;
        SetLevel(b.data(), "level2", 300, nullptr);
        b.Frames(kSettle);
        EXPECT_TRUE(b.log().Contains("[cloud] fetch saved games count: 1"));
        // Log texts are matched letter for letter, including the double space and the spelling, so
        // a change to the message has to be made here too.
        EXPECT_TRUE(b.log().Contains("[cloud]  merge Defered to GameData"));
        const auto saved = b.SavedRecord();
        ASSERT_NE(saved, nullptr);
        // B's file now holds A's level1 with its task beside its own level2, while the gold is B's
        // 50 and not A's 500.
        EXPECT_EQ(saved->GetLevelHighestScore("level1"), 900);
        EXPECT_TRUE(saved->IsMissionTaskComplete("level1", 0, "ALL_ENEMY"));
        EXPECT_EQ(saved->GetLevelHighestScore("level2"), 300);
        EXPECT_EQ(saved->gold, 50u);
        // The deferred record is gone and its flag cleared once merged, so nothing is left to
        // merge a second time.
        EXPECT_FALSE(b.manager().deferedGameDataValidToMerge);
        EXPECT_EQ(b.manager().deferedGameData, nullptr);
    }
    // What B uploaded holds both installs' levels.
    CloudInstall c(cloud.path());
    // C has earned nothing itself, so both levels can only have come from the cloud.
    c.Frames(kSettle);
    EXPECT_EQ(c.SavedRecord()->GetLevelHighestScore("level1"), 900);
    EXPECT_EQ(c.SavedRecord()->GetLevelHighestScore("level2"), 300);
}

TEST(CloudSync, ASavedGameThatDoesNotReadIsLeftOutOfTheMerge) {
    TempFolder cloud;
    // One unreadable saved game must not stop the others: it is logged as a warning, and level1
    // with 1200 still arrives from "DefaultSave".
    Store(cloud.path(), "Broken", "{ not a record");
    Store(cloud.path(), "DefaultSave", RecordText(99999, "level1", 1200));
    CloudInstall install(cloud.path());
    install.data().gold = 10;
    install.Frames(kSettle);
    EXPECT_TRUE(install.log().Contains(engine::LogLevel::Warning, "parse downlaod game failed"));
    const auto saved = install.SavedRecord();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetLevelHighestScore("level1"), 1200);
    EXPECT_EQ(saved->gold, 10u);
}

TEST(CloudSync, APassFallingDueInALevelIsSkippedAndTheNextComesAnIntervalLater) {
    TempFolder cloud;
    CloudInstall install(cloud.path(), /*interval=*/5, /*frameSeconds=*/1);
    // Set before the first frame, so that no pass can slip in ahead of it. Sign-in does not depend
    // on it and still completes.
    install.manager().isInLevel = true;
    install.Frames(kSettle);
    EXPECT_TRUE(install.service().isSignedIn());
    EXPECT_FALSE(install.log().Contains("[cloud] sync game data"));
    const double next = install.sync().nextGameDataSyncTime();
    const double now = install.world()->time().unscaledTime;
    EXPECT_GT(next, now);
    // The skipped pass has moved the due time on by one interval, so at most 5 seconds remain.
    EXPECT_LE(next, now + 5);
    install.manager().isInLevel = false;
    // Stops short of the due time: with 4 seconds left, 3 frames of one second run. With less than
    // one second left the count is -1 and Frames does nothing.
    install.Frames(static_cast<int>(next - now) - 1);
    EXPECT_FALSE(install.log().Contains("[cloud] sync game data")); // not due yet
    install.Frames(kSettle);
    EXPECT_TRUE(install.log().Contains("[cloud] game saved as : DefaultSave"));
}

TEST(CloudSync, ACloudFolderThatVanishesFailsTheUploadAndIsNotMadeAgain) {
    TempFolder cloud;
    CloudInstall install(cloud.path(), /*interval=*/5, /*frameSeconds=*/1);
    SetLevel(install.data(), "level1", 700, nullptr);
    install.Frames(kSettle);
    ASSERT_TRUE(install.log().Contains("[cloud] game saved as : DefaultSave"));
    fs::remove_all(cloud.path());
    // Cleared so that the warning found below can only come from a pass after the folder went
    // away.
    install.log().Clear();
    // Twelve frames of one second are more than two intervals of 5, so another upload is tried.
    install.Frames(kSettle);
    EXPECT_TRUE(install.log().Contains(engine::LogLevel::Warning, "[cloud] save game failed"));
    EXPECT_FALSE(fs::exists(cloud.path()));
    EXPECT_EQ(install.SavedRecord()->GetLevelHighestScore("level1"), 700);
}

TEST(CloudSync, SignInFailsWhenTheCloudFolderCannotBeMadeAndTheGameGoesOn) {
    TempFolder parent;
    const fs::path blocked = parent.path() / "file";
    // A plain file stands where a parent folder would have to be, so the cloud folder cannot be
    // created beneath it.
    engine::WriteFileAtomic(blocked, "not a folder");
    CloudInstall install(blocked / "cloud");
    install.Frames(kSettle);
    EXPECT_TRUE(install.log().Contains(engine::LogLevel::Warning, "Fail Login"));
    EXPECT_TRUE(install.log().Contains(engine::LogLevel::Warning, "Authentication failed"));
    EXPECT_FALSE(install.service().isSignedIn());
    // Asked for directly, without waiting for the interval, a synchronisation still stops when
    // nobody is signed in.
    install.sync().SyncGameData();
    EXPECT_TRUE(install.log().Contains("[cloud] not authenticated"));
}

// ---- Manual save and load ----------------------------------------------------------------------

TEST(CloudManual, EverySaveIsANewSavedGameNamedByItsTimeStamp) {
    TempFolder cloud;
    CloudInstall install(cloud.path(), 1e6f);
    install.Frames(kSettle);
    for (int i = 0; i < 2; ++i) {
        install.cloud().SaveToCloud(RecordText(i, "level1", 10 * i));
        // Busy as soon as the call returns; the work itself needs the frames that follow.
        EXPECT_TRUE(install.cloud().isProcessing());
        install.Frames(4);
        EXPECT_FALSE(install.cloud().isProcessing());
        // The next name needs another millisecond.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::vector<engine::SavedGameMetadata> list;
    // The answer is written into `list` by reference in a later frame, so a frame has to run
    // before the list is read.
    install.store().List([&](auto, auto l) { list = std::move(l); });
    install.Frames(1);
    int manual = 0;
    for (const auto& m : list)
        manual += m.name.starts_with("game_save_data") ? 1 : 0;
    // Counting by prefix leaves out "DefaultSave", the name the background synchronisation uses.
    EXPECT_EQ(manual, 2);
    EXPECT_EQ(install.cloud().lastTip(), install.manager().uploadFinished);
    EXPECT_EQ(PlayCloudDataManager::TimeStampOf(1709669232500), "1709669232500");
}

// `replaces` tells whether the stored text should take the place of the whole local record or
// leave it as it was.
struct LoadCase {
    const char* what;
    std::string stored;
    bool replaces;
};

TEST(CloudManual, ALoadReplacesEverythingOnlyWithASaveRecord) {
    const std::vector<LoadCase> cases = {
        {"a save record", RecordText(4321, "level3", 55), true},
        {"text that is not a save record", "{\"gold\": \"lots\"}", false},
        {"no data", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder cloud;
        Store(cloud.path(), "game_save_data1", c.stored);
        CloudInstall install(cloud.path(), 1e6f);
        install.Frames(kSettle);
        // Set after the settling frames, so that these are the values the load meets.
        install.data().gold = 12;
        SetLevel(install.data(), "level1", 80, nullptr);
        bool after = false;
        // The callback is expected in all three cases, so it signals the end of the load and not
        // its success.
        install.cloud().LoadFromCloud([&](const std::string&) { after = true; }, "game_save_data1");
        install.cloud().LoadFromCloud({}, "game_save_data1"); // refused while one runs
        install.Frames(4);
        EXPECT_TRUE(after);
        const auto saved = install.SavedRecord();
        ASSERT_NE(saved, nullptr);
        // A load is not a merge: on success gold goes from 12 to 4321 and level1 disappears,
        // reading as 0. Otherwise 12 and 80 both stay.
        EXPECT_EQ(saved->gold, c.replaces ? 4321u : 12u);
        EXPECT_EQ(saved->GetLevelHighestScore("level1"), c.replaces ? 0 : 80);
        EXPECT_EQ(install.data().gold, c.replaces ? 4321u : 12u); // reloaded
        EXPECT_EQ(install.cloud().lastTip(),
                  c.replaces ? install.manager().downloadFinished : install.cloud().downloadFailed);
    }
}

TEST(CloudManual, ALoadWhoseWriteFailsReportsAFailureAndKeepsTheRecord) {
    TempFolder cloud;
    Store(cloud.path(), "game_save_data1", RecordText(4321, "level3", 55));
    CloudInstall install(cloud.path(), 1e6f);
    install.Frames(kSettle);
    install.data().gold = 12;
    // A folder where the save file goes: no write can replace it.
    fs::remove(SaveLocation::DataFilePath());
    fs::create_directory(SaveLocation::DataFilePath());
    install.cloud().LoadFromCloud({}, "game_save_data1");
    install.Frames(4);
    // The record in memory is kept too, so the game does not go on with progress that never
    // reached the disk.
    EXPECT_EQ(install.data().gold, 12u);
    EXPECT_EQ(install.cloud().lastTip(), install.cloud().downloadFailed);
    EXPECT_TRUE(install.log().Contains(engine::LogLevel::Error, "the local progress stays"));
    // Frees the path again for an ordinary save file.
    fs::remove(SaveLocation::DataFilePath());
}

TEST(CloudManual, SignedOutASaveAsksForSignInAndTheSelectionStops) {
    TempFolder parent;
    engine::WriteFileAtomic(parent.path() / "file", "");
    CloudInstall install(parent.path() / "file" / "cloud");
    install.Frames(kSettle);
    install.cloud().SaveToCloud("{}");
    install.cloud().ShowSelectedUI();
    install.Frames(2);
    // Neither refused call may leave the manager busy, since a manager that is busy turns later
    // requests away.
    EXPECT_FALSE(install.cloud().isProcessing());
    EXPECT_TRUE(install.log().Contains(engine::LogLevel::Error, "needs a signed-in player"));
}

} // namespace
} // namespace Vexa::test

namespace Vexa::test {
namespace {

// The game-service window of the game's data, driven through its buttons.
TEST(CloudWindow, ItsButtonsSaveANewSavedGameAndLoadTheChosenOne) {
    TempFolder cloud;
    CloudInstall install(cloud.path(), 1e6f);
    // Nobody is there to pick from the list, so this presenter answers with the newest saved game,
    // the one the first button press makes.
    install.store().SetPresenter(std::make_unique<engine::HeadlessSavedGamePresenter>(
        engine::HeadlessSavedGamePresenter::Choice::Newest));
    auto store = std::make_unique<engine::DataStore>(install.world().world(),
                                                     engine::test::TestWorld::DataRoot());
    store->LoadProject();
    engine::GameObject* window =
        install.world()->Instantiate(*store->Template("ui/platform_game_service"));
    install.Frames(kSettle);
    engine::GameObject* panel = &window->transform().Find("LoadingPanel")->gameObject();
    // The name has to match a child of Frame that carries a Button; nothing here checks for null.
    const auto press = [&](const char* button) {
        window->transform()
            .Find(std::string("Frame/") + button)
            ->gameObject()
            .GetComponent<engine::ui::Button>()
            ->Press();
    };

    install.data().gold = 321;
    press("SaveToCloud");
    // The panel shows within the press itself and goes away only when the answer has come.
    EXPECT_TRUE(panel->activeSelf());
    install.Frames(4);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(install.cloud().lastTip(), install.manager().uploadFinished);

    // A different value on disk and in memory, so that the 321 checked at the end can only have
    // come from the cloud.
    install.data().gold = 1;
    install.data().Save();
    press("LoadFromCloud");
    install.Frames(6);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(install.cloud().lastTip(), install.manager().downloadFinished);
    EXPECT_EQ(install.data().gold, 321u);
    // As a local, the store would be destroyed before the install, while the world still holds the
    // window made from its template. Moving it to the world avoids that.
    install.world()->SetSceneSource(std::move(store));
}

} // namespace
} // namespace Vexa::test
