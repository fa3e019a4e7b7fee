// Master path geometry: sections from control points, sampling by distance (from a remembered
// place too), projection, mirroring, simplification, event points and editing, and the removal
// of a path nothing uses any more.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/movement/MasterPath.h"
#include "game/movement/Normalized.h"
#include "game/movement/PathData.h"
#include "tests/support/TestWorld.h"

namespace Vexa {
namespace {

using Space = MasterPath::SampleSpace;
using Point = PathData::ControlPoint;

// A point whose handles sit on it: the sections next to it start or end without speed.
Point At(glm::vec2 pos) {
    // Both handle offsets are zero, and with them the tangents of the curve, so a section between
    // two such points runs straight.
    Point p;
    p.pos = p.inTangent = p.outTangent = pos;
    return p;
}

// Handles are positions, not offsets. The in handle lies ahead of the point in the direction of
// travel: arriving at (0, 2) while moving left takes an in handle with negative x, not one on the
// side the curve comes from.
Point WithHandles(glm::vec2 pos, glm::vec2 in, glm::vec2 out) {
    Point p;
    p.pos = pos;
    p.inTangent = in;
    p.outTangent = out;
    return p;
}

void ExpectNear(glm::vec3 actual, glm::vec2 expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    // Paths are flat, so z has to be exactly 0 where x and y may differ by the tolerance.
    EXPECT_EQ(actual.z, 0.0f) << what;
}

// Sampling exactly as the cache is meant to be read: every section holding t, in order, scanned
// from its first point; the later of two sections sharing t answers.
MasterPath::SampleResult ScanSample(const MasterPath& path, float t) {
    // Stays at zero when the path has no sections, as the loop then does not run.
    MasterPath::SampleResult r;
    t = std::clamp(t, 0.0f, path.CachedPathLength());
    for (const MasterPath::CachedSection& section : path.cachedSections) {
        // Both ends count as inside, so at a join two or more sections pass. Each overwrites the
        // result of the one before, and the last one stands: on the corner path distance 2 first
        // gives tangent (1, 0), then (0, 1).
        if (!(section.StartingLength() <= t && t <= section.EndingLength()))
            continue;
        const auto& p = section.points;
        for (std::size_t j = 0; j < p.size(); ++j) {
            // Looks for the first cached point at or beyond t.
            if (p[j].length < t)
                continue;
            glm::vec2 pos, tangent;
            if (p[j].length == t) {
                pos = p[j].pos;
                // On an exact hit the direction is that of the segment leaving the point; only the
                // last point of a section has none and takes the segment arriving at it.
                tangent = j + 1 < p.size() ? Normalized(p[j + 1].pos - p[j].pos)
                                           : Normalized(p[j].pos - p[j - 1].pos);
            } else {
                // Here j is at least 1: the section starts at or before t, so its first point
                // cannot lie beyond t and the point before p[j] exists.
                tangent = Normalized(p[j].pos - p[j - 1].pos);
                pos = p[j - 1].pos + tangent * (t - p[j - 1].length);
            }
            r = {{pos, 0.0f}, {tangent, 0.0f}};
            // Leaves only the scan of this section; the outer loop goes on, so that a later
            // section can still answer.
            break;
        }
    }
    return r;
}

class MasterPathTest : public ::testing::Test {
protected:
    // Makes a path with its own data in the shared test world. Without an axis given, mirroring is
    // about the y axis.
    MasterPath* NewPath(std::vector<Point> points, bool looped, bool mirrored = false,
                        glm::vec2 axisStart = {0, 0}, glm::vec2 axisEnd = {0, 1}) {
        // data_ owns the data and the path only points at it. Each PathData has its own
        // allocation, so earlier paths keep valid pointers when the vector grows.
        PathData* data = data_.emplace_back(std::make_unique<PathData>()).get();
        data->controlPoints = std::move(points);
        MasterPath* path = tw->CreateGameObject("Path")->AddComponent<MasterPath>();
        path->pathData = data;
        path->looped = looped;
        path->mirrored = mirrored;
        path->mirrorAxisStart = axisStart;
        path->mirrorAxisEnd = axisEnd;
        // Comes last, because the sections are computed from the points and the flags set above.
        path->CacheSections();
        return path;
    }
    // (-2, 0) → (0, 0) → (0, 2): two straight sections meeting at a right angle.
    MasterPath* Corner() { return NewPath({At({-2, 0}), At({0, 0}), At({0, 2})}, false); }

