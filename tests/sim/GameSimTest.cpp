// The whole game, headless, on its real data: boot, the menu starting Level1, flying it through,
// the end of the level, leaving and restarting; and the `vexa` program's headless runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "app/App.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Transform.h"
#include "engine/data/DataStore.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/Button.h"
#include "game/bot/MenuPilot.h"
#include "game/combat/EnemyBase.h"
#include "game/core/GameManager.h"
#include "game/core/LevelDesc.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelRestarter.h"
#include "game/level/LevelStatistics.h"
#include "game/menu/MainUI.h"
#include "game/movement/MovementComponent.h"
#include "game/movement/VectorMath.h"
#include "game/persistence/GameDataModel.h"
#include "game/persistence/SaveLocation.h"
#include "game/ui/LoadScreen.h"
#include "game/ui/WindowManager.h"
#include "tests/support/DataRootOverride.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/SaveFolderScope.h"
#include "tests/support/TestWorld.h"

namespace Vexa {
namespace {

class GameSim : public ::testing::Test {
protected:
    GameSim() {
        saveFolder_.Use(tw.persistentFolder());
        // Contact damage needs the physics, as in the program.
        engine::Physics2D::Install(tw.world());
        auto store = std::make_unique<engine::DataStore>(tw.world(), tw.DataRoot());
        store->LoadProject();
        const std::string boot = store->bootScene();
        tw->SetSceneSource(std::move(store));
        tw->LoadScene(boot);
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
    // Presses the main menu's start button once the menu is up with its level chosen; true
    // when it was pressed.
    bool PressStart() {
        GameManager* gm = GameManager::Instance;
        engine::GameObject* menu =
            gm && gm->windowManager ? gm->windowManager->FindWindow("MainUI") : nullptr;
        const MainUI* panel = menu ? menu->GetComponent<MainUI>() : nullptr;
        engine::ui::Button* start = panel && panel->GetSelectedMapNode()
                                        ? MenuPilot::FindButtonCalling(*menu, "OnOpenLevelClicked")
                                        : nullptr;
        if (start)
            start->Press();
        return start != nullptr;
    }
    // The menu's level started and running.
    bool StartFromMenu() {
        return RunUntil([&] { return PressStart(); }, 5) && RunUntil([&] { return InLevel(); }, 5);
    }
    bool InLevel() {
        return GameManager::Instance && GameManager::Instance->isInLevel &&
               GameManager::Instance->IsCollectEnemiesDone;
    }
    nlohmann::json Saved() const {
        return nlohmann::json::parse(
            engine::ReadFileText(SaveLocation::DataFilePath()).value_or("null"));
    }

    // Before the world: its objects may save as they go away.
    test::SaveFolderScope saveFolder_;
    engine::test::TestWorld tw;
};

TEST_F(GameSim, TheMenuStartsLevel1WhichHoldsAtItsCoreRunsToItsEndAndIsWonAndLeftWithTheCoins) {
    ASSERT_TRUE(StartFromMenu());
    GameManager& gm = *GameManager::Instance;
    EXPECT_EQ(gm.currentLevelDesc->id, "level1");
    LevelInfo* level = LevelInfo::Find();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->sections.size(), 4u);
    EXPECT_FLOAT_EQ(level->Height(), 152.0f);
    // The outskirts' drone stream brings three clones besides its leader; the gauntlet's
    // flight leader is one more, and the fortress's strike carriers two.
    EXPECT_EQ(LevelStatistics::Instance().totalEnemyCount, 48);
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

