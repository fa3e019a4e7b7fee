// The end of a level: the four tasks, the next-level unlock, the end window, and the claim one
// frame later, step by step on a driven clock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/fake/FakePlatform.h"
#include "tests/game/GameFlowFixture.h"

namespace Vexa::test {
namespace {

using Strings = std::vector<std::string>;

// Tests the level end in a fixed pattern: StartLevel, fill in the statistics, call
// ShowLevelFinishUI, then step frames. The first argument of ShowLevelFinishUI is true when the
// player died, so false asks for a win. The helpers read the save record for what the flow stored
// about tasks and level locks.
class GameFlowFinish : public GameFlowFixture {
protected:
    // Goes through Instance because gm() is not const. A manager must therefore exist already,
    // which any earlier StartLevel or gm() call ensures.
    bool Complete(std::string_view task, int difficulty = 0) const {
        return GameManager::Instance->gameData->IsMissionTaskComplete("level1", difficulty, task);
    }
    bool Locked(const LevelDesc& desc) const {
        return GameManager::Instance->gameData->IsLevelLocked(desc.id, true);
    }
};

TEST_F(GameFlowFinish, TheNextLevelStartForgetsTheLastOutcome) {
    StartLevel();
    gm().ShowLevelFinishUI(false, 0.5f);
    // With no section added there is nothing left to fly through, so the request counts as a win.
    // The outcome is optional: true, false, or empty while undecided.
    ASSERT_EQ(gm().lastLevelWon(), true);
    gm().OnLevelStart();
    EXPECT_EQ(gm().lastLevelWon(), std::nullopt) << "nothing is decided in the new level yet";
}

TEST_F(GameFlowFinish, AWinRecordsTasksOpensTheWinWindowAndPaysOneFrameLater) {
    StartLevel();
    LevelStatistics& stats = LevelStatistics::Instance();
    // Statistics are filled in after StartLevel, because a level start resets them and would wipe
    // values set earlier.
    LevelStatistics::SetTotalEnemyCount(4);
    stats.enemyKilled = 4;
    stats.totalBossCore = 2;
    stats.bossCoreKilled = 1;
    stats.stars = 7;
    stats.diamonds = 2;

    gm().ShowLevelFinishUI(false, 0.5f);
    // The first step runs at once.
    EXPECT_FALSE(gm().isGaming);
    EXPECT_TRUE(gm().playedOneLevel);
    EXPECT_EQ(gm().lastLevelWon(), true);
    // Kills are 4 of 4, the player is unhurt and there are no wingmen, so three tasks are met.
    // Boss cores stand at 1 of 2, which leaves ALL_BOSSCORE out. The comparison also fixes the
    // order in which the tasks are listed.
    EXPECT_EQ(gm().levelResult.firstTimeMissionCompletes,
              (Strings{"ALL_ENEMY", "UNTOUCHED", "ALL_WINGMAN"}));
    EXPECT_FALSE(Complete("ALL_BOSSCORE"));
    engine::GameObject* window = windows().FindWindow("PlayerWinWindow");
    ASSERT_NE(window, nullptr);
    EXPECT_FLOAT_EQ(window->GetComponent<GameOverUI>()->waitTime, 0.5f);
    EXPECT_EQ(windows().FindWindow("PlayerDeadWindow"), nullptr);
    // nextLevel = [absent, level2, level3]: only the first present one opens.
    EXPECT_FALSE(Locked(levelB));
    EXPECT_TRUE(Locked(levelC));
    EXPECT_EQ(gm().gameData->gold, 0u) << "the rewards wait a frame";

    tw.Frame();
    // Stars become gold and diamonds become diamond, one for one: 7 and 2 on top of an empty
    // balance. The save file already holds the new gold after this same frame.
    EXPECT_EQ(gm().gameData->gold, 7u);
    EXPECT_EQ(gm().gameData->diamond, 2u);
    EXPECT_EQ(SavedData()["gold"], 7);
}

TEST_F(GameFlowFinish, ALossStillPaysAndRecordsTheTasksMetButOpensNoLevel) {
    StartLevel();
    LevelStatistics& stats = LevelStatistics::Instance();
    LevelStatistics::SetTotalEnemyCount(3);
    stats.enemyKilled = 1;
    stats.playerHurted = true;
    stats.stars = 4;
    stats.diamonds = 1;

    // Only 1 of 3 enemies is killed and the player was hurt, so ALL_ENEMY and UNTOUCHED both fail.
    gm().ShowLevelFinishUI(true, 0.1f);
    EXPECT_EQ(gm().lastLevelWon(), false);
    EXPECT_NE(windows().FindWindow("PlayerDeadWindow"), nullptr);
    EXPECT_EQ(windows().FindWindow("PlayerWinWindow"), nullptr);
    // A level without boss cores or wingmen meets those tasks every time.
    EXPECT_EQ(gm().levelResult.firstTimeMissionCompletes, (Strings{"ALL_WINGMAN", "ALL_BOSSCORE"}));
    EXPECT_FALSE(Complete("UNTOUCHED"));
    EXPECT_FALSE(Complete("ALL_ENEMY"));
    EXPECT_TRUE(Locked(levelB));

    tw.Frames(2);
    EXPECT_EQ(gm().gameData->gold, 4u);
    EXPECT_EQ(gm().gameData->diamond, 1u);
}

TEST_F(GameFlowFinish, AWinRequestBeforeTheLevelIsFlownThroughEndsAsALoss) {
    StartLevel();
    AddSection(10);
    // Guards the premise: progress must be below the section's height of 10, or the request would
    // be granted as a win and the test would prove nothing.
    ASSERT_LT(LevelInfo::Find()->progress, LevelInfo::Find()->Height());
    gm().ShowLevelFinishUI(false, 0);
    EXPECT_EQ(gm().lastLevelWon(), false);
    EXPECT_NE(windows().FindWindow("PlayerDeadWindow"), nullptr);
}

TEST_F(GameFlowFinish, ASecondRequestWhileAnEndWindowIsOpenIsIgnored) {
    StartLevel();
    LevelStatistics::Instance().stars = 5;
    gm().ShowLevelFinishUI(false, 0);
    // The first request opens its window at once, so this one is refused even within the same
    // frame and even though it reports a loss.
    gm().ShowLevelFinishUI(true, 0);
    // Extra frames give a second payment the time to show up; gold would then be 10 instead of 5.
    tw.Frames(3);
    EXPECT_EQ(gm().gameData->gold, 5u) << "paid once";
    EXPECT_EQ(windows().FindWindow("PlayerDeadWindow"), nullptr);
}

TEST_F(GameFlowFinish, TasksCountAsFirstTimeOnlyOncePerDifficulty) {
    StartLevel(1);
    // Calls the recording step directly, without the window or the rewards. The untouched
    // statistics meet all four tasks, as the enemy, wingman and boss core totals are 0 and the
    // player is unhurt.
    gm().OnLevelFinished(false);
    EXPECT_EQ(gm().levelResult.firstTimeMissionCompletes.size(), 4u);
    EXPECT_TRUE(Complete("UNTOUCHED", 1));
    EXPECT_FALSE(Complete("UNTOUCHED", 0));

    StartLevel(1);
    gm().OnLevelFinished(false);
    EXPECT_TRUE(gm().levelResult.firstTimeMissionCompletes.empty());
    // Completion is stored per difficulty: the repeat at 1 brought nothing new, yet the same four
    // tasks count as first-time again at 0.
    StartLevel(0);
    gm().OnLevelFinished(false);
    EXPECT_EQ(gm().levelResult.firstTimeMissionCompletes.size(), 4u);
}

TEST_F(GameFlowFinish, LevelStartResetsTheLevelState) {
    StartLevel();
    LevelStatistics::Instance().stars = 9;
    LevelStatistics::Instance().playerHurted = true;
    Combo::Instance().comboLevel = 3;
    gm().levelResult.firstTimeMissionCompletes.push_back("ALL_ENEMY");
    gm().spawnBloodPackAfterEnemyDead = true;
    gm().ShowLevelFinishUI(true, 0);
    tw.Frames(2);

    StartLevel();
    EXPECT_TRUE(gm().isGaming);
    EXPECT_TRUE(gm().isInLevel);
    EXPECT_FALSE(gm().spawnBloodPackAfterEnemyDead);
    // Stays false until a level loader has gathered the level's enemies, and this test creates no
    // loader.
    EXPECT_FALSE(gm().IsCollectEnemiesDone);
    EXPECT_TRUE(gm().levelResult.firstTimeMissionCompletes.empty());
    EXPECT_EQ(LevelStatistics::Instance().stars, 0u);
    EXPECT_FALSE(LevelStatistics::Instance().playerHurted);
    EXPECT_EQ(Combo::Instance().comboLevel, 0);
    EXPECT_NE(windows().FindWindow("InLevelUI"), nullptr);
    // One fighter per level start, its anchor placed above the level progress.
    std::vector<engine::GameObject*> fighters;
    for (engine::GameObject* root : tw->activeScene()->GetRootGameObjects())
        if (root->name() == "Player Root")
            fighters.push_back(root);
    // StartLevel ran twice without a scene load between, so the first fighter is still there and
    // the newest root is the last one.
    ASSERT_EQ(fighters.size(), 2u);
    ASSERT_FALSE(fighters.back()->children().empty());
    // Progress is 0 here, so the height above it is the bare spawn offset.
    EXPECT_FLOAT_EQ(fighters.back()->children().front()->transform().position().y,
                    gm().playerSpawnOffset);
    EXPECT_TRUE(tw.log().Contains("player:"));
}

TEST_F(GameFlowFinish, AWonLevelReportsItsAchievementOnlyWhileSignedInAndWithAnId) {
    struct Case {
        bool signedIn;
        const char* achievement;
        bool playerDead;
        std::size_t reports;
    };
    // Each later row changes one field of the first, so a failure points to a single condition.
    const Case cases[] = {{true, "ach_level1", false, 1},
                          {false, "ach_level1", false, 0},
                          {true, "", false, 0},
                          {true, "ach_level1", true, 0}};
    // Installed before the first StartLevel creates the manager, so the fake service is in place
    // for the whole flow.
    engine::FakePlatform platform = engine::InstallFakePlatform(tw.world());
    std::size_t before = 0;
    for (const Case& c : cases) {
        platform.gameService.SetSignedIn(c.signedIn);
        level.GPAchievementID = c.achievement;
        StartLevel();
        gm().ShowLevelFinishUI(c.playerDead, 0);
        tw.Frames(2);
        // An end window left open would make the next case's request be ignored. Each case opens
        // just one of the two, so both names are closed without checking which.
        windows().CloseWindow("PlayerWinWindow");
        windows().CloseWindow("PlayerDeadWindow");
        const auto& reports = platform.gameService.progressReports();
        // The fake service keeps its reports across cases, so only the growth since the last case
        // counts: 1 - 0 for the first row, then 1 - 1 for the others.
        ASSERT_EQ(reports.size() - before, c.reports) << c.achievement << c.signedIn;
        if (c.reports) {
            EXPECT_EQ(reports.back().achievementId, "ach_level1");
            EXPECT_DOUBLE_EQ(reports.back().percent, 100.0);
        }
        before = reports.size();
    }
}

} // namespace
} // namespace Vexa::test
