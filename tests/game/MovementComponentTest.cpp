// The general mover: its speed approaching the target speed, the heading (destination or up
// axis) through the move mask, arrival, bounces at the playable rectangle's edges, the level's
// scrolling, the physics-driven mode, and "movespeed" buffs felt through the target speed.

#include <gtest/gtest.h>

#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/buffs/BuffContainer.h"
#include "game/buffs/MoveSpeedModifierBuff.h"
#include "game/movement/MovementComponent.h"
#include "game/movement/VectorMath.h"
#include "tests/game/MoverFixture.h"

namespace Vexa::test {
namespace {

using engine::GameObject;

// Runs movers through fixed steps and compares speed, position, heading, bounces and arrival
// reports with hand-worked numbers. A test builds a mover, changes the fields its case is about,
// advances the world and reads the result from the component, its transform or its body. A step
// lasts 0.02 s, so a speed of 5 means 0.1 units a step, and the expected values follow from that.
// The cases of a table share one world, so a mover is destroyed before the next case begins.
class MovementComponentTest : public MoverFixture {
protected:
    // Starts the mover in a steady state: the target speed equals the speed, so it neither speeds
    // up nor slows down unless a test sets another target before stepping.
    MovementComponent* Mover(glm::vec3 at, glm::vec3 destination, float speed) {
        auto* mover = Object("Mover", at)->AddComponent<MovementComponent>();
        mover->destination = destination;
        mover->speed = speed;
        mover->SetTargetSpeed(speed);
        return mover;
    }
    // The collider is a trigger, which detects overlaps without pushing anything, so the measured
    // motion comes from the mover and the velocity a test gives the body.
    engine::Rigidbody2D* Body(MovementComponent& mover, engine::RigidbodyType2D type) {
        mover.gameObject().AddComponent<engine::CircleCollider2D>()->SetIsTrigger(true);
        auto* body = mover.gameObject().AddComponent<engine::Rigidbody2D>();
        body->SetBodyType(type);
        return body;
    }
    glm::vec3 Position(const MovementComponent& mover) { return mover.transform().position(); }

