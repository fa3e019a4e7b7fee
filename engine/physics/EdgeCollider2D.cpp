/*
 * Builds one edge between each two neighbouring points, with offset added before scaling, so the
 * offset scales too; setting new points ends in ShapeChanged.
 */
#include "engine/physics/EdgeCollider2D.h"

#include "engine/data/Reflect.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

ENGINE_REFLECT(EdgeCollider2D, Collider2D, r) {
    r.Field("points", &EdgeCollider2D::points_);
}

void EdgeCollider2D::SetPoints(std::vector<glm::vec2> points) {
    points_ = std::move(points);
    ShapeChanged();
}

void EdgeCollider2D::BuildShape(const glm::vec2& scale, ColliderShape& out) const {
    // An empty or single-point list adds no edge; three points add two.
    for (std::size_t i = 1; i < points_.size(); ++i) {
        const glm::vec2 a = (points_[i - 1] + offset()) * scale;
        const glm::vec2 b = (points_[i] + offset()) * scale;
        out.AddEdge({a.x, a.y}, {b.x, b.y});
    }
}

} // namespace engine
