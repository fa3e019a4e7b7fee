// The whole game, headless, on its real data: boot, the menu starting Level1, flying it through,
// the end of the level, leaving and restarting; and the `vexa` program's headless runs.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "engine/core/FileSystem.h"
#include "engine/data/DataStore.h"
#include "engine/physics/Physics2D.h"
#include "game/core/GameManager.h"
#include "game/core/LevelDesc.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelRestarter.h"
#include "game/level/LevelStatistics.h"
#include "game/persistence/GameDataModel.h"
#include "game/persistence/SaveLocation.h"
#include "game/ui/LoadScreen.h"
#include "game/ui/QuickPlayMenu.h"
#include "game/ui/WindowManager.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestWorld.h"

namespace Vexa {
namespace {

class GameSim : public ::testing::Test {
protected:
    GameSim() {
        savedFolder_ = SaveLocation::folder();
        SaveLocation::SetFolder(tw.persistentFolder());
        QuickPlayMenu::autoplay = true;
        // Contact damage needs the physics, as in the program.
        engine::Physics2D::Install(tw.world());
        auto store = std::make_unique<engine::DataStore>(tw.world(), tw.DataRoot());
        store->LoadProject();
        const std::string boot = store->bootScene();
        tw->SetSceneSource(std::move(store));
        tw->LoadScene(boot);
    }
    ~GameSim() override {
        QuickPlayMenu::autoplay = false;
        SaveLocation::SetFolder(savedFolder_);
    }

    // Runs frames until `done` holds; false after `seconds` of frames without it.
    template <class F> bool RunUntil(F done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done())
                return true;
            tw.Frame();
        }
        return done();
    }
    bool InLevel() {
        return GameManager::Instance && GameManager::Instance->isInLevel &&
               GameManager::Instance->IsCollectEnemiesDone;
    }
    nlohmann::json Saved() const {
        return nlohmann::json::parse(
            engine::ReadFileText(SaveLocation::DataFilePath()).value_or("null"));
    }

    engine::test::TestWorld tw;

private:
    std::filesystem::path savedFolder_;
};

TEST_F(GameSim, TheMenuStartsLevel1WhichHoldsAtItsCoreRunsToItsEndAndIsWonAndLeftWithTheCoins) {
    ASSERT_TRUE(RunUntil([&] { return InLevel(); }, 5));
    GameManager& gm = *GameManager::Instance;
    EXPECT_EQ(gm.currentLevelDesc->id, "level1");
    LevelInfo* level = LevelInfo::Find();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->sections.size(), 4u);
    EXPECT_FLOAT_EQ(level->Height(), 152.0f);
    EXPECT_EQ(LevelStatistics::Instance().totalEnemyCount, 40);
    EXPECT_EQ(gm.currentCamera->name(), "GameCamera(Clone)");
    EXPECT_NE(tw->FindWithTag("Player"), nullptr) << "the fighter flies";
    gm.OnPlayerPickedCoins(4);
    gm.OnPlayerPickedCoins(3);
    gm.OnPlayerPickedDiamonds(2);

    // The fence kills the first drone of the wave woken on it; its messenger tells the relay's
    // hub, which lights the flare.
    ASSERT_TRUE(RunUntil(
        [&] { return tw->Find("Level1Outskirts(Clone)/SignalRelay/Flare") != nullptr; }, 30));
    EXPECT_GE(level->progress, 18.0f);
    EXPECT_LT(level->progress, 19.0f);

    // The convoy tug delays the level while it lives, then goes at the end of its life.
    ASSERT_TRUE(
        RunUntil([&] { return level->delayedProgress > 0 && level->DelayProgress == 0; }, 40));
    EXPECT_NEAR(level->delayedProgress, 12.0f, 0.5f) << "6 s at 2 units a second";

    // The fortress core stops the progress a little past its offset and lets it go when it
    // dies at the end of its life.
    ASSERT_TRUE(RunUntil([&] { return !level->holds().empty(); }, 60));
    const LevelInfo::ProgressHold hold = level->holds()[0];
    EXPECT_EQ(hold.keys, std::vector<std::string>{"Core"});
    EXPECT_GT(hold.stoppedAt, 36 + 44 + 8 + 3.0f);
    EXPECT_LT(hold.stoppedAt, 36 + 44 + 8 + 4.0f);
    ASSERT_TRUE(RunUntil([&] { return level->holds()[0].resumedAt.has_value(); }, 30));
    EXPECT_EQ(*level->holds()[0].resumedAt, hold.stoppedAt);
    EXPECT_GT(*level->holds()[0].resumedTime - hold.stoppedTime, 20.0);

    // Flown through: the fighter leaves and asks for the win window by itself.
    ASSERT_TRUE(RunUntil([&] { return gm.lastLevelWon().has_value(); }, 60));
    EXPECT_EQ(gm.lastLevelWon(), true);
    EXPECT_GE(level->progress - level->delayedProgress, level->Height());
    EXPECT_GT(tw->time().time, 100.0) << "about two minutes with the hold";
    tw.Frames(2);
    // The fighter's line through the level holds columns of coins worth 30 and two diamonds.
    EXPECT_EQ(gm.gameData->gold, 37u);
    EXPECT_EQ(gm.gameData->diamond, 4u);

    gm.ExitCurrentLevel();
    tw.Frames(2);
    EXPECT_EQ(tw->GetSceneAt(0)->name(), "MainUI");
    EXPECT_EQ(LevelInfo::Find(), nullptr);
    EXPECT_TRUE(tw.log().Contains("LevelInfo destroyed"));
    const nlohmann::json saved = Saved();
    EXPECT_EQ(saved["gold"], 37);
    EXPECT_EQ(saved["diamond"], 4);
    // No kill is counted in this run, so every enemy task stays open.
    EXPECT_EQ(saved["levelDatas"]["level1"]["progressDatas"]["0"]["missions"],
              (nlohmann::json{{"UNTOUCHED", true}, {"ALL_WINGMAN", true}, {"ALL_BOSSCORE", true}}));
    EXPECT_NE(gm.windowManager->FindWindow("MainUI"), nullptr) << "the main menu is back";
}

