// Boot with the game's real data: boot scene → "Initial" → one game manager → its first frame;
// a second manager, a second loader and a second PlayLevel change nothing.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/data/DataStore.h"
#include "engine/lua/LuaHost.h"
#include "game/combat/Player.h"
#include "game/script/VexaLuaClient.h"
#include "game/ui/AudioController.h"
#include "game/ui/LoadScreen.h"
#include "tests/game/GameFlowFixture.h"

namespace Vexa::test {
namespace {

// Boots the real project data in a test world and checks the game flow after each driven frame.
// The fixture makes the data store the world's scene source and loads the boot scene, and each
// test then calls BootFrames to advance until GameManager::Instance appears. From there the tests
// look at the live manager, the object counts, the log lines and the save files. The two tests at
// the end use GameFlowFixture instead, where the manager is copied from a template built in code,
// so they can prepare the save file or extra components before it exists.
class GameFlowBoot : public ::testing::Test {
protected:
    GameFlowBoot() {
        saveFolder_.Use(tw.persistentFolder());
        auto store = std::make_unique<engine::DataStore>(tw.world(), tw.DataRoot());
        store->LoadProject();
        // The raw pointer has to be taken before the unique_ptr is moved into the world. The
        // fixture does not own the store, it only keeps using it for scene names and templates.
        store_ = store.get();
        tw->SetSceneSource(std::move(store));
        tw->LoadScene(store_->bootScene());
    }

    // Frames until the game manager exists; the number of frames it took.
    int BootFrames() {
        // Returns 0 when a manager already exists. The cap of 10 keeps a boot that never produces
        // a manager from looping forever, so a result of 10 has to be read as a failure.
        int frames = 0;
        while (!GameManager::Instance && frames < 10) {
            tw.Frame();
            ++frames;
        }
        return frames;
    }
    template <class T> std::size_t Count() {
        std::vector<T*> found;
        tw->FindObjectsOfType(found, true);
        return found.size();
    }
    std::size_t LogCount(std::string_view text) {
        // Compares whole lines, not substrings: LogCount("player:") counts only lines that are
        // exactly "player:".
        std::size_t n = 0;
        for (const std::string& line : tw.log().Lines())
            if (line == text)
                ++n;
        return n;
    }

