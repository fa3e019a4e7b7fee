// The small movers: rotation control (transform and physics-driven), orbit, nudges and shakes,
// growth over time, the level's bouncing frame, the position modifier's hand-over of the
// scrolling to a mover, and the values their data may not hold.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/buffs/BuffContainer.h"
#include "game/buffs/MoveSpeedModifierBuff.h"
#include "game/core/GameManager.h"
#include "game/movement/BouncingCollider.h"
#include "game/movement/CommonPositionModifier.h"
#include "game/movement/GrowOverTime.h"
#include "game/movement/MovementComponent.h"
#include "game/movement/Orbit.h"
#include "game/movement/PositionNudge.h"
#include "game/movement/RotationControl.h"
#include "game/movement/VectorMath.h"
#include "tests/game/MoverFixture.h"
#include "tests/support/BoundCases.h"

namespace Vexa::test {
namespace {

using engine::GameObject;
using engine::LogLevel;

// Exercises the small movers by setting a component's fields, running fixed steps of 0.02 s and
// comparing the transform or body with numbers worked out from speed and time. Angles are compared
// through DeltaAngle, so 358.2 and -1.8 count as equal. Two tests depend on order: the bouncing
// frame needs GameManager::Instance set before the level is made, and the scrolling hand-over
// needs both components configured before their object joins the world. The closing test uses no
// fixture and passes fragments of scene data to the shared bound checks.
class MoversTest : public MoverFixture {
protected:
    // The manager is a member and dies with the fixture, so a global pointer to it must not
    // outlive the test. The check leaves an instance set by someone else alone. This body runs
    // before the base class destroys the world, so teardown already sees no manager.
    ~MoversTest() override {
        if (GameManager::Instance == &manager)
            GameManager::Instance = nullptr;
    }
    // Sets the current and the target turning speed to the same value, so the speed stays constant
    // unless a case replaces the target and gives an acceleration.
    RotationControl* Rotator(float start, float target, float speed) {
        GameObject* o = Object("Turret");
        o->transform().SetEulerZ(start);
        auto* control = o->AddComponent<RotationControl>();
        control->targetRotation = target;
        control->rotateSpeed = speed;
        control->targetRotateSpeed = speed;
        return control;
    }
    float Angle(const engine::Component& c) { return c.transform().eulerZ(); }

