// The results windows and Level1's missions on their real data: each window's logo, a coin
// effect for every reward context, deferred counters that end on the stored amounts, and the
// intro ending that pays and leaves.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/data/DataStore.h"
#include "engine/ui/Text.h"
#include "game/missions/MissionDesc.h"
#include "game/pool/ObjectPoolManager.h"
#include "game/ui/AddCoinEffect.h"
#include "game/ui/InGameCoinUI.h"
#include "game/ui/IntroGameOverUI.h"
#include "tests/game/GameFlowFixture.h"

namespace Vexa::test {
namespace {

// Sets up a running level on the project's real data. The store is built on the fixture's world
// and loaded before a template or asset is asked for, and the pool manager is added once the level
// has started.
class ResultsData : public GameFlowFixture {
protected:
    ResultsData() : store(tw.world(), engine::test::TestWorld::DataRoot()) {
        store.LoadProject();
        StartLevel();
        gm().poolManager = tw->CreateGameObject("Pools")->AddComponent<ObjectPoolManager>();
    }
    engine::GameObject* Open(const char* templatePath) {
        return tw->Instantiate(*store.Template(templatePath));
    }
    // Gives the first live counter for the currency, or null when no window with such a counter is
    // open.
    InGameCoinUI* Counter(ECurrency currency) {
        for (const auto& counter : gm().ingameCoinUIs)
            if (counter && counter->currencyType == currency)
                return counter.get();
        return nullptr;
    }