    // The boss at the end of the breakout stops the progress a little past its offset. The
    // fighter cannot aim yet, so the test breaks the boss part by part: relays, then the laser
    // pods they kept in, then the core behind its shield. The hold ends with the core, which
    // leaves a boss core in the fighter's line.
    ASSERT_TRUE(RunUntil([&] { return !level->holds().empty(); }, 60));
    const LevelInfo::ProgressHold hold = level->holds()[0];
    EXPECT_EQ(hold.keys, std::vector<std::string>{"Core"});
    EXPECT_GT(hold.stoppedAt, 36 + 44 + 32 + 21 + 3.0f);
    EXPECT_LT(hold.stoppedAt, 36 + 44 + 32 + 21 + 4.0f);
    engine::GameObject* boss = tw->Find("Level1Breakout(Clone)/BossWave/Core");
    ASSERT_NE(boss, nullptr);
    const auto breakPart = [&](const char* path) {
        engine::Transform* part = path ? boss->transform().Find(path) : &boss->transform();
        ASSERT_NE(part, nullptr) << path;
        DamageInfoBase hit;
        hit.baseDamage = FzFloatExprValue(1000.0f);
        part->gameObject().GetComponent<EnemyBase>()->TakeDamage(hit, nullptr);
        tw.Frames(30);
    };
    engine::GameObject* pods = &boss->transform().Find("Pods")->gameObject();
    breakPart("RelayL");
    breakPart("RelayR");
    EXPECT_TRUE(pods->activeSelf()) << "the relays' fall brings the pods out";
    EXPECT_TRUE(boss->GetComponent<EnemyBase>()->invulnerable2);
    breakPart("Pods/PodL");
    breakPart("Pods/PodR");
    EXPECT_FALSE(boss->GetComponent<EnemyBase>()->invulnerable2) << "the shield is down";
    EXPECT_FALSE(level->holds()[0].resumedAt.has_value());
    breakPart(nullptr);
    ASSERT_TRUE(level->holds()[0].resumedAt.has_value());
    EXPECT_EQ(*level->holds()[0].resumedAt, hold.stoppedAt);
    EXPECT_EQ(LevelStatistics::Instance().bossCoreSpawned, 1) << "the boss left its core";

    // Flown through: the fighter leaves and asks for the win window by itself.
    ASSERT_TRUE(RunUntil([&] { return gm.lastLevelWon().has_value(); }, 60));
    EXPECT_EQ(gm.lastLevelWon(), true);
    EXPECT_GE(level->progress - level->delayedProgress, level->Height());
    EXPECT_GT(tw->time().time, 90.0) << "about a minute and a half before the boss";
    EXPECT_EQ(LevelStatistics::Instance().bossCoreKilled, 1) << "the core drifted into the fighter";
    EXPECT_EQ(LevelStatistics::Instance().totalBossCore, 1);
    tw.Frames(2);
    // Coins come from kills (those whose drops reach the fighter) on top of the 7 handed over;
    // the fighter's line holds two diamonds. The level's end pays what the statistics counted.
    const std::uint32_t stars = LevelStatistics::Instance().stars;
    EXPECT_GE(stars, 7u);
    EXPECT_EQ(gm.gameData->gold, stars);
    EXPECT_EQ(gm.gameData->diamond, 4u);