    engine::test::TestWorld tw;
    std::vector<std::unique_ptr<PathData>> data_;
};

// An open path of n points has n - 1 sections and a looped one has n, with the last leading back
// to the first point. One looped point gives one section from the point to itself; no points give
// none either way.
TEST_F(MasterPathTest, SectionsJoinNeighbouringPointsAndCloseALoop) {
    const std::vector<Point> three = {At({0, 0}), At({3, 0}), At({3, 4})};
    struct Case {
        int points;
        bool looped;
        std::size_t sections;
    };
    const Case cases[] = {{0, false, 0}, {0, true, 0}, {1, false, 0}, {1, true, 1},
                          {2, false, 1}, {2, true, 2}, {3, false, 2}, {3, true, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.points) + (c.looped ? " looped" : " open"));
        MasterPath* path = NewPath({three.begin(), three.begin() + c.points}, c.looped);
        ASSERT_EQ(path->cachedSections.size(), c.sections);
        for (std::size_t i = 0; i < c.sections; ++i) {
            const auto& points = path->cachedSections[i].points;
            const glm::vec2 from = three[i].pos;
            // The remainder sends the closing section back to point 0. With no points the loop
            // body does not run, so there is no division by zero.
            const glm::vec2 to = three[(i + 1) % static_cast<std::size_t>(c.points)].pos;
            EXPECT_EQ(points.front().pos, from) << "section " << i;
            EXPECT_NEAR(glm::length(points.back().pos - to), 0.0f, 1e-5f) << "section " << i;
            if (i > 0) {
                // Exactly equal, not just near: a gap between the end of one section and the start
                // of the next would leave distances that no section holds.
                EXPECT_EQ(points.front().length, path->cachedSections[i - 1].points.back().length);
            }
            for (std::size_t k = 1; k < points.size(); ++k)
                EXPECT_GE(points[k].length, points[k - 1].length);
        }
    }
}

TEST_F(MasterPathTest, StraightPathSamplesAlongItsLineAndClampsBeyondItsEnds) {
    MasterPath* path = NewPath({At({0, 0}), At({4, 0})}, false);
    // A section cut into 100 steps has 101 points; on a straight line all but the two ends are
    // dropped.
    EXPECT_TRUE(tw.log().Contains(engine::LogLevel::Info, "points before simplify:101"));
    EXPECT_TRUE(tw.log().Contains(engine::LogLevel::Info, "points after simplify:2"));
    ASSERT_EQ(path->cachedSections[0].points.size(), 2u);
    EXPECT_NEAR(path->CachedPathLength(), 4.0f, 1e-4f);
    struct Case {
        float t;
        glm::vec2 pos;
    };
    // Distances outside the path give its ends: -1 gives (0, 0) and 10 gives (4, 0). The tangent
    // stays (1, 0) there too, as the end takes the last segment's direction.
    const Case cases[] = {{-1, {0, 0}},      {0, {0, 0}}, {1, {1, 0}},
                          {2.5f, {2.5f, 0}}, {4, {4, 0}}, {10, {4, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        const MasterPath::SampleResult r = path->Sample(c.t, Space::local);
        ExpectNear(r.pos, c.pos, 1e-4f, "position");
        ExpectNear(r.tangent, {1, 0}, 1e-6f, "tangent");
    }
}

TEST_F(MasterPathTest, QuarterCircleFromHermiteHandlesStaysOnTheCircle) {
    // Hermite tangents are the raw handle offsets: three times a Bézier circle handle.
    const float r = 2;
    // 0.5522847 is the usual handle length for a quarter of a unit circle drawn as a cubic Bézier
    // curve. Times 3 and the radius 2 it gives about 3.314.
    const float m = 3 * 0.5522847f * r;
    MasterPath* path =
        NewPath({WithHandles({r, 0}, {r, 0}, {r, m}), WithHandles({0, r}, {-m, r}, {0, r})}, false);
    const auto& points = path->cachedSections.at(0).points;
    EXPECT_GT(points.size(), 3u);
    EXPECT_LT(points.size(), 101u) << "a gentle curve loses points to simplification";
    // Points that survive simplification must still lie on the curve, within 0.002 of the radius
    // 2.
    for (const auto& p : points)
        EXPECT_NEAR(glm::length(p.pos), r, 1e-3f * r);
    // A quarter of the circumference, about 3.1416. The cached length is summed along straight
    // segments, which cut the arc slightly short.
    EXPECT_NEAR(path->CachedPathLength(), 3.14159265f * r / 2, 2e-3f);

    const float half = path->CachedPathLength() / 2;
    const MasterPath::SampleResult mid = path->Sample(half, Space::local);
    ExpectNear(mid.pos, glm::vec2(std::sqrt(2.0f)), 1e-2f, "half way");
    // Simplified segments span a few degrees of arc, their directions as much off the curve's.
    ExpectNear(mid.tangent, glm::vec2(-1, 1) / std::sqrt(2.0f), 0.05f, "half way");
    // Distance 0 leaves straight up and 100 is held to the end of the path, where the direction is
    // left.
    ExpectNear(path->Sample(0, Space::local).tangent, {0, 1}, 0.05f, "leaves along its handle");
    ExpectNear(path->Sample(100, Space::local).tangent, {-1, 0}, 0.05f, "arrives at the end");
}

TEST_F(MasterPathTest, SampleOnTheCornerPathTakesTheLaterSectionAtABoundary) {
    MasterPath* path = Corner();
    ASSERT_EQ(path->cachedSections.size(), 2u);
    struct Case {
        float t;
        glm::vec2 pos;
        glm::vec2 tangent;
    };
    // At distance 2 the first section ends and the second begins; the answer is the second's, so
    // the tangent already points up. Distance 5 is past the end and gives the same as 4.
    const Case cases[] = {{0, {-2, 0}, {1, 0}}, {1, {-1, 0}, {1, 0}}, {2, {0, 0}, {0, 1}},
                          {3, {0, 1}, {0, 1}},  {4, {0, 2}, {0, 1}},  {5, {0, 2}, {0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        const MasterPath::SampleResult r = path->Sample(c.t, Space::local);
        ExpectNear(r.pos, c.pos, 1e-4f, "position");
        ExpectNear(r.tangent, c.tangent, 1e-5f, "tangent");
    }
}

// The tie goes the other way than in sampling: of two equally near sections the first one wins.
TEST_F(MasterPathTest, ProjectionOntoASharpCornerPrefersTheEarlierSectionOnATie) {
    MasterPath* path = Corner();
    struct Case {
        const char* what;
        glm::vec2 point;
        glm::vec2 projected;
        float length;
        int section;
    };
    // The point (-0.5, 0.5) is 0.5 from both legs. The first leg gives (-0.5, 0) at distance 1.5,
    // the second would give (0, 0.5) at 2.5. For (1, -1) both legs offer the corner itself, and
    // only the section number shows which was taken.
    const Case cases[] = {
        {"beside the first leg", {-1, 0.5f}, {-1, 0}, 1, 0},
        {"beside the second leg", {0.3f, 1}, {0, 1}, 3, 1},
        {"outside the corner: both legs end there", {1, -1}, {0, 0}, 2, 0},
        {"inside the corner, as far from either leg", {-0.5f, 0.5f}, {-0.5f, 0}, 1.5f, 0},
        {"beyond the start", {-5, 0}, {-2, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MasterPath::PathProjectionResult r = path->ProjectPointToPath({c.point, 0});
        ExpectNear(r.projectedPos, c.projected, 1e-4f, "projected");
        EXPECT_NEAR(r.length, c.length, 1e-4f);
        EXPECT_EQ(r.secIndex, c.section);
        // Each leg is straight and was simplified to a single segment, so 0 is the only index
        // there is.
        EXPECT_EQ(r.segmentIndex, 0);
    }
}

TEST_F(MasterPathTest, RepeatedPointsMakeZeroLengthSectionsWithoutNaN) {
    // (0,0) → (2,0) → (2,0) → (2,2): the middle section has no length.
    MasterPath* path = NewPath({At({0, 0}), At({2, 0}), At({2, 0}), At({2, 2})}, false);
    ASSERT_EQ(path->cachedSections.size(), 3u);
    // The empty section still exists and keeps its number; it starts and ends at distance 2.
    EXPECT_EQ(path->cachedSections[1].StartingLength(), path->cachedSections[1].EndingLength());
    EXPECT_NEAR(path->CachedPathLength(), 4.0f, 1e-4f);
    // Three sections share distance 2; the last of them answers.
    const MasterPath::SampleResult atJoin = path->Sample(2, Space::local);
    ExpectNear(atJoin.pos, {2, 0}, 1e-4f, "join");
    ExpectNear(atJoin.tangent, {0, 1}, 1e-5f, "join");

    // Projection never picks a point of the empty section, and gives numbers.
    for (const glm::vec2 point : {glm::vec2(3, 0), glm::vec2(2, 0), glm::vec2(2.5f, -0.5f)}) {
        // All three points have (2, 0) as the nearest place, which the sections before and after
        // the empty one share. Either of these may answer.
        const MasterPath::PathProjectionResult r = path->ProjectPointToPath({point, 0});
        EXPECT_NE(r.secIndex, 1);
        EXPECT_TRUE(std::isfinite(r.length));
        ExpectNear(r.projectedPos, {2, 0}, 1e-4f, "nearest is the repeated point");
    }

    // An empty last section: its tangent has no direction.
    MasterPath* dangling = NewPath({At({0, 0}), At({2, 0}), At({2, 0})}, false);
    // The empty section is the last to hold distance 2, so it answers, with a zero tangent instead
    // of the (1, 0) of the section before it.
    const MasterPath::SampleResult end = dangling->Sample(2, Space::local);
    ExpectNear(end.pos, {2, 0}, 1e-4f, "end");
    EXPECT_EQ(end.tangent, glm::vec3(0.0f));
}

TEST_F(MasterPathTest, OnePointOrNoneGivesAClosedLoopOrNothing) {
    // A single point with handles: a looped path leaves it and comes back to it.
    const Point lone = WithHandles({1, 1}, {3, 1}, {1, 3});
    MasterPath* loop = NewPath({lone}, true);
    ASSERT_EQ(loop->cachedSections.size(), 1u);
    EXPECT_GT(loop->CachedPathLength(), 0.0f);
    ExpectNear(loop->Sample(0, Space::local).pos, {1, 1}, 1e-5f, "start");
    ExpectNear(loop->Sample(loop->CachedPathLength(), Space::local).pos, {1, 1}, 1e-4f, "end");

    struct Case {
        const char* what;
        std::vector<Point> points;
        bool looped;
    };
    // A single point on an open path joins nothing, so it leaves the cache as empty as no points
    // do.
    const Case empty[] = {{"one point, open", {lone}, false}, {"no points", {}, true}};
    for (const Case& c : empty) {
        SCOPED_TRACE(c.what);
        MasterPath* path = NewPath(c.points, c.looped);
        // Moving the object sets local and world results apart. Without sections the local sample
        // is the origin, not the lone point (1, 1), and the world sample is the object's own
        // position.
        path->transform().SetPosition({5, -3, 0});
        EXPECT_TRUE(path->cachedSections.empty());
        EXPECT_EQ(path->CachedPathLength(), 0.0f);
        for (const float t : {-1.0f, 0.0f, 3.0f}) {
            EXPECT_EQ(path->Sample(t, Space::local).pos, glm::vec3(0.0f));
            EXPECT_EQ(path->Sample(t, Space::world).pos, glm::vec3(5, -3, 0));
            EXPECT_EQ(path->Sample(t, Space::world).tangent, glm::vec3(0.0f));
        }
        // No section holds any distance here, so callers of this lookup have to expect null.
        EXPECT_EQ(path->CachedSectionByLength(0), nullptr);
    }
}

TEST_F(MasterPathTest, MirroringReflectsPointsAndHandlesAboutTheAxis) {
    const Point point = WithHandles({3, 1}, {2, 0}, {4, 3});
    struct Case {
        const char* what;
        glm::vec2 axisStart, axisEnd;
        glm::vec2 pos, in, out;
    };
    // Worked for the third axis: reflection about x = 1 turns x into 2 - x and keeps y, so 3
    // becomes -1, 2 becomes 0 and 4 becomes -2. The direction or length of the axis, here 2, plays
    // no part in it.
    const Case cases[] = {
        {"the default axis: x changes sign", {0, 0}, {0, 1}, {-3, 1}, {-2, 0}, {-4, 3}},
        {"the diagonal swaps x and y", {0, 0}, {2, 2}, {1, 3}, {0, 2}, {3, 4}},
        {"an axis off the origin, x = 1", {1, 5}, {1, 7}, {-1, 1}, {0, 0}, {-2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MasterPath* path = NewPath({point, At({0, 0})}, false, true, c.axisStart, c.axisEnd);
        // GetControlPoint applies the mirror, while FirstControlPoint below returns the point as
        // stored.
        const Point mirrored = path->GetControlPoint(0, Space::local);
        ExpectNear({mirrored.pos, 0}, c.pos, 1e-5f, "pos");
        ExpectNear({mirrored.inTangent, 0}, c.in, 1e-5f, "inTangent");
        ExpectNear({mirrored.outTangent, 0}, c.out, 1e-5f, "outTangent");
        EXPECT_EQ(path->FirstControlPoint().pos, point.pos) << "the stored point stays";
    }

    // The cache of a mirrored path is the mirror image of the plain one.
    MasterPath* plain = NewPath({point, At({0, 0})}, true);
    // The first flag is the loop, the second the mirror; the axis is left at its default, so the
    // image differs only in the sign of x.
    MasterPath* mirrored = NewPath({point, At({0, 0})}, true, true);
    EXPECT_NEAR(mirrored->CachedPathLength(), plain->CachedPathLength(), 1e-4f);
    for (float t = 0; t < plain->CachedPathLength(); t += 0.37f) {
        const MasterPath::SampleResult a = plain->Sample(t, Space::local);
        const MasterPath::SampleResult b = mirrored->Sample(t, Space::local);
        ExpectNear(b.pos, {-a.pos.x, a.pos.y}, 1e-3f, "position");
        ExpectNear(b.tangent, {-a.tangent.x, a.tangent.y}, 1e-3f, "tangent");
    }
}

TEST_F(MasterPathTest, SamplingFromARememberedPlaceMatchesTheScanFromTheStart) {
    // A looped curve with a corner, a repeated point and a gentle arc.
    Point corner = At({4, 0});
    // The corner is put into the path twice, which makes a section without length among the curved
    // ones.
    corner.type = PathData::ContorlPointType::Action;
    MasterPath* path =
        NewPath({WithHandles({0, 0}, {0, -2}, {0, 2}), WithHandles({2, 3}, {0, 3}, {4, 3}), corner,
                 corner, WithHandles({2, -2}, {4, -2}, {0, -2})},
                true);
    const float length = path->CachedPathLength();
    std::vector<float> distances;
    // The distances go forwards, then backwards, then onto each cached point exactly, and at last
    // jump about. They start before 0 and run past the length, so the clamping is covered too.
    for (float t = -0.5f; t < length + 0.5f; t += 0.07f)
        distances.push_back(t);
    for (float t = length; t > 0; t -= 0.11f)
        distances.push_back(t);
    // These hit the joins, where several sections share a distance and the choice between them
    // matters most.
    for (const auto& section : path->cachedSections)
        for (const auto& p : section.points)
            distances.push_back(p.length);
    for (const float t : {length * 0.9f, 0.1f, length * 0.5f, length, 0.0f})
        distances.push_back(t);

    // One cursor is kept through the whole list, so each answer must be right wherever the sample
    // before it left the cursor.
    MasterPath::Cursor cursor;
    for (const float t : distances) {
        SCOPED_TRACE(t);
        const MasterPath::SampleResult expected = ScanSample(*path, t);
        const MasterPath::SampleResult kept = path->Sample(t, Space::local, cursor);
        // Exact equality is meant: a remembered place may shorten the search but must not change
        // the arithmetic.
        EXPECT_EQ(kept.pos, expected.pos);
        EXPECT_EQ(kept.tangent, expected.tangent);
        EXPECT_EQ(path->Sample(t, Space::local).pos, expected.pos);
    }
}

TEST_F(MasterPathTest, SimplificationKeepsSectionEndsAndShortSections) {
    struct Case {
        int samples;
        std::size_t kept;
    };
    // 3 points are never simplified; a straight line otherwise keeps only its ends.
    const Case cases[] = {{2, 3}, {3, 2}, {100, 2}};
    // The count is static and so shared by all paths, those of other tests included; it has to be
    // put back at the end. The checks in between are EXPECTs, which do not leave the function
    // early.
    const int saved = MasterPath::sectionSamples;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.samples);
        // Has to be set before the path is made, as NewPath builds the cache.
        MasterPath::sectionSamples = c.samples;
        MasterPath* path = NewPath({At({0, 0}), At({0, 5}), At({5, 5})}, false);
        for (const auto& section : path->cachedSections) {
            EXPECT_EQ(section.points.size(), c.kept);
            EXPECT_EQ(section.points.front().length, section.StartingLength());
        }
        EXPECT_EQ(path->cachedSections[1].points.front().pos, glm::vec2(0, 5));
        EXPECT_EQ(path->cachedSections[1].points.back().pos, glm::vec2(5, 5));
    }
    MasterPath::sectionSamples = saved;
}

TEST_F(MasterPathTest, EventPointsKeepTheirRelativePlaceWhenThePointsChange) {
    MasterPath* path = NewPath({At({0, 0}), At({10, 0})}, false);
    const float oldLength = path->CachedPathLength();
    // The event is placed at 4 of 10, four tenths of the way along.
    ASSERT_NE(path->AddEvent(0.4f * oldLength), nullptr);
    ExpectNear(path->eventPoints[0].cachedPosition, {4, 0}, 1e-3f, "before");

    // The index names the point after which the new one goes, here the last. The path grows to 20,
    // and four tenths of that is 8, still on the first leg.
    path->AddControlPoint({10, 10, 0}, 1, Space::local);
    const float newLength = path->CachedPathLength();
    EXPECT_NEAR(newLength, 20.0f, 1e-3f);
    EXPECT_NEAR(path->eventPoints[0].positionOnPath, 0.4f * newLength, 1e-3f);
    ExpectNear(path->eventPoints[0].cachedPosition, {8, 0}, 1e-3f, "after");

    // Without sections there is nowhere to put an event.
    MasterPath* none = NewPath({}, false);
    EXPECT_EQ(none->AddEvent(0), nullptr);
    EXPECT_TRUE(none->eventPoints.empty());
}

TEST_F(MasterPathTest, EventPointsSortByDistanceKeepingTies) {
    MasterPath* path = NewPath({At({0, 0}), At({10, 0})}, false);
    for (const float d : {3.0f, 1.0f, 3.0f, 2.0f, 0.0f}) {
        EventPoint& point = path->eventPoints.emplace_back();
        point.positionOnPath = d;
        // Serves as a tag here: sorting moves the points but leaves this value alone, so it tells
        // afterwards which was added when.
        point.cachedPosition.z = static_cast<float>(path->eventPoints.size()); // the order added
    }
    path->SortEventPointsByPosOnPath();
    std::vector<float> order;
    for (const EventPoint& p : path->eventPoints)
        order.push_back(p.cachedPosition.z);
    // Distances 0, 1 and 2 were added fifth, second and fourth. The two at distance 3 were added
    // first and third and keep that order.
    EXPECT_EQ(order, (std::vector<float>{5, 2, 4, 1, 3}));
    // The comparer never calls two points equal.
    const auto& p = path->eventPoints;
    // Both points are at distance 3 and the result is 1 whichever comes first, so the comparer
    // alone cannot order a tie.
    EXPECT_EQ(MasterPath::EventCompare::Compare(p[3], p[4]), 1);
    EXPECT_EQ(MasterPath::EventCompare::Compare(p[4], p[3]), 1);
    EXPECT_EQ(MasterPath::EventCompare::Compare(p[0], p[1]), -1);
}

TEST_F(MasterPathTest, EditingMovesPointsWithTheirHandlesAndRejectsBadIndices) {
    MasterPath* path = NewPath({WithHandles({1, 1}, {0, 1}, {2, 2}), At({5, 0})}, false);
    path->transform().SetPosition({10, 0, 0});
    // The object stands at (10, 0), so world (13, 2) is local (3, 2). The point moves by (2, 1)
    // and both handles move with it: (0, 1) to (2, 2) and (2, 2) to (4, 3).
    path->SetControlPointPosition(0, {13, 2, 0}, Space::world);
    const Point& moved = path->FirstControlPoint();
    EXPECT_EQ(moved.pos, glm::vec2(3, 2));
    EXPECT_EQ(moved.inTangent, glm::vec2(2, 2));
    EXPECT_EQ(moved.outTangent, glm::vec2(4, 3));
    // Setting a handle moves that handle only, unlike setting the position.
    path->SetControlPointOutTangent(0, {1, 1, 0}, Space::local);
    EXPECT_EQ(path->FirstControlPoint().outTangent, glm::vec2(1, 1));

    // Goes in after index 0 and so becomes point 1. Adding and deleting both renew the sections,
    // without a call to CacheSections.
    path->AddControlPoint({0, 9, 0}, 0, Space::local);
    ASSERT_EQ(path->GetControlPointsCount(), 3);
    EXPECT_EQ(path->GetControlPoint(1, Space::local).pos, glm::vec2(0, 9));
    EXPECT_EQ(path->cachedSections.size(), 2u);
    path->DeleteControlPoint(1);
    EXPECT_EQ(path->LastControlPoint().pos, glm::vec2(5, 0));
    EXPECT_EQ(path->cachedSections.size(), 1u);

    // Two points are left, so 2 is the first index past the end.
    EXPECT_THROW(path->GetControlPoint(2, Space::local), std::out_of_range);
    EXPECT_THROW(path->DeleteControlPoint(-1), std::out_of_range);
    EXPECT_THROW(path->SetControlPointInTangent(7, {}, Space::local), std::out_of_range);
    path->ClearControlPoints();
    // With no points left, asking for the first or last one throws as well.
    EXPECT_THROW(path->FirstControlPoint(), std::out_of_range);
    EXPECT_THROW(path->LastControlPoint(), std::out_of_range);
    EXPECT_TRUE(path->cachedSections.empty());
}

TEST_F(MasterPathTest, WorldSamplesFollowThePathObjectButTangentsStayLocal) {
    MasterPath* path = NewPath({At({0, 0}), At({4, 0})}, false);
    path->transform().SetPositionAndRotation({10, 5, 0}, engine::Transform::EulerZ(90));
    // Turned by 90 degrees, local (1, 0) becomes (0, 1), and from (10, 5) that is (10, 6). The
    // tangent is not turned, so a caller that needs a world direction has to rotate it.
    const MasterPath::SampleResult r = path->Sample(1, Space::world);
    ExpectNear(r.pos, {10, 6}, 1e-4f, "world");
    ExpectNear(r.tangent, {1, 0}, 1e-5f, "tangent");
    const glm::vec3 back = path->WorldToLocal(path->LocalToWorld({1, 2, 0}));
    ExpectNear(back, {1, 2}, 1e-4f, "round trip");
    // The control points in world space, the mirror axis with them.
    EXPECT_NEAR(path->GetControlPoint(1, Space::world).pos.y, 9.0f, 1e-4f);

    // From here on the object's place and rotation are ignored and local equals world. The flag
    // works on the samples without renewing the cache.
    path->worldSpace = true;
    ExpectNear(path->Sample(1, Space::world).pos, {1, 0}, 1e-4f, "world-space path");
    EXPECT_EQ(path->LocalToWorld({1, 2, 0}), glm::vec3(1, 2, 0));
}

// Two waits must both have run out: the idle time since the path was sampled, and five seconds
// since it was last touched. Without a sample or without the flag the path stays.
TEST_F(MasterPathTest, UnusedPathRemovesItsObjectOnceIdleAndUntouched) {
    struct Case {
        const char* what;
        bool kill;
        bool sampled;
        float idle;
        float touchedUntil; // seconds; below 0: never touched
        float removedAfter; // seconds; below 0: stays
    };
    // The later of the two waits decides: idle 10 outlasts the five seconds and gives 10; idle 0
    // leaves the five; touched until 8 gives 8 + 5 = 13.
    const Case cases[] = {
        {"sampled once, idle ten seconds", true, true, 10, -1, 10},
        {"sampling alone, untouched, keeps it at least five seconds", true, true, 0, -1, 5},
        {"touched until 8 s", true, true, 0, 8, 13},
        {"never sampled", true, false, 10, -1, -1},
        {"not asked to", false, true, 0, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A world for each case, so that its clock starts at 0 and the removal times can be
        // compared directly.
        engine::test::TestWorld world;
        PathData data;
        data.controlPoints = {At({0, 0}), At({1, 0})};
        engine::GameObject* object = world->CreateGameObject("Path");
        auto* path = object->AddComponent<MasterPath>();
        path->pathData = &data;
        path->CacheSections();
        path->killIfNotUsedAnyMore = c.kill;
        path->idleTimeBeforeKilled = c.idle;
        // The reference turns false once the object is gone, which the plain pointer could not
        // show.
        const engine::Ref<engine::GameObject> ref(object);
        if (c.sampled)
            path->Sample(0.5f, Space::world);
        float removedAt = -1;
        // Ends at the first removal, so the path is not touched after it has been destroyed. If
        // the steps run out first, removedAt is still -1 and means that the path stayed.
        for (int step = 1; step <= 1000 && removedAt < 0; ++step) {
            // A limit of -1 is below any time of the clock, so those cases are not touched at all.
            if (static_cast<float>(world->time().fixedTime) < c.touchedUntil)
                path->Touch();
            world.Step();
            if (!ref)
                removedAt = static_cast<float>(world->time().fixedTime);
        }
        if (c.removedAfter < 0)
            EXPECT_LT(removedAt, 0.0f);
        else
            EXPECT_NEAR(removedAt, c.removedAfter, 0.03f);
    }
}

} // namespace
} // namespace Vexa
