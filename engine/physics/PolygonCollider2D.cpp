/*
 * Hands the stored outline to ColliderShape::AddPolygon as Box2D vertices, computed afresh from
 * the unscaled points on each BuildShape call.
 */
#include "engine/physics/PolygonCollider2D.h"

#include "engine/data/Reflect.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

ENGINE_REFLECT(PolygonCollider2D, Collider2D, r) {
    r.Field("points", &PolygonCollider2D::points_);
}

void PolygonCollider2D::SetPoints(std::vector<glm::vec2> points) {
    points_ = std::move(points);
    ShapeChanged();
}

void PolygonCollider2D::BuildShape(const glm::vec2& scale, ColliderShape& out) const {
    std::vector<b2Vec2> outline;
    outline.reserve(points_.size());
    for (const glm::vec2& p : points_) {
        // The offset is added before scaling: with point 0.5, offset 1 and scale 2, x becomes 3.
        const glm::vec2 q = (p + offset()) * scale;
        outline.push_back({q.x, q.y});
    }
    out.AddPolygon(outline);
}

} // namespace engine