    engine::Physics2D& physics = engine::Physics2D::Install(tw.world());
    GameManager manager;
};

// At 90 degrees a second a step turns 1.8 degrees. From 10 to 350 the short way is down through 0,
// so one step gives 8.2. Five steps could turn 9 degrees but stop at the target of 1. In the last
// case an acceleration of 1000 adds 20 to the speed each step, so the two steps turn at 20 and 40:
// 0.4 + 0.8 degrees.
TEST_F(MoversTest, RotationTurnsTheShortWayAtItsSpeedTowardsTheTarget) {
    struct Case {
        const char* what;
        float start, target, speed, targetSpeed, acceleration;
        int steps;
        float expected;
    };
    const Case cases[] = {
        {"at its speed", 0, 90, 90, 90, 0, 1, 1.8f},
        {"the short way round", 10, 350, 90, 90, 0, 1, 8.2f},
        {"arrives and stays", 0, 1, 90, 90, 0, 5, 1},
        {"a target beyond a whole turn", 0, 450, 90, 90, 0, 1, 1.8f},
        {"a negative target", 0, -90, 90, 90, 0, 1, 358.2f},
        {"speeding up to the target speed", 0, 90, 0, 100, 1000, 2, 0.4f + 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RotationControl* control = Rotator(c.start, c.target, c.speed);
        control->targetRotateSpeed = c.targetSpeed;
        control->rotateAcceralation = c.acceleration;
        tw.Steps(c.steps);
        EXPECT_NEAR(DeltaAngle(Angle(*control), c.expected), 0, 1e-3f);
        // The component folds the target itself into one turn either way: 450 is stored as 90.
        // Negative targets down to -360 are allowed to remain.
        EXPECT_GE(control->targetRotation, -360);
        EXPECT_LT(control->targetRotation, 360);
        tw->DestroyImmediate(&control->gameObject());
    }
}

// Start and target are both 0 while spinning, so the turning cannot come from approaching a
// target. A Random spin may go either way but has to keep its choice, so each turn's sign is
// compared with the one before. The first step has nothing to compare with and is skipped.
TEST_F(MoversTest, SpinningKeepsItsDirectionAndAMovementBuffChangesOnlyEachTurn) {
    struct Case {
        RotationControl::SpinDir dir;
        float sign; // 0: either, but the same on every step
    };
    const Case cases[] = {{RotationControl::SpinDir::CCW, 1},
                          {RotationControl::SpinDir::CW, -1},
                          {RotationControl::SpinDir::Random, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.dir));
        RotationControl* control = Rotator(0, 0, 90);
        control->spining = true;
        control->spinDir = c.dir;
        float turned = 0;
        for (int i = 0; i < 10; ++i) {
            const float before = Angle(*control);
            tw.Step();
            const float turn = DeltaAngle(before, Angle(*control));
            EXPECT_NEAR(std::abs(turn), 1.8f, 1e-3f);
            if (i > 0) {
                EXPECT_GT(turn * turned, 0) << "same direction as before";
            }
            turned = turn;
        }
        if (c.sign != 0) {
            EXPECT_GT(turned * c.sign, 0);
        }
        tw->DestroyImmediate(&control->gameObject());
    }

    // A slowing buff halves each turn; the speed it keeps stays the unbuffed one.
    MoveSpeedModifierBuff slow;
    slow.SetName("slow");
    slow.baseValueMultipler = -0.5f;
    slow.permanent = true;
    // With the buff a step turns 90 × 0.5 × 0.02 = 0.9 degrees. If the halved speed were stored
    // back, the second step would halve it again, which the unchanged 90 rules out.
    RotationControl* control = Rotator(0, 90, 90);
    control->gameObject().AddComponent<BuffContainer>()->AddBuff(slow.Clone());
    tw.Steps(2);
    EXPECT_NEAR(Angle(*control), 2 * 0.9f, 1e-3f);
    EXPECT_FLOAT_EQ(control->currentRotateSpeed(), 90);
}

// The turning speed is 0, so the torque or the body's own spin has to do the turning. For a moving
// body only the sign is checked, since the size of the change depends on the body's inertia. At
// 200 degrees a second a step would turn 4 degrees, more than the 2 left, so the body must be
// stopped on the target instead of swinging past it.
TEST_F(MoversTest, APhysicsDrivenRotationPushesTheShortWayAndSettlesOnTheTarget) {
    struct Case {
        const char* what;
        float start, target;
        bool spinning;
        float angularVelocity; // before the step, degrees per second
        float turnSign;        // of the angular velocity after the step; 0: at rest
        float settled;         // the rotation after the step, when at rest
    };
    const Case cases[] = {
        {"counter-clockwise", 0, 90, false, 0, 1, 0},
        {"clockwise, the short way", 0, 270, false, 0, -1, 0},
        {"spinning clockwise", 0, 0, true, 0, -1, 0},
        {"closer than one step's turn", 0, 2, false, 200, 0, 2},
        {"already there", 45, 45, false, 0, 0, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RotationControl* control = Rotator(c.start, c.target, 0);
        control->rotateRigidBody = true;
        control->rotatingToruqe = 5;
        control->spining = c.spinning;
        // Set in all the cases, though it matters only while spinning: the first case still turns
        // counter-clockwise towards its target.
        control->spinDir = RotationControl::SpinDir::CW;
        control->gameObject().AddComponent<engine::CircleCollider2D>()->SetIsTrigger(true);
        auto* body = control->gameObject().AddComponent<engine::Rigidbody2D>();
        body->SetAngularVelocity(c.angularVelocity);
        tw.Step();
        if (c.turnSign != 0) {
            EXPECT_GT(body->angularVelocity() * c.turnSign, 0);
        } else {
            EXPECT_FLOAT_EQ(body->angularVelocity(), 0);
            EXPECT_NEAR(DeltaAngle(Angle(*control), c.settled), 0, 1e-3f);
        }
        tw->DestroyImmediate(&control->gameObject());
    }
}

// The angle starts at 0 above the owner and grows clockwise, so the place is owner + 2 × (sin,
// cos): (1, 4) on the first step and (3, 2) after a quarter turn. The orbiting object keeps its
// own z of 0.5. With backTowardsOwner its up axis points away from the owner, which is a rotation
// of minus the angle, here -91.8 degrees; without it the axis points inwards, 180 degrees further
// round.
TEST_F(MoversTest, AnOrbitCirclesItsOwnerClockwiseFromAboveAndTurnsWithItsAngle) {
    struct Case {
        bool selfRotating, backTowardsOwner;
        float rotation; // after 51 steps
    };
    // 51 steps at π/2 per second: the last placement used the angle π/2, the angle is 1.02 π/2.
    const float angle = 51 * 0.02f * std::numbers::pi_v<float> / 2;
    const float degrees = angle * kDegreesPerRadian;
    const Case cases[] = {{false, false, 0}, {true, true, -degrees}, {true, false, 180 - degrees}};
    GameObject* owner = Object("Owner", {1, 2, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.selfRotating << c.backTowardsOwner);
        auto* orbit = Object("Escort", {0, 0, 0.5f})->AddComponent<Orbit>();
        orbit->rotateAroundObject = owner;
        orbit->orbitSize = 2;
        orbit->rotateSpeed = std::numbers::pi_v<float> / 2;
        orbit->selfRotating = c.selfRotating;
        orbit->backTowardsOwner = c.backTowardsOwner;
        tw.Step();
        EXPECT_NEAR(glm::distance(orbit->transform().position(), glm::vec3(1, 4, 0.5f)), 0, 1e-5f);
        tw.Steps(50);
        EXPECT_NEAR(glm::distance(orbit->transform().position(), glm::vec3(3, 2, 0.5f)), 0, 1e-4f);
        EXPECT_NEAR(orbit->currentAngle(), angle, 1e-4f);
        EXPECT_NEAR(DeltaAngle(Angle(*orbit), c.rotation), 0, 1e-2f);
        tw->DestroyImmediate(&orbit->gameObject());
    }

    // With a mover the point on the circle becomes its destination instead.
    GameObject* escort = Object("Escort", {5, 5, 0});
    auto* mover = escort->AddComponent<MovementComponent>();
    auto* orbit = escort->AddComponent<Orbit>();
    orbit->useMovement = true;
    orbit->rotateAroundObject = owner;
    orbit->orbitSize = 2;
    tw.Step();
    // The orbit hands over its first point, at angle 0, and does not write the position itself, so
    // the escort is still at (5, 5).
    EXPECT_EQ(mover->destination, glm::vec3(1, 4, 0));
    EXPECT_EQ(escort->transform().position(), glm::vec3(5, 5, 0));
}

// The values of a nudge are direction, distance, push time, recovery time and start time, and
// OffsetAt takes the time since the start. A quarter of the push time already covers half the
// distance: 0.025 of 0.1 s gives 1 of 2. The recovery is linear, so 0.25 s, halfway through its
// 0.3 s, gives 1 again. With no push time the full offset applies at once, and with neither time
// there is no offset.
TEST_F(MoversTest, ANudgePushesOutFastThenRecoversLinearly) {
    const Nudge nudge{{1, 0}, 2, 0.1f, 0.3f, 0};
    const Nudge instant{{1, 0}, 2, 0, 0.2f, 0};
    const Nudge none{{1, 0}, 2, 0, 0, 0};
    struct Case {
        const Nudge* nudge;
        float s;
        float x;
    };
    const Case cases[] = {
        {&nudge, -0.05f, 0}, {&nudge, 0, 0},      {&nudge, 0.025f, 1},
        {&nudge, 0.1f, 2},   {&nudge, 0.25f, 1},  {&nudge, 0.4f, 0},
        {&instant, 0, 2},    {&instant, 0.1f, 1}, {&none, 0, 0},
    };
    for (const Case& c : cases) {
        const glm::vec2 offset = c.nudge->OffsetAt(c.s);
        EXPECT_NEAR(offset.x, c.x, 1e-5f) << c.s;
        EXPECT_EQ(offset.y, 0) << c.s;
    }
    EXPECT_FALSE(nudge.IsOverAt(0.39f));
    EXPECT_TRUE(nudge.IsOverAt(0.4f));
}

// Ordinary nudges are kept in a list, but there is one recoil slot: the second recoil replaces the
// first, so y follows a distance of 1 and not 3 or 4. The 21 steps last 0.42 s, just past the
// push's 0.4 s. Expected values use the same float time as the component, so both sides agree on
// the step where a nudge expires.
TEST_F(MoversTest, NudgesMoveTheirObjectAboutItsRestPositionUntilTheyExpire) {
    GameObject* ship = Object("Ship", {3, 3, 0});
    GameObject* gun = Object("Gun");
    gun->transform().SetParent(&ship->transform(), false);
    auto* nudger = gun->AddComponent<PositionNudge>();
    const float t0 = static_cast<float>(tw->time().fixedTime);
    const Nudge push{{1, 0}, 2, 0.1f, 0.3f, t0};
    nudger->AddNudge(push);
    nudger->AddRecoilNudge({{0, 1}, 3, 0.1f, 0.1f, t0});
    const Nudge recoil{{0, 1}, 1, 0.1f, 0.1f, t0};
    nudger->AddRecoilNudge(recoil);
    for (int k = 1; k <= 21; ++k) {
        tw.Step();
        const float s = static_cast<float>(tw->time().fixedTime) - t0;
        const glm::vec3 local = gun->transform().localPosition();
        EXPECT_NEAR(local.x, push.OffsetAt(s).x, 1e-5f) << k;
        EXPECT_NEAR(local.y, recoil.OffsetAt(s).y, 1e-5f) << k;
        EXPECT_EQ(local.z, 0);
        EXPECT_EQ(nudger->recoilNudge.has_value(), !recoil.IsOverAt(s)) << k;
        EXPECT_EQ(nudger->nudges().size(), push.IsOverAt(s) ? 0u : 1u) << k;
    }
    EXPECT_EQ(gun->transform().position(), glm::vec3(3, 3, 0));

    nudger->shaking = true;
    nudger->shakingStrength = 0.2f;
    // Each shake is placed around the rest position and not added to the last one, otherwise 20 of
    // them could wander beyond the strength of 0.2. The first is compared with the rest position
    // itself.
    glm::vec3 last = gun->transform().localPosition();
    int moved = 0;
    for (int i = 0; i < 20; ++i) {
        tw.Step();
        const glm::vec3 local = gun->transform().localPosition();
        EXPECT_LE(glm::length(local), 0.2f + 1e-5f);
        moved += local != last;
        last = local;
    }
    EXPECT_EQ(moved, 20);
}

// A zero duration gives the end scale on the first step, with no division by zero. Growth affects
// x and y only, so z stays 1. An end below the start shrinks the object.
TEST_F(MoversTest, GrowthSpreadsOverItsDurationHoldsTheEndAndRestartsFromThePool) {
    struct Case {
        float start, end, duration;
        int steps;
        float expected;
    };
    // The first step is the start: 26 steps are 0.5 s of growth.
    const Case cases[] = {
        {1, 2, 1, 1, 1},   {1, 2, 1, 26, 1.5f}, {1, 2, 1, 51, 2},
        {1, 2, 1, 200, 2}, {2, 1, 0.5f, 26, 1}, {1, 3, 0, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.duration << " s, " << c.steps << " steps");
        auto* grow = Object("Bubble")->AddComponent<GrowOverTime>();
        grow->startScale = c.start;
        grow->endScale = c.end;
        grow->duration = c.duration;
        tw.Steps(c.steps);
        const glm::vec3 scale = grow->transform().localScale();
        EXPECT_NEAR(scale.x, c.expected, 1e-4f);
        EXPECT_NEAR(scale.y, c.expected, 1e-4f);
        EXPECT_EQ(scale.z, 1);
        tw->DestroyImmediate(&grow->gameObject());
    }

    auto* grow = Object("Bubble")->AddComponent<GrowOverTime>();
    grow->duration = 1;
    tw.Steps(60);
    // Unpooling already applies the start scale, so the next step counts as growth: 25 steps reach
    // 0.5 s here, where a new object needs 26.
    grow->OnUnpooled();
    EXPECT_EQ(grow->transform().localScale(), glm::vec3(1, 1, 1));
    tw.Steps(25);
    EXPECT_NEAR(grow->transform().localScale().x, 1.5f, 1e-4f);
}

// MakeLevel alone must produce the clone, so the manager and its template are set before it. The
// template is detached from the world and is not found by the search, which is why one frame is
// expected and not two. Calling InstallToLevel again must not add another.
TEST_F(MoversTest, TheLevelInstallsOneBouncingFrameSizedToThePlayableRectangle) {
    auto frame = tw->CreateDetached("Frame");
    frame->AddComponent<BouncingCollider>();
    manager.bouncingCollider = frame.get();
    GameManager::Instance = &manager;
    MakeLevel();
    GameObject* installed = tw->Find("Frame(Clone)");
    ASSERT_NE(installed, nullptr);
    BouncingCollider::InstallToLevel();
    std::vector<BouncingCollider*> frames;
    tw->FindObjectsOfType(frames);
    EXPECT_EQ(frames.size(), 1u);
    tw.Step();
    EXPECT_EQ(installed->transform().localScale(), glm::vec3(9, 16, 1));

    // Without a template there is nothing to install.
    tw->DestroyImmediate(installed);
    manager.bouncingCollider = nullptr;
    BouncingCollider::InstallToLevel();
    // The list still holds the frame destroyed above, so it is emptied before the second search.
    frames.clear();
    tw->FindObjectsOfType(frames);
    EXPECT_TRUE(frames.empty());
}

// If both components applied the scrolling, the object would move twice as far as the level. On
// joining the world the mover therefore takes over the modifier's setting, even when its own
// differs, and the modifier's is switched off. With {false, true} the object rises with the level;
// with {true, false} it stays at y = 4.
TEST_F(MoversTest, APositionModifierLeavesTheScrollingToTheMoverOnItsObject) {
    struct Case {
        bool moverFlag, modifierFlag;
        const char* warning;
    };
    const char* same = "object Ship both have move component and positionmodifer";
    const char* differ = "object Ship both have move component and positionmodifer but they have "
                         "different moveWithLevelScrolling setting. reset moveWithLevelScrlling ";
    const Case cases[] = {
        {true, true, same}, {false, false, same}, {false, true, differ}, {true, false, differ}};
    LevelInfo& level = MakeLevel(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.moverFlag << c.modifierFlag);
        // A warning left from the previous case would satisfy the check in this one.
        tw.log().Clear();
        auto ship = tw->CreateDetached("Ship");
        ship->transform().SetPosition({0, 4, 0});
        auto* mover = ship->AddComponent<MovementComponent>();
        mover->moveWithLevelScrolling = c.moverFlag;
        mover->destination = {0, 4, 0};
        auto* modifier = ship->AddComponent<CommonPositionModifier>();
        modifier->moveWithLevelScrolling = c.modifierFlag;
        // Both flags are set while the object is detached, because the hand-over happens when it
        // is attached. Ownership moves to the world here, so the object is reached through the
        // returned pointer from now on.
        GameObject* live = tw->Attach(std::move(ship));
        EXPECT_TRUE(tw.log().Contains(LogLevel::Warning, c.warning));
        EXPECT_EQ(mover->moveWithLevelScrolling, c.modifierFlag);
        EXPECT_FALSE(modifier->moveWithLevelScrolling);

        // The scrolling is applied once.
        const float before = level.progress;
        tw.Steps(20);
        const float expected = 4 + (c.modifierFlag ? level.progress - before : 0);
        EXPECT_NEAR(live->transform().position().y, expected, 1e-4f);
        tw->DestroyImmediate(live);
    }
}

// A number below its bound gives a warning, while a value of the wrong kind or an unknown name is
// an error. The message leads to the exact value: the file, then a pointer such as
// /objects/0/components/0/acceleration, which goes one level deeper for a field inside
// recoilNudge. Zero lies within the bound, so the zero growth time is accepted and has no message.
TEST(MoverValueBounds, ImpossibleMoverValuesAreReportedWithTheirFileAndPointer) {
    using engine::test::BoundCase;
    using engine::test::BoundOutcome;
    const BoundCase cases[] = {
        {"a negative acceleration drives the speed away from its target",
         R"("components": [{"type": "MovementComponent", "acceleration": -1}])",
         BoundOutcome::Warning,
         "scenes/probe.json: /objects/0/components/0/acceleration: must be at least 0, got -1"},
        {"a negative bounce count",
         R"("components": [{"type": "MovementComponent", "bounceCount": -1}])",
         BoundOutcome::Warning,
         "scenes/probe.json: /objects/0/components/0/bounceCount: must be at least 0, got -1"},
        {"a move mask that is not a vector",
         R"("components": [{"type": "MovementComponent", "moveMask": "all"}])", BoundOutcome::Error,
         "scenes/probe.json: /objects/0/components/0/moveMask: expected an array of 2 to 3 "
         "numbers, got string"},
        {"an unknown spin direction",
         R"("components": [{"type": "RotationControl", "spinDir": "Sideways"}])",
         BoundOutcome::Error,
         "scenes/probe.json: /objects/0/components/0/spinDir: unknown name 'Sideways' (expected "
         "one of: CW, CCW, Random)"},
        {"a negative turn speed",
         R"("components": [{"type": "RotationControl", "rotateSpeed": -90}])",
         BoundOutcome::Warning,
         "scenes/probe.json: /objects/0/components/0/rotateSpeed: must be at least 0, got -90"},
        {"a negative growth time", R"("components": [{"type": "GrowOverTime", "duration": -0.5}])",
         BoundOutcome::Warning,
         "scenes/probe.json: /objects/0/components/0/duration: must be at least 0, got -0.5"},
        {"a zero growth time grows at once",
         R"("components": [{"type": "GrowOverTime", "duration": 0}])", BoundOutcome::Accepted},
        {"a negative speed range",
         R"("components": [{"type": "FollowingMovement", "speedProjectiongRange": -4}])",
         BoundOutcome::Warning,
         "scenes/probe.json: /objects/0/components/0/speedProjectiongRange: must be at least 0, "
         "got -4"},
        {"a negative trail distance",
         R"("components": [{"type": "TrailingMovement2", "followingDistance": -1}])",
         BoundOutcome::Warning,
         "scenes/probe.json: /objects/0/components/0/followingDistance: must be at least 0, got "
         "-1"},
        {"a negative orbit radius", R"("components": [{"type": "Orbit", "orbitSize": -2}])",
         BoundOutcome::Warning,
         "scenes/probe.json: /objects/0/components/0/orbitSize: must be at least 0, got -2"},
        {"a recoil nudge that pushes for negative time",
         R"("components": [{"type": "PositionNudge", "recoilNudge": {"pushTime": -0.1}}])",
         BoundOutcome::Warning,
         "scenes/probe.json: /objects/0/components/0/recoilNudge/pushTime: must be at least 0, "
         "got -0.1"},
    };
    engine::test::ExpectBoundCases(cases);
}

} // namespace
} // namespace Vexa::test
