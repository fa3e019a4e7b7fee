// Coin counters and their flying coins: how a reward is split into coins, and the counter that
// shows the old amount and counts up as the coins land.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/rewards/UICoinSpringCoin.h"
#include "game/ui/AddCoinEffect.h"
#include "game/ui/GameOverUI.h"
#include "game/ui/InGameCoinUI.h"
#include "tests/game/GameFlowFixture.h"

namespace Vexa::test {
namespace {

// The counter and the effect are tied together only by the name "CoinCounter", so a test can break
// the link by changing targetName. The coin template stays detached, and Flying() does not count
// it as a coin in flight.
class CoinEffect : public GameFlowFixture {
protected:
    CoinEffect() {
        // This balance is the base for the amounts below: 100 is the old amount, and a reward of
        // 123 makes 223.
        gm().gameData->gold = 100;
        coinTemplate = tw->CreateDetached("FlyingCoin");
        coinTemplate->AddComponent<UICoinSpringCoin>();
        counter = tw->CreateGameObject("CoinCounter")->AddComponent<InGameCoinUI>();
        counter->transform().SetPosition({4, 6, 0});
        effect = MakeEffect("baseCoin");
    }

    // The context serves both as the object's name and as the key by which ShowAddCoinEffect picks
    // an effect. The effect gets a raw pointer to the template, which coinTemplate owns.
    AddCoinEffect* MakeEffect(const char* context) {
        engine::GameObject* object = tw->CreateGameObject(context);
        auto* made = object->AddComponent<AddCoinEffect>();
        made->contexId = context;
        made->targetName = "CoinCounter";
        made->projectile = coinTemplate.get();
        made->barrels.emplace_back();
        // The rate has to be high enough for all fifty coins to leave in one step, because the
        // split test counts them after a single step.
        made->SetFireRate(1000);
        return made;
    }

    // The amounts the coins in flight carry, smallest first.
    std::vector<std::uint32_t> Flying() {
        std::vector<UICoinSpringCoin*> coins;
        tw->FindObjectsOfType(coins);
        std::vector<std::uint32_t> nums;
        for (const UICoinSpringCoin* coin : coins)
            nums.push_back(coin->num);
        std::sort(nums.begin(), nums.end());
        return nums;
    }

