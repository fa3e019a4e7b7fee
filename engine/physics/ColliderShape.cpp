/*
 * Stores a collider's geometry as Box2D circles, triangles or other convex polygons, and edges,
 * and runs bounds, point, ray and overlap tests over them. Outlines are cleaned, turned
 * counter-clockwise and, if needed, cut into triangles before they are stored, so the tests can
 * treat each piece as convex. The tests take the frame's transform as an argument and combine the
 * results of the pieces; lone circles skip the general overlap routine.
 */
#include "engine/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Points closer than this are one point (Box2D welds at half its linear slop).
constexpr float kWeldDistanceSquared = b2_linearSlop * b2_linearSlop;
// Outlines with a smaller area are degenerate: Box2D would replace them with a default box.
constexpr float kMinArea = 1e-7f;

// Twice the signed area of triangle o, a, b: positive when the turn is counter-clockwise, zero
// when the points are in line.
float Cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) {
    return b2Cross(a - o, b - o);
}

// Shoelace sum, positive for counter-clockwise outlines. The modulo closes the outline from the
// last point to the first.
float SignedArea(std::span<const b2Vec2> points) {
    float area = 0;
    for (std::size_t i = 0, n = points.size(); i < n; ++i)
        area += b2Cross(points[i], points[(i + 1) % n]);
    return area * 0.5f;
}

// Drops repeated points (the closing one included) and points on a straight run.
void Simplify(std::vector<b2Vec2>& points) {
    std::vector<b2Vec2> welded;
    welded.reserve(points.size());
    for (const b2Vec2& p : points)
        if (welded.empty() || b2DistanceSquared(welded.back(), p) > kWeldDistanceSquared)
            welded.push_back(p);
    // The loop above compares only consecutive points, so an outline that repeats its first point
    // at the end is closed here.
    while (welded.size() > 1 &&
           b2DistanceSquared(welded.front(), welded.back()) <= kWeldDistanceSquared)
        welded.pop_back();
    points.clear();
    const std::size_t n = welded.size();
    for (std::size_t i = 0; i < n; ++i) {
        const b2Vec2 prev = welded[(i + n - 1) % n];
        const b2Vec2 next = welded[(i + 1) % n];
        // Neighbours come from the welded list, not from the points already kept. A triangle is
        // left whole, since dropping a corner would leave no outline; the caller's area test
        // rejects a flat one.
        if (n > 3 && std::abs(Cross(prev, welded[i], next)) <= kMinArea)
            continue;
        points.push_back(welded[i]);
    }
}

// Collinear corners count as convex; a single clockwise turn fails.
bool IsConvexCcw(std::span<const b2Vec2> points) {
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Cross(points[i], points[(i + 1) % n], points[(i + 2) % n]) < 0)
            return false;
    return true;
}

// Points on the border count as inside, which keeps an ear from being cut across a vertex that
// touches it. Expects a, b, c counter-clockwise.
bool InTriangle(b2Vec2 p, b2Vec2 a, b2Vec2 b, b2Vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

} // namespace

void ColliderShape::Clear() {
    circles_.clear();
    polygons_.clear();
    edges_.clear();
}

void ColliderShape::AddCircle(b2Vec2 center, float radius) {
    b2CircleShape& s = circles_.emplace_back();
    s.m_p = center;
    s.m_radius = std::abs(radius);
}

void ColliderShape::AddConvex(std::span<const b2Vec2> points) {
    // This cannot loop: AddPolygon only hands back outlines within the vertex limit.
    if (points.size() > static_cast<std::size_t>(b2_maxPolygonVertices)) {
        AddPolygon(points);
        return;
    }
    if (points.size() < 3 || std::abs(SignedArea(points)) < kMinArea)
        return;
    b2PolygonShape& s = polygons_.emplace_back();
    s.Set(points.data(), static_cast<int32>(points.size()));
    // Box2D gives polygons a skin radius by default. Zeroing it makes the overlap tests use the
    // exact outline.
    s.m_radius = 0;
}

