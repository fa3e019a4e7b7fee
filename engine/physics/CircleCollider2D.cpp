/*
 * Produces a single circle piece from the radius and the scaled inherited offset, and passes
 * radius changes on through ShapeChanged.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Reflect.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

ENGINE_REFLECT(CircleCollider2D, Collider2D, r) {
    r.Field("radius", &CircleCollider2D::radius_, AtLeast(0).Warn());
}

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CircleCollider2D::BuildShape(const glm::vec2& scale, ColliderShape& out) const {
    const glm::vec2 center = offset() * scale;
    // Circles stay round under uneven scale: radius 0.5 at scale (-3, 2) becomes 1.5.
    out.AddCircle({center.x, center.y}, radius_ * std::max(std::abs(scale.x), std::abs(scale.y)));
}

} // namespace engine
