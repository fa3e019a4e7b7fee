// Scoring: the combo rising with kills and broken by escapes (with the miss notice), the four
// level tasks decided at the level's end, kept in the save record and raising the score.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/combat/EnemyBase.h"
#include "tests/game/GameFlowFixture.h"

namespace Vexa::test {
namespace {

using Strings = std::vector<std::string>;

class ScoreTest : public GameFlowFixture {
protected:
    ScoreTest() {
        engine::GameObject* enemyObject = tw->CreateGameObject("Enemy");
        enemy = enemyObject->AddComponent<EnemyBase>();
        enemy->countEnemyKills = true;
    }

    void Kill(int count) {
        for (int i = 0; i < count; ++i)
            Combo::Instance().OnEnemyGotKilled(*enemy);
    }
    bool Complete(std::string_view task, int difficulty = 0) const {
        return GameManager::Instance->gameData->IsMissionTaskComplete("level1", difficulty, task);
    }
    // A level where the counters meet exactly the tasks named in `met`.
    void Play(const Strings& met, int difficulty = 0) {
        StartLevel(difficulty);
        const auto has = [&](const char* task) {
            return std::find(met.begin(), met.end(), task) != met.end();
        };
        LevelStatistics& s = LevelStatistics::Instance();
        LevelStatistics::SetTotalEnemyCount(5);
        LevelStatistics::SetTotalWingmanCount(2);
        s.totalBossCore = 1;
        s.enemyKilled = has("ALL_ENEMY") ? 5 : 4;
        s.playerHurted = !has("UNTOUCHED");
        s.wingmanSaved = has("ALL_WINGMAN") ? 2 : 1;
        s.bossCoreKilled = has("ALL_BOSSCORE") ? 1 : 0;
    }

