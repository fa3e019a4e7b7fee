// The results page: the bar sequence and its timing, taps, task bonuses, the final score and
// the record, the first-time task rewards and the mini shop.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/buffs/PrincipleBuff.h"
#include "game/missions/MissionDesc.h"
#include "game/ui/ButtonEx.h"
#include "tests/game/GameFlowFixture.h"

namespace Vexa::test {
namespace {

// The step of a frame in seconds. The timing checks below state their tolerances as multiples of
// it.
constexpr double kDt = 0.01;

// Opens a results page without its window template and drives it with scripted input. OpenPage
// must come first in a test, since MakeText and RunToEnd work on the page it stores.
class ResultsPage : public GameFlowFixture {
protected:
    ResultsPage() {
        input_ = &engine::CreateInputSystem(tw.world(), /*headless=*/true);
        StartLevel();
    }

    // A page on a plain object, shown at once, with the texts the tests read.
    GameOverUI& OpenPage() {
        engine::GameObject* object = tw->CreateGameObject("Page");
        // Stored before the texts are made, because MakeText hangs each of them below this page.
        page_ = object->AddComponent<GameOverUI>();
        page_->waitTime = 0;
        page_->txtBasicScore = MakeText("Score");
        page_->txtFinalScore = MakeText("Final");
        page_->txtScorMulti = MakeText("Multi");
        return *page_;
    }
    engine::ui::Text* MakeText(const char* name) {
        engine::GameObject* child = tw->CreateGameObject(name);
        child->transform().SetParent(&page_->transform());
        return child->AddComponent<engine::ui::Text>();
    }
    // Frames until the page's count has ended (at most `seconds` of game time).
    void RunToEnd(double seconds = 20) {
        // Steps at 0.01, so the default 20 seconds are about 2000 frames. Reaching the limit is
        // not reported here; the caller's own checks then fail.
        for (double t = 0; t < seconds && !page_->AnimationFinished(); t += kDt)
            tw.Frame(kDt);
    }
    engine::ScriptedInput& script() { return *input_->scripted(); }

