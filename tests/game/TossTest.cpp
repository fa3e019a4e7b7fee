// The bouncing throw: its first heading (towards an aim that may be brought to its target first),
// the way home when it ends, and an owner that is gone.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/movement/MovementComponent.h"
#include "game/weapons/ObjectFinder.h"
#include "game/weapons/Toss.h"
#include "tests/support/TestWorld.h"

namespace Vexa {
namespace {

using engine::GameObject;

// Shared setup for the throw tests: a blade parented to its owner, with an aim object that
// supplies the heading. The tests drive it through SetTossing, where true starts a throw and false
// ends it and begins the way home.
class TossTest : public ::testing::Test {
protected:
    void SetUp() override {
        owner->transform().SetPosition({0, -3, 0});
        blade->transform().SetParent(&owner->transform(), false);
        mover = blade->AddComponent<MovementComponent>();
        mover->acceleration = 1000;
        toss = blade->AddComponent<Toss>();
        toss->initialSpeed = 20;
        toss->chargeEnd = aim;
        tw.Step();
    }

    // Must stay the first member: members initialize in declaration order, and the three objects
    // below are created through it.
    engine::test::TestWorld tw;
    GameObject* owner = tw->CreateGameObject("Owner");
    GameObject* blade = tw->CreateGameObject("Blade");
    GameObject* aim = tw->CreateGameObject("Aim");
    MovementComponent* mover = nullptr;
    Toss* toss = nullptr;
};

TEST_F(TossTest, AThrowHeadsForItsAimOrStraightDownWhenTheAimIsOnIt) {
    struct Case {
        const char* name;
        glm::vec3 aimAt;
        glm::vec2 heading;
    };
    // In the first case the offset from (0, -3) to (3, 1) is (3, 4) with length 5, which gives the
    // heading (0.6, 0.8). In the second the offset is zero and has no direction to normalize, so
    // straight down is expected.
    const Case cases[] = {
        {"towards the aim", {3, 1, 0}, {0.6f, 0.8f}},
        {"aim on the object itself", {0, -3, 0}, {0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends the throw of the previous case, so the later call starts a new one. Both positions
        // are set before that call because the heading is checked right after it, with no step
        // between.
        toss->SetTossing(false);
        aim->transform().SetPosition(c.aimAt);
        blade->transform().SetPosition({0, -3, 0});
        toss->SetTossing(true);
        EXPECT_EQ(blade->transform().parent(), nullptr) << "detached for the throw";
        EXPECT_NEAR(toss->direction().x, c.heading.x, 1e-4f);
        EXPECT_NEAR(toss->direction().y, c.heading.y, 1e-4f);
        EXPECT_EQ(mover->GetTargetSpeed(), 20.0f);
    }
}

TEST_F(TossTest, AnAimWithAFinderIsBroughtToItsTargetWhenTheThrowStarts) {
    auto* finder = aim->AddComponent<ObjectFinder>();
    finder->targetTag = "Boss";
    aim->transform().SetPosition({0, 9, 0});

    // Nothing carries the tag: the aim stays where it is.
    toss->SetTossing(true);
    EXPECT_EQ(aim->transform().position(), glm::vec3(0, 9, 0));
    EXPECT_NEAR(toss->direction().y, 1, 1e-4f);

    GameObject* boss = tw->CreateGameObject("Boss");
    boss->SetTag("Boss");
    boss->transform().SetPosition({3, 1, 0});
    toss->SetTossing(false);
    // Back at the start point, so the boss at (3, 1) again lies (3, 4) away and the heading is
    // (0.6, 0.8).
    blade->transform().SetPosition({0, -3, 0});
    toss->SetTossing(true);
    EXPECT_EQ(finder->found(), boss);
    EXPECT_EQ(aim->transform().position(), glm::vec3(3, 1, 0));
    EXPECT_NEAR(toss->direction().x, 0.6f, 1e-4f);
    EXPECT_NEAR(toss->direction().y, 0.8f, 1e-4f);
}

TEST_F(TossTest, AnEndedThrowFliesHomeAndDocks) {
    aim->transform().SetPosition({0, 5, 0});
    toss->SetTossing(true);
    tw.Steps(20);
    toss->SetTossing(false);
    mover->SetTargetSpeed(20);
    tw.Steps(200);
    EXPECT_EQ(blade->transform().parent(), &owner->transform());
    EXPECT_FALSE(toss->Tossing());
    EXPECT_EQ(mover->speed, 0.0f);
}

TEST_F(TossTest, AThrowWhoseOwnerIsGoneSteersForNothing) {
    aim->transform().SetPosition({0, 5, 0});
    toss->SetTossing(true);
    tw.Steps(10);
    tw->DestroyImmediate(owner);
    toss->SetTossing(false);
    // Copied after the throw has ended, so the comparison covers just the 20 steps that follow.
    const glm::vec3 destination = mover->destination;
    tw.Steps(20);
    EXPECT_EQ(blade->transform().parent(), nullptr);
    EXPECT_EQ(toss->home(), nullptr);
    EXPECT_EQ(mover->destination, destination) << "no home to steer for";
}

TEST_F(TossTest, AnOwnerGoneWhileTheThrowFliesHomeLeavesItAtRestWhereHomeWas) {
    aim->transform().SetPosition({0, 5, 0});
    toss->SetTossing(true);
    tw.Steps(20);
    toss->SetTossing(false);
    // The low speed and the mere two steps keep the blade on its way when the owner is destroyed.
    mover->SetTargetSpeed(5);
    tw.Steps(2);
    // Taken by value before the owner is destroyed, since its transform can't be read afterwards.
    const glm::vec3 home = owner->transform().position();
    tw->DestroyImmediate(owner);
    tw.Steps(300);
    EXPECT_EQ(blade->transform().parent(), nullptr);
    EXPECT_FALSE(toss->Tossing());
    EXPECT_EQ(mover->speed, 0.0f);
    // Compared without a tolerance: the blade has to come to rest exactly on the spot, not just
    // near it.
    EXPECT_EQ(blade->transform().position(), home);
}

} // namespace
} // namespace Vexa