TEST_F(GameSim, RestartingClosesTheCurtainReloadsTheLevelAndOpensIt) {
    ASSERT_TRUE(RunUntil([&] { return InLevel(); }, 5));
    ASSERT_TRUE(RunUntil([&] { return LevelInfo::Find()->progress > 3; }, 5));
    GameManager& gm = *GameManager::Instance;
    gm.OnPlayerPickedCoins(5);
    gm.RestartLevel();
    tw.Frame();
    EXPECT_EQ(tw->time().timeScale, 0.0);
    ASSERT_NE(LoadScreen::instance, nullptr);
    EXPECT_TRUE(LoadScreen::instance->isShown());

    ASSERT_TRUE(RunUntil([&] { return LevelInfo::Find() && LevelInfo::Find()->progress < 1; }, 3));
    ASSERT_TRUE(RunUntil([&] { return !LoadScreen::instance->isShown(); }, 3));
    std::vector<LevelRestarter*> restarters;
    tw->FindObjectsOfType(restarters, true);
    EXPECT_TRUE(restarters.empty());
    EXPECT_EQ(tw->time().timeScale, 1.0);
    EXPECT_TRUE(gm.isGaming);
    EXPECT_EQ(LevelStatistics::Instance().stars, 0u) << "a fresh level";
    EXPECT_EQ(Saved()["gold"], 0) << "coins of a level left unfinished are not paid";
}