    gm.ExitCurrentLevel();
    tw.Frames(2);
    EXPECT_EQ(tw->GetSceneAt(0)->name(), "MainUI");
    EXPECT_EQ(LevelInfo::Find(), nullptr);
    EXPECT_TRUE(tw.log().Contains("LevelInfo destroyed"));
    const nlohmann::json saved = Saved();
    // Leaving before the results page has counted still pays the first-time rewards of the
    // tasks met: Level1's normal missions give 80 gold for the wingmen and 120 for the cores.
    ASSERT_EQ(gm.levelResult.missionRewardsPaid.size(), 2u);
    EXPECT_EQ(saved["gold"], stars + 200);
    EXPECT_EQ(saved["diamond"], 4);
    // No kill is counted in this run, so every enemy task stays open; the enemies' fire hits a
    // fighter that never dodges, so it is not untouched either.
    EXPECT_EQ(saved["levelDatas"]["level1"]["progressDatas"]["0"]["missions"],
              (nlohmann::json{{"ALL_WINGMAN", true}, {"ALL_BOSSCORE", true}}));
    EXPECT_NE(gm.windowManager->FindWindow("MainUI"), nullptr) << "the main menu is back";
}

TEST_F(GameSim, Level1sMoversBounceTrailCircleAndSpin) {
    ASSERT_TRUE(StartFromMenu());
    engine::GameObject* mine = nullptr;
    engine::GameObject* serpent = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            mine = tw->Find("Level1Outskirts(Clone)/Wanderers/Mine");
            serpent = tw->Find("Level1Outskirts(Clone)/Wanderers/Serpent");
            return mine && serpent;
        },
        10));
    const auto* mover = mine->GetComponent<MovementComponent>();
    ASSERT_TRUE(RunUntil([&] { return mover->bouncedCount() >= 2; }, 15));
    const engine::Rect rect = LevelInfo::Find()->PlayableRect();
    EXPECT_LE(std::abs(mine->transform().position().x), rect.xMax() + 0.1f);
    EXPECT_GE(mine->transform().position().y, rect.yMin() - 0.1f);
    EXPECT_LE(mine->transform().position().y, rect.yMax() + 0.1f);
    // The serpent's tail: each segment half a unit further back along the way it came.
    const glm::vec3 head = serpent->transform().position();
    const glm::vec3 first =
        tw->Find("Level1Outskirts(Clone)/Wanderers/Serpent/Segment1")->transform().position();
    const glm::vec3 tail =
        tw->Find("Level1Outskirts(Clone)/Wanderers/Serpent/Tail")->transform().position();
    EXPECT_GT(glm::distance(head, first), 0.3f);
    EXPECT_LE(glm::distance(head, first), 0.5f + 1e-3f);
    EXPECT_GT(glm::distance(head, tail), 1.0f);
    EXPECT_LE(glm::distance(head, tail), 2.5f + 1e-3f);

    engine::GameObject* escort = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] { return (escort = tw->Find("Level1Gauntlet(Clone)/Convoy/EscortA")) != nullptr; },
        40));
    tw.Frames(30);
    const engine::GameObject* tug = tw->Find("Level1Gauntlet(Clone)/Convoy/Tug");
    ASSERT_NE(tug, nullptr);
    EXPECT_NEAR(glm::distance(escort->transform().position(), tug->transform().position()), 1.3f,
                1e-3f);

    engine::GameObject* barrel = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            return (barrel = tw->Find("Level1Breakout(Clone)/TurretPair/TurretL/Barrel")) !=
                   nullptr;
        },
        90));
    tw.Frames(60);
    const float angle = barrel->transform().eulerZ();
    tw.Frames(10);
    EXPECT_GT(std::abs(DeltaAngle(angle, barrel->transform().eulerZ())), 1.0f) << "it spins";
}

