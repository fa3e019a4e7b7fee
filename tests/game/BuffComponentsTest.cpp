// The components around buffs: the trigger that applies them, the animator that follows the
// movement speed, the pickups released by the "initialfire" upgrade and the timed marker.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/buffs/AnimatorAffecteByBuff.h"
#include "game/buffs/ApplyBuffWhenCollide.h"
#include "game/buffs/BuffBase.h"
#include "game/buffs/BuffContainer.h"
#include "game/buffs/InitialFireRateBuff.h"
#include "game/buffs/MoveSpeedModifierBuff.h"
#include "game/core/GameManager.h"
#include "game/persistence/GameDataModel.h"
#include "tests/support/TestWorld.h"

namespace Vexa::test {

namespace {

// Every released pickup notes itself.
class BuffTestPickup : public engine::Behaviour {
    ENGINE_OBJECT(BuffTestPickup)
public:
    // The list is static and so outlives a single test; the fixture's destructor empties it, and
    // the death test also clears it before each case.
    static std::vector<engine::Ref<BuffTestPickup>>& Released() {
        static std::vector<engine::Ref<BuffTestPickup>> released;
        return released;
    }

protected:
    // Runs once for each pickup that awakes in the world, so the list's length is the number
    // released.
    void Awake() override { Released().emplace_back(this); }
};
ENGINE_REFLECT(BuffTestPickup, engine::Behaviour, r) {}

// Counts the detaches of every marker.
class BuffTestMarker : public BuffBase {
    ENGINE_OBJECT(BuffTestMarker)
public:
    // Shared by all markers and not reset by the fixture, so a test must set it to 0 before
    // counting.
    static inline int detaches = 0;
    void OnDetached() override { ++detaches; }
};
ENGINE_REFLECT(BuffTestMarker, BuffBase, r) {}

class BuffComponentsTest : public ::testing::Test {
protected:
    ~BuffComponentsTest() override {
        // The instance pointer is global while `manager` belongs to one fixture. Left in place, it
        // would point at a destroyed object in the next test.
        if (GameManager::Instance == &manager)
            GameManager::Instance = nullptr;
        BuffTestPickup::Released().clear();
    }
    // Call this before the carrier's first step, since that is when the buff reads its level. The
    // data model is made anew, so a level from an earlier case does not linger.
    void UseManager(int initialFireLevel) {
        manager.gameData = std::make_unique<GameDataModel>();
        manager.gameData->SetPrincipleBuffLevel("initialfire", initialFireLevel);
        GameManager::Instance = &manager;
    }
    // A transform-moved trigger circle of radius 0.5.
    engine::GameObject* Trigger(const std::string& name, glm::vec2 at) {
        engine::GameObject* o = tw->CreateGameObject(name);
        o->transform().SetPosition({at, 0});
        o->AddComponent<engine::CircleCollider2D>()->SetIsTrigger(true);
        return o;
    }