    EnemyBase* enemy = nullptr;
};

TEST_F(ScoreTest, KillsRaiseTheComboAndTheHighestLevelIsKept) {
    gm();
    StartLevel();
    // Level n + 1 takes 10 + 10 × n kills after level n.
    const std::pair<int, int> steps[] = {{9, 0}, {1, 1}, {19, 1}, {1, 2}, {30, 3}};
    for (const auto& [kills, level] : steps) {
        Kill(kills);
        EXPECT_EQ(Combo::Instance().GetLevel(), level) << "after " << kills << " more kills";
    }
    EXPECT_EQ(LevelStatistics::Instance().highestComboLevel, 3);

    enemy->countEnemyKills = false;
    Kill(100);
    EXPECT_EQ(Combo::Instance().GetLevel(), 3) << "an enemy that does not count leaves it";

    // At level 2 with factor 1, a kill worth 100 adds 100 × 3 × 3: the combo applies twice.
    Combo::Instance().comboLevel = 2;
    EXPECT_EQ(Combo::Instance().CalcScore(Combo::Instance().CalcScore(100)), 900);

    Combo::Instance().OnEnemyMissed(*enemy);
    EXPECT_EQ(Combo::Instance().GetLevel(), 0);
    EXPECT_EQ(LevelStatistics::Instance().highestComboLevel, 3) << "a miss keeps the best";
    StartLevel();
    EXPECT_EQ(LevelStatistics::Instance().highestComboLevel, 0) << "a new level starts afresh";
    EXPECT_EQ(Combo::Instance().GetLevel(), 0);
}

TEST_F(ScoreTest, EscapesResetTheComboAndCountMissesInATwoAndAHalfSecondWindow) {
    auto notice = tw->CreateDetached("Miss");
    engine::GameObject* label = tw->CreateGameObject("Label");
    label->AddComponent<engine::ui::Text>();
    label->transform().SetParent(&notice->transform(), false);
    gm().comboMissAnnunce = notice.get();
    gm().comboMissTxt = "COMBO MISS";
    StartLevel();

    const auto shown = [&] {
        engine::GameObject* live = gm().comboMissAnnunceTemp.get();
        return live ? live->GetComponentInChildren<engine::ui::Text>(true)->text : "(none)";
    };
    // Seconds of game time before each escape, and the notice after it.
    const std::pair<double, const char*> escapes[] = {
        {0.5, "COMBO MISS!!"}, {1.0, "COMBO MISS X2!!"}, {1.0, "COMBO MISS X3!!"},
        {3.0, "COMBO MISS!!"}, {0.5, "COMBO MISS X2!!"},
    };
    engine::GameObject* first = nullptr;
    for (const auto& [wait, text] : escapes) {
        tw.Frames(static_cast<int>(wait * 60));
        Kill(15);
        ASSERT_GE(Combo::Instance().GetLevel(), 1);
        EXPECT_EQ(Combo::Instance().OnEnemyMissed(*enemy), 0);
        EXPECT_EQ(Combo::Instance().currentComboKilled, 0);
        EXPECT_EQ(Combo::Instance().currentComboAddition, 0);
        EXPECT_EQ(shown(), text) << "after " << wait << " s";
        if (!first)
            first = gm().comboMissAnnunceTemp.get();
        EXPECT_EQ(gm().comboMissAnnunceTemp.get(), first) << "one notice, reused";
    }

    // Without a template a miss only resets the combo.
    gm().comboMissAnnunce = nullptr;
    tw->Destroy(first);
    tw.Frame();
    Kill(10);
    EXPECT_EQ(Combo::Instance().OnEnemyMissed(*enemy), 0);
    EXPECT_EQ(gm().comboMissAnnunceTemp.get(), nullptr);
}

TEST_F(ScoreTest, EachTaskIsDecidedAtTheEndWonOrLost) {
    const char* const all[] = {"ALL_ENEMY", "UNTOUCHED", "ALL_WINGMAN", "ALL_BOSSCORE"};
    for (const char* task : all) {
        for (bool won : {false, true}) {
            SCOPED_TRACE(std::string(task) + (won ? " won" : " lost"));
            gm().gameData->levelDatas->clear();
            Play({task});
            gm().OnLevelFinished(won);
            EXPECT_EQ(gm().levelResult.firstTimeMissionCompletes, Strings{task});
            for (const char* other : all)
                EXPECT_EQ(Complete(other), std::string(other) == task) << other;
        }
    }
    // A level without enemies, wingmen or boss cores meets those tasks trivially.
    gm().gameData->levelDatas->clear();
    StartLevel();
    LevelStatistics::SetTotalEnemyCount(0);
    LevelStatistics::Instance().playerHurted = true;
    gm().OnLevelFinished(false);
    EXPECT_EQ(gm().levelResult.firstTimeMissionCompletes,
              (Strings{"ALL_ENEMY", "ALL_WINGMAN", "ALL_BOSSCORE"}));
}

TEST_F(ScoreTest, TasksMetRaiseTheMultiplierStaySavedAndAddTheirBonus) {
    // Tasks met in turn at difficulty 2: each one raises the multiplier 11 by one, for good.
    const Strings order = {"ALL_ENEMY", "UNTOUCHED", "ALL_WINGMAN", "ALL_BOSSCORE"};
    EXPECT_EQ(gm().GetLevelScoreMulti(&level, 2), 11);
    for (std::size_t n = 1; n <= order.size(); ++n) {
        Play({order[n - 1]}, 2);
        gm().OnLevelFinished(false);
        EXPECT_EQ(gm().GetLevelScoreMulti(&level, 2), 11 + static_cast<int>(n));
    }
    EXPECT_TRUE(gm().gameData->IsDifficultyCompleted("level1", 2));
    EXPECT_EQ(gm().GetLevelScoreMulti(&level, 0), 1) << "other difficulties keep their own";

    // A run that meets nothing keeps what earlier runs met, also in the file.
    Play({}, 2);
    gm().OnLevelFinished(true);
    EXPECT_TRUE(gm().levelResult.firstTimeMissionCompletes.empty());
    EXPECT_EQ(gm().GetLevelScoreMulti(&level, 2), 15);
    const nlohmann::json saved = SavedData();
    ASSERT_FALSE(saved.is_null());
    const std::string text = saved.dump();
    for (const std::string& task : order)
        EXPECT_NE(text.find("\"" + task + "\":true"), std::string::npos) << task;

    // The level's score: base plus 1000 a task met once the level ended, times the multiplier.
    Play({"ALL_ENEMY", "UNTOUCHED"}, 2);
    LevelStatistics::Instance().baseScore = 1234;
    EXPECT_EQ(LevelStatistics::FinalScore(15, false), 1234 * 15);
    EXPECT_EQ(LevelStatistics::FinalScore(15, true), 3234 * 15);
    LevelStatistics::Instance().baseScore = 2'000'000'000;
    EXPECT_EQ(LevelStatistics::FinalScore(15, true), std::numeric_limits<int>::max())
        << "a huge score saturates instead of wrapping";
}

} // namespace
} // namespace Vexa::test
