// Movers that follow another object: the socket follower with its speed profile and hovering,
// the trail by time (repeating a leader's path late) and the trail by distance (sitting a set
// length back along it).

#include <gtest/gtest.h>

#include <vector>

#include "engine/data/Reflect.h"
#include "game/loadout/SocketContainer.h"
#include "game/movement/FollowingMovement.h"
#include "game/movement/TrailingMovement.h"
#include "game/movement/TrailingMovement2.h"
#include "game/movement/VectorMath.h"
#include "tests/game/MoverFixture.h"

namespace Vexa {

// Moves leaders by hand, steps the world and compares each follower with a position worked out on
// paper. The socket tests share a turned fighter and a helper that builds a follower with known
// limits, which each test then adjusts. The trail tests build their own leader and followers: the
// leader records footprints as it moves, and a follower reads its place from the footprints of the
// object it follows. Positions therefore depend on the number of steps or frames run, so changing
// a step count means recomputing the expected values.
class FollowerTestSockets : public SocketContainer {
    ENGINE_OBJECT(FollowerTestSockets)
};
ENGINE_REFLECT(FollowerTestSockets, engine::Component, r) {}

namespace test {
namespace {

using engine::GameObject;

class FollowersTest : public MoverFixture {
protected:
    // A fighter at (2, 0) turned a quarter left: its socket "striker0" at (1, 0) lies at (2, 1).
    FollowersTest() {
        fighter = Object("Fighter", {2, 0, 0});
        fighter->transform().SetEulerZ(90);
        fighter->AddComponent<FollowerTestSockets>()->sockets.Set(
            "striker0", Socket("striker0", {1, 0, 0}, 0.1f, 0));
    }
    // The speed limit is maxSpeed times (distance / range) to the power of speedCurve, at least
    // the minimum, and capped at guardingMaxSpeed inside the guarding radius. The huge
    // acceleration lets a follower reach its limit within one step, so tests can read the limit
    // straight from currentSpeed.
    FollowingMovement* Follower(glm::vec3 at) {
        auto* follower = Object("Striker", at)->AddComponent<FollowingMovement>();
        follower->followingObject = fighter;
        follower->followingSocketName = "striker0";
        follower->maxSpeed = 10;
        follower->speedProjectiongRange = 4;
        follower->speedCurve = 2;
        follower->minimalSpeed = 1;
        follower->acceleration = 1e6f;
        follower->guardingRadius = 0.5f;
        follower->guardingMaxSpeed = 0.3f;
        return follower;
    }

