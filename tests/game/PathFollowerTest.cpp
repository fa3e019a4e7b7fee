// Path following: speed towards the target, wrapping looped paths and moving on to the next
// path (events of the swept stretch in order), the end of the last path, facing, jumps, path
// events that steer the follower, and the path-driven controller and walker.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "game/buffs/BuffContainer.h"
#include "game/buffs/MoveSpeedModifierBuff.h"
#include "game/combat/GamePlayObjectBase.h"
#include "game/combat/IDeadAware.h"
#include "game/level/FiringEvent.h"
#include "game/level/LevelStatistics.h"
#include "game/level/PathFollowingControlEvent.h"
#include "game/movement/ControllerByPath.h"
#include "game/movement/MasterPath.h"
#include "game/movement/PathData.h"
#include "game/movement/PathFollower.h"
#include "game/movement/WalkOnPath.h"
#include "tests/support/TestWorld.h"

namespace Vexa {
namespace {

using engine::GameObject;
using Space = MasterPath::SampleSpace;

// Adds the distance of each point it is fired for to a shared list.
class RecordingEvent : public EventBase {
    ENGINE_OBJECT(RecordingEvent)
public:
    // Not owned, and used without a null check, so it has to be set before the event can fire.
    std::vector<float>* fired = nullptr;

    // Records -1 when it is triggered without an event point, which no distance on a path can be
    // mistaken for.
    void OnTriggered(float& t, GameObject* gameObject, const EventPoint* ept) override {
        EventBase::OnTriggered(t, gameObject, ept);
        fired->push_back(ept ? ept->positionOnPath : -1);
    }
};

// Keeps the causes of the deaths of its object.
class DeathProbe : public engine::Behaviour, public IDeadAware {
    ENGINE_OBJECT(DeathProbe)
public:
    std::vector<DeadCause> causes;
    void OnDead(DeadCause cause) override { causes.push_back(cause); }
};

} // namespace

// The bodies are empty because neither class describes a field to reflection; the tests set and
// read the members directly.
ENGINE_REFLECT(RecordingEvent, EventBase, r) {}
ENGINE_REFLECT(DeathProbe, engine::Behaviour, r) {}

namespace {

// 1/32 s steps keep distances exact in binary.
constexpr double kDt = 1.0 / 32;

// The paths sit on one shared owner, and followers are made after them, because a follower looks
// up its first path when it is enabled. Events write what they fired to one list, which a test
// clears before each step it checks.
class PathFollowerTest : public ::testing::Test {
protected:
    // The statistics are one instance shared by the whole process, so they are cleared here;
    // otherwise counts from an earlier test would leak into the total that the looping test
    // compares.
    PathFollowerTest() {
        tw->time().fixedDeltaTime = kDt;
        LevelStatistics::Clear();
    }

    // A path of the owner whose polyline is `points` (one section, lengths along it).
    MasterPath* AddPath(const char* name, std::vector<glm::vec2> points, bool looped = false) {
        // Fills the cached section by hand, without control points, so CacheSections is not needed
        // and distances are free of curve sampling error.
        auto* path = owner->AddComponent<MasterPath>();
        path->pathName = name;
        path->looped = looped;
        MasterPath::CachedSection section;
        float length = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (i > 0)
                length += glm::length(points[i] - points[i - 1]);
            // Each point stores the distance from the start of the path, not from the previous
            // point. The square's corners get 0, 2.5, 5, 7.5 and 10.
            section.points.push_back({0, points[i], length});
        }
        path->cachedSections.push_back(section);
        return path;
    }
    // Ten units along the x axis, and a square loop of ten units.
    MasterPath* Line(const char* name) { return AddPath(name, {{0, 0}, {10, 0}}); }
    // The last point repeats the first, which closes the loop: distance 10 and distance 0 are the
    // same place, so wrapping does not make the follower jump.
    MasterPath* Square(const char* name) {
        return AddPath(name, {{0, 0}, {2.5f, 0}, {2.5f, 2.5f}, {0, 2.5f}, {0, 0}}, true);
    }