void ColliderShape::AddPolygon(std::span<const b2Vec2> input) {
    std::vector<b2Vec2> points(input.begin(), input.end());
    Simplify(points);
    if (points.size() < 3)
        return;
    const float area = SignedArea(points);
    if (std::abs(area) < kMinArea)
        return;
    // The convexity test and the ear test both read a positive cross product as an outward corner,
    // so clockwise outlines are reversed first.
    if (area < 0)
        std::reverse(points.begin(), points.end());
    if (points.size() <= static_cast<std::size_t>(b2_maxPolygonVertices) && IsConvexCcw(points)) {
        AddConvex(points);
        return;
    }
    // Ear clipping: cut off a convex corner that holds no other point until a triangle is left.
    std::vector<std::size_t> ring(points.size());
    // ring holds indices of the corners not yet cut off, so points stays intact while corners are
    // removed. Six corners take three cuts plus the final triangle, four triangles in all.
    for (std::size_t i = 0; i < ring.size(); ++i)
        ring[i] = i;
    while (ring.size() > 3) {
        bool clipped = false;
        const std::size_t n = ring.size();
        for (std::size_t i = 0; i < n && !clipped; ++i) {
            const b2Vec2 a = points[ring[(i + n - 1) % n]];
            const b2Vec2 b = points[ring[i]];
            const b2Vec2 c = points[ring[(i + 1) % n]];
            // A reflex or straight corner cannot be an ear.
            if (Cross(a, b, c) <= 0)
                continue;
            bool empty = true;
            for (std::size_t k = 0; k < n && empty; ++k) {
                const std::size_t idx = ring[k];
                // The ear's own corners lie on its border and would otherwise always block it.
                if (idx == ring[(i + n - 1) % n] || idx == ring[i] || idx == ring[(i + 1) % n])
                    continue;
                empty = !InTriangle(points[idx], a, b, c);
            }
            if (!empty)
                continue;
            const b2Vec2 tri[3] = {a, b, c};
            AddConvex(tri);
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (!clipped)
            return; // self-intersecting outline: keep the pieces found so far
    }
    const b2Vec2 tri[3] = {points[ring[0]], points[ring[1]], points[ring[2]]};
    AddConvex(tri);
}

void ColliderShape::AddEdge(b2Vec2 a, b2Vec2 b) {
    if (b2DistanceSquared(a, b) <= kWeldDistanceSquared)
        return;
    b2EdgeShape& s = edges_.emplace_back();
    s.SetTwoSided(a, b);
    s.m_radius = 0;
}

b2AABB ColliderShape::ComputeAABB(const b2Transform& xf) const {
    b2AABB result;
    // Used only when there are no pieces. Otherwise the first piece replaces it, so the origin
    // does not stretch the box.
    result.lowerBound = result.upperBound = xf.p;
    bool first = true;
    ForEachPiece([&](const b2Shape& s) {
        b2AABB box;
        s.ComputeAABB(&box, xf, 0);
        if (first)
            result = box;
        else
            result.Combine(box);
        first = false;
    });
    return result;
}

// Box2D edges have no interior and never contain a point, so only circles and polygons can make
// this true.
bool ColliderShape::TestPoint(const b2Transform& xf, b2Vec2 point) const {
    bool inside = false;
    ForEachPiece([&](const b2Shape& s) { inside = inside || s.TestPoint(xf, point); });
    return inside;
}

bool ColliderShape::RayCast(const b2Transform& xf, const b2RayCastInput& input,
                            b2RayCastOutput& out) const {
    bool hit = false;
    b2RayCastInput clipped = input;
    ForEachPiece([&](const b2Shape& s) {
        b2RayCastOutput piece;
        if (s.RayCast(&piece, clipped, xf, 0)) {
            hit = true;
            out = piece;
            // Shortens the ray for the remaining pieces, so a later hit can only be as near or
            // nearer. After a hit at 0.4, a piece at 0.7 is no longer reported.
            clipped.maxFraction = piece.fraction;
        }
    });
    return hit;
}

bool ColliderShape::OverlapCircle(const b2Transform& xf, b2Vec2 center, float radius) const {
    if (isCircle()) {
        // Compares squared lengths to avoid a square root: radii 0.5 and 0.3 touch up to a squared
        // distance of 0.64.
        const float r = radius + circles_[0].m_radius;
        return b2DistanceSquared(b2Mul(xf, circles_[0].m_p), center) <= r * r;
    }
    b2CircleShape probe;
    probe.m_p = center;
    probe.m_radius = radius;
    // The probe's centre is already in world space, so it needs no transform of its own.
    b2Transform identity;
    identity.SetIdentity();
    bool overlap = false;
    ForEachPiece([&](const b2Shape& s) {
        overlap = overlap || b2TestOverlap(&probe, 0, &s, 0, identity, xf);
    });
    return overlap;
}

bool ColliderShape::Overlap(const ColliderShape& a, const b2Transform& xfA, const ColliderShape& b,
                            const b2Transform& xfB) {
    // Two lone circles need only a distance test. Other pairs test pieces against each other until
    // one overlap is found.
    if (a.isCircle() && b.isCircle()) {
        const b2Vec2 pa = b2Mul(xfA, a.circles_[0].m_p);
        const b2Vec2 pb = b2Mul(xfB, b.circles_[0].m_p);
        const float r = a.circles_[0].m_radius + b.circles_[0].m_radius;
        return b2DistanceSquared(pa, pb) <= r * r;
    }
    bool overlap = false;
    a.ForEachPiece([&](const b2Shape& sa) {
        if (overlap)
            return;
        b.ForEachPiece([&](const b2Shape& sb) {
            overlap = overlap || b2TestOverlap(&sa, 0, &sb, 0, xfA, xfB);
        });
    });
    return overlap;
}

void ColliderShape::TransformInto(const b2Transform& rel, ColliderShape& out) const {
    out.circles_ = circles_;
    for (auto& s : out.circles_)
        s.m_p = b2Mul(rel, s.m_p);
    out.polygons_ = polygons_;
    for (auto& s : out.polygons_) {
        for (int32 i = 0; i < s.m_count; ++i) {
            s.m_vertices[i] = b2Mul(rel, s.m_vertices[i]);
            // Normals are directions, so they are rotated but not translated.
            s.m_normals[i] = b2Mul(rel.q, s.m_normals[i]);
        }
        s.m_centroid = b2Mul(rel, s.m_centroid);
    }
    out.edges_ = edges_;
    for (auto& s : out.edges_)
        s.SetTwoSided(b2Mul(rel, s.m_vertex1), b2Mul(rel, s.m_vertex2));
}

} // namespace engine