    engine::test::TestWorld tw;
    engine::Physics2D& physics = engine::Physics2D::Install(tw.world());
    GameManager manager;
};

// The circles have radius 0.5, so at 5 units there is no contact and at 0.5 units they overlap. Of
// the three list entries, the null one is logged as an error, the first set one is offered and the
// repeat is ignored.
TEST_F(BuffComponentsTest, TriggerOffersTheFirstSetBuffEveryStepOfTheContact) {
    MoveSpeedModifierBuff slow;
    slow.SetName("slow");
    slow.baseValueMultipler = -0.5f;
    slow.lifeSpan = 1;
    auto* zone = Trigger("Zone", {0, 0})->AddComponent<ApplyBuffWhenCollide>();
    zone->buffs = {nullptr, &slow, &slow};
    engine::GameObject* fighter = Trigger("Fighter", {5, 0});
    auto* container = fighter->AddComponent<BuffContainer>();
    engine::GameObject* rock = Trigger("Rock", {-5, 0});
    tw.Step();
    EXPECT_TRUE(container->Buffs("movespeed").empty());

    fighter->transform().SetPosition({0.5f, 0, 0});
    rock->transform().SetPosition({-0.5f, 0, 0});
    // Three steps of contact make three offers. The buff arrives during the first step and loses
    // 0.02 s in each of the other two, which leaves 0.96.
    tw.Steps(3);
    ASSERT_EQ(container->Buffs("movespeed").size(), 1u);
    // The first clone stays; the later offers stacked onto it.
    EXPECT_NEAR(container->Buffs("movespeed")[0]->lifeSpan, 1 - 2 * 0.02f, 1e-4f);
    // One slow gives 4 * (1 - 0.5) = 2. Three separate entries would have brought the multiplier
    // to 1 - 1.5 = -0.5.
    EXPECT_FLOAT_EQ(BuffContainer::Evaluate(container, "movespeed", 4), 2);
    EXPECT_TRUE(tw.log().Contains(engine::LogLevel::Error, "Zone buff empty"));
    EXPECT_TRUE(tw.log().Contains(engine::LogLevel::Warning, "Rock dont have buffcontainer"));
}

TEST_F(BuffComponentsTest, AnimatorPlaysAtTheBuffedMovementSpeed) {
    struct Case {
        bool container;
        float multiplier; // of a movement buff on the container (0: none)
        float speed;
    };
    const std::vector<Case> cases = {
        {false, 0, 1}, {true, 0, 1}, {true, -0.5f, 0.5f}, {true, 0.25f, 1.25f}};
    for (const Case& c : cases) {
        engine::GameObject* o = tw->CreateGameObject("Walker");
        auto* animator = o->AddComponent<engine::Animator>();
        // A start value that no case expects, so a result of 1 shows that the component wrote it,
        // even without a container.
        animator->speed = 7;
        if (c.container) {
            auto* container = o->AddComponent<BuffContainer>();
            if (c.multiplier != 0) {
                MoveSpeedModifierBuff buff;
                buff.baseValueMultipler = c.multiplier;
                buff.permanent = true;
                // The container takes ownership of a clone, since `buff` itself ends with this
                // block. Being permanent, the clone loses no lifetime in the step below.
                container->AddBuff(buff.Clone());
            }
        }
        o->AddComponent<AnimatorAffecteByBuff>();
        tw.Step();
        EXPECT_FLOAT_EQ(animator->speed, c.speed) << c.multiplier;
    }
}

TEST_F(BuffComponentsTest, DeathReleasesOnePickupPerInitialFireLevel) {
    // `pickup` owns the prefab and has to live through all cases, because the buff is handed a raw
    // pointer to it.
    auto pickup = tw->CreateDetached("PowerUp");
    pickup->AddComponent<BuffTestPickup>();
    pickup->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
    struct Case {
        int level;
        bool enabled;
        std::size_t released;
    };
    const std::vector<Case> cases = {{0, true, 0}, {2, true, 2}, {3, false, 0}};
    for (const Case& c : cases) {
        UseManager(c.level);
        BuffTestPickup::Released().clear();
        engine::GameObject* carrier = tw->CreateGameObject("InitialFire");
        carrier->transform().SetPosition({1, 2, 0});
        auto* buff = carrier->AddComponent<InitialFireRateBuff>();
        buff->pickupPrefab = pickup.get();
        tw.Step(); // start reads the level
        EXPECT_EQ(buff->initialFireRateLvl(), c.level);
        // Switched off after the level was read, so the last case has level 3 and must still
        // release nothing.
        buff->SetEnabled(c.enabled);
        buff->OnDead(DeadCause::killed);

        ASSERT_EQ(BuffTestPickup::Released().size(), c.released) << c.level;
        for (const auto& released : BuffTestPickup::Released()) {
            const engine::Transform& t = released->transform();
            EXPECT_NEAR(t.position().x, 1, 1e-5f);
            EXPECT_NEAR(t.position().y, 2, 1e-5f);
            const float speed =
                glm::length(released->GetComponent<engine::Rigidbody2D>()->velocity());
            // The limit holds for each axis, so a pickup flying diagonally may reach the limit
            // times the square root of 2.
            EXPECT_LE(speed, manager.coinPopSpeedMax * std::sqrt(2.0f) + 1e-4f);
        }
        // Removed so that the next case starts without this carrier.
        tw->Destroy(carrier);
    }
}

// Steps take 0.02 s: after two of them 0.04 s have passed, short of 0.05, and the third makes it
// 0.06. The count must stay at 1 although the component is also destroyed.
TEST_F(BuffComponentsTest, TimedMarkerDetachesOnceWhenItsTimeIsUp) {
    engine::GameObject* o = tw->CreateGameObject("Marked");
    auto* marker = o->AddComponent<BuffTestMarker>();
    marker->timeSpan = 0.05f;
    // A Ref turns false once its target is destroyed, where a raw pointer would dangle.
    const engine::Ref<BuffTestMarker> alive(marker);
    BuffTestMarker::detaches = 0;
    tw.Steps(2);
    EXPECT_EQ(BuffTestMarker::detaches, 0);
    tw.Step();
    EXPECT_EQ(BuffTestMarker::detaches, 1);
    EXPECT_FALSE(alive);
    // Just the marker goes; the object that carried it is still there to be asked.
    EXPECT_EQ(o->GetComponent<BuffTestMarker>(), nullptr);
}

} // namespace

} // namespace Vexa::test