TEST_F(GameSim, RestartingClosesTheCurtainReloadsTheLevelAndOpensIt) {
    ASSERT_TRUE(StartFromMenu());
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
    ~VexaProgram() override {
        engine::Log::SetMinimumLevel(engine::LogLevel::Info);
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
    // The whole program on `args`, headless on the temporary folder, with the log's console
    // sink attached as in a real run.
    int RunArgs(std::vector<const char*> args, std::string* out = nullptr,
                std::string* err = nullptr) {
        const std::string dir = dir_.string();
        args.insert(args.begin(), {"--headless", "--data-dir", dir.c_str()});
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int status = RunCommandLine(args);
        const std::string printed = testing::internal::GetCapturedStdout();
        const std::string complained = testing::internal::GetCapturedStderr();
        if (out)
            *out = printed;
        if (err)
            *err = complained;
        return status;
    }
    std::string File(const char* name) const {
        return engine::ReadFileText(dir_ / name).value_or("<missing>");
    }

    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() / ("vexa-program-" + std::to_string(::getpid()));
    engine::CaptureSink log_;

private:
    engine::ScopedSink logScope_{log_};
    // The program points the save files at its folder; they go back to the test's afterwards.
    test::SaveFolderScope saveFolder_;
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
    // The four tasks as the counters stand; the level has not ended, so no task bonus yet.
    ASSERT_TRUE(summary["tasks"].is_object());
    EXPECT_EQ(summary["tasks"].size(), 4u);
    for (const char* task : {"ALL_ENEMY", "UNTOUCHED", "ALL_WINGMAN", "ALL_BOSSCORE"})
        EXPECT_TRUE(summary["tasks"][task].is_boolean()) << task;
    EXPECT_GE(summary["combo"].get<int>(), 0);
    EXPECT_GE(summary["score"].get<int>(), 0);
    // Leaving the level removed its scene, which wrote the save file.
    EXPECT_TRUE(log_.Contains("LevelInfo destroyed"));
    EXPECT_TRUE(nlohmann::json::parse(File("Game.dat"))["fighterAssemblies"].contains("taxi"));

    options.level = "nowhere";
    options.summary = false;
    std::string err;
    EXPECT_EQ(Run(options, nullptr, &err), 2);
    EXPECT_EQ(err, "vexa: no level 'nowhere' (known levels: level1, level2, level3)\n");
    EXPECT_EQ(log_.Count(engine::LogLevel::Error), 0u) << "the refusal is not logged again";
}

// Command lines the program refuses or cannot honour: the status, and the one line on stderr
// (compared up to `error`'s end, so that lists of what the data holds may grow).
TEST_F(VexaProgram, EachRefusedCommandLineGivesItsStatusAndOneErrorLine) {
    // A first run writes the save file, whose absence a first run reports.
    ASSERT_EQ(RunArgs({"--frames", "2"}), 0);
    const std::string dir = dir_.string();
    const std::string missing = dir + "/missing/shot.png";
    struct Case {
        std::vector<const char*> args;
        int status;
        std::string error;
    };
    const Case cases[] = {
        {{"--fly"}, 2, "vexa: unknown option '--fly' (see --help)"},
        {{"--record", "run.rec"}, 2, "vexa: unknown option '--record' (see --help)"},
        {{"--seconds", "nan"},
         2,
         "vexa: --seconds expects a positive number, not 'nan' (see --help)"},
        {{"--screenshot", missing.c_str()},
         2,
         "vexa: cannot write the screenshot to '" + missing + "': there is no folder '" + dir +
             "/missing'"},
        {{"--screenshot", dir.c_str()},
         2,
         "vexa: cannot write the screenshot to '" + dir + "': it is a folder"},
        // sysfs takes no new files, not even from root.
        {{"--screenshot", "/sys/vexa-shot.png"},
         2,
         "vexa: cannot write the screenshot to '/sys/vexa-shot.png': Permission denied"},
        {{"--scene", "Nowhere"}, 2, "vexa: no scene 'Nowhere' (known scenes: Boot, "},
        {{"--level", "nowhere", "--frames", "60"},
         2,
         "vexa: no level 'nowhere' (known levels: level1"},
        {{"--level", "level1", "--difficulty", "3", "--frames", "60"},
         2,
         "vexa: level 'level1' has no difficulty 3 (it has 0 to 2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        std::string err;
        EXPECT_EQ(RunArgs(c.args, nullptr, &err), c.status);
        EXPECT_TRUE(err.starts_with(c.error)) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ / "missing"));
}

// A data file that fails to load while the game runs is reported once (by the log), not once
// more by the program.
TEST_F(VexaProgram, ABrokenLevelSceneIsReportedOnceWithStatus1) {
    ASSERT_EQ(RunArgs({"--frames", "2"}), 0);
    const std::filesystem::path data = dir_ / "data";
    std::filesystem::copy(engine::test::TestWorld::DataRoot(), data,
                          std::filesystem::copy_options::recursive);
    std::ofstream(data / "scenes/levels/level1.json") << R"({"objects": 5})";
    std::string err;
    const int status = [&] {
        const engine::test::DataRootOverride dataRoot(data);
        return RunArgs({"--level", "level1", "--frames", "300"}, nullptr, &err);
    }();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err, "[error] scenes/levels/level1.json: /objects: expected an array, got number\n");
}