    engine::DataStore store;
};

TEST_F(ResultsData, EachWindowShowsItsLogoAndHasAnEffectForEveryRewardContext) {
    struct Case {
        const char* path;
        bool won;
    };
    for (const Case& c : {Case{"ui/player_win", true}, Case{"ui/player_dead", false}}) {
        SCOPED_TRACE(c.path);
        engine::GameObject* window = Open(c.path);
        auto* page = window->GetComponent<GameOverUI>();
        ASSERT_NE(page, nullptr);
        engine::GameObject* logo = c.won ? page->stageClearLogo.get() : page->gameOverLogo.get();
        ASSERT_NE(logo, nullptr);
        // The logo of the other outcome has to be missing altogether, not just hidden, so one
        // window cannot show both.
        EXPECT_EQ(c.won ? page->gameOverLogo.get() : page->stageClearLogo.get(), nullptr);
        EXPECT_EQ(logo->GetComponent<engine::ui::Text>()->text,
                  c.won ? "STAGE CLEAR" : "GAME OVER");
        EXPECT_EQ(page->miniTaskDoneToggles.size(), 4u);
        EXPECT_EQ(page->miniTaskIcons.size(), 8u);

        std::vector<AddCoinEffect*> effects;
        window->GetComponentsInChildren(effects, true);
        std::set<std::string> contexts;
        for (const AddCoinEffect* effect : effects)
            contexts.insert(effect->contexId);
        // Three fixed contexts plus gold and diamonds for each of four tasks make 11. Comparing
        // whole sets catches a missing effect as well as an unexpected name; two effects with the
        // same context count as one.
        std::set<std::string> wanted = {"baseCoin", "coinBoost", "adDoubleCoins"};
        for (const char* task : {"ALL_ENEMY", "UNTOUCHED", "ALL_WINGMAN", "ALL_BOSSCORE"}) {
            wanted.insert(std::string("MISSION_REWARD_GOLD_") + task);
            wanted.insert(std::string("MISSION_REWARD_DIAMOND_") + task);
        }
        EXPECT_EQ(contexts, wanted);
        tw->Destroy(window);
        tw.Frame();
    }
}

TEST_F(ResultsData, Level1HasFourRewardedMissionsAtEachDifficulty) {
    const auto* level1 = store.Asset<LevelDesc>("levels/level1");
    ASSERT_NE(level1, nullptr);
    // Missions are found by difficulty index, so both lists need the same length.
    ASSERT_EQ(level1->difficulityMissons.size(), level1->difficulitys.size());
    for (int d = 0; d < static_cast<int>(level1->difficulityMissons.size()); ++d)
        for (const char* task : {"ALL_ENEMY", "UNTOUCHED", "ALL_WINGMAN", "ALL_BOSSCORE"}) {
            const MissionDesc* mission = level1->FindMission(d, task);
            ASSERT_NE(mission, nullptr) << d << " " << task;
            EXPECT_GT(mission->rewardAmount, 0);
        }
    // The loop found a mission for every index up to the list's size, so a null here also means
    // that there are at most three difficulties, and that an index past the end is answered with
    // null.
    EXPECT_EQ(level1->FindMission(3, "ALL_ENEMY"), nullptr);
}

TEST_F(ResultsData, TheCountersEndOnTheStoredAmountsOnceTheCoinsHaveLanded) {
    // The fixture's own level borrows the real missions, so the rewards paid below are those of
    // the data.
    level.difficulityMissons = store.Asset<LevelDesc>("levels/level1")->difficulityMissons;
    gm().gameData->gold = 40;
    gm().gameData->diamond = 1;
    LevelStatistics::Instance().stars = 123;
    LevelStatistics::Instance().diamonds = 2;
    // The real results window has to replace the registered template before the level's finish
    // opens it.
    for (WindowDesc& window : gm().windowManager->Windows)
        if (window.name == "PlayerDeadWindow")
            window.WindowPrefab = store.Template("ui/player_dead");
    // Every task met for the first time: the normal missions pay 300 gold and 2 diamonds.
    gm().ShowLevelFinishUI(true, 0);
    tw.Frames(3);
    // The 123 stars are stored at once, 40 + 123 = 163, while the counter still shows 40. The
    // stored amount runs ahead and the display catches up as the coins land.
    EXPECT_EQ(gm().gameData->gold, 163u);
    auto* page = gm().windowManager->FindWindow("PlayerDeadWindow")->GetComponent<GameOverUI>();
    EXPECT_EQ(Counter(ECurrency::Gold)->Shown(), 40u) << "the old amount first";
    page->waitTime = 0;
    // The frame limit turns a count that never ends into a failed assertion instead of a hang.
    for (int i = 0; i < 3000 && !page->AnimationFinished(); ++i)
        tw.Frame();
    ASSERT_TRUE(page->AnimationFinished());
    // Gold is 163 + 300 = 463 and diamonds are 1 + 2 + 2 = 5. The counters must meet these
    // exactly, with no coin lost or counted twice on the way.
    EXPECT_EQ(gm().gameData->gold, 463u);
    EXPECT_EQ(gm().gameData->diamond, 5u);
    EXPECT_EQ(Counter(ECurrency::Gold)->Shown(), 463u);
    EXPECT_EQ(Counter(ECurrency::Diamond)->Shown(), 5u);
    EXPECT_TRUE(tw.log().Contains("[coin effect] found rewardEffect: BaseCoinEffect"));
}

TEST_F(ResultsData, TheIntroEndingPaysAtOnceAndLeavesAfterItsWait) {
    LevelStatistics::Instance().stars = 9;
    gm().gameData->gold = 0;
    auto* ending = tw->CreateGameObject("IntroEnd")->AddComponent<IntroGameOverUI>();
    // The wait of 1 second has not passed after the first 31 frames and has after 71. The pay does
    // not wait for it: the 9 stars are in the gold after one frame.
    ending->waitTime = 1;
    tw.Frame();
    EXPECT_EQ(gm().gameData->gold, 9u);
    tw.Frames(30);
    // The missing scene's log line serves as the sign that leaving was requested, since this world
    // has no such scene to load.
    EXPECT_FALSE(tw.log().Contains("no scene MainUI"));
    tw.Frames(40);
    EXPECT_TRUE(tw.log().Contains("no scene MainUI")) << "it asked to leave the level";
    EXPECT_TRUE(IntroGameOverUI::LeftALevel());
}

} // namespace
} // namespace Vexa::test