    // Before the world: its objects may save as they go away.
    test::SaveFolderScope saveFolder_;
    engine::test::TestWorld tw;
    engine::DataStore* store_ = nullptr;
};

TEST_F(GameFlowBoot, BootSceneThenInitialThenOneManagerThenItsFirstFrame) {
    EXPECT_EQ(store_->bootScene(), "Boot");
    EXPECT_EQ(BootFrames(), 2) << "Initial loads asynchronously: built in one frame, in the next";
    GameManager& gm = *GameManager::Instance;
    EXPECT_EQ(Count<GameManager>(), 1u);
    EXPECT_EQ(tw->GetSceneAt(0)->name(), "Initial");
    // Living in the persistent scene is what lets the manager outlast later scene loads, which the
    // next test relies on.
    EXPECT_EQ(gm.gameObject().scene(), tw->persistentScene());
    // Creation: records loaded (first run), the player record, the loading screen, the menu.
    EXPECT_EQ(gm.CurrentFighterID(), "taxi");
    ASSERT_EQ(gm.players.size(), 1u);
    ASSERT_TRUE(gm.players[0]->assembly);
    EXPECT_EQ(gm.players[0]->assembly->GetSlot(ELoadoutSlot::fighter)->itemID, "taxi");
    // The data file is written during creation already, while the config file is still absent
    // until the first frame has run.
    EXPECT_TRUE(std::filesystem::exists(SaveLocation::DataFilePath()));
    EXPECT_NE(LoadScreen::instance, nullptr);
    EXPECT_FALSE(LoadScreen::instance->isShown());
    EXPECT_NE(gm.windowManager->FindWindow("MainUI"), nullptr);
    EXPECT_EQ(gm.currentCamera->name(), "UICamera(Clone)");
    EXPECT_FALSE(gm.hasStarted());
    EXPECT_FALSE(std::filesystem::exists(SaveLocation::ConfigFilePath()));

    tw.Frame();
    EXPECT_TRUE(gm.hasStarted());
    // First frame: the Lua globals, then the settings applied (which write the file).
    engine::LuaHost& lua = *VexaLuaClient::Instance->host();
    EXPECT_EQ(lua.GetGlobalNumber("g_hp"), 0.0);
    EXPECT_EQ(lua.GetGlobalNumber("g_ldp"), 0.0);
    EXPECT_EQ(lua.GetGlobalNumber("g_difficulty"), 0.0);
    // The text is compared exactly, so key order and spacing matter here as well as the default
    // values.
    EXPECT_EQ(engine::ReadFileText(SaveLocation::ConfigFilePath()),
              R"({"musicEnabled":true,"sfxEnabled":true,"language":42})");
    EXPECT_TRUE(tw.log().Contains("Toggle Music True"));
    EXPECT_TRUE(tw.log().Contains("Toggle SFX True"));
    // Counted rather than just looked for, because a second read of the save would log the same
    // line again.
    EXPECT_EQ(LogCount("load data from path : " + SaveLocation::DataFilePath().string()), 1u);
}

TEST_F(GameFlowBoot, ASecondLoaderOrManagerLeavesTheRegisteredOneAlone) {
    BootFrames();
    GameManager* first = GameManager::Instance;
    tw.Frame();

    tw->LoadScene("Initial");
    tw.Frame();
    EXPECT_EQ(GameManager::Instance, first);
    EXPECT_EQ(Count<GameManager>(), 1u);

    // A copy made by hand goes at once, without loading, spawning or saving anything.
    first->gameData->gold = 123;
    tw->Instantiate(*store_->Template("core/game_manager"));
    tw.Frame();
    EXPECT_EQ(GameManager::Instance, first);
    EXPECT_EQ(Count<GameManager>(), 1u);
    EXPECT_EQ(Count<LoadScreen>(), 1u);
    EXPECT_EQ(LogCount("load data from path : " + SaveLocation::DataFilePath().string()), 1u);
    // The live manager holds 123 gold in memory while the file still says 0, so a save of that
    // record during the copy's removal would show up here.
    EXPECT_EQ(nlohmann::json::parse(*engine::ReadFileText(SaveLocation::DataFilePath()))["gold"], 0)
        << "the copy's removal saved nothing";
    EXPECT_NE(LoadScreen::instance, nullptr);
}

TEST_F(GameFlowBoot, PlayLevelWhileALoadIsPendingIsIgnored) {
    BootFrames();
    tw.Frame();
    GameManager& gm = *GameManager::Instance;
    LevelDesc* level = gm.levels.at(0).get();
    ASSERT_NE(level, nullptr);
    // No frame runs between the two calls, so the first load is still pending when the second
    // arrives. An accepted request returns a non-null result, a refused one returns null and logs
    // a warning.
    EXPECT_NE(gm.PlayLevel(level), nullptr);
    EXPECT_EQ(gm.PlayLevel(level), nullptr);
    EXPECT_TRUE(tw.log().Contains(engine::LogLevel::Warning, "ignored: a level is loading"));
    tw.Frames(4);
    EXPECT_TRUE(gm.isInLevel);
    EXPECT_EQ(tw->GetSceneAt(0)->name(), "Level1");
    // One line each from the loader and the player shows that the refused request did not build
    // the level a second time.
    EXPECT_EQ(LogCount("[LevelInit] LevelLoader start"), 1u);
    EXPECT_EQ(LogCount("player:"), 1u);
    EXPECT_TRUE(gm.IsCollectEnemiesDone);
    // Height() totals the stacked sections, so 152 follows from the game's own level data and
    // changes when those section heights do.
    EXPECT_FLOAT_EQ(LevelInfo::Find()->Height(), 152.0f);

    // Once loaded, the level can be played again.
    EXPECT_NE(gm.PlayLevel(level), nullptr);
}

TEST_F(GameFlowBoot, RestartRemovesEverythingAndBootsAgainFromInitial) {
    BootFrames();
    tw.Frame();
    GameManager* old = GameManager::Instance;
    old->gameData->gold = 42;
    old->Restart();
    // Restart clears Instance before any frame runs, so code that calls it must not expect a
    // manager afterwards until the new boot has made one.
    EXPECT_EQ(GameManager::Instance, nullptr);
    tw.Frame();
    // The old manager saved on its way out, so the new one loads what it had.
    EXPECT_EQ(nlohmann::json::parse(*engine::ReadFileText(SaveLocation::DataFilePath()))["gold"],
              42);
    // Strictly below 10, since 10 is also what BootFrames returns when no manager came. It is an
    // ASSERT because the lines below dereference Instance.
    ASSERT_LT(BootFrames(), 10);
    EXPECT_EQ(Count<GameManager>(), 1u);
    EXPECT_EQ(GameManager::Instance->gameData->gold, 42u);
    EXPECT_EQ(Count<LoadScreen>(), 1u);
    EXPECT_EQ(tw->sceneCount(), 1);
    EXPECT_EQ(tw->GetSceneAt(0)->name(), "Initial");
}

using GameFlowCreation = GameFlowFixture;

TEST_F(GameFlowCreation, ASelectedFighterWithoutDescriptionFallsBackToTaxi) {
    // The file must be in place before the first gm() call, because that call creates the manager,
    // which reads the save as it is created. The fixture describes only "taxi", so "jet" has no
    // match.
    ASSERT_TRUE(engine::WriteFileAtomic(SaveLocation::DataFilePath(),
                                        R"({"selectedFighter":"jet","unlockedItems":["taxi"]})"));
    gm();
    EXPECT_TRUE(tw.log().Contains(engine::LogLevel::Error,
                                  "no fighter description for the selected fighter 'jet'; using "
                                  "'taxi'"));
    ASSERT_TRUE(gm().players.at(0)->assembly);
    EXPECT_EQ(gm().players[0]->assembly->GetSlot(ELoadoutSlot::fighter)->itemID, "taxi");
    // After the fallback the saved id and the equipped fighter differ: CurrentFighterID() gives
    // "jet" while the fighter slot holds "taxi".
    EXPECT_EQ(gm().CurrentFighterID(), "jet") << "the save record is left as it is";
}

TEST_F(GameFlowCreation, MuteSwitchesBothOffAndBackOnlyWhatTheSettingsAllow) {
    // Added to the template before the first gm() call, so that the manager copied from it carries
    // the controller.
    auto* audio = managerTemplate->AddComponent<AudioController>();
    audio->musicOn = "music_on";
    gm().gameConfig->musicEnabled = false;
    // Drops the lines logged during creation, since the checks below compare the complete log.
    tw.log().Clear();
    gm().MuteGame(true);
    EXPECT_EQ(tw.log().Lines(),
              (std::vector<std::string>{"Toggle SFX False", "Toggle Music False"}));
    tw.log().Clear();
    gm().MuteGame(false);
    // Muting logged both switches although music was already off in the settings. Unmuting
    // consults them: music is disabled, so only the sound effects come back.
    EXPECT_EQ(tw.log().Lines(), (std::vector<std::string>{"Toggle SFX True"}));
    EXPECT_FALSE(gm().gameConfig->musicEnabled) << "the settings are not changed";
}

} // namespace
} // namespace Vexa::test
