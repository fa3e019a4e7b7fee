// The path-following control event: steering a follower, and the reverse and jump budgets that
// each follower object has for itself.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "game/effects/GamePlayCamera.h"
#include "game/effects/RealShake.h"
#include "game/effects/ShakeDef.h"
#include "game/level/PathFollowingControlEvent.h"
#include "game/movement/EventPoint.h"
#include "game/movement/PathFollower.h"
#include "tests/game/GameFlowFixture.h"
#include "tests/support/TestWorld.h"

namespace Vexa {
namespace {

using engine::GameObject;

// Keeps the distance along its path and records the path changes and control-point jumps asked.
class PathControlTestFollower : public PathFollower {
    ENGINE_OBJECT(PathControlTestFollower)
public:
    // Handed to the event by reference in Pass and also written by JumpTo, so a jump shows here
    // whichever of the two ways the event uses.
    float position = 0;
    std::vector<std::string> pathsChanged;
    std::vector<std::string> controlPointJumps;

    // Stores a copy as a string, since a string_view may refer to text that does not outlive the
    // call.
    void ChangePath(std::string_view pathName) override { pathsChanged.emplace_back(pathName); }
    void JumpToControlPoint(std::string_view name) override {
        controlPointJumps.emplace_back(name);
    }
    void JumpTo(float p) override { position = p; }
};
ENGINE_REFLECT(PathControlTestFollower, PathFollower, r) {}

// Holds one event in a fresh world; a test sets it up, creates followers and sends them over it
// with Pass. The event lives on its own object, so destroying a follower leaves it intact.
class EventPathControlTest : public ::testing::Test {
protected:
    PathControlTestFollower* NewFollower(const char* name = "Enemy") {
        return tw->CreateGameObject(name)->AddComponent<PathControlTestFollower>();
    }
    // A pass over the point as a follower makes it: its own distance by reference.
    void Pass(PathControlTestFollower& follower, const EventPoint* point) {
        event->OnTriggered(follower.position, &follower.gameObject(), point);
    }

