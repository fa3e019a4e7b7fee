#pragma once

#include <span>
#include <vector>

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_polygon_shape.h>

namespace engine {

// The geometry of one collider as Box2D convex pieces, in the collider's frame: the world
// position and rotation of its object, with the object's scale and the collider offset already
// applied. Pieces carry no skin radius, so overlaps are exact; fixtures add Box2D's skin back.
class ColliderShape {
public:
    void Clear();
    void AddCircle(b2Vec2 center, float radius);
    // A convex outline of up to b2_maxPolygonVertices points; degenerate input adds nothing.
    void AddConvex(std::span<const b2Vec2> points);
    // Any simple outline, convex or not, in either winding: split into convex pieces.
    void AddPolygon(std::span<const b2Vec2> points);
    // One segment of an edge chain; segments shorter than Box2D's slop are dropped.
    void AddEdge(b2Vec2 a, b2Vec2 b);

    bool empty() const { return circles_.empty() && polygons_.empty() && edges_.empty(); }
    // Exactly one circle: the fast path that most projectiles take.
    bool isCircle() const { return circles_.size() == 1 && polygons_.empty() && edges_.empty(); }
    const b2CircleShape& circle() const { return circles_.front(); }

    // An empty shape yields a point-sized box at the frame's origin.
    b2AABB ComputeAABB(const b2Transform& xf) const;
    bool TestPoint(const b2Transform& xf, b2Vec2 point) const;
    // The closest piece the ray crosses within input.maxFraction.
    bool RayCast(const b2Transform& xf, const b2RayCastInput& input, b2RayCastOutput& out) const;
    // True when this shape at `xf` and the world circle overlap or touch.
    bool OverlapCircle(const b2Transform& xf, b2Vec2 center, float radius) const;
    // True when the shapes overlap or touch.
    static bool Overlap(const ColliderShape& a, const b2Transform& xfA, const ColliderShape& b,
                        const b2Transform& xfB);

    // Calls f(const b2Shape&) for every piece.
    template <class F> void ForEachPiece(F&& f) const {
        for (const auto& s : circles_)
            f(static_cast<const b2Shape&>(s));
        for (const auto& s : polygons_)
            f(static_cast<const b2Shape&>(s));
        for (const auto& s : edges_)
            f(static_cast<const b2Shape&>(s));
    }

    // The same pieces expressed in another frame (`relative` maps this frame into it): hangs
    // a child's collider on the body of an ancestor.
    void TransformInto(const b2Transform& relative, ColliderShape& out) const;

private:
    std::vector<b2CircleShape> circles_;
    std::vector<b2PolygonShape> polygons_;
    std::vector<b2EdgeShape> edges_;
};

} // namespace engine
