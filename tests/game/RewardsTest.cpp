// Kill rewards: coin values broken into pieces, the power-up roll and its pity bonus, the kill's
// payout (drops, score, nothing for an object that merely left), the pull of attractors and the
// magnet, and the level's end paying into the save exactly what the statistics counted.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/buffs/BuffContainer.h"
#include "game/buffs/PlayerCoinAttatractor.h"
#include "game/buffs/PlayerWeaponBoost.h"
#include "game/combat/CoinReward.h"
#include "game/combat/FighterBase.h"
#include "game/core/RunSummary.h"
#include "game/level/LevelStatistics.h"
#include "game/persistence/GameDataModel.h"
#include "game/rewards/BuffPickUp.h"
#include "game/rewards/CoinRewarder.h"
#include "game/rewards/FireUpgradePickup.h"
#include "game/rewards/GlobalKillrewardModifier.h"
#include "game/rewards/HealPickUp.h"
#include "game/rewards/KillRewards.h"
#include "game/rewards/PickupAttaractor.h"
#include "game/rewards/PickupHint.h"
#include "game/rewards/PlayerPickupAttaractor.h"
#include "game/rewards/RandomPick.h"
#include "game/rewards/WeaponUpgradePickUp.h"
#include "game/weapons/WeaponBase.h"
#include "tests/game/GameFlowFixture.h"
#include "tests/support/TestFighter.h"