    engine::Physics2D& physics = engine::Physics2D::Install(tw.world());
};

// The speed changes by at most acceleration × 0.02 a step and stops at the target. With 100 that
// is 2 a step: 0 towards 5 gives 2, 4, then 5 and not 6. From 1 towards -5 the first step would
// give -1, which is held at 0.
TEST_F(MovementComponentTest, SpeedApproachesTheTargetAtTheAccelerationAndNeverFallsBelowZero) {
    struct Case {
        float speed, target, acceleration;
        float after[3]; // speed after each of three steps
    };
    const Case cases[] = {
        {0, 5, 100, {2, 4, 5}},
        {10, 4, 100, {8, 6, 4}},
        {1, -5, 100, {0, 0, 0}},
        {3, 5, 0, {3, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " → " << c.target);
        MovementComponent* mover = Mover({0, 0, 0}, {100, 0, 0}, c.speed);
        mover->SetTargetSpeed(c.target);
        mover->acceleration = c.acceleration;
        float travelled = 0;
        for (float expected : c.after) {
            tw.Step();
            EXPECT_FLOAT_EQ(mover->speed, expected);
            // Each step moves at the speed it has just reached.
            travelled += expected * 0.02f;
            EXPECT_NEAR(Position(*mover).x, travelled, 1e-5f);
        }
        tw->DestroyImmediate(&mover->gameObject());
    }
}

// The destination (3, 4) is 5 away, so the unit heading is (0.6, 0.8) and a step of 0.1 gives
// (0.06, 0.08). The mask scales the step after the heading is normalised: a horizontal mask leaves
// 0.06, not the full 0.1. With forwardByRotation the destination has no say, and 90 degrees turns
// the up axis to the left.
TEST_F(MovementComponentTest, HeadsForItsDestinationOrAlongItsUpAxisThroughTheMoveMask) {
    struct Case {
        const char* what;
        bool forwardByRotation;
        float rotation;
        glm::vec3 mask;
        bool kinematicBody;
        glm::vec3 expected; // after one step at speed 5 from the origin towards (3, 4)
    };
    const Case cases[] = {
        {"straight to the destination", false, 0, {1, 1, 1}, false, {0.06f, 0.08f, 0}},
        {"horizontal only", false, 0, {1, 0, 1}, false, {0.06f, 0, 0}},
        {"vertical only", false, 0, {0, 1, 1}, false, {0, 0.08f, 0}},
        {"along the up axis", true, 0, {1, 1, 1}, false, {0, 0.1f, 0}},
        {"along the up axis turned left", true, 90, {1, 1, 1}, false, {-0.1f, 0, 0}},
        {"its body carries it", false, 0, {1, 1, 1}, true, {0.06f, 0.08f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MovementComponent* mover = Mover({0, 0, 0}, {3, 4, 0}, 5);
        mover->forwardByRotation = c.forwardByRotation;
        mover->moveMask = c.mask;
        mover->transform().SetEulerZ(c.rotation);
        if (c.kinematicBody)
            Body(*mover, engine::RigidbodyType2D::Kinematic);
        tw.Step();
        ExpectVecNear(Position(*mover), c.expected);
        tw->DestroyImmediate(&mover->gameObject());
    }
}

TEST_F(MovementComponentTest, ArrivalIsReportedOnEveryStepThatEndsOnTheDestination) {
    struct Case {
        const char* what;
        glm::vec3 destination;
        glm::vec3 mask;
        int reports; // over three steps at speed 5
    };
    const Case cases[] = {
        {"0.01 away: lands at once and stays", {0.01f, 0, 0}, {1, 1, 1}, 3},
        {"too far for three steps", {1, 0, 0}, {1, 1, 1}, 0},
        {"the mask keeps it off the destination", {0.01f, 0.01f, 0}, {1, 0, 1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MovementComponent* mover = Mover({0, 0, 0}, c.destination, 5);
        mover->moveMask = c.mask;
        int reports = 0;
        mover->OnDestinationReached.Add([&] { ++reports; });
        tw.Steps(3);
        EXPECT_EQ(reports, c.reports);
        tw->DestroyImmediate(&mover->gameObject());
    }
}

// A bounce mirrors the destination about the place where the mover stood before the step, on the
// axis of the edge. From x = 4.45 a step of 0.1 would pass the edge at 4.5, so a destination of 10
// becomes 2 × 4.45 - 10 = -1.1. The up axis then turns along the new heading: 90 degrees is left,
// 180 is down. A corner mirrors both axes and counts as two bounces, which is why the limit below
// is above 2.
TEST_F(MovementComponentTest, BouncesOffThePlayableEdgesItReachesAndTurnsAlongTheNewHeading) {
    const engine::Rect rect = MakeLevel().PlayableRect();
    // The level is held still, so edges read once stay valid for all the cases.
    const float bottom = rect.yMin(), top = rect.yMax();
    struct Case {
        const char* what;
        glm::vec3 start, destination;
        bool bounceOnEdge;
        glm::vec3 newDestination;
        float rotation;
        int bounces;
    };
    const Case cases[] = {
        {"right edge", {4.45f, 8, 0}, {10, 8, 0}, true, {-1.1f, 8, 0}, 90, 1},
        {"left edge", {-4.45f, 8, 0}, {-10, 8, 0}, true, {1.1f, 8, 0}, 270, 1},
        {"bottom edge",
         {0, bottom + 0.05f, 0},
         {0, bottom - 10, 0},
         true,
         {0, bottom + 10.1f, 0},
         0,
         1},
        {"top edge", {0, top - 0.05f, 0}, {0, top + 10, 0}, true, {0, top - 10.1f, 0}, 180, 1},
        {"corner",
         {4.45f, top - 0.05f, 0},
         {14.45f, top + 9.95f, 0},
         true,
         {-5.55f, top - 10.05f, 0},
         135,
         2},
        {"inside the rectangle", {0, 8, 0}, {10, 8, 0}, true, {10, 8, 0}, 0, 0},
        {"bouncing off", {4.45f, 8, 0}, {10, 8, 0}, false, {10, 8, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MovementComponent* mover = Mover(c.start, c.destination, 5);
        mover->bounceOnEdge = c.bounceOnEdge;
        mover->bounceCount = 3;
        tw.Step();
        ExpectVecNear(mover->destination, c.newDestination, 1e-4f);
        EXPECT_NEAR(DeltaAngle(mover->transform().eulerZ(), c.rotation), 0, 1e-3f);
        EXPECT_EQ(mover->bouncedCount(), c.bounces);
        tw->DestroyImmediate(&mover->gameObject());
    }
}

// With a limit of 1 the second approach leaves the destination at 10. OnUnpooled, called directly
// here, clears the count. The count reads 1 both before and after that, so it is the destination's
// negative x that proves a new bounce took place.
TEST_F(MovementComponentTest, BouncesStopAtTheCountUntilTheMoverLeavesItsPoolAgain) {
    MakeLevel();
    MovementComponent* mover = Mover({4.45f, 8, 0}, {10, 8, 0}, 5);
    mover->bounceOnEdge = true;
    mover->bounceCount = 1;
    // A bounce rewrites the destination, so both it and the position are put back before another
    // approach to the same edge.
    const auto sendRight = [&] {
        mover->transform().SetPosition({4.45f, 8, 0});
        mover->destination = {10, 8, 0};
        tw.Step();
    };
    sendRight();
    EXPECT_EQ(mover->bouncedCount(), 1);
    sendRight();
    EXPECT_EQ(mover->bouncedCount(), 1);
    EXPECT_FLOAT_EQ(mover->destination.x, 10) << "no bounce is left: it flies on";
    mover->OnUnpooled();
    sendRight();
    EXPECT_EQ(mover->bouncedCount(), 1);
    EXPECT_LT(mover->destination.x, 0);
}

// The mover has no speed and already stands on its destination, so only the scrolling can move
// either. If the level scrolls by 2.4, the mover goes from y = 2 to 3.2 and the destination to
// 4.4.
TEST_F(MovementComponentTest, TheScrollingCarriesTheMoverByItsShareAndTheDestinationFully) {
    LevelInfo& level = MakeLevel(true);
    MovementComponent* mover = Mover({1, 2, 0}, {1, 2, 0}, 0);
    mover->moveWithLevelScrolling = true;
    mover->moveWithLevelScrollingPercent = 0.5f;
    const float before = level.progress;
    tw.Steps(60);
    const float scrolled = level.progress - before;
    ASSERT_GT(scrolled, 1);
    EXPECT_NEAR(Position(*mover).y, 2 + 0.5f * scrolled, 1e-4f);
    EXPECT_NEAR(mover->destination.y, 2 + scrolled, 1e-4f);
    EXPECT_FLOAT_EQ(Position(*mover).x, 1);
}

// Here an edge reverses the body's velocity, and the limit of 1 does not stop it. A step at 30
// units a second covers 0.6, so 200 steps cover 120 units, about thirteen crossings of the 9-wide
// rectangle. The body can pass an edge within a step, hence the allowance of 0.6 beyond 4.5.
TEST_F(MovementComponentTest, APhysicsDrivenMoverKeepsBouncingWithoutCountingAndFeelsTheScrolling) {
    LevelInfo& level = MakeLevel(true);
    MovementComponent* mover = Mover({0, 8, 0}, {0, 8, 0}, 0);
    mover->useRigidBody = true;
    mover->bounceOnEdge = true;
    mover->bounceCount = 1;
    engine::Rigidbody2D* body = Body(*mover, engine::RigidbodyType2D::Dynamic);
    body->SetVelocity({30, 0});
    int reversals = 0;
    float lastSign = 1;
    float widest = 0;
    for (int i = 0; i < 200; ++i) {
        tw.Step();
        const float sign = body->velocity().x > 0 ? 1.0f : -1.0f;
        reversals += sign != lastSign;
        lastSign = sign;
        widest = std::max(widest, std::abs(Position(*mover).x));
    }
    EXPECT_GE(reversals, 10);
    EXPECT_LE(widest, 4.5f + 30 * 0.02f + 1e-3f);
    EXPECT_EQ(mover->bouncedCount(), 0);
    EXPECT_NEAR(std::abs(body->velocity().x), 30, 1e-3f);

    // The scrolling pushes it: force k × percent × (Δ / Δt) for one step of Δt.
    mover->moveWithLevelScrolling = true;
    mover->moveWithLevelScrollingForce = 2;
    mover->moveWithLevelScrollingPercent = 0.5f;
    // The body may already have a vertical speed, so only the change over one step is compared. A
    // force changes velocity by force × Δt / mass, so Δt cancels out of the expected value.
    const float vy = body->velocity().y;
    tw.Step();
    ASSERT_GT(level.scrollingDelta.y, 0);
    EXPECT_NEAR(body->velocity().y - vy, 2 * 0.5f * level.scrollingDelta.y / body->mass(), 1e-4f);
}

// The multiplier is added to 1: -0.5 turns a target of 4 into 2, and -0.75 turns it into 1.
// GetTargetSpeed returns the buffed value, not the 4 that was set. An acceleration of 1000 allows
// a change of 20 a step, so one step is enough to reach a new target.
TEST_F(MovementComponentTest, AMovementBuffOnTheMoverIsFeltThroughTheDefinitionItWasMadeFrom) {
    MoveSpeedModifierBuff slow;
    slow.SetName("slow");
    slow.baseValueMultipler = -0.5f;
    slow.permanent = true;
    MovementComponent* mover = Mover({0, 0, 0}, {100, 0, 0}, 0);
    auto* container = mover->gameObject().AddComponent<BuffContainer>();
    mover->SetTargetSpeed(4);
    mover->acceleration = 1000;
    tw.Step();
    EXPECT_FLOAT_EQ(mover->speed, 4);

    container->AddBuff(slow.Clone());
    tw.Step();
    EXPECT_FLOAT_EQ(mover->GetTargetSpeed(), 2);
    EXPECT_FLOAT_EQ(mover->speed, 2);
    EXPECT_NEAR(Position(*mover).x, 0.08f + 0.04f, 1e-5f);

    // The applied clone reads the definition's own value object.
    slow.baseValueMultipler->simpleValue = -0.75f;
    tw.Step();
    EXPECT_FLOAT_EQ(mover->speed, 1);

    container->SetEnabled(false);
    tw.Step();
    EXPECT_FLOAT_EQ(mover->speed, 4);
}

// Switching the mover on must pick up the container present at that moment, on itself or on its
// parent. Both rounds expect the same speeds: 4 without a container, 2 with the buff, 4 once the
// container is destroyed.
TEST_F(MovementComponentTest, AMoverSwitchedOffAndOnFeelsTheBuffContainerItHasNow) {
    MoveSpeedModifierBuff slow;
    slow.SetName("slow");
    slow.baseValueMultipler = -0.5f;
    slow.permanent = true;
    // Switched off, changed, switched on: as between two takes of a pooled copy.
    const auto reenable = [](GameObject& object, const auto& change) {
        object.SetActive(false);
        change();
        object.SetActive(true);
    };
    const auto speedAfterStep = [&](MovementComponent& mover) {
        tw.Step();
        return mover.speed;
    };
    for (const bool underParent : {false, true}) {
        SCOPED_TRACE(underParent ? "container on the parent" : "container on the mover");
        MovementComponent* mover = Mover({0, 0, 0}, {100, 0, 0}, 0);
        mover->SetTargetSpeed(4);
        mover->acceleration = 1000;
        GameObject* holder = &mover->gameObject();
        if (underParent) {
            holder = Object("Carrier");
            mover->transform().SetParent(&holder->transform());
        }
        EXPECT_FLOAT_EQ(speedAfterStep(*mover), 4);

        BuffContainer* container = nullptr;
        reenable(mover->gameObject(), [&] { container = holder->AddComponent<BuffContainer>(); });
        container->AddBuff(slow.Clone());
        EXPECT_FLOAT_EQ(speedAfterStep(*mover), 2) << "the container added while off counts";

        reenable(mover->gameObject(), [&] { tw->DestroyImmediate(container); });
        EXPECT_FLOAT_EQ(speedAfterStep(*mover), 4) << "the removed one no longer counts";
        tw->DestroyImmediate(underParent ? holder : &mover->gameObject());
    }
}

} // namespace
} // namespace Vexa::test
