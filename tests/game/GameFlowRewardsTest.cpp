// What a level pays: the coins and diamonds of the claim, the double-coins advert, the loadouts
// picked up, and the save that follows each claim.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>

#include "game/core/Currency.h"
#include "tests/game/GameFlowFixture.h"

namespace Vexa::test {
namespace {

// Checks the path from pickups to saved currency: pickups add to LevelStatistics, the claim turns
// those counters into gold, diamonds and unlocked items, and the save file is read back to confirm
// it. The claim is mostly called directly, which avoids the end window and its frame of delay.
// This limit is where the counters stop, so the overflow cases are built around it.
constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();

using GameFlowRewards = GameFlowFixture;

TEST_F(GameFlowRewards, ClaimPaysStarsTimesTheBonusPlusHalfWithTheCoinBoost) {
    struct Case {
        const char* name;
        std::uint32_t goldBefore;
        std::uint32_t stars;
        std::uint32_t diamonds;
        bool doubleCoins;
        bool coinBoost;
        std::uint32_t goldAfter;
        std::uint32_t diamondAfter;
    };
    // The boost adds half of the undoubled stars: 7 stars with both bonuses give 7 * 2 + 3 = 17,
    // and 9 with the boost alone give 9 + 4 = 13. In the last case twice (kMax / 2 + 10) would
    // wrap to 18 in 32 bits, so the product must saturate before it is added.
    const Case cases[] = {
        {"plain", 100, 7, 2, false, false, 107, 2},
        {"double coins", 100, 7, 2, true, false, 114, 2},
        {"double coins and boost, odd count rounds down", 100, 7, 2, true, true, 117, 2},
        {"boost alone", 0, 9, 0, false, true, 13, 0},
        {"nothing picked", 50, 0, 0, true, true, 50, 0},
        {"gold saturates instead of wrapping", kMax - 3, 7, 1, false, false, kMax, 1},
        {"the doubled count saturates too", 0, kMax / 2 + 10, 0, true, false, kMax, 0},
    };
    StartLevel();
    GameDataModel& data = *gm().gameData;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data.gold = c.goldBefore;
        data.diamond = 0;
        data.doubleCoins = c.doubleCoins;
        // Statistics are shared across cases, so the previous counters are dropped before new ones
        // are set.
        LevelStatistics::Clear();
        LevelStatistics::Instance().stars = c.stars;
        LevelStatistics::Instance().diamonds = c.diamonds;
        gm().levelResult.enableSuperCardCoinBoost = c.coinBoost;

        gm().ClaimLevelRewards();

        EXPECT_EQ(data.gold, c.goldAfter);
        EXPECT_EQ(data.diamond, c.diamondAfter);
        // The claim saves at once, so the rewards survive the app dying on the end screen.
        EXPECT_EQ(SavedData()["gold"], c.goldAfter);
        EXPECT_EQ(SavedData()["diamond"], c.diamondAfter);
    }
    EXPECT_TRUE(tw.log().Contains("[Level Finished with Win] Add FreeGold: 7"));
}

TEST_F(GameFlowRewards, TheDoubleCoinsAdvertPaysTheStarsOnceMoreAndTellsTheEndScreen) {
    StartLevel();
    GameDataModel& data = *gm().gameData;
    LevelStatistics::Instance().stars = 7;
    gm().ShowLevelFinishUI(false, 0);
    // Lets the ordinary claim pay its 7 first, so that what the advert adds can be told apart.
    tw.Frames(2);
    ASSERT_EQ(data.gold, 7u);
    ASSERT_NE(GameOverUI::instance, nullptr);

    gm().ClaimLevelAdRewards();
    EXPECT_EQ(data.gold, 14u);
    EXPECT_TRUE(GameOverUI::instance->AdRewardClaimed);
    EXPECT_EQ(SavedData()["gold"], 14);

    data.doubleCoins = true;
    gm().ClaimLevelAdRewards();
    // The stars are not used up by a claim: 14 + 7 * 2 = 28.
    EXPECT_EQ(data.gold, 28u) << "with double coins the advert pays stars x 2";
}

TEST_F(GameFlowRewards, PickedLoadoutsAreUnlockedOnceAndTheListEmpties) {
    StartLevel();
    const PlayerItem* shield = gm().itemDatabase().GetItemByID("shield_a");
    ASSERT_NE(shield, nullptr);
    gm().OnPlayerPickedLoadout(shield);
    // The same item again must not add a second entry.
    gm().OnPlayerPickedLoadout(shield);
    EXPECT_EQ(gm().levelResult.pickedItems.size(), 1u);
    EXPECT_THROW(
        {
            try {
                gm().OnPlayerPickedLoadout(nullptr);
            } catch (const std::invalid_argument& e) {
                // The inner handler checks the message and rethrows, so that EXPECT_THROW can
                // still check the type.
                EXPECT_STREQ(e.what(), "null item picked");
                throw;
            }
        },
        std::invalid_argument);

    gm().ClaimLevelRewards();
    EXPECT_TRUE(gm().levelResult.pickedItems.empty());
    EXPECT_FALSE(gm().gameData->IsItemLocked("shield_a"));
    // JSON arrays compare in order: the fighter's own item comes first and the new unlock is
    // appended.
    EXPECT_EQ(SavedData()["unlockedItems"], nlohmann::json({"taxi", "shield_a"}));
    EXPECT_TRUE(tw.log().Contains("[Level Finished with Win] Unlocked item: shield_a"));
}

TEST_F(GameFlowRewards, PickupsCountIntoTheLevelStatistics) {
    StartLevel();
    gm().OnPlayerPickedCoins(5);
    // The 5 coins already counted would make this sum wrap to 4.
    gm().OnPlayerPickedCoins(kMax);
    gm().OnPlayerPickedDiamonds(3);
    EXPECT_EQ(LevelStatistics::Instance().stars, kMax) << "saturates";
    EXPECT_EQ(LevelStatistics::Instance().diamonds, 3u);
    EXPECT_TRUE(tw.log().Contains("[stat] add star 5, 0"));
    EXPECT_TRUE(tw.log().Contains("[stat] add diamond  3, 0"));
}

TEST(Currency, SaturatingArithmetic) {
    EXPECT_EQ(SaturatingAdd(1, 2), 3u);
    EXPECT_EQ(SaturatingAdd(kMax, 1), kMax);
    // Reaches the limit exactly, without overflow.
    EXPECT_EQ(SaturatingAdd(kMax - 1, 1), kMax);
    EXPECT_EQ(SaturatingMul(7, 2), 14u);
    // The product is exactly one past the limit and would wrap to 0.
    EXPECT_EQ(SaturatingMul(kMax / 2 + 1, 2), kMax);
    EXPECT_EQ(SaturatingMul(0, kMax), 0u);
}

} // namespace
} // namespace Vexa::test