namespace Vexa {
namespace {

using engine::GameObject;

// ---- Breaking a coin value ---------------------------------------------------------------------

// Pieces of 10, 5 and 1, each bursting with the given chance.
std::vector<CoinDef> Bank(float tenBursts = 0, float fiveBursts = 0, float unitBursts = 0) {
    // Listed from the largest value to the smallest. CountsOf reads the pieces by these positions,
    // so a change of order here has to be made there too.
    return {CoinDef{nullptr, 10, tenBursts}, CoinDef{nullptr, 5, fiveBursts},
            CoinDef{nullptr, 1, unitBursts}};
}

struct Counts {
    int tens, fives, units;
};

// Looks the pieces up by position, so the bank needs at least three entries in the order that Bank
// gives them.
Counts CountsOf(const CoinPack& pack, const std::vector<CoinDef>& bank) {
    return {pack.CountOf(bank[0]), pack.CountOf(bank[1]), pack.CountOf(bank[2])};
}

// Five units are set aside first and only the rest is broken greedily. For 20 that leaves 15,
// which is one ten and one five, so the result is 1, 1 and 5. For 27 it leaves 22, two tens and
// two units, which makes seven units in all. Values up to 5 come out as units alone.
TEST(CoinRewarder, BreaksAValueIntoFiveUnitsAndTheLargestPiecesThatFit) {
    struct Case {
        int value;
        Counts expected;
    };
    const std::vector<CoinDef> bank = Bank();
    for (const Case c : {
             // Zero and negative values give an empty pack, which is why the total below is
             // compared with the value clamped at 0.
             Case{0, {0, 0, 0}},
             Case{-4, {0, 0, 0}},
             Case{3, {0, 0, 3}},
             Case{5, {0, 0, 5}},
             Case{20, {1, 1, 5}},
             Case{27, {2, 0, 7}},
             // INT_MAX − 5 = 214748364 tens and 2 left over.
             Case{INT_MAX, {214748364, 0, 7}},
         }) {
        SCOPED_TRACE(c.value);
        // With every burst chance at 0 the expected counts don't depend on this seed.
        engine::RandomGenerator random(1);
        const CoinPack pack = CoinRewarder(c.value, &bank).GetCoinsReadyToSpawn(random);
        const Counts got = CountsOf(pack, bank);
        EXPECT_EQ(got.tens, c.expected.tens);
        EXPECT_EQ(got.fives, c.expected.fives);
        EXPECT_EQ(got.units, c.expected.units);
        EXPECT_EQ(pack.TotalValue(), std::max(c.value, 0)) << "the pieces add up to the value";
    }
}

TEST(CoinRewarder, BurstingPiecesBreakIntoSmallerOnesAndKeepTheValue) {
    // Every ten bursts into two fives; units never burst, whatever their chance.
    const std::vector<CoinDef> bank = Bank(1, 0, 1);
    engine::RandomGenerator random(3);
    // 35 sets five units aside and leaves 30, three tens. Each bursts into two fives, giving six,
    // and the fives stay whole because their own chance is 0.
    const CoinPack pack = CoinRewarder(35, &bank).GetCoinsReadyToSpawn(random);
    const Counts got = CountsOf(pack, bank);
    EXPECT_EQ(got.tens, 0);
    EXPECT_EQ(got.fives, 6);
    EXPECT_EQ(got.units, 5);
    EXPECT_EQ(pack.TotalValue(), 35);

    // With a chance in between the split varies with the draws but never the total.
    const std::vector<CoinDef> some = Bank(0.5f, 0.5f);
    for (std::uint64_t seed = 0; seed < 20; ++seed) {
        engine::RandomGenerator draws(seed);
        EXPECT_EQ(CoinRewarder(1234, &some).GetCoinsReadyToSpawn(draws).TotalValue(), 1234);
    }
}

TEST(CoinRewarder, NeedsAListAndGuardsBanksThatCannotBreakEverything) {
    // The inner catch checks the message and rethrows, so that EXPECT_THROW can still check the
    // type.
    EXPECT_THROW(
        {
            try {
                CoinRewarder(5, nullptr);
            } catch (const std::invalid_argument& e) {
                EXPECT_STREQ(e.what(), "coinDefs");
                throw;
            }
        },
        std::invalid_argument);
    // No unit coin: what the tens cannot take is left over; a worthless kind divides nothing.
    const std::vector<CoinDef> tensOnly = {CoinDef{nullptr, 0, 0}, CoinDef{nullptr, 10, 0}};
    engine::RandomGenerator random(1);
    // Two tens fit into 27 and the remaining 7 has no piece to go to. The kind worth 0 has to be
    // passed over, since dividing by its value would be undefined.
    const CoinPack pack = CoinRewarder(27, &tensOnly).GetCoinsReadyToSpawn(random);
    EXPECT_EQ(pack.CountOf(tensOnly[1]), 2);
    EXPECT_EQ(pack.CountOf(tensOnly[0]), 0);
}

// ---- The weighted pick -------------------------------------------------------------------------

TEST(RandomPick, TakesTheFirstItemWhoseRunningWeightReachesTheDraw) {
    // Zero and negative weights count as nothing, so the total is 4 and the running weight is 2 at
    // index 1, 3 at index 3 and 4 at index 4. A draw of 0.5 asks for 2 and still gets index 1,
    // while 0.51 asks for 2.04 and moves on to index 3.
    const std::vector<float> weights = {0, 2, -1, 1, 1};
    const auto weight = [](float w) { return w; };
    struct Case {
        float r;
        int index;
    };
    // A draw of 0 must not land on the weightless first item, and a draw above 1 falls back to the
    // last item that has weight.
    for (const Case c : {Case{0, 1}, Case{0.5f, 1}, Case{0.51f, 3}, Case{0.75f, 3}, Case{0.76f, 4},
                         Case{1, 4}, Case{1.5f, 4}}) {
        SCOPED_TRACE(c.r);
        const float* picked = RandomPick<float>(weights, weight, c.r);
        ASSERT_NE(picked, nullptr);
        // The pick points into the list it was given, so subtracting the start gives the index. It
        // is valid only as long as that list lives.
        EXPECT_EQ(picked - weights.data(), c.index);
    }
    const std::vector<float> none = {0, -2};
    EXPECT_EQ(RandomPick<float>(none, weight, 0.5f), nullptr);
    // The list is a temporary, which is fine here only because the expected result is null and is
    // not followed.
    EXPECT_EQ(RandomPick<float>(std::vector<float>{}, weight, 0.5f), nullptr);
}

// ---- Kills, drops and attractors in a level ----------------------------------------------------

class RewardsTest : public test::GameFlowFixture {
protected:
    RewardsTest() {
        engine::Physics2D::Install(tw.world());
        // The names belong to the layer numbers used in this fixture: CoinTemplate puts its coins
        // on layer 9.
        tw->settings().SetLayerName(8, "Player");
        tw->settings().SetLayerName(9, "PickUp");
        coinTemplate = CoinTemplate("Coin", 1);
        fiveTemplate = CoinTemplate("Coin5", 5);
        // The bank has no tens, so 5 is the largest piece in all the level tests. It holds raw
        // pointers to the templates, which the fixture has to keep alive.
        coins.coinDefs = {CoinDef{fiveTemplate.get(), 5, 0}, CoinDef{coinTemplate.get(), 1, 0}};
        powerUpTemplate = tw->CreateDetached("PowerUp");
        otherPowerUpTemplate = tw->CreateDetached("OtherPowerUp");
        gm().defaultCoinBank = &coins;
        // Drops stay where the kill was, so a touch there collects them all.
        gm().coinPopSpeedMax = 0;
    }