// The `vexa` program, run in this process on a temporary folder.
class VexaProgram : public ::testing::Test {
protected:
    VexaProgram() { savedFolder_ = SaveLocation::folder(); }
    ~VexaProgram() override {
        engine::Log::SetMinimumLevel(engine::LogLevel::Info);
        SaveLocation::SetFolder(savedFolder_);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    int Run(AppOptions options, std::string* out = nullptr, std::string* err = nullptr) {
        // The program's log goes to the capture, not to the test's output.
        log_.Clear();
        const engine::test::ProgramRun run = engine::test::RunProgram(std::move(options), dir_);
        if (out)
            *out = run.out;
        if (err)
            *err = run.err;
        return run.status;
    }
    std::string File(const char* name) const {
        return engine::ReadFileText(dir_ / name).value_or("<missing>");
    }

    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() / ("vexa-program-" + std::to_string(::getpid()));
    engine::CaptureSink log_;

private:
    engine::ScopedSink logScope_{log_};
    std::filesystem::path savedFolder_;
};

TEST_F(VexaProgram, TenHeadlessFramesLeaveFirstRunFiles) {
    AppOptions options;
    options.frames = 10;
    ASSERT_EQ(Run(options), 0);
    EXPECT_EQ(File("Game.cfg"), R"({"musicEnabled":true,"sfxEnabled":true,"language":42})");
    const nlohmann::ordered_json saved = nlohmann::ordered_json::parse(File("Game.dat"));
    EXPECT_EQ(saved["selectedFighter"], "taxi");
    std::vector<std::string> keys;
    for (const auto& [key, value] : saved.items())
        keys.push_back(key);
    ASSERT_EQ(keys.size(), 32u);
    EXPECT_EQ(keys.front(), "dailyMissionRefreshedDate");
    EXPECT_EQ(keys[10], "selectedFighter");
    EXPECT_EQ(keys.back(), "finihsedOneTimeMissions");
}

TEST_F(VexaProgram, ALevelRunLeavesTheLevelSoTheSaveIsWrittenAndSummarises) {
    AppOptions options;
    options.level = "level1";
    options.difficulty = 1;
    options.seconds = 3;
    options.summary = true;
    std::string out;
    ASSERT_EQ(Run(options, &out), 0);
    const nlohmann::json summary = nlohmann::json::parse(out);
    EXPECT_EQ(summary["level"], "level1");
    EXPECT_EQ(summary["height"], 152.0);
    EXPECT_GT(summary["progress"].get<double>(), 3.0) << "difficulty 1 runs at 1.8 a second";
    EXPECT_EQ(summary["holds"], nlohmann::json::array());
    EXPECT_TRUE(summary["won"].is_null());
    EXPECT_EQ(summary["gold"], 0);
    EXPECT_EQ(summary["diamonds"], 0);
    // Leaving the level removed its scene, which wrote the save file.
    EXPECT_TRUE(log_.Contains("LevelInfo destroyed"));
    EXPECT_TRUE(nlohmann::json::parse(File("Game.dat"))["fighterAssemblies"].contains("taxi"));

    options.level = "nowhere";
    options.summary = false;
    std::string err;
    EXPECT_EQ(Run(options, nullptr, &err), 2);
    EXPECT_EQ(err, "vexa: no level 'nowhere'\n");
    EXPECT_TRUE(
        log_.Contains(engine::LogLevel::Error, "no level with the id or scene name 'nowhere'"));
}

TEST_F(VexaProgram, ALevelStartedByItsSceneNameRunsToItsEndAndTheSummaryShowsTheHold) {
    AppOptions options;
    options.level = "Level1";
    options.seconds = 130;
    options.summary = true;
    std::string out;
    ASSERT_EQ(Run(options, &out), 0);
    const nlohmann::json summary = nlohmann::json::parse(out);
    EXPECT_EQ(summary["level"], "level1");
    EXPECT_EQ(summary["won"], true);
    EXPECT_GE(summary["progress"].get<double>() - summary["delayedProgress"].get<double>(),
              summary["height"].get<double>());
    ASSERT_GE(summary["holds"].size(), 1u);
    const nlohmann::json& hold = summary["holds"][0];
    EXPECT_EQ(hold["by"], nlohmann::json::array({"Core"}));
    EXPECT_EQ(hold["resumedAt"], hold["stoppedAt"]);
    EXPECT_GT(hold["resumedTime"].get<double>() - hold["stoppedTime"].get<double>(), 20.0);
    // Waves fly paths: the five divers speed up at the bottom of their dive, and the two
    // orbiting drones leave when they come round to the top, each once.
    EXPECT_EQ(summary["pathEvents"], 7);
    // The coins the fighter flew through were paid into the save file.
    EXPECT_GT(summary["gold"].get<int>(), 0);
    EXPECT_EQ(nlohmann::json::parse(File("Game.dat"))["gold"], summary["gold"]);
}

} // namespace
} // namespace Vexa
