// Pickups: collected once by the player's touch into the level statistics (through the game
// manager) and gone afterwards; other touches and a level without a fighter collect nothing;
// sustained contact gathers time that decays without contact.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/combat/CoinReward.h"
#include "game/combat/DiamondReward.h"
#include "game/combat/FighterBase.h"
#include "game/combat/PickUp.h"
#include "game/level/LevelStatistics.h"
#include "tests/game/GameFlowFixture.h"

namespace Vexa {
namespace {

using engine::GameObject;

// Each test places pickups with Place, brings in a Toucher and moves it onto them with MoveTo,
// then reads the outcome from LevelStatistics. Touchers start at (20, 0) or farther out while the
// pickups lie at or near the origin, so no contact happens before the first MoveTo.
class PickUpTest : public test::GameFlowFixture {
protected:
    PickUpTest() {
        engine::Physics2D::Install(tw.world());
        tw->settings().SetLayerName(8, "Player");
        gm();
    }

    // A trigger circle at `at` carrying `T`.
    template <class T> T* Place(const std::string& name, glm::vec2 at) {
        // Built detached so that the trigger flag and the radius are set before the world gets the
        // object. The tests set the fields of `T` after this returns and before the first step.
        auto detached = tw->CreateDetached(name);
        detached->transform().SetPosition({at, 0});
        auto* collider = detached->AddComponent<engine::CircleCollider2D>();
        collider->SetIsTrigger(true);
        collider->SetRadius(0.4f);
        T* t = detached->template AddComponent<T>();
        // Only the ownership moves; the object itself stays where it is, so `t` remains valid.
        tw->Attach(std::move(detached));
        return t;
    }
    // A solid circle tagged `tag`, with a fighter when `fighter`, away from the pickups.
    GameObject* Toucher(const std::string& tag, bool fighter, glm::vec2 at = {20, 0}) {
        auto detached = tw->CreateDetached("Toucher");
        detached->transform().SetPosition({at, 0});
        detached->SetTag(tag);
        // The same layer whatever the tag, so an "Enemy" toucher differs from the player by its
        // tag and not by its layer.
        detached->SetLayer(8);
        auto* collider = detached->AddComponent<engine::CircleCollider2D>();
        // With the pickups' 0.4, a contact needs centres less than about 0.9 apart. Pickups 3
        // apart, like the coin and the diamond below, are never touched together.
        collider->SetRadius(0.5f);
        collider->SetIsTrigger(true);
        if (fighter) {
            auto* f = detached->AddComponent<FighterBase>();
            f->maxHP = 100;
            f->initialHP = 100;
            // Keeps its collider through the invulnerability at its start.
            f->invulnerableAlsoDisableCollider = false;
        }
        return tw->Attach(std::move(detached));
    }
    // Jumps to `at` and runs one step, so a contact there has been handled when this returns.
    // Tests that count contact time have to include this step.
    void MoveTo(GameObject* o, glm::vec2 at) {
        o->transform().SetPosition({at, 0});
        tw.Step();
    }
};

TEST_F(PickUpTest, ThePlayersTouchCollectsEachPickupOnceIntoTheLevelStatistics) {
    StartLevel();
    auto* coin = Place<CoinReward>("Coin", {0, 0});
    coin->value = 3;
    auto* diamond = Place<DiamondReward>("Diamond", {0, 3});
    diamond->value = 2;
    // Collected pickups are destroyed, which leaves `coin` and `diamond` dangling; the refs read
    // null instead and can still be checked.
    const engine::Ref<GameObject> coinObject(&coin->gameObject());
    const engine::Ref<GameObject> diamondObject(&diamond->gameObject());
    GameObject* player = Toucher("Player", true);
    tw.Step();

    MoveTo(player, {0, 0});
    EXPECT_TRUE(tw.log().Contains("[pickupdbg] triiger enter Coin Toucher"));
    EXPECT_EQ(LevelStatistics::Instance().stars, 3u);
    MoveTo(player, {0, 3});
    // One more step in the same place: a touch that paid on every step would raise the diamonds
    // above 2.
    tw.Step();
    EXPECT_EQ(LevelStatistics::Instance().stars, 3u) << "the coin paid once";
    EXPECT_EQ(LevelStatistics::Instance().diamonds, 2u);
    EXPECT_EQ(coinObject.get(), nullptr);
    EXPECT_EQ(diamondObject.get(), nullptr);
}

TEST_F(PickUpTest, OnlyThePlayersFighterCollects) {
    struct Case {
        const char* tag;
        bool fighter;
        bool playerElsewhere;
    };
    // Another fighter's touch while the player flies elsewhere; the player's own object
    // without a fighter (no fighter in the scene).
    for (const Case c : {Case{"Enemy", true, true}, Case{"Player", false, false}}) {
        SCOPED_TRACE(c.tag);
        StartLevel();
        auto* coin = Place<CoinReward>("Coin", {0, 0});
        coin->value = 5;
        const engine::Ref<GameObject> coinObject(&coin->gameObject());
        GameObject* player = c.playerElsewhere ? Toucher("Player", true, {40, 0}) : nullptr;
        GameObject* toucher = Toucher(c.tag, c.fighter);
        tw.Step();
        MoveTo(toucher, {0, 0});
        tw.Step();
        EXPECT_TRUE(tw.log().Contains("[pickupdbg] triiger enter Coin Toucher"));
        EXPECT_EQ(LevelStatistics::Instance().stars, 0u);
        // Stops the test here if the coin is gone, because the next line reads it through the raw
        // pointer.
        ASSERT_NE(coinObject.get(), nullptr) << "still there";
        EXPECT_FALSE(coin->isDead);
        // Both touchers must go before the next case, which needs a scene without a fighter; a
        // player left over at (40, 0) would change what it tests.
        tw->DestroyImmediate(toucher);
        if (player)
            tw->DestroyImmediate(player);
        tw->DestroyImmediate(coinObject.get());
    }
}

TEST_F(PickUpTest, SustainedContactCollectsAfterItsTimeAndGatheredTimeDecaysWithoutContact) {
    StartLevel();
    auto* coin = Place<CoinReward>("Coin", {0, 0});
    coin->value = 1;
    coin->pickUpTakeTime = true;
    coin->pickUpTime = 2;
    const engine::Ref<GameObject> coinObject(&coin->gameObject());
    GameObject* player = Toucher("Player", true);
    tw.Step();

    MoveTo(player, {0, 0});
    // MoveTo has already run one step, so this makes 50 steps of 0.02 s.
    tw.Steps(49); // 1 s of contact
    EXPECT_NEAR(coin->CurrentPickupTime(), 1.0f, 1e-3f);
    MoveTo(player, {20, 0});
    // Again 50 steps with the one in MoveTo. One second away costs 0.2 s, so time decays at a
    // fifth of the rate at which it gathers: 1.0 becomes 0.8.
    tw.Steps(49); // 1 s away
    EXPECT_NEAR(coin->CurrentPickupTime(), 0.8f, 0.01f);
    EXPECT_EQ(LevelStatistics::Instance().stars, 0u);

    MoveTo(player, {0, 0});
    // With MoveTo's step, 59 steps add 1.18 s to the 0.8 s left over, just short of the 2 s
    // needed. The two steps after the check reach 2.02 s; a single one would end at 2.00 s, where
    // rounding decides.
    tw.Steps(58);
    EXPECT_EQ(LevelStatistics::Instance().stars, 0u) << "1.98 s gathered";
    tw.Steps(2);
    EXPECT_EQ(LevelStatistics::Instance().stars, 1u);
    EXPECT_TRUE(tw.log().Contains("[pickupdbg] onpicked"));
    EXPECT_EQ(coinObject.get(), nullptr);
}

TEST_F(PickUpTest, WithoutTimeToGatherSustainedContactCollectsAtOnce) {
    StartLevel();
    auto* coin = Place<CoinReward>("Coin", {0, 0});
    coin->value = 2;
    // `pickUpTime` keeps its default, and the single step inside MoveTo must be enough to collect.
    coin->pickUpTakeTime = true;
    GameObject* player = Toucher("Player", true);
    tw.Step();
    MoveTo(player, {0, 0});
    EXPECT_EQ(LevelStatistics::Instance().stars, 2u);
}

} // namespace
} // namespace Vexa