    engine::InputSystem* input_ = nullptr;
    GameOverUI* page_ = nullptr;
};

// When each stage started and ended, in game time, as the page ran by itself.
struct Timeline {
    // The index is the stage's number: score, enemies, untouched, wingmen, boss cores, final
    // score.
    std::array<double, 6> start{};
    std::array<double, 6> end{};
};

// Watches the stage counter from outside: whenever it changes after a frame, the stage just left
// gets that frame's time as its end. This counts on the page leaving at most one stage per frame,
// as a skipped stage would keep an end of 0. The limit of 2000 frames covers 20 seconds.
Timeline RunStages(engine::test::TestWorld& tw, GameOverUI& page) {
    Timeline line;
    int stage = page.showProgrssCount;
    for (int frame = 0; frame < 2000 && stage < GameOverUI::kStageDone; ++frame) {
        tw.Frame(kDt);
        if (page.showProgrssCount != stage) {
            line.end[static_cast<std::size_t>(stage)] = tw->time().time;
            stage = page.showProgrssCount;
        }
    }
    // Read after the loop because the page fills in each time as the stage begins. The order must
    // match the stage numbers used for the ends.
    line.start = {page.scoreShowTime,          page.enemyKillLevelShowTime,
                  page.untouchedLevelShowTime, page.wingmanLevelShowTime,
                  page.bossCoreLevelShowTime,  page.finalShowTime};
    return line;
}

TEST_F(ResultsPage, StagesRunInOrderForTheirDurationsWithAPauseAfterLongBars) {
    struct Case {
        const char* name;
        int killed, enemies;
        bool hurt;
        int saved, wingmen;
        int cores, coreTotal;
        std::array<double, 6> durations;
        int bonus;
    };
    // Each met task adds 1000. Half done meets untouched and the cores. With nothing to show, the
    // wingmen and the cores are met because their totals are zero, so both rows end on 2000.
    const Case cases[] = {
        // r = 0.5: 0.5 × 1.3 + 0.2; untouched 0.5; 0.5 + 0.2; 1 × 0.8 + 0.2. Untouched and the
        // cores are met.
        {"half done", 5, 10, false, 1, 2, 2, 2, {1, 0.85, 0.5, 0.7, 1.0, 1}, 2000},
        // Nothing killed 0.1; hurt 0.1; no wingmen 0.2 and met; no cores 0.1 and met.
        {"nothing to show", 0, 3, true, 0, 0, 0, 0, {1, 0.1, 0.1, 0.2, 0.1, 1}, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelStatistics& stats = LevelStatistics::Instance();
        stats.baseScore = 100;
        stats.enemyKilled = c.killed;
        stats.totalEnemyCount = c.enemies;
        stats.playerHurted = c.hurt;
        stats.wingmanSaved = c.saved;
        stats.totalWingmanCount = c.wingmen;
        stats.bossCoreKilled = c.cores;
        stats.totalBossCore = c.coreTotal;
        GameOverUI& page = OpenPage();
        const Timeline line = RunStages(tw, page);
        ASSERT_EQ(page.showProgrssCount, GameOverUI::kStageDone);
        for (std::size_t i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            // An end is noticed at the close of a frame, so it may lie up to about one step late.
            // 1.5 steps, or 0.015 s, allow for that and for rounding.
            EXPECT_NEAR(line.end[i] - line.start[i], c.durations[i], 1.5 * kDt);
            if (i == 0)
                continue;
            // A stage longer than 0.2 s is followed by half a second of rest. In the second row
            // the wingmen take exactly 0.2, which is not longer, so the cores follow directly;
            // there only the score's full second earns a pause.
            const double gap = c.durations[i - 1] > 0.2 ? 0.5 : 0.0;
            EXPECT_NEAR(line.start[i] - line.end[i - 1], gap, 2.5 * kDt) << "the pause";
        }
        // The bonuses go into the shared statistics themselves, not into a copy kept by the page.
        EXPECT_EQ(stats.baseScore, 100 + c.bonus);
        // The old page must be gone before the next row changes the statistics, or two pages would
        // count on the same figures.
        tw->Destroy(&page.gameObject());
        tw.Frame(kDt);
    }
}

TEST_F(ResultsPage, ATapCompletesTheRunningBarAndTheNextStartsAfterThePause) {
    LevelStatistics::Instance().baseScore = 500;
    GameOverUI& page = OpenPage();
    // 0.3 s into the score's one second, so the text must still be short of 500.
    tw.Frames(30, kDt);
    ASSERT_EQ(page.showProgrssCount, GameOverUI::kStageScore);
    EXPECT_NE(page.txtBasicScore->text, "500") << "still counting";

    script().MouseButton(0, true);
    tw.Frame(kDt);
    const double tapped = tw->time().time;
    EXPECT_EQ(page.showProgrssCount, GameOverUI::kStageEnemies);
    EXPECT_EQ(page.txtBasicScore->text, "500");
    // A negative start time marks a stage that has not begun. The counter already names the
    // enemies, but their bar still waits out the pause.
    EXPECT_LT(page.enemyKillLevelShowTime, 0) << "not before the pause";
    // Held down, the press does not run on into the next bar.
    tw.Frames(60, kDt);
    // The 60 held frames are 0.6 s, enough to pass the 0.5 s pause and let the enemy bar start.
    // Its start is measured from the tap, because the tap is what ended the score.
    EXPECT_NEAR(page.enemyKillLevelShowTime - tapped, 0.5, 2.5 * kDt);
    // The press is released first, so that the next stage change can come from FastForward alone.
    script().MouseButton(0, false);
    tw.Frame(kDt);

    EXPECT_TRUE(page.FastForward());
    tw.Frame(kDt);
    EXPECT_EQ(page.showProgrssCount, GameOverUI::kStageUntouched) << "the button taps too";
}

TEST_F(ResultsPage, AllFourTasksAdd4000BeforeTheFinalScoreAndTheRecordIsStoredOnce) {
    LevelStatistics& stats = LevelStatistics::Instance();
    // Works out as 1000 + 4 × 1000 = 5000, then 5000 × 5 = 25000. The multiplier must come after
    // the bonuses: applied to the bare score it would give 5000 before they were added.
    stats.baseScore = 1000;
    // The level's result has to be settled before the page opens, since the multiplier and the
    // task rewards are drawn from it.
    gm().OnLevelFinished(true);
    ASSERT_EQ(gm().GetLevelScoreMulti(&level, 0), 5) << "1 + every task";
    GameOverUI& page = OpenPage();
    // Asked without a page at hand, so the answer has to be false while this page counts and true
    // once it is through.
    EXPECT_FALSE(GameOverUI::LevelEndFinished());
    RunToEnd();
    EXPECT_TRUE(GameOverUI::LevelEndFinished()) << "what ends a run with --exit-after-level";
    EXPECT_EQ(stats.baseScore, 5000);
    EXPECT_EQ(page.txtFinalScore->text, "25000");
    EXPECT_EQ(page.txtScorMulti->text, " X5");
    EXPECT_EQ(page.finalScore(), 25000);
    EXPECT_EQ(gm().levelResult.finalScore, 25000);
    EXPECT_EQ(gm().gameData->GetLevelHighestScore("level1"), 25000);
    // Read from the save as well as from the model, so a record that was set in memory but not
    // written would be noticed.
    EXPECT_EQ(SavedData()["levelDatas"]["level1"]["highestScore"], 25000);

    // Stored once: the page does not write the record again.
    gm().gameData->SetLevelHighestScore("level1", 0);
    tw.Frames(20, kDt);
    EXPECT_EQ(gm().gameData->GetLevelHighestScore("level1"), 25000);
}

TEST_F(ResultsPage, ARecordNotBeatenLeavesTheLogosAlone) {
    engine::GameObject* logo = tw->CreateGameObject("NewRecord");
    // Starts hidden, so that it can be showing at the end only if the page switched it on.
    logo->SetActive(false);
    // Out of reach: even with every bonus and the highest multiplier the score would be (10 +
    // 4000) × 5 = 20050.
    gm().gameData->SetLevelHighestScore("level1", 1000000);
    LevelStatistics::Instance().baseScore = 10;
    GameOverUI& page = OpenPage();
    page.newRecordLogo = logo;
    RunToEnd();
    EXPECT_FALSE(logo->activeSelf());
    EXPECT_EQ(gm().gameData->GetLevelHighestScore("level1"), 1000000);
}

// Gives the level one mission slot, so difficulty 0 has missions and higher ones have none. The
// boss core task has no mission here: it can still be met, but it has no reward to pay. The player
// starts with 10 gold and 1 diamond.
class ResultsPageRewards : public ResultsPage {
protected:
    ResultsPageRewards() {
        Mission(enemies, MissionDesc::MissionReward::Gold, 100, "ALL_ENEMY");
        Mission(untouched, MissionDesc::MissionReward::Diamond, 3, "UNTOUCHED");
        // A reward of zero: the task can be met for the first time and still has nothing to hand
        // out.
        Mission(wingmen, MissionDesc::MissionReward::Gold, 0, "ALL_WINGMAN");
        DifficulityMissionSlot slot;
        slot.missions = {&enemies, &untouched, &wingmen};
        level.difficulityMissons = {slot};
        gm().gameData->gold = 10;
        gm().gameData->diamond = 1;
    }
    static void Mission(MissionDesc& m, MissionDesc::MissionReward reward, int amount,
                        const char* id) {
        m.reward = reward;
        m.rewardAmount = amount;
        m.id = id;
    }
    MissionDesc enemies, untouched, wingmen;
};

TEST_F(ResultsPageRewards, FirstTimeRewardsArePaidOnceInGoldAndDiamonds) {
    gm().OnLevelFinished(true);
    GameOverUI& page = OpenPage();
    RunToEnd();
    // 10 + 100 = 110 gold, and 1 + 3 = 4 diamonds in the next check.
    EXPECT_EQ(gm().gameData->gold, 110u) << "ALL_ENEMY; ALL_WINGMAN pays nothing";
    EXPECT_EQ(gm().gameData->diamond, 4u) << "UNTOUCHED";
    EXPECT_EQ(SavedData()["gold"], 110) << "saved at once";
    EXPECT_TRUE(
        tw.log().Contains("show mission first time reward : MISSION_REWARD_GOLD_ALL_ENEMY"));
    EXPECT_TRUE(
        tw.log().Contains("show mission first time reward : MISSION_REWARD_DIAMOND_UNTOUCHED"));
    // Three missions were met but two are listed, as the one with a reward of 0 is left out.
    ASSERT_EQ(gm().levelResult.missionRewardsPaid.size(), 2u);
    tw->Destroy(&page.gameObject());
    tw.Frame(kDt);

    // The same tasks again are no first time.
    StartLevel();
    // The same level and difficulty are finished a second time while the save data still knows the
    // first. A reward paid again would show as 210 gold and 7 diamonds.
    gm().OnLevelFinished(true);
    OpenPage();
    RunToEnd();
    EXPECT_EQ(gm().gameData->gold, 110u);
    EXPECT_EQ(gm().gameData->diamond, 4u);
}

TEST_F(ResultsPageRewards, APageClosedBeforeItsEndStillPaysAndAMissingDifficultyPaysNothing) {
    gm().OnLevelFinished(true);
    GameOverUI& page = OpenPage();
    // 0.05 s, well inside the score's first second, so the page is destroyed long before it would
    // reach the rewards by itself. Closing it must settle what is still owed.
    tw.Frames(5, kDt);
    tw->Destroy(&page.gameObject());
    tw.Frame(kDt);
    EXPECT_EQ(gm().gameData->gold, 110u);
    EXPECT_EQ(gm().gameData->diamond, 4u);

    // The single slot has index 0, so 2 lies past the end of the list and must be answered with no
    // reward.
    StartLevel(/*difficulty=*/2);
    gm().OnLevelFinished(true);
    OpenPage();
    RunToEnd();
    EXPECT_EQ(gm().gameData->gold, 110u) << "difficulty 2 has no missions";
}

TEST_F(ResultsPage, TheMiniShopSellsUpToTheLastLevelThenShowsMax) {
    PrincipleBuff bomb;
    bomb.id = "bomb";
    // The price is looked up by the level already owned: the first level costs 10 and the second
    // 20. The length of the list is also the highest level.
    bomb.LevelPrice = {10, 20};
    GameOverUI& page = OpenPage();
    page.miniShopBombBuff = &bomb;
    page.miniShopBombPrice = MakeText("Price");
    page.miniShopBombCount = MakeText("Count");
    auto* buy = tw->CreateGameObject("Buy")->AddComponent<ButtonEx>();
    buy->tipForUnableToProceed = "at the top";
    page.miniShopBombButton = buy;
    // Tips show through the window manager's tip template.
    std::unique_ptr<engine::GameObject> tipTemplate = tw->CreateDetached("Tip");
    tipTemplate->AddComponent<engine::ui::Text>();
    // The manager is given a plain pointer, so the local owner has to keep the template alive
    // while tips are shown.
    gm().windowManager->tipComponent = tipTemplate.get();
    // Gives an empty text when no tip is up, so a missing tip fails the comparison.
    auto shownTip = [&] {
        engine::GameObject* tip = gm().windowManager->currentTip();
        return tip ? tip->GetComponentInChildren<engine::ui::Text>()->text : std::string();
    };
    gm().windowManager->notEnoughCoinsTips = "Not enough coins";
    GameDataModel& data = *gm().gameData;
    // Enough for the first level but not the second: 25 - 10 leaves 15, and the next price of 20
    // turns red.
    data.gold = 25;
    tw.Frame(kDt);
    EXPECT_EQ(page.miniShopBombPrice->text, "10");
    EXPECT_EQ(page.miniShopBombPrice->color, engine::Color::white);

    page.MiniShopBuyBomb();
    tw.Frame(kDt);
    EXPECT_EQ(data.GetPrincipleBuffLevel("bomb"), 1);
    EXPECT_EQ(data.gold, 15u);
    EXPECT_EQ(page.miniShopBombPrice->color, engine::Color::red) << "20 is more than 15";

    // Refused within the call itself: the tip is up and the level unchanged before another frame
    // runs.
    page.MiniShopBuyBomb();
    EXPECT_EQ(shownTip(), "Not enough coins");
    EXPECT_EQ(data.GetPrincipleBuffLevel("bomb"), 1);

    // 100 - 20 leaves 80, which is also what the save must hold.
    data.gold = 100;
    page.MiniShopBuyBomb();
    EXPECT_EQ(data.GetPrincipleBuffLevel("bomb"), 2);
    EXPECT_EQ(shownTip(), "at the top") << "the last level was bought";
    EXPECT_EQ(SavedData()["gold"], 80);
    tw.Frame(kDt);
    EXPECT_FALSE(page.miniShopBombButton->interactable);
    EXPECT_EQ(page.miniShopBombPrice->text, "MAX");
    EXPECT_EQ(page.miniShopBombCount->text, "2");
    // Called directly, past the button that is now switched off, so the limit must be kept by the
    // purchase itself and not just by the button.
    page.MiniShopBuyBomb();
    EXPECT_EQ(data.gold, 80u) << "nothing at the top";
}

} // namespace
} // namespace Vexa::test