    // Must come before event, whose initialiser already uses this world.
    engine::test::TestWorld tw;
    PathFollowingControlEvent* event =
        tw->CreateGameObject("Path")->AddComponent<PathFollowingControlEvent>();
};

// Two followers take turns on one event with a budget of two jumps each. With a shared budget, the
// first pass of b would already be refused.
TEST_F(EventPathControlTest, JumpBudgetIsCountedPerFollower) {
    event->jumpTo = true;
    event->jumpCount = 2;
    event->jumpToPosition = 7;
    PathControlTestFollower* a = NewFollower("A");
    PathControlTestFollower* b = NewFollower("B");
    EventPoint point;
    point.positionOnPath = 3;
    struct PassCase {
        PathControlTestFollower* follower;
        bool jumps;
    };
    // The passes are interleaved: a spends its two jumps first, b still gets both of its own, and
    // each is refused from its third pass on.
    const PassCase passes[] = {{a, true}, {a, true},  {b, true}, {a, false},
                               {b, true}, {b, false}, {a, false}};
    for (const PassCase& p : passes) {
        SCOPED_TRACE(p.follower->gameObject().name());
        // Put back a little beyond the point at 3 before each pass. A granted jump gives 7, and a
        // refused one must leave 3.2, not pull the follower back to 3.
        p.follower->position = 3.2f;
        Pass(*p.follower, &point);
        EXPECT_EQ(p.follower->position, p.jumps ? 7.0f : 3.2f);
    }
}

// With a name and a position both set, the name wins: the follower is asked to jump to the control
// point and its distance stays at 2 instead of becoming 7.
TEST_F(EventPathControlTest, JumpByControlPointNameTakesPrecedence) {
    event->jumpTo = true;
    event->jumpCount = 1;
    event->jumpToPosition = 7;
    event->jumpToContorlPointName = "loopStart";
    PathControlTestFollower* follower = NewFollower();
    follower->position = 2;
    Pass(*follower, nullptr);
    // The budget is 1, so this second pass must add nothing; a jump by name uses up the budget
    // too.
    Pass(*follower, nullptr);
    EXPECT_EQ(follower->controlPointJumps, std::vector<std::string>{"loopStart"});
    EXPECT_EQ(follower->position, 2.0f);
}

TEST_F(EventPathControlTest, ReverseBudgetPutsTheFollowerBackOnThePoint) {
    event->moveDirectionChange = true;
    event->reverseMove = true;
    event->reverseCount = 1;
    PathControlTestFollower* follower = NewFollower();
    EventPoint point;
    point.positionOnPath = 5;

    // A hub trigger brings no point: position, direction and budget stay.
    follower->position = 5.3f;
    Pass(*follower, nullptr);
    EXPECT_EQ(follower->position, 5.3f);
    EXPECT_FALSE(follower->reverseMove);
    // The pass has created a state for this follower, but its count is still the full 1: a trigger
    // without a point costs nothing.
    EXPECT_EQ(event->StateOf(&follower->gameObject())->reverseCount, 1);

    // The follower had overshot to 5.3. It is put back to exactly 5 and turned round, and this
    // uses up the single reversal.
    Pass(*follower, &point);
    EXPECT_EQ(follower->position, 5.0f);
    EXPECT_TRUE(follower->reverseMove);

    // Budget spent: the next pass neither moves it back nor changes its direction.
    follower->reverseMove = false;
    follower->position = 5.4f;
    Pass(*follower, &point);
    EXPECT_EQ(follower->position, 5.4f);
    EXPECT_FALSE(follower->reverseMove);
}

// Turns on several kinds of steering at once and checks that one pass applies them all. No
// direction change is asked for, so reverseMove must stay false.
TEST_F(EventPathControlTest, SteeringSetsFacingSpeedAndPath) {
    event->overrideFollowDirection = true;
    event->followDirection = true;
    event->speedChange = true;
    event->newSpeed = 4.5f;
    event->acceleration = 12;
    event->changePath = true;
    event->newPathName = "escape";
    PathControlTestFollower* follower = NewFollower();
    // Starts off, so the test sees the event switch the speed to a simple value as well as set it
    // to 4.5.
    follower->targetSpeed.useSimpleValue = false;
    Pass(*follower, nullptr);
    EXPECT_TRUE(follower->followDirection);
    EXPECT_TRUE(follower->targetSpeed.useSimpleValue);
    EXPECT_EQ(follower->targetSpeed.Eval(), 4.5f);
    EXPECT_EQ(follower->accelleration.Eval(), 12.0f);
    EXPECT_EQ(follower->pathsChanged, std::vector<std::string>{"escape"});
    EXPECT_FALSE(follower->reverseMove);
}

// Creates and destroys a follower in each round. A new object may get the address of the one just
// destroyed, so a budget looked up by address alone could come back already spent.
TEST_F(EventPathControlTest, ANewFollowerNeverInheritsADestroyedOnesBudget) {
    event->jumpTo = true;
    event->jumpCount = 1;
    event->jumpToPosition = 9;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        PathControlTestFollower* follower = NewFollower();
        // Before its first pass a follower must have no state, even though the one before it did.
        EXPECT_EQ(event->StateOf(&follower->gameObject()), nullptr);
        Pass(*follower, nullptr);
        EXPECT_EQ(follower->position, 9.0f);
        tw->DestroyImmediate(&follower->gameObject());
    }
}

// Neither an object without a follower nor a null object may jump, crash or get a budget, although
// the event is set to jump.
TEST_F(EventPathControlTest, AnObjectWithoutFollowerIsReported) {
    event->jumpTo = true;
    event->jumpCount = 1;
    float t = 1;
    GameObject* plain = tw->CreateGameObject("Plain");
    event->OnTriggered(t, plain, nullptr);
    event->OnTriggered(t, nullptr, nullptr);
    EXPECT_EQ(t, 1.0f);
    // StateOf returning null shows that the failed trigger did not leave an entry behind.
    EXPECT_EQ(event->StateOf(plain), nullptr);
    EXPECT_TRUE(tw.log().Contains(engine::LogLevel::Warning, "no PathFollower on Plain"));
}

using EventPathShakeTest = test::GameFlowFixture;

TEST_F(EventPathShakeTest, ShakingPlaysTheNamedCameraShake) {
    GameObject* camera = tw->CreateGameObject("Camera");
    auto* spring = camera->AddComponent<RealShake>();
    // The camera is given the address of this local, so it has to live until the last trigger
    // below.
    ShakeDef shakes;
    shakes.shakeDescs.push_back({"rumble", 3, 0, 0, TapticStength::none});
    camera->AddComponent<GamePlayCamera>()->shakeDef = &shakes;
    gm().currentCamera = camera;

    auto* event = tw->CreateGameObject("Path")->AddComponent<PathFollowingControlEvent>();
    event->shakeDes = "rumble";
    auto* follower = tw->CreateGameObject("Enemy")->AddComponent<PathControlTestFollower>();
    // The case without shaking comes first: the spring's velocity is not reset between the two, so
    // the other order would leave 3 where 0 is expected.
    for (const bool shaking : {false, true}) {
        event->shaking = shaking;
        event->OnTriggered(follower->position, &follower->gameObject(), nullptr);
        EXPECT_FLOAT_EQ(spring->velocity, shaking ? 3.0f : 0.0f);
    }
}

} // namespace
} // namespace Vexa