    std::unique_ptr<GameObject> CoinTemplate(const std::string& name, int value) {
        // Detached, so the template itself is not an object of the scene. CountNamed("Coin5")
        // would otherwise count it along with its copies.
        auto coin = tw->CreateDetached(name);
        coin->SetLayer(9);
        auto* collider = coin->AddComponent<engine::CircleCollider2D>();
        collider->SetIsTrigger(true);
        collider->SetRadius(0.2f);
        coin->AddComponent<engine::Rigidbody2D>();
        auto* reward = coin->AddComponent<CoinReward>();
        reward->value = value;
        reward->canbeAttaracted = true;
        reward->attarctForcaScale = 1;
        return coin;
    }
    // The drop luck of the level, watching the first power-up.
    GlobalKillrewardModifier* Modifier() {
        // The tests reach this object through static calls of GlobalKillrewardModifier. Before it
        // exists those calls take the path without drop luck.
        auto* modifier = tw->CreateGameObject("DropLuck")->AddComponent<GlobalKillrewardModifier>();
        modifier->monitingBuff = powerUpTemplate.get();
        return modifier;
    }
    // The player's fighter, with a buff container, away from everything.
    GameObject* Player(glm::vec2 at = {20, 0}) {
        GameObject& fighter = test::AttachTestFighter(tw.world(), at)->gameObject();
        // StackFireRateBoost looks this container up on the player and uses it without a null
        // check.
        fighter.AddComponent<BuffContainer>();
        return &fighter;
    }
    // A carrier worth `coinValue` and `score`, with the given power-up candidates.
    KillRewards* Carrier(int coinValue, int score, std::vector<ObjectBankNode> candidates = {}) {
        // Built detached so that the coins, score and normalized candidates are all set before the
        // carrier enters the world. The step after Attach lets it make its first roll, and callers
        // read SelectedBuff straight after this method returns.
        auto detached = tw->CreateDetached("Carrier");
        detached->AddComponent<GamePlayObjectBase>();
        auto* rewards = detached->AddComponent<KillRewards>();
        rewards->coins = static_cast<float>(coinValue);
        rewards->score = score;
        rewards->buffs = std::move(candidates);
        ObjectBankNode::Normalize(rewards->buffs);
        tw->Attach(std::move(detached));
        tw.Step();
        return rewards;
    }
    // A null object is a valid candidate: it stands for the outcome where no power-up drops.
    static ObjectBankNode Node(GameObject* object, float weight) {
        ObjectBankNode node;
        node.gameObject = object;
        node.weight = weight;
        return node;
    }
    // Objects of the scene named `name` (copies are "<name>(Clone)").
    int CountNamed(const std::string& name) {
        // Names are matched by their beginning, so the opening bracket in "Coin(" matters: plain
        // "Coin" would count the copies of "Coin5" as well. Objects already marked for destruction
        // are left out, even though they may still be in the scene.
        std::vector<engine::Transform*> all;
        tw->FindObjectsOfType(all);
        int n = 0;
        for (const engine::Transform* t : all)
            if (t->gameObject().name().starts_with(name) && !t->gameObject().isPendingDestroy())
                ++n;
        return n;
    }
    // Stacks add to those the player already has under the same id and slot, so calls with 9 and
    // then 1 make ten. A clone is handed over because the boost here is a local.
    void StackFireRateBoost(GameObject& player, int stacks) {
        PlayerWeaponBoost boost;
        boost.id = "firerate_boost";
        boost.slot = "firerate";
        boost.permanent = true;
        boost.stacks = stacks;
        BuffContainer::GetBuffContainer(&player)->AddBuff(boost.Clone());
    }