    GameObject* fighter = nullptr;
    const glm::vec3 socket{2, 1, 0};
};

TEST_F(FollowersTest, TheSpeedLimitRisesWithTheDistanceToGoAndIsCappedNearTheSocket) {
    struct Case {
        const char* what;
        float distance, range;
        float speed;
    };
    // Half the range squared is 0.25, times 10 gives 2.5. At 0.8 the formula gives 0.4, raised to
    // the minimum of 1. At 0.4 the guarding cap of 0.3 wins even over that minimum. A range of 0
    // must not be divided by and gives full speed.
    const Case cases[] = {
        {"half the range, squared", 2, 4, 2.5f},
        {"beyond the range", 8, 4, 10},
        {"no slower than the minimum", 0.8f, 4, 1},
        {"inside the guarding radius", 0.4f, 4, 0.3f},
        {"without a range every distance is beyond it", 2, 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts half a unit off in depth as well. The position expected below has the socket's
        // depth, so depth is taken over at once and not approached at the limited speed.
        FollowingMovement* follower = Follower(socket - glm::vec3(c.distance, 0, 0.5f));
        follower->speedProjectiongRange = c.range;
        tw.Step();
        EXPECT_FLOAT_EQ(follower->currentSpeed, c.speed);
        // One step covers speed times 0.02 s: at 2.5 the follower moves 0.05 and has 1.95 left.
        ExpectVecNear(follower->transform().position(),
                      socket - glm::vec3(c.distance - c.speed * 0.02f, 0, 0), 1e-5f);
        tw->DestroyImmediate(&follower->gameObject());
    }
}

TEST_F(FollowersTest, SpeedsUpGraduallySlowsAtOnceAndHoversWhereItArrives) {
    FollowingMovement* follower = Follower(socket - glm::vec3(2, 0, 0));
    follower->acceleration = 10;
    tw.Step();
    // Acceleration 10 over 0.02 s adds 0.2, far below the limit at this distance.
    EXPECT_FLOAT_EQ(follower->currentSpeed, 0.2f);
    // Well above the limit, to show that slowing down ignores the acceleration and takes a single
    // step.
    follower->currentSpeed = 50;
    tw.Step();
    // The limit at the distance left after the first step's 0.004.
    const float left = (2 - 0.004f) / 4;
    EXPECT_NEAR(follower->currentSpeed, left * left * 10, 1e-5f);

    // One step's travel beyond the target: it lands there and picks a new hovering offset.
    follower->transform().SetPosition(socket - glm::vec3(0.01f, 0, 0));
    // Both near limits are raised to 5, otherwise the guarding cap would slow the follower. At 5 a
    // step covers 0.1, ten times the 0.01 left, so it has to stop at the target and not fly past.
    follower->minimalSpeed = 5;
    follower->guardingMaxSpeed = 5;
    follower->currentSpeed = 5;
    tw.Step();
    ExpectVecNear(follower->transform().position(), socket, 1e-5f);
    EXPECT_GT(glm::length(follower->setalOffset), 0);
    EXPECT_LE(glm::length(follower->setalOffset), follower->guardingRadius);
    // The target already contains the new hovering offset, so taking it off must give the socket
    // again.
    const glm::vec2 target = follower->targetLocation() - follower->setalOffset;
    EXPECT_NEAR(glm::distance(target, glm::vec2(socket)), 0, 1e-5f);
    EXPECT_EQ(follower->lastFollowingObjectPosition(), glm::vec3(2, 0, 0));

    // Sitting on the socket follows it exactly.
    follower->fixedOnSocket = true;
    // The fighter is still turned a quarter left, so its socket now lies one unit above it, at
    // (-1, 4). Fixed followers arrive in one step, whatever their speed limit.
    fighter->transform().SetPosition({-1, 3, 0});
    tw.Step();
    ExpectVecNear(follower->transform().position(), glm::vec3(-1, 4, 0), 1e-5f);

    // Without a followed object it stays where it is.
    follower->followingObject = nullptr;
    follower->transform().SetPosition({5, 5, 0});
    tw.Step();
    EXPECT_EQ(follower->transform().position(), glm::vec3(5, 5, 0));
}

// A path along x for a second, then up, facing right on the way up.
glm::vec3 PathAt(float t) {
    return t < 1 ? glm::vec3(t, 0, 0) : glm::vec3(1, t - 1, 0);
}

// The followers form a chain, each half a second behind the one before, so the last is a full
// second behind the head.
TEST_F(FollowersTest, ATimeTrailRepeatsItsLeadersPathItsSpanLate) {
    GameObject* head = Object("Head");
    head->AddComponent<TrailingMovement>()->footprintRecordingSpan = 0.5f;
    GameObject* tail = Object("Tail");
    auto* tailTrail = tail->AddComponent<TrailingMovement>();
    tailTrail->footprintRecordingSpan = 0.5f;
    tailTrail->followingObject = head;
    GameObject* tail2 = Object("Tail2");
    auto* tail2Trail = tail2->AddComponent<TrailingMovement>();
    tail2Trail->footprintRecordingSpan = 0.5f;
    tail2Trail->followingObject = tail;

    const auto flyTo = [&](int frame) {
        // Each call flies the path from its beginning, which is why the head is put back and the
        // followers are rebuilt before the second flight.
        for (int i = 1; i <= frame; ++i) {
            const float t = static_cast<float>(i) / 60;
            head->transform().SetPosition(PathAt(t));
            head->transform().SetEulerZ(t < 1 ? 0 : 270);
            tw.Frame(1.0 / 60);
        }
    };
    const float frame = 1.0f / 60;
    // 75 frames are 1.25 s, so the tail is where the head was at 0.75 s, still on the straight and
    // still unturned although the head has already turned. The tolerance is two frames of travel
    // at one unit per second.
    flyTo(75);
    ExpectVecNear(tail->transform().position(), PathAt(0.75f), 2 * frame);
    EXPECT_NEAR(DeltaAngle(tail->transform().eulerZ(), 0), 0, 1e-3f);
    EXPECT_LE(tailTrail->currentFootprintRecordingSpan(), 0.5f + 1e-5f);

    head->transform().SetPosition({0, 0, 0});
    tw->DestroyImmediate(tail);
    tw->DestroyImmediate(tail2);
    tail = Object("Tail");
    tailTrail = tail->AddComponent<TrailingMovement>();
    tailTrail->footprintRecordingSpan = 0.5f;
    tailTrail->followingObject = head;
    tail2 = Object("Tail2");
    tail2Trail = tail2->AddComponent<TrailingMovement>();
    tail2Trail->footprintRecordingSpan = 0.5f;
    tail2Trail->followingObject = tail;
    // 135 frames are 2.25 s, which puts the tail at 1.75 s and the second tail at 1.25 s of the
    // path, both past the corner. The longer chain is allowed one more frame of error.
    flyTo(135);
    ExpectVecNear(tail->transform().position(), PathAt(1.75f), 2 * frame);
    ExpectVecNear(tail2->transform().position(), PathAt(1.25f), 3 * frame);
    EXPECT_NEAR(DeltaAngle(tail2->transform().eulerZ(), 270), 0, 1e-3f);

    // A leader at rest leaves one footprint that holds the whole span.
    tw.Frames(60, 1.0 / 60);
    const auto* headTrail = head->GetComponent<TrailingMovement>();
    ASSERT_EQ(headTrail->footprints().size(), 1u);
    EXPECT_NEAR(headTrail->footprints()[0].durration, 0.5f, 1e-4f);
    EXPECT_EQ(tail2->transform().position(), head->transform().position());
}

TEST_F(FollowersTest, ADistanceTrailPlacesEachFollowerItsDistanceBackAlongTheLeadersPath) {
    GameObject* head = Object("Head");
    auto* lead = head->AddComponent<TrailingMovement2>();
    lead->followingDistance = 5;
    lead->ignoreProgressMovement = false;
    struct Follower {
        float distance, offset;
        glm::vec3 expected; // with the leader at (3, 1)
        TrailingMovement2* trail = nullptr;
    };
    // At (3, 1) the leader has flown 4 units. Going back 1 + 0.5 takes 1 down to the corner and
    // 0.5 along the straight, to x = 2.5; going back 3 ends at x = 1. 10 is more than was flown,
    // so the first recorded point, x = 0.05, is used.
    std::vector<Follower> followers = {
        {1, 0.5f, {2.5f, 0, 0}}, // round the corner
        {3, 0, {1, 0, 0}},       // further back on the straight
        {10, 0, {0.05f, 0, 0}},  // the trail is too short: its oldest point
    };
    for (Follower& f : followers) {
        // Starts with a depth of 2 and a turn of 30 degrees, so the checks also show that both are
        // taken from the trail.
        GameObject* o = Object("Segment", {0, 0, 2});
        o->transform().SetEulerZ(30);
        f.trail = o->AddComponent<TrailingMovement2>();
        f.trail->followingDistance = f.distance;
        f.trail->followingDistanceOffset = f.offset;
        f.trail->followingObject = head;
    }
    int step = 0;
    const auto flyTo = [&](int last) {
        // The step count carries on between calls. After the loop it is one too high, hence the
        // decrement: the first call runs steps 1 to 80 and the second continues with 81.
        for (++step; step <= last; ++step) {
            head->transform().SetPosition(step <= 60 ? glm::vec3(0.05f * step, 0, 0)
                                                     : glm::vec3(3, 0.05f * (step - 60), 0));
            tw.Step();
        }
        --step;
    };
    flyTo(80);
    for (const Follower& f : followers) {
        SCOPED_TRACE(f.distance);
        ExpectVecNear(f.trail->transform().position(), f.expected, 1e-4f);
        EXPECT_NEAR(f.trail->transform().eulerZ(), 0, 1e-3f);
    }

    // Further on, the leader keeps just its own distance of trail.
    flyTo(140);
    float along = 0;
    const auto& trail = lead->footprints();
    for (std::size_t k = 1; k < trail.size(); ++k)
        along += glm::length(trail[k].position - trail[k - 1].position);
    EXPECT_LE(along, 5 + 1e-4f);
    EXPECT_GT(along, 5 - 0.05f);
    // The first footprint is the newest one, at the leader itself; the oldest is at the other end.
    EXPECT_EQ(lead->firstFootprint().position, glm::vec2(3, 4));
}

TEST_F(FollowersTest, ADistanceTrailTravelsWithTheScrollingUnlessTheLeaderIgnoresIt) {
    LevelInfo& level = MakeLevel(true);
    // The order matters: leads[0] has the flag set and leads[1] has it cleared.
    const bool settings[] = {true, false};
    std::vector<TrailingMovement2*> leads;
    for (bool ignore : settings) {
        auto* lead = Object("Head")->AddComponent<TrailingMovement2>();
        lead->followingDistance = 50;
        lead->ignoreProgressMovement = ignore;
        leads.push_back(lead);
    }
    // The first footprint is left in the first step and carried by every later one.
    tw.Step();
    const float before = level.progress;
    tw.Steps(40);
    // Makes sure the level really scrolled, since the next check would pass trivially with no
    // progress at all.
    ASSERT_GT(level.progress - before, 0.5f);
    // The head never moves itself. With the flag set its oldest footprint shifts by exactly the
    // level's progress while the newest stays at the head; with it cleared a resting head keeps a
    // single footprint.
    EXPECT_NEAR(leads[0]->lastFootprint().position.y, level.progress - before, 1e-4f);
    EXPECT_EQ(leads[0]->firstFootprint().position, glm::vec2(0, 0));
    EXPECT_EQ(leads[1]->footprints().size(), 1u);
}

} // namespace
} // namespace test
} // namespace Vexa