    // One event is shared by all the points, and the point it is fired for tells them apart. The
    // distances may come in any order because the list is sorted at the end.
    void AddRecordedEvents(MasterPath* path, std::vector<float> distances) {
        auto* event = owner->AddComponent<RecordingEvent>();
        event->fired = &fired;
        for (const float d : distances) {
            EventPoint& point = path->eventPoints.emplace_back();
            point.positionOnPath = d;
            point.events.emplace_back(event);
        }
        path->SortEventPointsByPosOnPath();
    }

    // A follower of `names`, enabled after its settings: `speed` units per second at once.
    PathFollower* NewFollower(std::vector<std::string> names, float start, float speed,
                              bool reverse = false) {
        // Kept inactive until everything is set, as enabling is what looks up the path and places
        // the follower at its start offset.
        GameObject* object = tw->CreateGameObject("Enemy");
        object->SetActive(false);
        auto* follower = object->AddComponent<PathFollower>();
        follower->pathOwner = owner;
        follower->pathNames = std::move(names);
        follower->startOffset = start;
        follower->targetSpeed = speed;
        // At 1/32 s a step this allows a change of 31250 in one step, so the speeds used here are
        // reached in the first one.
        follower->accelleration = 1e6f;
        follower->reverseMove = reverse;
        object->SetActive(true);
        return follower;
    }

    glm::vec2 Position(const PathFollower* follower) const {
        return glm::vec2(follower->transform().position());
    }