    CoinBank coins;
    std::unique_ptr<GameObject> coinTemplate;
    std::unique_ptr<GameObject> fiveTemplate;
    std::unique_ptr<GameObject> powerUpTemplate;
    std::unique_ptr<GameObject> otherPowerUpTemplate;
};

TEST_F(RewardsTest, TheMonitoredPowerUpGainsWeightWithEveryMissUntilTheBoostIsFull) {
    StartLevel();
    // Without drop luck in the level every candidate weighs 1.
    EXPECT_FLOAT_EQ(GlobalKillrewardModifier::GetModifiedDroprate(powerUpTemplate.get(), 7), 1);
    EXPECT_TRUE(tw.log().Contains("GlobalKillreward is null"));

    // Created only now, since the checks above need a level without one.
    GlobalKillrewardModifier* modifier = Modifier();
    GameObject* player = Player();
    const std::vector<ObjectBankNode> candidates = {Node(nullptr, 4),
                                                    Node(powerUpTemplate.get(), 1)};
    for (int i = 0; i < 20; ++i)
        GlobalKillrewardModifier::OnLoadoutDropped(candidates, nullptr);
    // Each miss adds 0.1 to the weight, so 20 misses turn a weight of 1 into 3. The other power-up
    // keeps its 1.5, as the bonus goes to the monitored one alone.
    EXPECT_EQ(modifier->MissedCount(), 20);
    EXPECT_FLOAT_EQ(GlobalKillrewardModifier::GetModifiedDroprate(powerUpTemplate.get(), 1), 3);
    EXPECT_FLOAT_EQ(GlobalKillrewardModifier::GetModifiedDroprate(otherPowerUpTemplate.get(), 1.5f),
                    1.5f);
    // Rolls among candidates that lack the monitored power-up are not misses.
    GlobalKillrewardModifier::OnLoadoutDropped(std::vector{Node(nullptr, 1)}, nullptr);
    EXPECT_EQ(modifier->MissedCount(), 20);
    // Dropping the monitored power-up ends the run of misses, so the bonus starts again from
    // nothing.
    GlobalKillrewardModifier::OnLoadoutDropped(candidates, powerUpTemplate.get());
    EXPECT_EQ(modifier->MissedCount(), 0);
    EXPECT_TRUE(tw.log().Contains("get powerup, count = 0"));

    // Nine stacks still drop it; ten stop it, and misses are no longer counted.
    StackFireRateBoost(*player, 9);
    EXPECT_TRUE(GlobalKillrewardModifier::WillDropMonitingObject());
    StackFireRateBoost(*player, 1);
    EXPECT_FALSE(GlobalKillrewardModifier::WillDropMonitingObject());
    // A full boost gives 0 whatever base weight is passed in, so the power-up can't be picked.
    EXPECT_FLOAT_EQ(GlobalKillrewardModifier::GetModifiedDroprate(powerUpTemplate.get(), 1), 0);
    GlobalKillrewardModifier::OnLoadoutDropped(candidates, nullptr);
    EXPECT_EQ(modifier->MissedCount(), 0);

    // A new level forgets the misses.
    player->GetComponent<BuffContainer>()->RemoveBuff(
        player->GetComponent<BuffContainer>()->FindBuff("firerate_boost", "firerate"));
    // With the boost removed the power-up can drop again, so this miss counts once more.
    GlobalKillrewardModifier::OnLoadoutDropped(candidates, nullptr);
    EXPECT_EQ(modifier->MissedCount(), 1);
    // The modifier object is the same one as before; only its count starts over.
    StartLevel();
    EXPECT_EQ(modifier->MissedCount(), 0);
}

TEST_F(RewardsTest, UnderAFixedSeedAPowerUpOfNoWeightComesOnlyFromThePityBonus) {
    StartLevel();
    GlobalKillrewardModifier* modifier = Modifier();
    Player();
    // Seeds the world's generator, which the rolls draw from, so the sequence of drops is
    // repeatable.
    tw->random().Seed(42);
    // The monitored power-up weighs nothing until rolls have missed it.
    KillRewards* rewards = Carrier(0, 0, {Node(nullptr, 1), Node(powerUpTemplate.get(), 0)});
    int drops = 0;
    for (int roll = 0; roll < 200; ++roll) {
        // Read before each roll rather than assumed to be 0, because the carrier may already have
        // rolled while it was being set up.
        const int missedBefore = modifier->MissedCount();
        rewards->InitialBuffDrop();
        if (rewards->SelectedBuff() == powerUpTemplate.get()) {
            ++drops;
            // At a count of 0 the power-up weighs 0 and can't be picked. So a drop resets the
            // count, the next roll is bound to miss, and two drops can never follow each other
            // directly.
            EXPECT_GT(missedBefore, 0) << "roll " << roll;
            EXPECT_EQ(modifier->MissedCount(), 0);
        } else {
            EXPECT_EQ(rewards->SelectedBuff(), nullptr);
            EXPECT_EQ(modifier->MissedCount(), missedBefore + 1);
        }
    }
    EXPECT_GT(drops, 0);
    // The pity bonus grows slowly: a weight of 1 takes ten misses, so drops stay rare.
    EXPECT_LT(drops, 60);
}

TEST_F(RewardsTest, AKillDropsItsPowerUpAndCoinsAndScoresOnceButLeavingPaysNothing) {
    StartLevel();
    Modifier();
    Player();
    // The power-up shows a hint on its carrier until the carrier dies.
    auto hint = tw->CreateDetached("Hint");
    // The hint has to be on the template before the carrier is made, because the carrier's first
    // roll already shows it.
    powerUpTemplate->AddComponent<PickupHint>()->hintPrefab = hint.get();
    // The only candidate with weight, so the roll is certain to select it.
    KillRewards* killed = Carrier(17, 10, {Node(powerUpTemplate.get(), 1)});
    ASSERT_EQ(killed->SelectedBuff(), powerUpTemplate.get());
    ASSERT_NE(killed->HintObject(), nullptr);
    EXPECT_EQ(&killed->HintObject()->transform().parent()->gameObject(), &killed->gameObject());

    killed->gameObject().transform().SetPosition({1, 2, 0});
    // Death is reported to the carrier's base object and reaches KillRewards from there. The hint
    // is gone at once, while the drops are counted after a step.
    killed->GetComponent<GamePlayObjectBase>()->Dead(DeadCause::killed);
    EXPECT_EQ(killed->HintObject(), nullptr);
    tw.Step();
    EXPECT_EQ(CountNamed("PowerUp("), 1);
    // 17: five units, then 12 as two fives and two units.
    EXPECT_EQ(CountNamed("Coin5"), 2);
    EXPECT_EQ(CountNamed("Coin("), 7);
    EXPECT_EQ(LevelStatistics::Instance().baseScore, 10);
    EXPECT_TRUE(tw.log().Contains("combo: 0, score 10 => 10"));

    // Called directly to repeat the death. The carrier is already marked as handled, so it logs
    // the warning and pays nothing.
    killed->OnDead(DeadCause::killed);
    EXPECT_TRUE(tw.log().Contains("reenter warning!!"));
    EXPECT_EQ(LevelStatistics::Instance().baseScore, 10) << "paid once";
    // Back from a pool it is a new carrier: it pays again and shows its new roll.
    killed->OnPooled();
    killed->OnUnpooled();
    // Leaving the pool clears the handled mark. Without that the reused carrier would never pay
    // again.
    EXPECT_FALSE(killed->IsHandled());
    EXPECT_NE(killed->HintObject(), nullptr);
    // Ends the second life by a cause that pays nothing, so the totals at the end of the test
    // still come from the first kill alone.
    killed->OnDead(DeadCause::endOfLife);

    // Worth much more than the first carrier, so any payout for leaving would show in the coin
    // count or in the score.
    KillRewards* left = Carrier(50, 99, {Node(powerUpTemplate.get(), 1)});
    ASSERT_NE(left->HintObject(), nullptr);
    left->GetComponent<GamePlayObjectBase>()->Dead(DeadCause::endOfLife);
    tw.Step();
    EXPECT_EQ(left->HintObject(), nullptr);
    // All three totals are unchanged from the first kill.
    EXPECT_EQ(CountNamed("PowerUp("), 1);
    EXPECT_EQ(CountNamed("Coin("), 7);
    EXPECT_EQ(LevelStatistics::Instance().baseScore, 10);
}

TEST_F(RewardsTest, TheFightersMagnetPullsAttractablePickupsOnlyWhileTheBuffIsOn) {
    StartLevel();
    GameObject* player = Player({0, 0});
    auto* magnet = player->AddComponent<PlayerPickupAttaractor>();
    magnet->radius = 5;
    magnet->forceMin = 5;
    magnet->forceMax = 20;
    // Three coins that differ in one respect each: this one lies at distance 3, inside the radius
    // of 5, the next is just as near but not attractable, and the last is attractable but 7 away.
    GameObject* pulled = tw->Instantiate(*coinTemplate, {3, 0, 0}, glm::quat{1, 0, 0, 0});
    GameObject* stubborn = tw->Instantiate(*coinTemplate, {0, 3, 0}, glm::quat{1, 0, 0, 0});
    stubborn->GetComponent<CoinReward>()->canbeAttaracted = false;
    GameObject* far = tw->Instantiate(*coinTemplate, {7, 0, 0}, glm::quat{1, 0, 0, 0});

    tw.Steps(10);
    // The magnet component alone does nothing; its strength comes from a buff in the player's
    // container.
    EXPECT_FLOAT_EQ(magnet->MagnetValue(), 0);
    EXPECT_FLOAT_EQ(pulled->transform().position().x, 3) << "no magnet, no pull";

    PlayerCoinAttatractor buff;
    buff.lifeSpan = 30;
    player->GetComponent<BuffContainer>()->AddBuff(buff.Clone());
    tw.Steps(10);
    EXPECT_FLOAT_EQ(magnet->MagnetValue(), 1);
    EXPECT_LT(pulled->transform().position().x, 2.9f);
    // Coin and fighter both lie on the x axis, so a pull along the line between them must leave y
    // at 0.
    EXPECT_NEAR(pulled->transform().position().y, 0, 1e-4f) << "straight at the fighter";
    EXPECT_FLOAT_EQ(stubborn->transform().position().y, 3);
    EXPECT_FLOAT_EQ(far->transform().position().x, 7) << "beyond the radius";

    // The pulled coin reaches the fighter and is taken by touch.
    tw.Steps(100);
    // Exactly one star, from the pulled coin of value 1. The other two coins never arrive.
    EXPECT_EQ(LevelStatistics::Instance().stars, 1u);
}

TEST_F(RewardsTest, ASceneAttractorCollectsWhatReachesItForThePlayerOrOnlyRemovesIt) {
    StartLevel();
    // Far from the coin and the attractor, so the player can't collect by touch and whatever is
    // counted came through the attractor.
    Player({20, 0});
    for (const bool doNotTriggerPick : {false, true}) {
        SCOPED_TRACE(doNotTriggerPick);
        // The statistics live on across both passes, so the 5 from the first would otherwise still
        // be there in the second.
        LevelStatistics::Instance().stars = 0;
        auto* attractor = tw->CreateGameObject("Vortex")->AddComponent<PickupAttaractor>();
        attractor->radius = 4;
        attractor->forceMin = 10;
        attractor->forceMax = 40;
        // Well below the pull radius: the coin starts 2 away, is drawn in, and is taken once it
        // comes this close.
        attractor->pickupRadius = 0.3f;
        attractor->DoNotTriggerPick = doNotTriggerPick;
        // The coin is destroyed during the steps. The Ref then reads as null, where a plain
        // pointer would dangle.
        const engine::Ref<GameObject> coin =
            tw->Instantiate(*fiveTemplate, {2, 0, 0}, glm::quat{1, 0, 0, 0});
        tw.Steps(150);
        EXPECT_EQ(coin.get(), nullptr) << "drawn in and taken";
        EXPECT_EQ(LevelStatistics::Instance().stars, doNotTriggerPick ? 0u : 5u);
        // Takes the attractor out before the next pass, so that only one with the setting under
        // test acts on the new coin.
        tw->DestroyImmediate(&attractor->gameObject());
    }
}

TEST_F(RewardsTest, WhatTheLevelsEndSavesIsWhatTheStatisticsCountedFromTheDrops) {
    StartLevel();
    GameObject* player = Player();
    // 23 drops as five units, then 18 as three fives and three units: eleven pieces. Their sum has
    // to survive the way through pickup, statistics and save.
    KillRewards* carrier = Carrier(23, 5);
    carrier->GetComponent<GamePlayObjectBase>()->Dead(DeadCause::killed);
    tw.Step();
    // Moved only after the drops exist. The player then stands where the carrier died and touches
    // all the pieces.
    player->transform().SetPosition({0, 0, 0});
    tw.Steps(2);
    const std::uint32_t counted = LevelStatistics::Instance().stars;
    // Guards the comparisons below: they would also hold if nothing had been collected and
    // everything were 0.
    EXPECT_EQ(counted, 23u);

    gm().ShowLevelFinishUI(false, 0);
    tw.Frame();
    tw.Frame();
    // The save starts without gold, so its total equals what this one level earned.
    EXPECT_EQ(SavedData()["gold"], counted);
    const RunSummary summary = RunSummary::Collect();
    EXPECT_EQ(summary.goldEarned, counted);
    EXPECT_EQ(summary.gold, SavedData()["gold"].get<std::uint32_t>());
    EXPECT_EQ(summary.diamondsEarned, 0u);
}

TEST_F(RewardsTest, EachPickupKindAppliesItsEffectToThePlayerThatTookIt) {
    StartLevel();
    GameObject* player = Player();
    auto* fighter = player->GetComponent<FighterBase>();
    fighter->maxHP = 200;
    GameObject* gun = tw->CreateGameObject("Gun");
    // The gun hangs below the player, which is how the fire upgrade further down comes to reach
    // its weapon.
    gun->transform().SetParent(&player->transform());
    auto* weapon = gun->AddComponent<WeaponBase>();
    weapon->SetFireRate(10);
    tw.Step();
    // Raising maxHP to 200 leaves the current health at 100, which gives the heals room to show
    // before the maximum would cut them off.
    ASSERT_FLOAT_EQ(fighter->Hp(), 100);
    gm().healBuffUpgradeBoost = {1, 1.5f};
    // Level 7 lies beyond the two entries of the boost list, so the last entry, 1.5, applies.
    gm().gameData->SetPrincipleBuffLevel("heal", 7);

    // A quarter of 200, times the boost of the highest upgrade level the list has.
    auto* heal = tw->CreateGameObject("Heal")->AddComponent<HealPickUp>();
    heal->hpRestore = 0.25f;
    heal->Collect(player);
    // 0.25 of 200 is 50, times 1.5 is 75, on top of 100.
    EXPECT_FLOAT_EQ(fighter->Hp(), 175);
    auto* plainHeal = tw->CreateGameObject("PlainHeal")->AddComponent<HealPickUp>();
    plainHeal->hpRestore = 0.05f;
    plainHeal->applyHealBuffUpgrade = false;
    plainHeal->Collect(player);
    // 0.05 of 200 is 10. With the upgrade applied it would be 15 and the result 190.
    EXPECT_FLOAT_EQ(fighter->Hp(), 185);

    auto* hull = tw->CreateGameObject("Hull")->AddComponent<WeaponUpgradePickUp>();
    hull->level = 10;
    hull->Collect(player);
    // This pickup adds its level as health: 10 on top of 185.
    EXPECT_FLOAT_EQ(fighter->Hp(), 195);

    // The base rate rises; a fire-rate buff active meanwhile is not baked into it.
    StackFireRateBoost(*player, 5);
    auto* fire = tw->CreateGameObject("Fire")->AddComponent<FireUpgradePickup>();
    fire->level = 2;
    fire->Collect(player);
    // The base rate of 10 plus level 2. Were the raise computed from the buffed rate, the five
    // stacks would become permanent and the result would be above 12.
    EXPECT_FLOAT_EQ(weapon->_firerate, 12);

    PlayerCoinAttatractor magnet;
    magnet.lifeSpan = 5;
    auto* power = tw->CreateGameObject("Magnet")->AddComponent<BuffPickUp>();
    // Points at the local above, so the pickup has to be collected while that local is alive.
    power->buff = &magnet;
    power->Collect(player);
    EXPECT_NE(player->GetComponent<BuffContainer>()->FindBuff("player_coin_attaractor", "magnet"),
              nullptr);
    // A pickup without a buff must log the case and leave the player as it was, rather than follow
    // a null pointer.
    tw->CreateGameObject("Empty")->AddComponent<BuffPickUp>()->Collect(player);
    EXPECT_TRUE(tw.log().Contains("Empty buff emptyr"));
}

TEST_F(RewardsTest, UnderTheMagnetCardAMagnetPowerUpTurnsIntoTheBackupOne) {
    StartLevel();
    auto backup = tw->CreateDetached("Backup");
    // The game manager holds only a raw pointer, so the local has to outlive the steps that copy
    // it.
    gm().backupBuff = backup.get();
    PlayerCoinAttatractor magnet;
    PlayerWeaponBoost boost;
    boost.id = "firerate_boost";
    boost.slot = "firerate";
    struct Case {
        SuperCardType card;
        BuffObj* buff;
        bool replaced;
    };
    // Replacement needs both the card and a buff in the magnet slot. The second case takes away
    // the card and the third the slot.
    for (const Case c : {Case{SuperCardType::SC_Magnet, &magnet, true},
                         Case{SuperCardType::SC_Empty, &magnet, false},
                         Case{SuperCardType::SC_Magnet, &boost, false}}) {
        SCOPED_TRACE(c.buff->slot + " " + std::to_string(static_cast<int>(c.card)));
        gm().gameData->currentSuperCardType = c.card;
        // Backups made by earlier cases stay in the scene, so each case checks the increase and
        // not the total.
        const int backupsBefore = CountNamed("Backup(");
        auto* power = tw->CreateGameObject("Power")->AddComponent<BuffPickUp>();
        // Set before the first step, since the decision to replace the pickup is made during that
        // step.
        power->buff = c.buff;
        const engine::Ref<GameObject> object(&power->gameObject());
        tw.Step();
        EXPECT_EQ(object.get() == nullptr, c.replaced);
        EXPECT_EQ(CountNamed("Backup(") - backupsBefore, c.replaced ? 1 : 0);
        // A pickup that was not replaced is removed here, so that it isn't left over for the next
        // case.
        if (object)
            tw->DestroyImmediate(object.get());
    }
}

} // namespace
} // namespace Vexa
