/*
 * Turns the control points of a PathData into polylines measured by distance, and answers sampling
 * and projection queries from them. Reading from data ends in BuildFromData, and adding or
 * removing points in CacheSections; both go through BuildSections, which samples the curves, thins
 * the points and caches directions. A query by distance is clamped, Locate moves a cursor to the
 * right point, and Evaluate interpolates there, applying the object's transform last. The
 * polylines hold the mirrored shape, so a change to a handle, the mirror, looped or
 * simplifyTorrence shows only after CacheSections. Sampling also renews the idle deadline that
 * FixedUpdate checks.
 */
#include "game/movement/MasterPath.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "game/level/EventBase.h"
#include "game/movement/Normalized.h"

namespace Vexa {

namespace {

// A follower is counted as still using a path for this long after it last touched it.
constexpr float kTouchGraceSeconds = 5;
// Farther than this from every segment, a projection finds nothing.
constexpr float kProjectionReach = 100000;

glm::vec3 Flat(glm::vec2 v) {
    return {v.x, v.y, 0.0f};
}

// v reflected about the line through the origin along `axis`.
glm::vec2 ReflectAbout(glm::vec2 v, glm::vec2 axis) {
    // Twice the projection onto the axis, minus v. The axis need not be unit length, but it must
    // not be zero: v = (3, 4) with axis (0, 2) projects to (0, 4) and gives (0, 8) - (3, 4) = (-3,
    // 4).
    return 2.0f * (glm::dot(v, axis) / glm::length(axis)) * Normalized(axis) - v;
}

} // namespace

// The polylines are derived from the control points: data that carried them would be
// overwritten, so it is refused.
void ReadValue(const nlohmann::json&, MasterPath::CachedSection&, engine::LoadContext& ctx) {
    ctx.Fail("the sections are built from the control points; leave \"cachedSections\" out");
}

ENGINE_REFLECT(MasterPath, engine::Behaviour, r) {
    using M = MasterPath;
    r.Field("pathData", &M::pathData)
        .Field("mirrored", &M::mirrored)
        .Field("mirrorAxisStart", &M::mirrorAxisStart)
        .Field("mirrorAxisEnd", &M::mirrorAxisEnd)
        .Field("looped", &M::looped)
        .Field("worldSpace", &M::worldSpace)
        .Field("simplifyTorrence", &M::simplifyTorrence)
        .Field("pathName", &M::pathName)
        .Field("controlPoints", &M::controlPoints)
        .Field("eventPoints", &M::eventPoints)
        .Field("cachedSections", &M::cachedSections)
        .Field("idleTimeBeforeKilled", &M::idleTimeBeforeKilled, engine::AtLeast(0).Warn())
        .Field("killIfNotUsedAnyMore", &M::killIfNotUsedAnyMore)
        .AfterRead(&M::BuildFromData);
}

// --- Lifecycle ---------------------------------------------------------------------------------

void MasterPath::Awake() {
    RepairMirrorAxis();
}

void MasterPath::RepairMirrorAxis() {
    // Coinciding ends define no line, and ReflectAbout would divide by a zero length; the y axis
    // stands in for them.
    if (glm::length(mirrorAxisStart - mirrorAxisEnd) == 0) {
        mirrorAxisStart = {0.0f, 0.0f};
        mirrorAxisEnd = {0.0f, 1.0f};
    }
}

void MasterPath::FixedUpdate() {
    const float now = static_cast<float>(world().time().fixedTime);
    // All four conditions must hold, so a path that was never sampled stays. With a last touch at
    // 20 and killTime_ at 28, the object outlives the grace that ends at 25 and goes on the first
    // step after 28. The whole game object is destroyed, not just this component.
    if (now > lastTouchTime_ + kTouchGraceSeconds && hasBeenSampled_ && killIfNotUsedAnyMore &&
        killTime_ < now)
        world().Destroy(&gameObject());
}

void MasterPath::Touch() {
    // Renews only the grace period; the idle deadline in killTime_ moves only when the path is
    // sampled.
    lastTouchTime_ = static_cast<float>(world().time().fixedTime);
}

void MasterPath::BuildFromData(engine::LoadContext& ctx) {
    if (!pathData)
        ctx.FailAt(ctx.pointer() + "/pathData", "a path needs its \"pathData\"");
    // Must come before BuildSections, which already reflects the points about this axis when the
    // path is mirrored.
    RepairMirrorAxis();
    BuildSections();
    // Written distances are meant for this very geometry: they are kept, not rescaled.
    const float length = CachedPathLength();
    // One cursor serves all the points: BuildSections has sorted them and clamping keeps their
    // order, so the look-up only walks forward. Evaluate is used instead of Sample so that loading
    // does not count as use of the path.
    Cursor cursor;
    for (EventPoint& point : eventPoints) {
        point.positionOnPath = std::clamp(point.positionOnPath, 0.0f, length);
        point.cachedPosition = Evaluate(point.positionOnPath, SampleSpace::local, cursor).pos;
    }
}

MasterPath* MasterPath::Find(const engine::GameObject& owner, std::string_view name) {
    for (const auto& component : owner.components())
        if (auto* path = engine::ComponentCast<MasterPath>(component.get());
            path && !path->isPendingDestroy() && path->pathName == name)
            return path;
    return nullptr;
}

// --- Control points ----------------------------------------------------------------------------

int MasterPath::GetControlPointsCount() const {
    return pathData ? static_cast<int>(pathData->controlPoints.size()) : 0;
}

// The one bounds check for access to a single point. Without pathData the count is 0, so every
// index throws before the reference is followed. The method is const yet returns a mutable point,
// because the points belong to the PathData and not to the path.
PathData::ControlPoint& MasterPath::StoredPoint(int index) const {
    if (index < 0 || index >= GetControlPointsCount())
        throw std::out_of_range("control point " + std::to_string(index) + " of " +
                                std::to_string(GetControlPointsCount()));
    return pathData->controlPoints[static_cast<std::size_t>(index)];
}

const PathData::ControlPoint& MasterPath::FirstControlPoint() const {
    return StoredPoint(0);
}

const PathData::ControlPoint& MasterPath::LastControlPoint() const {
    // An empty list gives index -1, which StoredPoint refuses.
    return StoredPoint(GetControlPointsCount() - 1);
}

// Works on a copy, so the stored point stays unmirrored. Position and both handles are absolute
// points and go through the same steps: first the transform, then the reflection.
PathData::ControlPoint MasterPath::GetControlPoint(int index, SampleSpace space) const {
    PathData::ControlPoint point = StoredPoint(index);
    glm::vec2* vectors[] = {&point.pos, &point.inTangent, &point.outTangent};
    const bool toWorld = space == SampleSpace::world;
    if (toWorld)
        for (glm::vec2* v : vectors)
            *v = glm::vec2(LocalToWorld(Flat(*v)));
    if (mirrored) {
        glm::vec2 s = mirrorAxisStart;
        glm::vec2 e = mirrorAxisEnd;
        // The axis is stored in the same coordinates as the points, so it has to follow them into
        // world space before they are reflected.
        if (toWorld) {
            s = glm::vec2(LocalToWorld(Flat(s)));
            e = glm::vec2(LocalToWorld(Flat(e)));
        }
        const glm::vec2 axis = e - s;
        // ReflectAbout needs a line through the origin, hence the shift by s and back. With the
        // axis from (2, 0) to (2, 1), the point (5, 3) becomes (3, 3), is reflected to (-3, 3) and
        // ends at (-1, 3).
        for (glm::vec2* v : vectors)
            *v = s + ReflectAbout(*v - s, axis);
    }
    return point;
}

glm::vec2 MasterPath::SamplePoint(int a, int b, float t, SampleSpace space) const {
    const PathData::ControlPoint A = GetControlPoint(a, space);
    const PathData::ControlPoint B = GetControlPoint(b, space);
    const float t2 = t * t;
    const float t3 = t2 * t;
    // Hermite weights: at t = 0 only h00 is 1 and the rest are 0, so the curve starts exactly at
    // A; at t = 1 only h01 is, so it ends at B. Halfway they are 0.5, 0.125, 0.5 and -0.125.
    // Handles are stored as points, so the tangents are their offsets from the position.
    const float h00 = 2 * t3 - 3 * t2 + 1;
    const float h10 = t3 - 2 * t2 + t;
    const float h01 = 3 * t2 - 2 * t3;
    const float h11 = t3 - t2;
    // Next to an action point the other end's handle is dropped: the curve runs into a corner.
    const float wA = B.type == PathData::ContorlPointType::CurveControl ? 1.0f : 0.0f;
    const float wB = A.type == PathData::ContorlPointType::CurveControl ? 1.0f : 0.0f;
    return h00 * A.pos + h10 * wA * (A.outTangent - A.pos) + h01 * B.pos +
           h11 * wB * (B.inTangent - B.pos);
}

glm::vec3 MasterPath::LocalToWorld(const glm::vec3& pos) const {
    return worldSpace ? pos : transform().TransformPoint(pos);
}

glm::vec3 MasterPath::WorldToLocal(const glm::vec3& pos) const {
    return worldSpace ? pos : transform().InverseTransformPoint(pos);
}

// --- Cache ---------------------------------------------------------------------------------------

std::vector<MasterPath::PathPoint> MasterPath::SampleSection(float baseLength, int a, int b,
                                                             SampleSpace space) const {
    const int n = std::max(sectionSamples, 1);
    const float step = 1.0f / static_cast<float>(n);
    std::vector<PathPoint> points;
    points.reserve(static_cast<std::size_t>(n) + 1);
    // Both ends are included, so n steps give n + 1 points. The first keeps baseLength unchanged
    // and therefore has the same length as the last point of the section before.
    for (int i = 0; i <= n; ++i) {
        const glm::vec2 p = SamplePoint(a, b, step * static_cast<float>(i), space);
        if (i > 0)
            baseLength += glm::length(p - points.back().pos);
        points.push_back({0, p, baseLength});
    }
    return points;
}

void MasterPath::BuildSections() {
    SortEventPointsByPosOnPath();
    cachedSections.clear();
    const int n = GetControlPointsCount();
    // Four points give three sections, or four when looped, the last running from point 3 back to
    // point 0. Without points m is 0 or -1, so the loop is skipped and the modulo by zero is never
    // reached.
    const int m = n - 1 + (looped ? 1 : 0);
    float base = 0;
    for (int i = 0; i < m; ++i) {
        cachedSections.push_back({SampleSection(base, i, (i + 1) % n, SampleSpace::local), {}});
        // The next section continues from this length, which makes distances run on over the whole
        // path.
        base = cachedSections.back().EndingLength();
    }
    // Needed even when no point can be dropped, because it also fills the directions.
    Simplify();
}

void MasterPath::CacheSections() {
    // Has to be read before BuildSections clears the old sections; the event points are rescaled
    // from it.
    const float oldLength = CachedPathLength();
    BuildSections();
    CacheEventPoints(oldLength);
}

void MasterPath::Simplify() {
    std::size_t before = 0, after = 0;
    for (CachedSection& section : cachedSections) {
        std::vector<PathPoint>& p = section.points;
        before += p.size();
        if (p.size() <= 3)
            continue;
        // Drop p[i+1] while the polyline runs straight on through it (the next point then takes
        // its place); the ends always stay and lengths keep their dense-polyline values.
        std::size_t i = 0;
        // i stays put after an erase, so the next pair is measured from the same kept point. On a
        // straight run of points 0, 1, 2, 3, point 1 goes, then point 2, leaving 0 and 3.
        while (i + 2 < p.size()) {
            const glm::vec2 d1 = Normalized(p[i + 1].pos - p[i].pos);
            const glm::vec2 d2 = Normalized(p[i + 2].pos - p[i + 1].pos);
            if (glm::dot(d1, d2) > simplifyTorrence)
                p.erase(p.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            else
                ++i;
        }
    }
    // Runs after all erasing, over the short sections skipped above too: directions must match the
    // points that remain.
    for (CachedSection& section : cachedSections) {
        after += section.points.size();
        section.CacheDirections();
    }
    engine::Log::Info("points before simplify:{0}", before);
    engine::Log::Info("points after simplify:{0}", after);
}

glm::vec2 MasterPath::CachedSection::Direction(std::size_t k) const {
    // The cached directions are trusted only while there is one fewer than the points. k + 1 must
    // be a valid point index.
    return directions.size() + 1 == points.size() ? directions[k]
                                                  : Normalized(points[k + 1].pos - points[k].pos);
}

void MasterPath::CachedSection::CacheDirections() {
    directions.clear();
    for (std::size_t k = 0; k + 1 < points.size(); ++k)
        directions.push_back(Normalized(points[k + 1].pos - points[k].pos));
}

void MasterPath::SortEventPointsByPosOnPath() {
    std::stable_sort(eventPoints.begin(), eventPoints.end(), EventCompare{});
}

void MasterPath::CacheEventPoints(float oldLength) {
    // The small divisor avoids dividing by zero when the old path had no length: an event at 0
    // stays at 0.
    const float d = oldLength > 0 ? oldLength : 0.0001f;
    const float length = CachedPathLength();
    Cursor cursor;
    for (EventPoint& point : eventPoints) {
        // An event at 50 of an old length of 200 is at 0.25, and lands at 75 on a new length of
        // 300. Scaling keeps the sorted order, so the shared cursor walks forward.
        point.positionOnPath = std::clamp(point.positionOnPath / d, 0.0f, 1.0f) * length;
        point.cachedPosition = Sample(point.positionOnPath, SampleSpace::local, cursor).pos;
    }
}

float MasterPath::CachedPathLength() const {
    return cachedSections.empty() ? 0.0f : cachedSections.back().EndingLength();
}

const MasterPath::CachedSection* MasterPath::CachedSectionByLength(float t) const {
    t = std::clamp(t, 0.0f, CachedPathLength());
    // At a shared boundary the earlier section is returned, unlike in Locate: with sections 0 to
    // 10 and 10 to 25, t = 10 gives the first one here and the second one there.
    for (const CachedSection& section : cachedSections)
        if (section.StartingLength() <= t && t <= section.EndingLength())
            return &section;
    return nullptr;
}

// --- Sampling ----------------------------------------------------------------------------------

void MasterPath::MarkSampled() {
    hasBeenSampled_ = true;
    killTime_ = idleTimeBeforeKilled + static_cast<float>(world().time().time);
}

MasterPath::SampleResult MasterPath::Sample(float t, SampleSpace space) {
    Cursor cursor = Seek(std::clamp(t, 0.0f, CachedPathLength()));
    return Sample(t, space, cursor);
}

MasterPath::Cursor MasterPath::Seek(float t) const {
    // The same place Locate walks to, found by halving: the last section starting at or before
    // t, and in it the first point at or beyond t.
    if (cachedSections.empty())
        return {};
    // Searching from the second section leaves the first as the fallback, so std::prev is valid
    // for any t. With starts 0, 10 and 25, t = 10 stops at the one starting at 25 and steps back
    // to the one starting at 10.
    const auto section =
        std::upper_bound(cachedSections.begin() + 1, cachedSections.end(), t,
                         [](float d, const CachedSection& s) { return d < s.StartingLength(); });
    const std::vector<PathPoint>& p = std::prev(section)->points;
    const auto point = std::lower_bound(p.begin(), p.end(), t,
                                        [](const PathPoint& q, float d) { return q.length < d; });
    return {
        static_cast<int>(std::prev(section) - cachedSections.begin()),
        static_cast<int>(std::min(point - p.begin(), static_cast<std::ptrdiff_t>(p.size()) - 1))};
}

MasterPath::SampleResult MasterPath::Sample(float t, SampleSpace space, Cursor& cursor) {
    MarkSampled();
    return Evaluate(t, space, cursor);
}

// Needs at least one section and a t already clamped to the path. The cursor may be stale or out
// of range, as after a rebuild, because both of its indices are clamped before use.
void MasterPath::Locate(float t, Cursor& cursor) const {
    const int sections = static_cast<int>(cachedSections.size());
    const auto start = [this](int s) {
        return cachedSections[static_cast<std::size_t>(s)].StartingLength();
    };
    // The last section starting at or before t: sections meet end to end, so it also ends at or
    // after t, and it is the later of two that share t as their boundary.
    int s = std::clamp(cursor.section, 0, sections - 1);
    const int oldSection = s;
    while (s > 0 && start(s) > t)
        --s;
    while (s + 1 < sections && start(s + 1) <= t)
        ++s;
    const std::vector<PathPoint>& p = cachedSections[static_cast<std::size_t>(s)].points;
    const int count = static_cast<int>(p.size());
    // The first point at or beyond t.
    int j =
        s == oldSection ? std::clamp(cursor.point, 0, count - 1) : (s > oldSection ? 0 : count - 1);
    // Only one of the two walks moves the index. Stepping back on equality finds the first of
    // several points with the same length. With lengths 0, 2, 5 and 9, t = 5 ends at index 2 and t
    // = 6 at index 3, from whichever side it starts.
    while (j > 0 && p[static_cast<std::size_t>(j) - 1].length >= t)
        --j;
    while (j + 1 < count && p[static_cast<std::size_t>(j)].length < t)
        ++j;
    cursor = {s, j};
}

MasterPath::SampleResult MasterPath::Evaluate(float t, SampleSpace space, Cursor& cursor) const {
    SampleResult result;
    t = std::clamp(t, 0.0f, CachedPathLength());
    if (!cachedSections.empty()) {
        Locate(t, cursor);
        const CachedSection& section = cachedSections[static_cast<std::size_t>(cursor.section)];
        const std::vector<PathPoint>& p = section.points;
        const std::size_t j = static_cast<std::size_t>(cursor.point);
        glm::vec2 pos{0.0f}, tangent{0.0f};
        // Exactly on a point the tangent is that of the segment leaving it; the last point of a
        // section has none and takes the one arriving.
        if (!p.empty() && p[j].length == t) {
            pos = p[j].pos;
            if (j + 1 < p.size())
                tangent = section.Direction(j);
            else if (j > 0)
                tangent = section.Direction(j - 1);
        } else if (j > 0) {
            // Here t lies between points j - 1 and j. From (2, 0) at length 2 with direction (1,
            // 0), t = 4 gives (4, 0).
            const glm::vec2 direction = section.Direction(j - 1);
            pos = p[j - 1].pos + direction * (t - p[j - 1].length);
            tangent = direction;
        }
        result = {Flat(pos), Flat(tangent)};
    }
    // Without sections the position is still the local origin, which this turns into the object's
    // own position.
    if (space == SampleSpace::world && !worldSpace) {
        // A point of the plane: two columns of the object's matrix and its translation.
        const glm::mat4& m = transform().localToWorldMatrix();
        result.pos =
            glm::vec3(m[0]) * result.pos.x + glm::vec3(m[1]) * result.pos.y + glm::vec3(m[3]);
    }
    return result;
}

// --- Projection --------------------------------------------------------------------------------

MasterPath::ProjectToSegmentResult
MasterPath::ProjectPointToSection(glm::vec3 p, const CachedSection& sec) const {
    const glm::vec2 point(p);
    float best = kProjectionReach;
    ProjectToSegmentResult result;
    float run = 0;
    for (std::size_t k = 0; k + 1 < sec.points.size(); ++k) {
        const glm::vec2 a = sec.points[k].pos;
        const glm::vec2 d = sec.points[k + 1].pos - a;
        const float span = glm::dot(d, d);
        const float segment = std::sqrt(span);
        // A repeated point has no direction to project onto.
        if (span > 0) {
            // Clamping keeps the foot of the perpendicular on the segment. For a = (0, 0), d =
            // (10, 0) and the point (4, 3), u is 40 / 100 = 0.4, q is (4, 0) and the distance 3.
            // The strict comparison below lets the earlier segment keep a tie.
            const float u = std::clamp(glm::dot(d, point - a) / span, 0.0f, 1.0f);
            const glm::vec2 q = a + u * d;
            const float distance = glm::length(q - point);
            if (distance < best) {
                best = distance;
                result = {static_cast<int>(k), sec.StartingLength() + run + u * segment, Flat(q)};
            }
        }
        run += segment;
    }
    return result;
}

MasterPath::PathProjectionResult MasterPath::ProjectPointToPath(glm::vec3 pos) const {
    // The path lies in the plane z = 0, so height must not count in the distances compared below.
    pos.z = 0;
    float best = kProjectionReach;
    PathProjectionResult result;
    for (std::size_t i = 0; i < cachedSections.size(); ++i) {
        const ProjectToSegmentResult r = ProjectPointToSection(pos, cachedSections[i]);
        const float distance = glm::length(r.projectedPos - pos);
        if (distance < best) {
            best = distance;
            result = {r.projectedPos, r.length, r.segmentIndex, static_cast<int>(i)};
        }
    }
    return result;
}

// --- Editing -----------------------------------------------------------------------------------

glm::vec2 MasterPath::ToLocal(const glm::vec3& pos, SampleSpace space) const {
    // The mirror plays no part here: positions are stored as the unmirrored points.
    return glm::vec2(space == SampleSpace::world ? WorldToLocal(pos) : pos);
}

void MasterPath::AddControlPoint(glm::vec3 inPos, int sectionIndex, SampleSpace space) {
    if (!pathData)
        throw std::logic_error("path " + pathName + " has no path data to add a point to");
    const glm::vec2 p = ToLocal(inPos, space);
    PathData::ControlPoint point;
    point.pos = point.inTangent = point.outTangent = p;
    std::vector<PathData::ControlPoint>& points = pathData->controlPoints;
    // Section 1 runs from point 1 to point 2, so the new point goes in at index 2. Any negative
    // sectionIndex puts it at the front.
    const auto at = static_cast<std::size_t>(std::max(sectionIndex + 1, 0));
    if (at < points.size())
        points.insert(points.begin() + static_cast<std::ptrdiff_t>(at), point);
    else
        points.push_back(point);
    CacheSections();
}

void MasterPath::DeleteControlPoint(int index) {
    // Called only for its range check, which throws before anything is erased.
    StoredPoint(index);
    pathData->controlPoints.erase(pathData->controlPoints.begin() + index);
    CacheSections();
}

void MasterPath::ClearControlPoints() {
    if (pathData)
        pathData->controlPoints.clear();
    CacheSections();
}

void MasterPath::SetControlPointPosition(int index, glm::vec3 pos, SampleSpace space) {
    PathData::ControlPoint& point = StoredPoint(index);
    // Handles are stored as absolute points, so their offsets are taken before the position
    // changes. Moving (1, 1) with an out handle at (3, 1) to (5, 5) puts that handle at (7, 5).
    const glm::vec2 inOffset = point.inTangent - point.pos;
    const glm::vec2 outOffset = point.outTangent - point.pos;
    point.pos = ToLocal(pos, space);
    point.inTangent = point.pos + inOffset;
    point.outTangent = point.pos + outOffset;
}

void MasterPath::SetControlPointInTangent(int index, glm::vec3 pos, SampleSpace space) {
    StoredPoint(index).inTangent = ToLocal(pos, space);
}

void MasterPath::SetControlPointOutTangent(int index, glm::vec3 pos, SampleSpace space) {
    StoredPoint(index).outTangent = ToLocal(pos, space);
}

MasterPath::EventPoint* MasterPath::AddEvent(float t) {
    if (!CachedSectionByLength(t))
        return nullptr;
    // Appended without sorting; the order is restored when the sections are next built. The
    // returned pointer is good only until eventPoints grows, is sorted or is cleared.
    EventPoint& point = eventPoints.emplace_back();
    point.positionOnPath = t;
    point.cachedPosition = Sample(t, SampleSpace::local).pos;
    return &point;
}

void MasterPath::ClearEventPoints() {
    eventPoints.clear();
    // The events are gathered in a list of their own first, so destroying them does not disturb
    // the list being walked.
    std::vector<EventBase*> events;
    gameObject().GetComponents(events);
    for (EventBase* event : events)
        world().DestroyImmediate(event);
}

} // namespace Vexa