    engine::test::TestWorld tw;
    // Uses the world above it, so the two must stay in this order. Tests may point it at another
    // object before they call NewFollower.
    GameObject* owner = tw->CreateGameObject("Paths");
    std::vector<float> fired;
};

TEST_F(PathFollowerTest, SpeedApproachesTheTargetByTheAcceleration) {
    Line("a");
    struct Case {
        float target, acceleration, start;
        int steps;
        float speed;
    };
    // The speed changes by acceleration / 32 a step and stops at the target. With 64 that is 2 a
    // step: from 0 towards 5 it goes 2, 4, 5 and not 6, and from 5 towards 1 it is 3 after one
    // step. With 32 it falls from 2 to 1 to 0 and stays there.
    const Case cases[] = {
        {1, 1000, 0, 1, 1}, {5, 64, 0, 1, 2}, {5, 64, 0, 2, 4},
        {5, 64, 0, 3, 5},   {1, 64, 5, 1, 3}, {0, 32, 2, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.target << " from " << c.start << ", " << c.steps);
        PathFollower* follower = NewFollower({"a"}, 0, c.start);
        // The follower still has the huge acceleration here, so this step brings it to the start
        // speed before the tested values are set.
        tw.Step(); // at the start speed
        follower->targetSpeed = c.target;
        follower->accelleration = c.acceleration;
        const float before = follower->currentPos();
        float moved = 0;
        for (int i = 0; i < c.steps; ++i) {
            tw.Step();
            // Adds up the speed after each step, so the comparison below holds only if a step
            // first updates the speed and then moves by the new one.
            moved += follower->speed() * static_cast<float>(kDt);
        }
        EXPECT_FLOAT_EQ(follower->speed(), c.speed);
        EXPECT_FLOAT_EQ(follower->currentPos() - before, moved);
    }
    // The level's usual step: a target of 1 is reached at once.
    tw->time().fixedDeltaTime = 0.02;
    // Here a step allows a change of 1000 * 0.02 = 20, far more than the 1 that is needed.
    PathFollower* follower = NewFollower({"a"}, 0, 1);
    follower->accelleration = 1000;
    tw.Step();
    EXPECT_FLOAT_EQ(follower->speed(), 1.0f);
}

// The loop is 10 long and a step is 0.5. From 9.25 the follower reaches 9.75 and fires that point,
// then goes through 10 to 0.25 and fires 9.875, 10 and 0.125, but not 9.75 again. Started at 9.75,
// its first step counts the point it stands on.
TEST_F(PathFollowerTest, LoopedPathWrapsAndFiresTheSweptPointsInOrder) {
    AddRecordedEvents(Square("loop"), {9.75f, 9.875f, 10, 0.125f, 0.5f});
    struct Case {
        const char* what;
        float start;
        std::vector<std::vector<float>> firedPerStep;
    };
    const Case cases[] = {
        // A point at the start of a step's sweep is not passed again, except on the first step.
        {"through the end from 9.25", 9.25f, {{9.75f}, {9.875f, 10, 0.125f}}},
        {"first step from 9.75", 9.75f, {{9.75f, 9.875f, 10, 0.125f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PathFollower* follower = NewFollower({"loop"}, c.start, 16); // half a unit a step
        for (const auto& expected : c.firedPerStep) {
            fired.clear();
            tw.Step();
            EXPECT_EQ(fired, expected);
        }
        EXPECT_FLOAT_EQ(follower->currentPos(), 0.25f);
        EXPECT_EQ(follower->currentPathIndex, 0);
        EXPECT_NEAR(glm::length(Position(follower) - glm::vec2(0.25f, 0)), 0.0f, 1e-5f);
        // Removed before the next case, or it would go on around the loop and add its own events
        // to the list.
        tw->DestroyImmediate(&follower->gameObject());
    }
    // Backwards through the start: each stretch's points in list order.
    PathFollower* back = NewFollower({"loop"}, 0.75f, 16, true);
    fired.clear();
    tw.Step();
    EXPECT_EQ(fired, std::vector<float>{0.5f});
    fired.clear();
    tw.Step();
    EXPECT_EQ(fired, (std::vector<float>{0.125f, 9.75f, 9.875f, 10}));
    EXPECT_FLOAT_EQ(back->currentPos(), 9.75f);
    // The sum of all the steps above: 1 + 3 from 9.25, 4 from 9.75, and 1 + 4 backwards.
    EXPECT_EQ(LevelStatistics::Instance().pathEventsFired, 13);
}

TEST_F(PathFollowerTest, OpenPathsFollowOneAnother) {
    Line("first");
    AddPath("second", {{0, 5}, {0, 13}}); // 8 long
    struct Case {
        const char* what;
        bool reverse;
        float start;
        float position;
        glm::vec2 at;
    };
    const Case cases[] = {
        {"forwards: on at the overshoot", false, 9.75f, 0.25f, {0, 5.25f}},
        // Backwards onto the next path: in at its far end.
        {"backwards: in at the far end", true, 0.25f, 7.75f, {0, 12.75f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PathFollower* follower = NewFollower({"first", "second"}, c.start, 16, c.reverse);
        tw.Step();
        EXPECT_EQ(follower->currentPathIndex, 1);
        EXPECT_EQ(follower->CurrentPath()->pathName, "second");
        EXPECT_FLOAT_EQ(follower->currentPos(), c.position);
        EXPECT_NEAR(glm::length(Position(follower) - c.at), 0.0f, 1e-5f);
    }
}

TEST_F(PathFollowerTest, TheEndOfTheLastPathEndsTheObjectWhenAsked) {
    Line("a");
    struct Case {
        const char* what;
        bool exit;
        bool gameplay;
    };
    const Case cases[] = {{"a gameplay object below dies at the end of its life", true, true},
                          {"a plain object is destroyed", true, false},
                          {"not asked: it waits at the end", false, true}};
    // The steps go 9.5, 10 and 10.5. Only the third passes the end, so being exactly on it must
    // not yet end the object.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PathFollower* follower = NewFollower({"a"}, 9, 16);
        follower->exitLevelAfterPathEnded = c.exit;
        DeathProbe* probe = nullptr;
        if (c.gameplay) {
            // The gameplay object is a child of the follower's object, so the follower has to
            // search below itself to find what should die.
            GameObject* hull = tw->CreateGameObject("Hull");
            hull->transform().SetParent(&follower->transform());
            hull->AddComponent<GamePlayObjectBase>();
            probe = hull->AddComponent<DeathProbe>();
        }
        // Reads as null once the object is destroyed, while the plain follower pointer would
        // dangle. In the case where the object goes, the follower is not used after the last step.
        const engine::Ref<GameObject> object(&follower->gameObject());
        tw.Step(); // 9.5
        EXPECT_TRUE(probe == nullptr || probe->causes.empty());
        tw.Step(); // 10.0: on the end, not beyond it
        EXPECT_TRUE(probe == nullptr || probe->causes.empty());
        tw.Step(); // 10.5
        if (c.exit && c.gameplay) {
            EXPECT_EQ(probe->causes, std::vector<DeadCause>{DeadCause::endOfLife});
        }
        // With a gameplay object below, the follower's object is still there after this step: the
        // death is reported to it in place of a plain destroy.
        EXPECT_EQ(object == nullptr, c.exit && !c.gameplay);
        // The distance keeps growing past the end, 10.5 + 3 * 0.5 = 12, while the sampled position
        // stays at the end point (10, 0). The probe can be used unchecked because the one case
        // that does not exit has a gameplay object.
        if (!c.exit) {
            tw.Steps(3);
            EXPECT_FLOAT_EQ(follower->currentPos(), 12.0f);
            EXPECT_EQ(Position(follower), glm::vec2(10, 0));
            EXPECT_TRUE(probe->causes.empty());
        }
        if (object)
            tw->DestroyImmediate(object.get());
    }
}

// The follower starts right on the point at 2. A first step normally counts the point it starts
// from, but with a speed of 0 nothing is swept and it must not fire, however many steps pass.
TEST_F(PathFollowerTest, AFollowerThatDoesNotMoveFiresNothing) {
    AddRecordedEvents(Line("a"), {0, 2});
    PathFollower* follower = NewFollower({"a"}, 2, 0);
    tw.Steps(3);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(follower->currentPos(), 2.0f);
}

// Without a pathOwner the follower still finds the path on its own object and moves 2 * 0.5 = 1
// along it. It passes the point at 0.25 on the way, and the event stays silent.
TEST_F(PathFollowerTest, EventsNeedAPathOwner) {
    auto* own = tw->CreateGameObject("Alone");
    own->SetActive(false);
    auto* path = own->AddComponent<MasterPath>();
    path->pathName = "self";
    path->looped = false;
    path->cachedSections.push_back({{{0, {0, 0}, 0}, {0, {10, 0}, 10}}, {}});
    auto* event = own->AddComponent<RecordingEvent>();
    event->fired = &fired;
    path->eventPoints.emplace_back().positionOnPath = 0.25f;
    path->eventPoints.back().events.emplace_back(event);
    auto* follower = own->AddComponent<PathFollower>();
    follower->pathNames = {"self"};
    follower->targetSpeed = 16;
    follower->accelleration = 1e6f;
    own->SetActive(true);
    tw.Steps(2);
    EXPECT_FLOAT_EQ(follower->currentPos(), 1.0f);
    EXPECT_TRUE(fired.empty());
}

TEST_F(PathFollowerTest, JumpToControlPointGoesToTheStartOfItsSection) {
    PathData data;
    for (const char* name : {"a", "b", "c"}) {
        PathData::ControlPoint& p = data.controlPoints.emplace_back();
        p.name = name;
        // The size already counts the new point, so the points are at x = 3, 6 and 9. Tangents on
        // the points keep the sections straight, each 3 long, which puts "b" at distance 3 and "c"
        // at 6.
        p.pos = p.inTangent = p.outTangent = glm::vec2(data.controlPoints.size() * 3.0f, 0);
    }
    struct Case {
        bool looped;
        const char* name;
        float position;
    };
    // On the open path "c" is the end; on the looped one it starts the section that closes the
    // loop, so it is at 6 either way. An unknown name leaves the follower at its start offset of
    // 1.5.
    const Case cases[] = {
        {false, "b", 3}, {false, "c", 6}, {false, "missing", 1.5f}, {true, "a", 0}, {true, "c", 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.name << (c.looped ? " looped" : " open"));
        GameObject* holder = tw->CreateGameObject("Holder");
        auto* path = holder->AddComponent<MasterPath>();
        // Points at the local data, so the path must not outlive this test; the holder is
        // destroyed at the end of each case.
        path->pathData = &data;
        path->looped = c.looped;
        path->pathName = "p";
        // Has to follow the settings above: the sections are built from the control points and
        // depend on whether the path is looped.
        path->CacheSections();
        // NewFollower takes the path owner from this member.
        owner = holder;
        PathFollower* follower = NewFollower({"p"}, 1.5f, 0);
        follower->JumpToControlPoint(c.name);
        EXPECT_NEAR(follower->currentPos(), c.position, 1e-4f);
        tw->DestroyImmediate(&follower->gameObject());
        tw->DestroyImmediate(holder);
    }
}

TEST_F(PathFollowerTest, FacingTurnsTheDownwardAxisAlongTheTravel) {
    AddPath("turns", {{0, 0}, {4, 0}, {4, 4}, {4, 0}});
    struct Case {
        float start;
        bool reverse;
        glm::vec2 down;
    };
    // The path goes right up to distance 4, up to 8, then back down to 12, so starts 1, 5 and 9
    // each lie in one stretch, and reversing negates the direction. Facing up is the delicate
    // case: a half turn about x would also point the down axis up, but would mirror the sprite.
    const Case cases[] = {{1, false, {1, 0}},
                          {5, false, {0, 1}},
                          {9, false, {0, -1}},
                          {1, true, {-1, 0}},
                          {5, true, {0, -1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.start << (c.reverse ? " reverse" : ""));
        GameObject* object = tw->CreateGameObject("Enemy");
        object->SetActive(false);
        auto* follower = object->AddComponent<PathFollower>();
        follower->pathOwner = owner;
        follower->pathNames = {"turns"};
        follower->startOffset = c.start;
        follower->followDirection = true;
        follower->reverseMove = c.reverse;
        // Enabling alone places and turns the object, so the rotation is checked without a step.
        object->SetActive(true);
        const glm::quat q = object->transform().rotation();
        const glm::vec3 down = q * glm::vec3(0, -1, 0);
        EXPECT_NEAR(down.x, c.down.x, 1e-5f);
        EXPECT_NEAR(down.y, c.down.y, 1e-5f);
        // Always a turn about z: the sprite is never flipped over.
        EXPECT_NEAR(q.x, 0.0f, 1e-6f);
        EXPECT_NEAR(q.y, 0.0f, 1e-6f);
        tw->DestroyImmediate(object);
    }
}

TEST_F(PathFollowerTest, MissingPathsAreReportedAndEndTheChain) {
    Line("a");
    // The lookup fails while the object is being enabled; the error is logged rather than thrown
    // to the test, and the follower stays enabled without a path.
    PathFollower* lost = NewFollower({"nowhere"}, 0, 16);
    EXPECT_TRUE(tw.log().Contains(engine::LogLevel::Error,
                                  "Exception in PathFollower.OnEnable on 'Enemy': path is null"));
    tw.Step();
    EXPECT_FLOAT_EQ(lost->currentPos(), 0.5f) << "it still advances";
    glm::vec2 tangent;
    // Moving without a path is tolerated, but asking for a position on it throws.
    EXPECT_THROW(lost->SampleCachedPath(0, tangent), std::logic_error);

    // The step would end at 10.25, but "gone" cannot be found, so "a" counts as the last path.
    // With the exit flag set and no gameplay object below, the object is destroyed.
    PathFollower* follower = NewFollower({"a", "gone"}, 9.75f, 16);
    follower->exitLevelAfterPathEnded = true;
    const engine::Ref<GameObject> object(&follower->gameObject());
    tw.Step();
    EXPECT_EQ(object, nullptr) << "the last path found was the end";
    // One error from each of the two followers, so the failed lookup is not logged again on later
    // steps.
    EXPECT_EQ(tw.log().Count(engine::LogLevel::Error), 2u);
    EXPECT_TRUE(tw.log().Contains(engine::LogLevel::Error,
                                  "[PathFollower] Enemy: no path 'gone' to go on to; the path 'a' "
                                  "is its last"));
}

// Both event points are on the open line, entered in ascending order since nothing sorts them
// here. The first follower starts below 2 and meets only the bounce; the second starts at 4.75,
// beyond the bounce, and meets only the path change.
TEST_F(PathFollowerTest, PathEventsSteerTheRealFollower) {
    MasterPath* line = Line("line");
    Square("loop");
    auto* change = owner->AddComponent<PathFollowingControlEvent>();
    change->changePath = true;
    change->newPathName = "loop";
    auto* bounce = owner->AddComponent<PathFollowingControlEvent>();
    bounce->moveDirectionChange = true;
    bounce->reverseMove = true;
    bounce->reverseCount = 1;
    line->eventPoints.resize(2);
    line->eventPoints[0].positionOnPath = 2;
    line->eventPoints[0].events.emplace_back(bounce);
    line->eventPoints[1].positionOnPath = 5;
    line->eventPoints[1].events.emplace_back(change);

    // Forward from 1.75: bounced back at 2, once; then back through the start, where nothing
    // follows the line, so it waits there.
    PathFollower* follower = NewFollower({"line", "loop"}, 1.75f, 16);
    // The step would reach 2.25, but the bounce holds the follower at the event point, 2, and
    // drops the rest of the movement. The next step goes back by a full 0.5 to 1.5.
    tw.Step();
    EXPECT_TRUE(follower->reverseMove);
    EXPECT_FLOAT_EQ(follower->currentPos(), 2.0f);
    tw.Step();
    EXPECT_FLOAT_EQ(follower->currentPos(), 1.5f);

    // The path change restarts the named path from its start.
    PathFollower* other = NewFollower({"line", "loop"}, 4.75f, 16);
    tw.Step();
    EXPECT_EQ(other->CurrentPath()->pathName, "loop");
    EXPECT_EQ(other->currentPathIndex, 1);
    // The 0.25 swept beyond the event at 5 is not carried over, unlike when one path simply ends
    // and the next begins.
    EXPECT_FLOAT_EQ(other->currentPos(), 0.0f);
    tw.Step();
    EXPECT_FLOAT_EQ(other->currentPos(), 0.5f);
    EXPECT_NEAR(glm::length(Position(other) - glm::vec2(0.5f, 0)), 0.0f, 1e-5f);
}

// The target is multiplied by the buff's factor on each step, 4 * 1.5 = 6. Disabling the container
// brings it back to 4 without enabling the follower again.
TEST_F(PathFollowerTest, BuffedMoveSpeedIsTheTarget) {
    Line("a");
    PathFollower* follower = NewFollower({"a"}, 0, 0);
    auto* container = follower->gameObject().AddComponent<BuffContainer>();
    MoveSpeedModifierBuff buff;
    buff.baseValueMultipler = 0.5f; // factor 1.5
    buff.permanent = true;
    // The container is given a copy, so it does not depend on the local buff.
    container->AddBuff(buff.Clone());
    follower->gameObject().SetActive(false);
    follower->gameObject().SetActive(true); // finds the container
    follower->targetSpeed = 4;
    tw.Step();
    EXPECT_FLOAT_EQ(follower->speed(), 6.0f);
    container->SetEnabled(false);
    tw.Step();
    EXPECT_FLOAT_EQ(follower->speed(), 4.0f);
}

TEST(ControllerByPath, FiresWhileTheLastFiringEventLasts) {
    engine::test::TestWorld tw;
    tw->time().fixedDeltaTime = 0.25;
    GameObject* fighter = tw->CreateGameObject("Demo");
    auto* controller = fighter->AddComponent<ControllerByPath>();
    auto* firing = fighter->AddComponent<FiringEvent>();
    firing->firingDuration = 0.6f;
    auto* other = fighter->AddComponent<PathFollowingControlEvent>();

    // The 0.6 s run down by 0.25 a step: 0.35 and 0.1 still fire, and the third step uses up the
    // rest. The remaining time stops at exactly 0 and does not go negative.
    const std::vector<bool> expected = {true, true, false, false};
    controller->OnEventTriggered(firing);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        tw.Step();
        EXPECT_EQ(controller->Firing(), expected[i]) << "step " << i;
        if (i == 0)
            controller->OnEventTriggered(other); // not a firing event: ignored
    }
    EXPECT_EQ(controller->fireTimeRemain(), 0.0f);
    // The event hands itself to the controller, the first listener of the object.
    float t = 0;
    firing->OnTriggered(t, fighter, nullptr);
    EXPECT_FLOAT_EQ(controller->fireTimeRemain(), 0.6f);
    // A null event is ignored and leaves the running time as it is.
    controller->OnEventTriggered(nullptr);
    EXPECT_FLOAT_EQ(controller->fireTimeRemain(), 0.6f);
}

TEST(WalkOnPath, StepsTowardsTheTracedPointAndLandsOnIt) {
    engine::test::TestWorld tw;
    tw->time().fixedDeltaTime = 0.05;
    GameObject* rail = tw->CreateGameObject("Rail");
    // The path's points are local to the rail, so its world positions are at y = 3, which the
    // position checks below rely on.
    rail->transform().SetPosition({0, 3, 0});
    auto* path = rail->AddComponent<MasterPath>();
    path->pathName = "rail";
    path->looped = false;
    path->cachedSections.push_back({{{0, {0, 0}, 0}, {0, {10, 0}, 10}}, {}});
    GameObject* target = tw->CreateGameObject("Target");
    target->transform().SetPosition({6, 7, 0});
    auto* walker = tw->CreateGameObject("Walker")->AddComponent<WalkOnPath>();
    walker->pathOwner = rail;
    walker->pathNames = {"rail"};
    walker->tracingTarget = target;

    // The target at (6, 7) projects straight down on the horizontal rail at x = 6, which is also
    // the distance from its start.
    EXPECT_FLOAT_EQ(walker->GetPositionByTracing(), 6.0f);
    walker->tracingType = WalkOnPath::TracingType::Intersection;
    // For this setup the intersection mode gives 0, although the target is the same.
    EXPECT_EQ(walker->GetPositionByTracing(), 0.0f);
    walker->tracingType = WalkOnPath::TracingType::ProjectOnPath;
    walker->tracingTarget = nullptr;
    walker->positionOnPath = 2.5f;
    EXPECT_EQ(walker->GetPositionByTracing(), 2.5f) << "nothing to trace: it stays";

    struct Case {
        float from, to, speed, after;
    };
    // A step of 0.1 lands on a target 0.05 away, either way; a longer way takes a step.
    const Case cases[] = {
        {3, 3.05f, 2, 3.05f}, {3, 2.95f, 2, 2.95f}, {3, 4, 2, 3.1f}, {3, 2, 2, 2.9f}, {3, 3, 2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " to " << c.to);
        walker->positionOnPath = c.from;
        walker->MoveToPositionOnPath(c.to, c.speed);
        EXPECT_FLOAT_EQ(walker->positionOnPath, c.after);
        // With no way to go the walker need not be placed on the path, so its transform is checked
        // only when it moves.
        if (c.from != c.to) {
            EXPECT_NEAR(
                glm::length(glm::vec2(walker->transform().position()) - glm::vec2(c.after, 3)),
                0.0f, 1e-5f);
        }
    }
    // Without a mover on its object it does not move.
    walker->positionOnPath = 1;
    // No speed is passed here, so it would have to come from a mover, and the walker's object has
    // none.
    walker->MoveToPositionOnPath(5);
    EXPECT_EQ(walker->positionOnPath, 1.0f);
}

} // namespace
} // namespace Vexa