// The console shows warnings and errors only; vexa.log in the data folder has the rest.
TEST_F(VexaProgram, ALevelRunKeepsTheConsoleQuietAndItsInformationInTheLogFile) {
    std::string out;
    std::string err;
    ASSERT_EQ(RunArgs({"--level", "Level1", "--seconds", "5", "--summary"}, &out, &err), 0);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << "the summary line only: " << out;
    std::istringstream console(err);
    for (std::string line; std::getline(console, line);)
        EXPECT_TRUE(line.starts_with("[warning] ") || line.starts_with("[error] ")) << line;
    const std::string log = File("vexa.log");
    EXPECT_NE(log.find("\nplayLevel:   Level1\n"), std::string::npos);
    EXPECT_NE(log.find("\nLevelInfo destroyed\n"), std::string::npos);

    // A second run adds to the file; --log-level info shows information on the console too.
    ASSERT_EQ(RunArgs({"--frames", "2", "--log-level", "info"}, nullptr, &err), 0);
    EXPECT_NE(err.find("load config from path"), std::string::npos) << err;
    EXPECT_TRUE(File("vexa.log").starts_with(log));
}

TEST_F(VexaProgram, ALevelStartedByItsSceneNameReachesItsBossAndTheSummaryShowsTheHold) {
    AppOptions options;
    options.level = "Level1";
    options.seconds = 110;
    options.summary = true;
    std::string out;
    ASSERT_EQ(Run(options, &out), 0);
    const nlohmann::json summary = nlohmann::json::parse(out);
    EXPECT_EQ(summary["level"], "level1");
    // The boss at the end holds the progress while it lives; a fighter that never aims cannot
    // break it, so the level is not over.
    EXPECT_TRUE(summary["won"].is_null());
    ASSERT_EQ(summary["holds"].size(), 1u);
    const nlohmann::json& hold = summary["holds"][0];
    EXPECT_EQ(hold["by"], nlohmann::json::array({"Core"}));
    EXPECT_GT(hold["stoppedAt"].get<double>(), 36 + 44 + 32 + 21 + 3.0);
    EXPECT_TRUE(hold["resumedAt"].is_null());
    EXPECT_EQ(summary["progress"], hold["stoppedAt"]);
    EXPECT_EQ(summary["bossKilled"], 0);
    EXPECT_EQ(summary["bossCores"], 0);
    // Waves fly paths: the five divers speed up at the bottom of their dive, and the two
    // orbiting drones leave when they come round to the top, each once.
    EXPECT_EQ(summary["pathEvents"], 7);
    // The outskirts' drone stream adds three clones to the total, the gauntlet's flight
    // leader one more and the fortress's strike carriers two; the mine layer throws, and each
    // strike dart drops its attack mark.
    EXPECT_EQ(summary["enemyTotal"], 48);
    EXPECT_EQ(summary["streamClones"], 3);
    EXPECT_GT(summary["objectsSpawned"].get<int>(), 0);
    // The coins picked so far are paid only when the level ends; the save agrees.
    EXPECT_EQ(summary["gold"], 0);
    EXPECT_EQ(nlohmann::json::parse(File("Game.dat"))["gold"], summary["gold"]);
    EXPECT_GT(summary["hits"].get<int>(), 0);
    EXPECT_EQ(summary["tasks"]["UNTOUCHED"], false) << "the fighter was hit";
    EXPECT_EQ(summary["tasks"]["ALL_ENEMY"], false) << "the boss still lives";
}

} // namespace
} // namespace Vexa