    std::unique_ptr<engine::GameObject> coinTemplate;
    InGameCoinUI* counter = nullptr;
    AddCoinEffect* effect = nullptr;
};

TEST_F(CoinEffect, AtMostFiftyCoinsFlyTheLastCarryingWhatIsLeft) {
    struct Case {
        std::uint32_t coins;
        std::uint32_t flying;
        std::uint32_t perCoin;
        std::uint32_t last;
    };
    // With 123 coins, 123 / 50 gives 2 each; 49 coins carry 98 and the last carries the remaining
    // 25. With 51, 49 coins carry 1 each and the last carries 2. Below fifty there are as many
    // coins as the reward is worth, and a reward of zero launches none.
    const Case cases[] = {
        {123, 50, 2, 25}, {0, 0, 0, 0}, {1, 1, 1, 1}, {50, 50, 1, 1}, {51, 50, 1, 2},
    };
    tw.Steps(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        effect->coinsToSpawn = c.coins;
        effect->Show();
        tw.Steps(1);
        const std::vector<std::uint32_t> nums = Flying();
        ASSERT_EQ(nums.size(), c.flying);
        EXPECT_EQ(effect->coinsPerunit(), c.perCoin);
        std::uint32_t sum = 0;
        for (std::uint32_t n : nums)
            sum += n;
        EXPECT_EQ(sum, c.coins) << "every coin is carried";
        if (!nums.empty()) {
            const auto carriers = std::count(nums.begin(), nums.end(), c.perCoin);
            // The last coin may carry the same amount as the others, as with 50, so the count is
            // either all of the coins or one fewer.
            EXPECT_GE(carriers, static_cast<long>(c.flying) - 1);
            EXPECT_TRUE(std::find(nums.begin(), nums.end(), c.last) != nums.end());
        }
        // Let them land before the next case.
        for (int i = 0; i < 400 && !Flying().empty(); ++i)
            tw.Step();
        // The limit of 400 steps ends the wait if a coin never lands. Stopping here keeps leftover
        // coins out of the next case's count.
        ASSERT_TRUE(Flying().empty());
    }
}

TEST_F(CoinEffect, ADeferredCounterShowsTheOldAmountAndCountsUpAsCoinsLand) {
    // Deferring comes before the gold is raised, so the counter holds on to 100 instead of showing
    // the stored 223.
    counter->DeferedDisplay();
    gm().gameData->gold = 223; // the level's end paid 123
    tw.Steps(2);
    GameOverUI::ShowAddCoinEffect(123, "baseCoin");
    tw.Step();
    EXPECT_EQ(counter->Shown(), 100u) << "the old amount while the coins fly";
    std::vector<std::uint32_t> shown;
    // This first wait lasts until a coin is in the air. Without it the next loop could end before
    // its first pass and leave no amounts recorded.
    for (int i = 0; i < 400 && !AddCoinEffect::AnyCoinsFlying(tw.world()); ++i)
        tw.Step();
    for (int i = 0; i < 400 && AddCoinEffect::AnyCoinsFlying(tw.world()); ++i) {
        tw.Step();
        shown.push_back(counter->Shown());
    }
    EXPECT_EQ(counter->Shown(), 223u);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "it only counts up";
    // At least one recorded amount must lie strictly between 100 and 223; a single jump to the end
    // would still pass the sorted check.
    EXPECT_GT(std::count_if(shown.begin(), shown.end(),
                            [](std::uint32_t v) { return v > 100 && v < 223; }),
              0)
        << "in steps, not at once";

    // A context without an effect goes to the counter at once; diamonds pass it by.
    GameOverUI::ShowAddCoinEffect(7, "no such effect");
    GameOverUI::ShowAddDiamondEffect(5, "baseCoin");
    // 223 + 7 = 230: the coins are added to the display and the 5 diamonds are not. The stored
    // gold is still 223.
    EXPECT_EQ(counter->Shown(), 230u);
    // 1000 is more than the amount shown, and the unsigned display must neither wrap around nor
    // change.
    counter->SubPivot(1000);
    EXPECT_EQ(counter->Shown(), 230u) << "not below nothing";
    // Ending the deferral drops the 7 that had only been added to the display, so the counter
    // returns to the balance in gameData.
    counter->StopDeferedDisplay();
    EXPECT_EQ(counter->Shown(), 223u) << "the stored amount again";
}

TEST_F(CoinEffect, CoinsWithoutATargetAreLoggedAndCountedByNoCounter) {
    counter->DeferedDisplay();
    // The name is changed after the effect is built, so its coins look for an object that does not
    // exist.
    effect->targetName = "Nowhere";
    tw.Steps(2);
    effect->coinsToSpawn = 3;
    effect->Show();
    tw.Steps(300);
    EXPECT_TRUE(
        tw.log().Contains(engine::LogLevel::Error, "coin spring: target Nowhere not found"));
    // The counter is deferred and would show 103 if the three coins had been credited to it.
    EXPECT_EQ(counter->Shown(), 100u);

    // With no template to copy, Show() has nothing to launch and must report that in the log.
    effect->projectile = nullptr;
    effect->Show();
    tw.Steps(2);
    EXPECT_TRUE(tw.log().Contains(engine::LogLevel::Error, "SpawnProjectile Failed!"));
}

TEST_F(CoinEffect, CountersRegisterWhileTheyLive) {
    ASSERT_EQ(gm().ingameCoinUIs.size(), 1u);
    EXPECT_EQ(gm().ingameCoinUIs[0].get(), counter);
    // The list is checked after a frame has run, by which time the destroyed counter must have
    // left it.
    tw->Destroy(&counter->gameObject());
    tw.Frame();
    EXPECT_TRUE(gm().ingameCoinUIs.empty());
}

} // namespace
} // namespace Vexa::test
