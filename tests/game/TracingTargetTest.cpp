// Homing projectiles: what they steer for, when they let a target go, and the speeds they ask
// of their mover while tracing and while idle.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/movement/MovementComponent.h"
#include "game/weapons/TracingTarget.h"
#include "tests/support/TestWorld.h"

namespace Vexa {
namespace {

using engine::GameObject;

// Drives one homing missile through a test world and reads back two things: the target it holds
// and what it asks of its mover. Before each test the fixture puts a mover and a tracer on the
// missile and hands it a target 5 units from the origin, inside the lost radius of 6. The tests
// then move, destroy or tag that target, step the world and compare the mover's destination and
// target speed. The tracer acts during a step, so a change shows only after stepping.
class TracingTargetTest : public ::testing::Test {
protected:
    void SetUp() override {
        mover = missile->AddComponent<MovementComponent>();
        tracing = missile->AddComponent<TracingTarget>();
        tracing->controlsSpeed = true;
        tracing->targetSearchRadius = 5;
        tracing->targetLostRadius = 6;
        tracing->tracingTargetSpeed = 8;
        tracing->idleTargetSpeed = 2;
        tracing->tracingTarget = target;
        target->transform().SetPosition({3, 4, 0});
    }

    // Declared before the objects below because their initialisers already create them in this
    // world.
    engine::test::TestWorld tw;
    GameObject* missile = tw->CreateGameObject("Missile");
    GameObject* target = tw->CreateGameObject("Target");
    MovementComponent* mover = nullptr;
    TracingTarget* tracing = nullptr;
};

TEST_F(TracingTargetTest, ItHeadsForItsTargetFromWhereItIs) {
    // Away from the origin the wanted offset is (2, 3), not the target's own position (3, 4), so a
    // heading that ignored the missile's position would not match.
    missile->transform().SetPosition({1, 1, 0});
    tw.Step();
    const glm::vec3 heading = glm::normalize(mover->destination - missile->transform().position());
    const glm::vec3 wanted =
        glm::normalize(target->transform().position() - missile->transform().position());
    EXPECT_NEAR(glm::dot(heading, wanted), 1.0f, 1e-3f);
    EXPECT_EQ(mover->GetTargetSpeed(), 8.0f);
}

TEST_F(TracingTargetTest, ALostTargetKeepsTheTracingSpeedForThatStepOnly) {
    struct Case {
        const char* name;
        bool destroy; // else moved out of reach
    };
    const Case cases[] = {{"moved beyond the lost radius", false}, {"destroyed", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tracing->tracingTarget = target;
        tw.Step();
        ASSERT_EQ(tracing->tracingTarget.get(), target);
        if (c.destroy) {
            GameObject* gone = target;
            tw->DestroyImmediate(gone);
            // The fixture gets a live object again because the end of the loop body moves
            // `target`. The tracer is not told of it, so its own target stays null.
            target = tw->CreateGameObject("Target");
        } else {
            // 50 units from the origin, far beyond 6. This case needs two steps to reach the idle
            // speed, where the destroyed one is idle after a single step.
            target->transform().SetPosition({30, 40, 0});
            tw.Step();
            EXPECT_EQ(tracing->tracingTarget.get(), nullptr);
            EXPECT_EQ(mover->GetTargetSpeed(), 8.0f) << "the step that dropped it";
        }
        tw.Step();
        EXPECT_EQ(tracing->tracingTarget.get(), nullptr);
        EXPECT_EQ(mover->GetTargetSpeed(), 2.0f);
        target->transform().SetPosition({3, 4, 0});
    }
}

TEST_F(TracingTargetTest, ItSearchesForThePlayerWithinItsRadiusOnly) {
    tracing->tracingTarget = nullptr;
    tracing->autoSearchTarget = true;
    tracing->traceCount = 1;
    target->SetTag("Player");
    target->transform().SetPosition({0, 5.5f, 0});
    tw.Steps(3);
    EXPECT_EQ(tracing->tracingTarget.get(), nullptr) << "beyond the search radius";
    target->transform().SetPosition({0, 4.5f, 0});
    // The target has to be found somewhere within these 15 steps; the exact step is not fixed
    // here.
    tw.Steps(15);
    EXPECT_EQ(tracing->tracingTarget.get(), target);
}

} // namespace
} // namespace Vexa
